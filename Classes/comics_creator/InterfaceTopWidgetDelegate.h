/*
 * Tells the top panel's owner about its sliding, cancel and save; each callback does nothing
 * unless overridden.
 */
#pragma once

namespace comicscreatorv2 {

class InterfaceTopWidget;

class InterfaceTopWidgetDelegate {
public:
    virtual ~InterfaceTopWidgetDelegate() = default;
    virtual void onInterfaceTopWidgetWillShow(InterfaceTopWidget*) {}
    virtual void onInterfaceTopWidgetWillHide(InterfaceTopWidget*) {}
    virtual void onInterfaceTopWidgetCancel(InterfaceTopWidget*) {}
    virtual void onInterfaceTopWidgetSave(InterfaceTopWidget*) {}
};

}  // namespace comicscreatorv2
