#pragma once

#include "engine/Ptr.h"
#include "engine/controls/ListCell.h"
#include "storage/FriendMessageDTO.h"

namespace eng {
class ImageNode;
class ImageRegion;
class TextNode;
}  // namespace eng
class MessageFormatter;
class MessageReadIcon;

// One inbox row: the read or unread letter, the sender's name and a one-line preview, over a separator.
// Rows are recycled: populateWithMessage() refills every part of a reused cell.
class MessagesListCell : public eng::ListCell {
public:
    static constexpr float kIconGap = 10.f;
    static constexpr float kHighlightScale = 0.8f;

    static MessagesListCell* create(eng::ImageRegion* unreadFrame, eng::ImageRegion* readFrame,
                                    eng::ImageRegion* separatorFrame);
    bool init(eng::ImageRegion* unreadFrame, eng::ImageRegion* readFrame, eng::ImageRegion* separatorFrame);
    using eng::ListCell::init;

    void populateWithMessage(const FriendMessageDTO& message, const MessageFormatter& formatter);
    void markMessageRead();
    void highlight();
    void unhighlight();
    // Lays the row out for its size.
    void setContentSize(const eng::Sz& size) override;

    // The id of the message shown, -1 before the first.
    long messageId() const { return messageId_; }
    MessageReadIcon* readIcon() const { return readIcon_.get(); }
    eng::TextNode* senderLabel() const { return senderLabel_.get(); }
    eng::TextNode* previewLabel() const { return previewLabel_.get(); }
    eng::GraphNode* nameBox() const { return nameBox_.get(); }
    eng::GraphNode* previewBox() const { return previewBox_.get(); }

private:
    eng::Ptr<eng::GraphNode> background_;
    eng::Ptr<MessageReadIcon> readIcon_;
    eng::Ptr<eng::GraphNode> nameBox_;
    eng::Ptr<eng::TextNode> senderLabel_;
    eng::Ptr<eng::GraphNode> previewBox_;
    eng::Ptr<eng::TextNode> previewLabel_;
    eng::Ptr<eng::ImageNode> separator_;
    long messageId_ = -1;
};
