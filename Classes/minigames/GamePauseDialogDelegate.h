#pragma once

class GamePauseDialog;

// The pause dialog's button.
class GamePauseDialogDelegate {
public:
    virtual ~GamePauseDialogDelegate() = default;
    virtual void onResumeSelected(GamePauseDialog* /*dialog*/) {}
};
