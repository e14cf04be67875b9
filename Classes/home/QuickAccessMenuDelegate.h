#pragma once

class QuickAccessMenu;

// Hears the quick access menu's launchers. The item is the tapped launcher's tag
// (QuickAccessMenu::ItemTag); empty launchers never call.
class QuickAccessMenuDelegate {
public:
    using QuickAccessMenuItem = int;
    virtual ~QuickAccessMenuDelegate() = default;
    virtual void quickAccessMenuOnSelectedItem(QuickAccessMenu* menu, QuickAccessMenuItem item) = 0;
};
