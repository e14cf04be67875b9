/*
 * Declares the comic dialog, an image dialog that keeps a copy of its comic and turns button
 * presses into questions for a typed delegate.
 */
#pragma once

#include <vector>

#include "media/ImageDialog.h"
#include "storage/UserComicDTO.h"

namespace eng {
class BarItem;
class ButtonBar;
}  // namespace eng

class UserComicDialogDelegate;

// One of the child's comics shown large, with share, delete and edit below it.
class UserComicDialog : public ImageDialog {
public:
    static UserComicDialog* create(eng::GraphNode* picture, const UserComicDTO& comic);
    bool init(eng::GraphNode* picture) override;

    void setDelegate(UserComicDialogDelegate* delegate);
    const UserComicDTO& comic() const { return comic_; }
    eng::ButtonBar* menu() const { return menu_; }
    void onEnter() override;

    void onShareSelected(eng::BarItem* sender);
    void onDeleteSelected(eng::BarItem* sender);
    void onEditSelected(eng::BarItem* sender);

private:
    // Defined in the .cpp, so it can be used only there; the three handlers differ just in the
    // question they pass.
    template <class Ask>
    void ask(Ask question);

    UserComicDTO comic_;
    // Not owned; read only while the base dialog's delegate link is set.
    UserComicDialogDelegate* comicDelegate_ = nullptr;
    eng::ButtonBar* menu_ = nullptr;
    std::vector<eng::BarItem*> buttons_;
};
