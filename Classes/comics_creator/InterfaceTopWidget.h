/*
 * Declares a panel that acts as its own drag and category delegate: it inherits the sliding from
 * DraggableLayer and handles the callbacks of its slide and its category wheels itself. Its owner
 * supplies two separate delegates, one for the panel's events and one handed on to the picture
 * strip. The strip can be replaced during the panel's life, while the other parts stay.
 */
#pragma once

#include "comics_creator/CategorySelectorDelegate.h"
#include "engine/PointerListener.h"
#include "engine/Ptr.h"
#include "ui/DraggableLayer.h"
#include "ui/DraggableLayerDelegate.h"

class Button;

namespace eng {
class ImageNode;
class PointerListener;
}  // namespace eng

namespace comicscreatorv2 {

class AssetsSelector;
class AssetsSelectorDelegate;
class CategorySelector;
class InterfaceTopWidgetDelegate;

// The top panel: the category wheels, the strip of pictures, cancel and save. It slides down from the
// top edge; closed, only its bottom shows, with the tab and its arrow.
class InterfaceTopWidget : public DraggableLayer,
                           public DraggableLayerDelegate,
                           public CategorySelectorDelegate {
public:
    static InterfaceTopWidget* create();
    InterfaceTopWidget();
    bool init() override;

    void setDelegate(InterfaceTopWidgetDelegate* delegate) { delegate_ = delegate; }
    // Call after init, because it writes to the strip that init's layout creates.
    void setAssetsSelectorDelegate(AssetsSelectorDelegate* delegate);
    // The content width becomes min(current width, w).
    void setMaxWidth(float w);

    eng::Box getDragArea() override;
    eng::P2 getOpenPosition() override;
    eng::P2 getClosePosition() override;
    eng::P2 getHiddenPosition() override;
    eng::Motion* openAction(const eng::P2& target) override;
    eng::Motion* closeAction(const eng::P2& target) override;
    eng::Motion* hideAction(const eng::P2& target) override;

    void onDraggableLayerWillOpen(DraggableLayer* layer) override;
    void onDraggableLayerWillClose(DraggableLayer* layer) override;
    void onCategorySelectorSelect(CategorySelector* selector, AssetCategory* category) override;

    CategorySelector* categorySelector() const { return categories_.get(); }
    // Fetch it anew after setMaxWidth, which replaces the selector.
    AssetsSelector* assetsSelector() const { return assets_.get(); }
    Button* cancelButton() const { return cancel_; }
    Button* saveButton() const { return save_; }

    void onEnter() override;
    void onExit() override;

private:
    void layOut();
    float parentHeight() const;

    eng::Ptr<eng::ImageNode> base_;
    eng::Ptr<CategorySelector> categories_;
    eng::Ptr<AssetsSelector> assets_;
    eng::Ptr<eng::GraphNode> arrow_;
    // Plain pointers to buttons that init adds as children.
    Button* cancel_ = nullptr;
    Button* save_ = nullptr;
    InterfaceTopWidgetDelegate* delegate_ = nullptr;
    // Remembered so that each rebuilt strip gets the same delegate; null until one is set.
    AssetsSelectorDelegate* assetsDelegate_ = nullptr;
    eng::Ptr<eng::PointerListener> bodyListener_;
};

}  // namespace comicscreatorv2
