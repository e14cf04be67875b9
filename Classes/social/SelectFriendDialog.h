/*
 * A dialog that is also its grid's delegate: touches enter through the dialog overrides, pass to
 * the grid and come back as item calls, the last of which asks the picker's own delegate.
 */
#pragma once

#include "engine/Ptr.h"
#include "ui/Dialog.h"
#include "ui/GridViewDelegate.h"
#include "ui/Liveness.h"

namespace old {
class LHSprite;
}
class GridView;
class SelectFriendDialogDelegate;

// The friend picker of the writer: the session's friends as small tiles, three a row, on a panel.
// Closable.
class SelectFriendDialog : public Dialog, public GridViewDelegate {
public:
    static constexpr int kColumns = 3;

    // Null without a current session.
    static SelectFriendDialog* create();
    bool init() override;
    SelectFriendDialog();

    // Does not set the base dialog's delegate. This overload would hide the base's setDelegate, so
    // the using line keeps that one callable as well.
    void setDelegate(SelectFriendDialogDelegate* delegate);
    using Dialog::setDelegate;

    void onSelectItem(GridView* grid, eng::GraphNode* item) override;
    void onUnselectItem(GridView* grid, eng::GraphNode* item) override;
    void onActivateItem(GridView* grid, eng::GraphNode* item) override;

    bool onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;

    GridView* grid() const { return grid_.get(); }
    old::LHSprite* background() const { return background_.get(); }

private:
    WatchedPtr<SelectFriendDialogDelegate> selectDelegate_;
    eng::Ptr<old::LHSprite> background_;
    // Null when the session has no friends.
    eng::Ptr<GridView> grid_;
    // True from the moment the grid takes a touch until that touch ends or is cancelled; while it
    // is true, grid_ is set.
    bool touchOnGrid_ = false;
};
