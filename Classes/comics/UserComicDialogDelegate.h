#pragma once

#include "storage/UserComicDTO.h"
#include "ui/DialogDelegate.h"

class UserComicDialog;

// What the comic dialog's buttons ask; true asks the dialog to close at once.
class UserComicDialogDelegate : public DialogDelegate {
public:
    virtual bool onShareComicSelected(UserComicDialog* dialog, const UserComicDTO& comic) = 0;
    virtual bool onDeleteComicSelected(UserComicDialog* dialog, const UserComicDTO& comic) = 0;
    virtual bool onEditComicSelected(UserComicDialog* dialog, const UserComicDTO& comic) = 0;
};
