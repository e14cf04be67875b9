/*
 * Acts as both data source and listener of a list pane. A reload makes the pane ask for the row
 * count, sizes and cells, and each cell is filled from the copied messages through the formatter.
 * Touches come in through the list's own listener, go on to the pane, and return as press, release
 * and tap callbacks, the tap ending at the delegate. Pane indexes run opposite to the message
 * order, so row lookups go through messageIndexFor().
 */
#include "social/MessagesList.h"

#include "engine/InputRouter.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "engine/controls/ListPane.h"
#include "social/MessageFormatter.h"
#include "social/MessagesListCell.h"
#include "social/MessagesListCellFactory.h"
#include "social/MessagesListDelegate.h"

MessagesList* MessagesList::create(const eng::Sz& size, MessagesListCellFactory* factory,
                                   const std::string& username) {
    return eng::make<MessagesList>(size, factory, username);
}

MessagesList::~MessagesList() {
    // The listener is bound to this object's methods, so it must not stay attached once the object
    // is gone.
    if (touch_ && touch_->attached()) {
        eng::Stage::instance()->input()->detach(touch_.get());
    }
}

bool MessagesList::init(const eng::Sz& size, MessagesListCellFactory* factory, const std::string& username) {
    if (!eng::Plane::init() || factory == nullptr) {
        return false;
    }
    setContentSize(size);
    // The factory and formatter are in place before the pane gets its source, since cellAt() uses
    // both.
    factory_ = factory;
    formatter_ = std::make_unique<MessageFormatter>(username);
    table_ = eng::ListPane::create(this, size);
    if (!table_) {
        return false;
    }
    table_->setFill(eng::ListPane::Fill::BottomUp);
    table_->setListPaneListener(this);
    // The pane takes no touches by itself; the listener below forwards them, so one touch is not
    // handled twice.
    table_->setPointerEnabled(false);
    table_->setPosition(0.f, 0.f);
    addChild(table_.get());

    touch_ = eng::PointerListener::create();
    touch_->setSwallow(true);
    touch_->bind(this, &MessagesList::touchBegan, &MessagesList::touchMoved, &MessagesList::touchEnded,
                 &MessagesList::touchCancelled);
    return true;
}

void MessagesList::onEnter() {
    eng::Plane::onEnter();
    if (!touch_->attached()) {
        eng::Stage::instance()->input()->attach(touch_.get(), this);
    }
}

void MessagesList::onExit() {
    if (touch_->attached()) {
        eng::Stage::instance()->input()->detach(touch_.get());
    }
    eng::Plane::onExit();
}

void MessagesList::loadMessages(const std::vector<FriendMessageDTO>& messages) {
    messages_ = messages;
    // Bottom-up filling puts the last index, the newest message, on the top row, and a reload shows the
    // top of the list.
    table_->reload();
}

size_t MessagesList::cellCount(eng::ListPane*) {
    return messages_.size();
}

eng::Sz MessagesList::cellSize(eng::ListPane*, size_t) {
    return eng::Sz(contentSize().w, kRowHeight);
}

eng::ListCell* MessagesList::cellAt(eng::ListPane* pane, size_t index) {
    // The cast gives null both when there is nothing to reuse and when the cell is of another
    // type; either way a new row is made.
    auto* cell = dynamic_cast<MessagesListCell*>(pane->reuse());
    if (cell == nullptr) {
        cell = factory_->createCell(eng::Sz(contentSize().w, kRowHeight));
    }
    // The bound also protects messageIndexFor(), which subtracts unsigned values: with 3 messages,
    // index 0 gives message 2 and index 2 gives message 0, but index 3 would wrap round to a huge
    // number.
    if (cell != nullptr && index < messages_.size()) {
        // A reused row may still be shrunk from an earlier press.
        cell->unhighlight();
        cell->populateWithMessage(messages_[messageIndexFor(index)], *formatter_);
    }
    return cell;
}

void MessagesList::cellTapped(eng::ListPane*, eng::ListCell* cell) {
    auto* row = dynamic_cast<MessagesListCell*>(cell);
    if (row == nullptr || delegate_ == nullptr || row->index() >= messages_.size()) {
        return;
    }
    // The delegate may cause this list to be released; the extra reference keeps it alive until
    // messages_ has been updated.
    eng::Ptr<MessagesList> keep(this);
    const size_t at = messageIndexFor(row->index());
    // A copy, because the delegate may call loadMessages() and replace the vector while it still
    // uses the message. For the same reason the index is checked again afterwards.
    const FriendMessageDTO message = messages_[at];
    if (delegate_->onMessageListSelectedMessage(message, row) && at < messages_.size()) {
        messages_[at].opened = true;
    }
}

void MessagesList::cellPressed(eng::ListPane*, eng::ListCell* cell) {
    if (auto* row = dynamic_cast<MessagesListCell*>(cell)) {
        row->highlight();
    }
}

void MessagesList::cellReleased(eng::ListPane*, eng::ListCell* cell) {
    if (auto* row = dynamic_cast<MessagesListCell*>(cell)) {
        row->unhighlight();
    }
}

bool MessagesList::touchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    if (!table_->inView(touch)) {
        return false;
    }
    table_->pointerBegan(touch, event);
    return true;
}

void MessagesList::touchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    table_->pointerMoved(touch, event);
}

void MessagesList::touchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    // Ending a touch can run cellTapped() and the delegate, so the list is held until the pane has
    // returned.
    eng::Ptr<MessagesList> keep(this);
    table_->pointerEnded(touch, event);
}

void MessagesList::touchCancelled(eng::Pointer* touch, eng::PointerEvent* event) {
    table_->pointerCancelled(touch, event);
}
