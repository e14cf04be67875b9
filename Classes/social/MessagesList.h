#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Plane.h"
#include "engine/Ptr.h"
#include "engine/controls/ListPaneListener.h"
#include "engine/controls/ListPaneSource.h"
#include "storage/FriendMessageDTO.h"

namespace eng {
class ListPane;
class Pointer;
class PointerEvent;
class PointerListener;
}  // namespace eng
class MessageFormatter;
class MessagesListCellFactory;
class MessagesListDelegate;

// The inbox's scrolling list: one row of 110 per message, newest at the top. Only the rows in view exist;
// rows that scroll out are reused (last out, first in), so a long inbox makes no more rows than fit.
// The list takes the touches that begin inside it and hands them to its table.
class MessagesList : public eng::Plane, public eng::ListPaneSource, public eng::ListPaneListener {
public:
    static constexpr float kRowHeight = 110.f;

    // `username` fills "[USERNAME]" in previews: the current user's (empty for the anonymous user).
    static MessagesList* create(const eng::Sz& size, MessagesListCellFactory* factory,
                                const std::string& username = "");
    bool init(const eng::Sz& size, MessagesListCellFactory* factory, const std::string& username);
    using eng::Plane::init;
    ~MessagesList() override;

    // Not owned.
    void setDelegate(MessagesListDelegate* delegate) { delegate_ = delegate; }
    // Copies the messages (newest first) and rebuilds the rows.
    void loadMessages(const std::vector<FriendMessageDTO>& messages);
    const std::vector<FriendMessageDTO>& messages() const { return messages_; }
    // The message a table index shows.
    size_t messageIndexFor(size_t cellIndex) const { return messages_.size() - cellIndex - 1; }

    eng::ListPane* table() const { return table_.get(); }
    MessagesListCellFactory* factory() const { return factory_.get(); }

    size_t cellCount(eng::ListPane* pane) override;
    eng::Sz cellSize(eng::ListPane* pane, size_t index) override;
    eng::ListCell* cellAt(eng::ListPane* pane, size_t index) override;
    void cellTapped(eng::ListPane* pane, eng::ListCell* cell) override;
    void cellPressed(eng::ListPane* pane, eng::ListCell* cell) override;
    void cellReleased(eng::ListPane* pane, eng::ListCell* cell) override;

    void onEnter() override;
    void onExit() override;

private:
    bool touchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    void touchMoved(eng::Pointer* touch, eng::PointerEvent* event);
    void touchEnded(eng::Pointer* touch, eng::PointerEvent* event);
    void touchCancelled(eng::Pointer* touch, eng::PointerEvent* event);

    std::vector<FriendMessageDTO> messages_;
    eng::Ptr<MessagesListCellFactory> factory_;
    eng::Ptr<eng::ListPane> table_;
    eng::Ptr<eng::PointerListener> touch_;
    std::unique_ptr<MessageFormatter> formatter_;
    MessagesListDelegate* delegate_ = nullptr;
};
