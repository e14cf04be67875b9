#pragma once

#include "ui/MessageDialog.h"

// The message shown when a feature needs the network and there is none.
class NoConnectionDialog : public MessageDialog {
public:
    static constexpr const char* kMessage = "Debes estar conectado para realizar esta acción.";
    static NoConnectionDialog* create();
    bool init() override;
};
