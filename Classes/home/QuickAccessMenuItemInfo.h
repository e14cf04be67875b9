#pragma once

#include <string>

// One launcher of the quick access menu: its icon (empty for none), its tag (0 for an empty launcher)
// and its caption (empty for none).
struct QuickAccessMenuItemInfo {
    std::string icon;
    int tag = 0;
    std::string text;
};
