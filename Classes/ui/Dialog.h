#pragma once

#include <memory>
#include <string>

#include "engine/Plane.h"
#include "engine/PointerListener.h"
#include "engine/Ptr.h"
#include "engine/controls/ImageBarItem.h"
#include "scenedoc/CustomLHLoader.h"
#include "ui/BackKeyListener.h"
#include "ui/ColorNode.h"
#include "ui/DialogDelegate.h"
#include "ui/Liveness.h"
#include "ui/OverlayLayerTouchListener.h"

// A modal dialog: a full-window layer that takes every touch while shown, with a content layer that pops
// in and out, an optional close button, and a dim background shared by all open dialogs (made by the
// first one shown, removed with it). A shown dialog is on the back-key stack; it leaves the stack, and
// gives up the shared background, whenever it leaves the scene graph.
class Dialog : public eng::Plane, public BackKeyListener, public OverlayLayerTouchListener {
public:
    static constexpr int kZOrder = 2147483647;

    Dialog() = default;
    ~Dialog() override;
    bool init() override;

    // On the overlay layer.
    void show();
    void show(eng::GraphNode* parent);
    void dismiss(bool animated);
    // This dialog, then each parent that is a dialog, up the chain.
    void dismissAll(bool animated);
    // Builds a scene document into the content layer, centred on the window; false when it has no
    // "MAIN_LAYER".
    bool loadFromLevelFile(const std::string& path);

    virtual void setDelegate(DialogDelegate* delegate);
    DialogDelegate* delegate() const { return _delegate.get(); }
    virtual bool canDismiss() { return _closable; }
    virtual void onDismiss() {}

    bool onBackKeyPressed() override;
    bool overlayTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;
    int overlayTouchOrder() override { return z(); }

    virtual bool onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    virtual void onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event);
    virtual void onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event);
    virtual void onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event);

    void onExit() override;

    eng::Plane* contentLayer() const { return _content.get(); }
    eng::ImageBarItem* closeButton() const { return _closeButton.get(); }
    old::CustomLHLoader* loader() const { return _loader.get(); }
    bool isClosable() const { return _closable; }
    bool isShown() const { return _shown; }

    // The dim background of the open dialogs and the dialog it belongs to; null when no dialog is open.
    static ColorNode* sharedBackground();
    static Dialog* sharedBackgroundOwner();

protected:
    // Set by subclasses in their constructors.
    bool _closable = false;
    // Whether the touch lies on the shown close button.
    bool touchOnCloseButton(eng::Pointer* touch) const;

private:
    void finishDismiss();
    void releaseSharedBackground();
    void leaveStack();

    eng::Ptr<eng::PointerListener> _touch;
    WatchedPtr<DialogDelegate> _delegate;
    eng::Ptr<eng::Plane> _content;
    eng::Ptr<eng::ImageBarItem> _closeButton;
    std::unique_ptr<old::CustomLHLoader> _loader;
    bool _shown = false;
    bool _dismissing = false;
};
