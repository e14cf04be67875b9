#pragma once

#include "ui/MessageDialog.h"

// The message shown where a feature needs a logged-in user and no log-in is offered.
class NoSessionDialog : public MessageDialog {
public:
    static NoSessionDialog* create();
    bool init() override;
};
