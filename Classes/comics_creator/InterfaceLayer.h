#pragma once

#include <vector>

#include "comics_creator/AssetsSelectorDelegate.h"
#include "comics_creator/InterfaceSideWidgetDelegate.h"
#include "comics_creator/InterfaceTopWidgetDelegate.h"
#include "engine/Plane.h"
#include "engine/Ptr.h"

class Button;

namespace comicscreatorv2 {

class InterfaceListener;
class InterfaceSideWidget;
class InterfaceTopWidget;

// The creator's controls over the page: the top and side panels and the undo, redo and delete
// buttons. Every report becomes a call on each listener, in the order they were added.
class InterfaceLayer : public eng::Plane,
                       public InterfaceTopWidgetDelegate,
                       public InterfaceSideWidgetDelegate,
                       public AssetsSelectorDelegate {
public:
    static InterfaceLayer* create();
    bool init() override;

    // Adding a listener that is already there moves it to the end.
    void addListener(InterfaceListener* listener);
    void removeListener(InterfaceListener* listener);
    void removeAllListeners() { listeners_.clear(); }
    // Opens (closes) the top panel, and with it the side panel.
    void show();
    void hide();

    InterfaceTopWidget* topWidget() const { return top_.get(); }
    InterfaceSideWidget* sideWidget() const { return side_.get(); }
    Button* undoButton() const { return undo_; }
    Button* redoButton() const { return redo_; }
    Button* trashButton() const { return trash_; }

    void onInterfaceTopWidgetWillShow(InterfaceTopWidget* widget) override;
    void onInterfaceTopWidgetWillHide(InterfaceTopWidget* widget) override;
    void onInterfaceTopWidgetCancel(InterfaceTopWidget* widget) override;
    void onInterfaceTopWidgetSave(InterfaceTopWidget* widget) override;
    void onInterfaceSideWidgetSelectScaleIn(InterfaceSideWidget* widget) override;
    void onInterfaceSideWidgetSelectScaleOut(InterfaceSideWidget* widget) override;
    void onInterfaceSideWidgetSelectFlip(InterfaceSideWidget* widget) override;
    void onInterfaceSideWidgetSelectRotateCW(InterfaceSideWidget* widget) override;
    void onInterfaceSideWidgetSelectRotateCCW(InterfaceSideWidget* widget) override;
    void onAssetsSelectorDropAssetBegin(AssetsSelector* selector, Asset* asset) override;
    void onAssetsSelectorDropAssetEnd(AssetsSelector* selector, Asset* asset) override;

private:
    template <class F>
    void tell(F f);

    eng::Ptr<InterfaceTopWidget> top_;
    eng::Ptr<InterfaceSideWidget> side_;
    Button* undo_ = nullptr;
    Button* redo_ = nullptr;
    Button* trash_ = nullptr;
    std::vector<InterfaceListener*> listeners_;
};

}  // namespace comicscreatorv2
