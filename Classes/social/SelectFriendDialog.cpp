/*
 * Builds a panel of friend tiles for the current session and turns an activated tile into a
 * question to the delegate. init attaches each friend's record to its tile, and onActivateItem
 * reads it back from there. The dialog hands touches to the grid by hand: touchOnGrid_ records at
 * the start of a touch whether the grid took it, and the later touch methods follow that flag. The
 * grid answers through the select, unselect and activate calls.
 */
#include "social/SelectFriendDialog.h"

#include <cmath>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "engine/Stage.h"
#include "engine/controls/ImageBarItem.h"
#include "scenekit/LHSprite.h"
#include "social/FriendData.h"
#include "social/SelectFriendDialogDelegate.h"
#include "storage/FriendsDAO.h"
#include "ui/GridView.h"
#include "ui/UIUtils.h"

SelectFriendDialog* SelectFriendDialog::create() {
    return eng::make<SelectFriendDialog>();
}

SelectFriendDialog::SelectFriendDialog() {
    _closable = true;
}

bool SelectFriendDialog::init() {
    Session* session = SessionManager::instance()->currentSession();
    // The session is tested first, so without one the base dialog is not set up at all.
    if (session == nullptr || !Dialog::init()) {
        return false;
    }
    const eng::Sz window = eng::Stage::instance()->windowSize();
    const eng::P2 centre(window.w * 0.5f, window.h * 0.5f);
    background_ = old::LHSprite::spriteWithName("pop-up_horizontal_1", "popups", UIUtils::kUISheetDocument);
    // Stays zero when the sprite is not found; the layout below then works with an empty area
    // instead of failing.
    eng::Sz panel;
    if (background_) {
        background_->setAnchor(eng::P2(0.5f, 0.5f));
        background_->setPosition(centre);
        contentLayer()->addChild(background_.get());
        panel = background_->contentSize();
    }

    // Leaves a margin of 40 at each side and 50 above and below: a 600 by 400 panel gives an area
    // of 520 by 300. The max stops a missing or small panel from giving a negative size.
    const eng::Sz area(std::max(0.f, panel.w - 80.f), std::max(0.f, panel.h - 100.f));
    eng::GraphNode* content = eng::GraphNode::create();
    content->setContentSize(area);
    content->setAnchor(eng::P2(0.5f, 0.5f));
    content->setPosition(centre);
    contentLayer()->addChild(content, 1);

    const std::vector<FriendDTO> friends = session->friendsDao()->allFriends();
    std::vector<eng::GraphNode*> items = UIUtils::friendsItemsSmall(friends, 30.f);
    // Tiles and friends are paired by index, so this relies on friendsItemsSmall keeping the order
    // of the list. The double bound covers lists of different length.
    for (size_t i = 0; i < items.size() && i < friends.size(); ++i) {
        items[i]->setUserObject(FriendData::create(friends[i]));
    }
    // With no friends there is no grid and grid_ stays null, which onDialogTouchBegan checks
    // before using it.
    if (!items.empty()) {
        grid_ = GridView::create(items, area, kColumns, false, true, true);
        if (grid_) {
            grid_->setPointerEnabled(false);
            grid_->setPosition(0.f, 0.f);
            grid_->setDelegate(this);
            content->addChild(grid_.get());
        }
    }

    if (eng::ImageBarItem* close = closeButton()) {
        // Starts from a corner of the panel, cut to whole coordinates: a 600 by 400 panel centred
        // on (480, 320) gives (780, 520). The anchor, being above 1, then draws the button back
        // inside that corner.
        close->setPosition(std::trunc(centre.x + panel.w * 0.5f), std::trunc(centre.y + panel.h * 0.5f));
        close->setAnchor(eng::P2(1.2f, 1.3f));
        close->setZ(1);
        close->setScale(1.2f);
    }
    return true;
}

void SelectFriendDialog::setDelegate(SelectFriendDialogDelegate* delegate) {
    selectDelegate_ = WatchedPtr<SelectFriendDialogDelegate>(
        delegate, delegate != nullptr ? delegate->dialogDelegateLiveness() : nullptr);
}

void SelectFriendDialog::onSelectItem(GridView*, eng::GraphNode* item) {
    // The step is added to the current scale and onUnselectItem takes the same step off, so the
    // calls must come in pairs: 1.0 to 1.1 and back to 1.0.
    item->setScale(item->scaleX() + 0.1f, item->scaleY() + 0.1f);
}

void SelectFriendDialog::onUnselectItem(GridView*, eng::GraphNode* item) {
    item->setScale(item->scaleX() - 0.1f, item->scaleY() - 0.1f);
}

void SelectFriendDialog::onActivateItem(GridView*, eng::GraphNode* item) {
    FriendData* data = FriendData::of(item);
    SelectFriendDialogDelegate* delegate = selectDelegate_.get();
    if (data == nullptr || delegate == nullptr) {
        return;
    }
    // The delegate or dismiss may drop the last other reference to this dialog, so one is held
    // until the method returns.
    eng::Ptr<SelectFriendDialog> keep(this);
    if (delegate->onSelectFriendDialogSelect(this, data->getFriend())) {
        dismiss(true);
    }
}

bool SelectFriendDialog::onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    touchOnGrid_ = false;
    // The close button is asked first, so it wins wherever it overlaps the grid. A touch the grid
    // declines goes to the base dialog.
    if (!touchOnCloseButton(touch) && grid_ && grid_->pointerBegan(touch, event)) {
        touchOnGrid_ = true;
        return true;
    }
    return Dialog::onDialogTouchBegan(touch, event);
}

void SelectFriendDialog::onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    if (touchOnGrid_) {
        grid_->pointerMoved(touch, event);
    } else {
        Dialog::onDialogTouchMoved(touch, event);
    }
}

void SelectFriendDialog::onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    // Ending the touch can activate a tile and dismiss this dialog, so it is kept alive until the
    // call is over.
    eng::Ptr<SelectFriendDialog> keep(this);
    if (touchOnGrid_) {
        // Cleared before the grid is told, so code run by the activation already sees the touch as
        // finished.
        touchOnGrid_ = false;
        grid_->pointerEnded(touch, event);
    } else {
        Dialog::onDialogTouchEnded(touch, event);
    }
}

void SelectFriendDialog::onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) {
    if (touchOnGrid_) {
        touchOnGrid_ = false;
        grid_->pointerCancelled(touch, event);
    } else {
        Dialog::onDialogTouchCancelled(touch, event);
    }
}
