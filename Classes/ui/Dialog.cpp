/*
 * Runs a modal dialog from its pop-in to its removal. Showing it adds it to a parent, attaches its
 * touch listener and puts it on the back-key stack; dismissing it undoes these at once and removes
 * the node after the closing motion, if there is one. One dim background serves all open dialogs
 * and is a child of the dialog that made it. Leaving the scene graph by another route also gives
 * up the stack entry and the background.
 */
#include "ui/Dialog.h"

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InputRouter.h"
#include "engine/InstantMotions.h"
#include "engine/Pointer.h"
#include "engine/Stage.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSettings.h"
#include "ui/BackKeyHandler.h"
#include "ui/OverlayLayer.h"
#include "ui/UIUtils.h"

namespace {

// The shared background is reached only through these: it is retained here, and forgotten as soon as its
// owner leaves the scene graph or is destroyed.
eng::Ptr<ColorNode>& background() {
    // The holder is allocated and never deleted, so no destructor releases the node during process
    // exit.
    static eng::Ptr<ColorNode>* node = new eng::Ptr<ColorNode>();
    return *node;
}
Dialog*& backgroundOwner() {
    static Dialog* owner = nullptr;
    return owner;
}

}  // namespace

ColorNode* Dialog::sharedBackground() {
    return background().get();
}

Dialog* Dialog::sharedBackgroundOwner() {
    return backgroundOwner();
}

Dialog::~Dialog() {
    leaveStack();
    // Only the owner clears the shared pointers; another open dialog may still be using the
    // background.
    if (backgroundOwner() == this) {
        backgroundOwner() = nullptr;
        background().reset();
    }
    if (_touch && _touch->attached()) {
        eng::Stage::instance()->input()->detach(_touch.get());
    }
}

bool Dialog::init() {
    if (!eng::Plane::init()) {
        return false;
    }
    _content = eng::Plane::create();
    addChild(_content.get());
    if (_closable) {
        old::LHSettings::sharedInstance()->setConvertRatio(eng::P2(1.f, 1.f));
        _closeButton = UIUtils::closeButtonItem(0);
        if (_closeButton) {
            _closeButton->setAction([this](eng::BarItem*) {
                // Asked at the press rather than here in init, so an override of canDismiss can
                // change its answer while the dialog is open.
                if (canDismiss()) {
                    dismiss(true);
                }
            });
            _content->addChild(_closeButton.get(), 1);
        }
    }
    _touch = eng::PointerListener::create();
    _touch->setSwallow(true);
    _touch->bind(this, &Dialog::onDialogTouchBegan, &Dialog::onDialogTouchMoved, &Dialog::onDialogTouchEnded,
                 &Dialog::onDialogTouchCancelled);
    return true;
}

void Dialog::show() {
    show(OverlayLayer::sharedInstance());
}

void Dialog::show(eng::GraphNode* parent) {
    if (parent == nullptr) {
        return;
    }
    // Removing the dialog from its old parent could drop the last reference before it is added to
    // the new one.
    eng::Ptr<Dialog> keep(this);
    if (this->parent() != nullptr) {
        removeFromParent();
    }
    _dismissing = false;
    parent->addChild(this, kZOrder);
    // A dialog shown over another finds the background already there and adds none, so the dimming
    // does not build up.
    if (!background()) {
        ColorNode* dim = ColorNode::create(eng::RGBA8(0, 0, 0, 70), contentSize());
        if (dim != nullptr) {
            addChild(dim, -1);
            // The fade starts from 0 and ends at 90, so the alpha of 70 given at creation is
            // replaced before the fade begins.
            dim->setOpacity(0);
            dim->run(eng::make<eng::FadeTo>(0.2f, 90));
            background() = dim;
            backgroundOwner() = this;
        }
    }
    // Stopping the content's motions also cancels a closing chain still running from an earlier
    // dismiss, whose last step would remove the dialog just shown again.
    _content->stopAll();
    _content->setScale(0.f);
    _content->run(eng::make<eng::Chain>(std::vector<eng::Motion*>{eng::make<eng::ScaleTo>(0.1f, 1.2f, 1.2f),
                                                                  eng::make<eng::ScaleTo>(0.1f, 1.f, 1.f)}));
    if (!_touch->attached()) {
        eng::Stage::instance()->input()->attach(_touch.get(), this);
    }
    BackKeyHandler::sharedBackKeyHandler()->pushListener(this);
    _shown = true;
    if (DialogDelegate* d = delegate()) {
        d->onDialogWillShow(this);
    }
}

void Dialog::dismiss(bool animated) {
    // The second test ignores repeated calls during the closing motion, so the delegate is told
    // once per dismissal.
    if (parent() == nullptr || _dismissing) {
        return;
    }
    _dismissing = true;
    // Background, touch and back key are given up before the motion starts, so the screen below
    // can be used while the content shrinks. onDismiss also runs now, whereas the delegate hears
    // of it in finishDismiss.
    releaseSharedBackground();
    eng::Stage::instance()->input()->detach(_touch.get());
    leaveStack();
    onDismiss();
    if (!animated) {
        finishDismiss();
        return;
    }
    // The final call holds this reference, so the dialog outlives the motion even if its other
    // references are dropped.
    eng::Ptr<Dialog> self(this);
    _content->stopAll();
    _content->run(eng::make<eng::Chain>(std::vector<eng::Motion*>{
        eng::make<eng::ScaleTo>(0.1f, 1.2f, 1.2f), eng::make<eng::ScaleTo>(0.1f, 0.f, 0.f),
        eng::make<eng::CallMotion>([self]() { self->finishDismiss(); })}));
}

