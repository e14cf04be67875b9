#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ptr.h"
#include "social/SocialLayout.h"
#include "ui/Dialog.h"

namespace eng {
class ButtonBar;
class GraphNode;
class ImageBarItem;
class ScrollPane;
class TextNode;
}  // namespace eng
class MessageFormatter;

// The closable dialog the reader and the writer share (levels/message.plhs): "De:" or "Para:" with the
// friend's name, the message's lines in a scroll view, and the answer button. A touch that begins on the
// friend's name is a recipient touch; a touch elsewhere scrolls the lines, and one that stays within 20
// points and ends on them is a message touch.
class FriendMessageDialog : public Dialog {
public:
    static constexpr const char* kDocument = "levels/message.plhs";
    static constexpr float kTapSlop = 20.f;

    FriendMessageDialog();
    ~FriendMessageDialog() override;
    // Builds the dialog from the document with the subclass's preposition and button title.
    bool init() override;

    virtual std::string getRecipientPreposition() = 0;
    virtual std::string getButtonTitle() = 0;
    virtual void doButtonAction() = 0;
    virtual void onRecipientTouch() {}
    virtual void onMessageTouch() {}

    // The button's action.
    void onButtonAction();

    void setFriendUsername(const std::string& username);
    const std::string& getFriendUsername() const { return friendUsername_; }
    // Shows the text and scrolls to its start.
    void setMessage(const std::string& text);
    // Every code's phrase through the formatter, one per line.
    void processKeyedMessage(const std::vector<std::int16_t>& codes, const MessageFormatter& formatter);

    bool onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;

    eng::TextNode* prepositionLabel() const { return preposition_.get(); }
    eng::TextNode* friendLabel() const { return friendLabel_.get(); }
    eng::GraphNode* friendNode() const { return friendNode_.get(); }
    eng::ScrollPane* messageView() const { return messageView_.get(); }
    eng::TextNode* messageLabel() const { return messageLabel_.get(); }
    eng::ButtonBar* buttonBar() const { return buttonBar_.get(); }
    // Hides or shows the answer button.
    void setButtonVisible(bool visible);
    bool isButtonVisible() const;

private:
    enum class TouchKind { kNone, kBar, kRecipient, kMessage };

    std::string friendUsername_;
    eng::Ptr<eng::TextNode> preposition_;
    eng::Ptr<eng::GraphNode> friendNode_;
    eng::Ptr<eng::TextNode> friendLabel_;
    eng::Ptr<eng::ScrollPane> messageView_;
    eng::Ptr<eng::TextNode> messageLabel_;
    eng::Ptr<eng::ButtonBar> buttonBar_;
    social::BarTouchRouter bars_;
    TouchKind touch_ = TouchKind::kNone;
    bool tap_ = false;
};
