#pragma once

#include "storage/FriendMessageDTO.h"
#include "ui/Liveness.h"

class FriendMessageWriteDialog;

// Hears "Enviar" in the message writer, with the outgoing message (its recipient in `sender`). The writer
// reaches its delegate only while the delegate exists.
class FriendMessageWriteDialogDelegate {
public:
    virtual ~FriendMessageWriteDialogDelegate() = default;
    // True closes the writer.
    virtual bool onFriendMessageDialogSend(FriendMessageWriteDialog* dialog,
                                           const FriendMessageDTO& message) = 0;

    const Liveness* writeDelegateLiveness() const { return &liveness_; }

private:
    Liveness liveness_;
};