void Dialog::finishDismiss() {
    // The delegate or the removal from the parent may release the last outside reference.
    eng::Ptr<Dialog> keep(this);
    _shown = false;
    if (DialogDelegate* d = delegate()) {
        d->onDialogDismiss(this);
    }
    removeFromParent();
}

void Dialog::dismissAll(bool animated) {
    eng::Ptr<Dialog> keep(this);
    // The parent is read and retained first, because a dismissal without animation clears it. The
    // climb ends at the first parent that is not a dialog.
    eng::GraphNode* up = parent();
    eng::Ptr<eng::GraphNode> keepParent(up);
    dismiss(animated);
    if (auto* parentDialog = dynamic_cast<Dialog*>(up)) {
        parentDialog->dismissAll(animated);
    }
}

void Dialog::releaseSharedBackground() {
    if (backgroundOwner() != this) {
        return;
    }
    // The shared pointers are cleared before the node is removed, so code run by the removal
    // already finds no background; the local reference keeps the node alive until then.
    eng::Ptr<ColorNode> dim = background();
    background().reset();
    backgroundOwner() = nullptr;
    if (dim && dim->parent() != nullptr) {
        dim->removeFromParent();
    }
}

void Dialog::leaveStack() {
    BackKeyHandler::sharedBackKeyHandler()->removeListener(this);
}

void Dialog::onExit() {
    leaveStack();
    releaseSharedBackground();
    eng::Plane::onExit();
}

bool Dialog::loadFromLevelFile(const std::string& path) {
    _loader.reset();
    _loader = std::make_unique<old::CustomLHLoader>(path);
    _loader->addObjectsToWorld(nullptr, _content.get());
    old::LHLayer* main = _loader->layerWithUniqueName("MAIN_LAYER");
    if (main == nullptr) {
        return false;
    }
    const eng::Sz world = _loader->gameWorldSize();
    const eng::Sz room = _content->contentSize();
    main->setContentSize(world);
    // The vertical offset is negated: a 960 x 640 document in a 1024 x 768 content layer is placed
    // at (32, -64).
    main->setPosition((room.w - world.w) * 0.5f, -(room.h - world.h) * 0.5f);
    if (_closable && _closeButton) {
        eng::P2 corner = main->toWorld(eng::P2(world.w, 0.f));
        // Continuing those numbers, in a window 768 high with the content layer unscaled at the
        // origin and main anchored at its corner, (992, -64) becomes (992, 704), the top right
        // corner of the centred 960 x 640 area.
        corner.y += eng::Stage::instance()->windowSize().h;
        _closeButton->setPosition(_content->fromWorld(corner));
        // An anchor beyond 1 pulls the button inward from that corner: at 50 wide, its right edge
        // lies 0.4 x 50 = 20 to the left.
        _closeButton->setAnchor(eng::P2(1.4f, 1.4f));
        _closeButton->setZ(1);
    }
    return true;
}

void Dialog::setDelegate(DialogDelegate* delegate) {
    // The liveness object is stored with the pointer, so delegate() can tell whether the delegate
    // still exists.
    _delegate = WatchedPtr<DialogDelegate>(delegate, delegate ? delegate->dialogDelegateLiveness() : nullptr);
}

bool Dialog::onBackKeyPressed() {
    if (!canDismiss()) {
        // The handler has already popped this dialog; false makes it put the dialog back on top.
        return false;
    }
    dismiss(true);
    return true;
}

bool Dialog::touchOnCloseButton(eng::Pointer* touch) const {
    if (!_closeButton || !_closeButton->visible() || _closeButton->parent() == nullptr) {
        return false;
    }
    // The hit rectangle is in the coordinates of the button's parent, so the touch is converted to
    // that space.
    const eng::P2 p = _closeButton->parent()->fromWorld(touch->location());
    return _closeButton->hitRect().contains(p);
}

bool Dialog::onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent*) {
    if (touchOnCloseButton(touch)) {
        _closeButton->select();
    }
    // Every touch is claimed, on the button or not, which together with swallowing keeps it from
    // what lies below.
    return true;
}

void Dialog::onDialogTouchMoved(eng::Pointer*, eng::PointerEvent*) {}

void Dialog::onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent*) {
    if (!_closeButton) {
        return;
    }
    // Activating the button may dismiss the dialog, so a local reference keeps the button alive
    // through the call.
    eng::Ptr<eng::ImageBarItem> button = _closeButton;
    // The touch must have begun on the button as well as ended there, as only onDialogTouchBegan
    // selects it.
    const bool activate = button->selected() && touchOnCloseButton(touch);
    button->unselect();
    if (activate) {
        button->activate();
    }
}

void Dialog::onDialogTouchCancelled(eng::Pointer*, eng::PointerEvent*) {
    if (_closeButton) {
        _closeButton->unselect();
    }
}

bool Dialog::overlayTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    // Touches from the overlay layer take the same path as the dialog's own, so a subclass needs
    // to override only the onDialogTouch methods.
    return onDialogTouchBegan(touch, event);
}

void Dialog::overlayTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    onDialogTouchMoved(touch, event);
}

void Dialog::overlayTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    onDialogTouchEnded(touch, event);
}

void Dialog::overlayTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) {
    onDialogTouchCancelled(touch, event);
}
