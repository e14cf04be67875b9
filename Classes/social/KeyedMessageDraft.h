#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/FriendMessageDTO.h"

class MessageFormatter;

// The keyed message being written: its recipient and the phrase codes picked so far, at most
// Constants::kMessageMaxTextCount of them, and its text as the recipient will read it. What the writer
// dialog shows and sends comes from here.
class KeyedMessageDraft {
public:
    enum class LineCheck { kAllowed, kFull, kNoRecipient };
    enum class SendCheck { kReady, kNoRecipient, kNoLines };

    explicit KeyedMessageDraft(const std::string& recipient = "");
    ~KeyedMessageDraft();
    KeyedMessageDraft(const KeyedMessageDraft&) = delete;
    KeyedMessageDraft& operator=(const KeyedMessageDraft&) = delete;

    const std::string& recipient() const { return recipient_; }
    // The lines picked so far stay; their text follows the new name.
    void setRecipient(const std::string& recipient);
    const std::vector<std::int16_t>& codes() const { return codes_; }

    // Whether another line may be picked: a full message first, then a missing recipient.
    LineCheck lineCheck() const;
    // Appends a code; false (nothing changed) when the message is full.
    bool addCode(std::int16_t code);
    // One line per code, "[USERNAME]" filled with the recipient; an unknown code is an empty line.
    std::string text() const;
    const MessageFormatter& formatter() const { return *formatter_; }

    SendCheck sendCheck() const;
    // Id -1, empty subject, the recipient in `sender`, the codes, no plain text.
    FriendMessageDTO outgoingMessage() const;

private:
    std::string recipient_;
    std::vector<std::int16_t> codes_;
    std::unique_ptr<MessageFormatter> formatter_;
};
