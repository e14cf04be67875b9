/*
 * Builds an image dialog with a row of three buttons and passes each press, with the comic, to the
 * delegate. The button handlers all go through ask(), where the delegate's answer decides whether
 * the dialog closes. The comic is stored before init runs, and the delegate is held both here in
 * its own type and in the base dialog.
 */
#include "comics/UserComicDialog.h"

#include "comics/UserComicDialogDelegate.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/Rand.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/StrokeTextNode.h"
#include "i18n/Localization.h"
#include "ui/UIUtils.h"

UserComicDialog* UserComicDialog::create(eng::GraphNode* picture, const UserComicDTO& comic) {
    auto* dialog = new UserComicDialog();
    dialog->comic_ = comic;
    if (!dialog->init(picture)) {
        // Not yet autoreleased at this point, so the failed dialog has to be released by hand.
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool UserComicDialog::init(eng::GraphNode* picture) {
    if (!ImageDialog::init(picture)) {
        return false;
    }
    const struct {
        const char* text;
        int colour;
        int stroke;
        void (UserComicDialog::*handler)(eng::BarItem*);
    } table[] = {{"Compartir", 1, 1, &UserComicDialog::onShareSelected},
                 {"Borrar", 2, 5, &UserComicDialog::onDeleteSelected},
                 {"Editar", 3, 1, &UserComicDialog::onEditSelected}};
    std::vector<eng::BarItem*> items;
    for (const auto& row : table) {
        const std::string text = Localization::getInstance()->getLocalizedText(row.text);
        eng::GraphNode* label = UIUtils::labelTTF(text, UIUtils::kLabelFontLondrina, 50.f, row.stroke, 1.f);
        eng::GraphNode* pressed = UIUtils::labelTTF(text, UIUtils::kLabelFontLondrina, 50.f, row.stroke, 1.f);
        eng::ImageBarItem* button = UIUtils::genericButton(0, row.colour, label, pressed);
        if (button == nullptr) {
            return false;
        }
        // Copied out of the row because the table is local to init, while the action runs long
        // after it has returned.
        auto handler = row.handler;
        button->setAction([this, handler](eng::BarItem* sender) { (this->*handler)(sender); });
        items.push_back(button);
    }
    buttons_ = items;
    menu_ = eng::ButtonBar::create(items);
    menu_->layoutRow(10.f);
    const float buttonH = items[0]->contentSize().h;
    addButtonBar(menu_, buttonH);
    return true;
}

void UserComicDialog::setDelegate(UserComicDialogDelegate* delegate) {
    comicDelegate_ = delegate;
    // The base needs the same delegate: ask() reads the base link to learn whether comicDelegate_
    // may still be used, so the two must be set together.
    ImageDialog::setDelegate(delegate);
}

void UserComicDialog::onEnter() {
    ImageDialog::onEnter();
    for (eng::BarItem* button : buttons_) {
        // Half of a random 0.3 to 0.7 seconds, since the pop has two steps: a draw of 0.5 gives
        // 0.25 s up to 1.1 and 0.25 s back to 1. Separate draws keep the buttons from moving in
        // step.
        const float d = (0.3f + eng::Rand::unit() * 0.4f) * 0.5f;
        button->setScale(0.f);
        button->run(eng::make<eng::Chain>(std::vector<eng::Motion*>{eng::make<eng::ScaleTo>(d, 1.1f, 1.1f),
                                                                    eng::make<eng::ScaleTo>(d, 1.f, 1.f)}));
    }
}

template <class Ask>
void UserComicDialog::ask(Ask question) {
    // Holds the dialog through the delegate's call, which may drop other references to it, so that
    // dismiss still has a live object.
    eng::Ptr<UserComicDialog> keep(this);
    // The delegate hears the dialog's delegate link: a gallery that is gone answers nothing.
    UserComicDialogDelegate* target = delegate() != nullptr ? comicDelegate_ : nullptr;
    // Without a target the press simply closes the dialog; otherwise false leaves it open. The
    // delegate gets a copy of the comic, independent of the dialog's own.
    if (target == nullptr || question(target, UserComicDTO(comic_))) {
        dismiss(true);
    }
}

void UserComicDialog::onShareSelected(eng::BarItem* /*sender*/) {
    ask([this](UserComicDialogDelegate* d, const UserComicDTO& c) {
        return d->onShareComicSelected(this, c);
    });
}

void UserComicDialog::onDeleteSelected(eng::BarItem* /*sender*/) {
    ask([this](UserComicDialogDelegate* d, const UserComicDTO& c) {
        return d->onDeleteComicSelected(this, c);
    });
}

void UserComicDialog::onEditSelected(eng::BarItem* /*sender*/) {
    ask([this](UserComicDialogDelegate* d, const UserComicDTO& c) {
        return d->onEditComicSelected(this, c);
    });
}
