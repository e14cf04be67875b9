/*
 * Gives the side panel's owner one callback per choice, each carrying a panel pointer; the empty
 * bodies let an implementer override only the choices it handles.
 */
#pragma once

namespace comicscreatorv2 {

class InterfaceSideWidget;

class InterfaceSideWidgetDelegate {
public:
    virtual ~InterfaceSideWidgetDelegate() = default;
    virtual void onInterfaceSideWidgetSelectScaleIn(InterfaceSideWidget*) {}
    virtual void onInterfaceSideWidgetSelectScaleOut(InterfaceSideWidget*) {}
    virtual void onInterfaceSideWidgetSelectFlip(InterfaceSideWidget*) {}
    virtual void onInterfaceSideWidgetSelectRotateCW(InterfaceSideWidget*) {}
    virtual void onInterfaceSideWidgetSelectRotateCCW(InterfaceSideWidget*) {}
};

}  // namespace comicscreatorv2
