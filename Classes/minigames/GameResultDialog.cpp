/*
 * Fills a level document with a title, a caption and the gem total it was created with, and
 * reports to no delegate of its own.
 */
#include "minigames/GameResultDialog.h"

#include <string>

#include "engine/controls/ImageBarItem.h"
#include "i18n/Localization.h"
#include "minigames/MinigameDialogLayout.h"

GameResultDialog* GameResultDialog::create(unsigned gems) {
    return eng::make<GameResultDialog>(gems);
}

GameResultDialog::GameResultDialog() {
    // Set during construction, so the flag already holds when init() runs Dialog::init() and loads
    // the document.
    _closable = true;
}

bool GameResultDialog::init(unsigned gems) {
    gems_ = gems;
    if (!Dialog::init() || !loadFromLevelFile(kDocument)) {
        return false;
    }
    Localization* texts = Localization::getInstance();
    MinigameDialogLayout::placeLabel(this, "title_placeholder", texts->getLocalizedText("Fin de juego"), 70.f,
                                     2, 1.5f, eng::P2(0.5f, 0.5f), true);
    MinigameDialogLayout::placeLabel(this, "win_placeholder", texts->getLocalizedText("Ganaste:"), 50.f, 2,
                                     1.f, eng::P2(0.f, 0.5f));
    MinigameDialogLayout::placeLabel(this, "gems_placeholder", std::to_string(gems), 60.f, 2, 1.f,
                                     eng::P2(1.f, 0.5f), true);
    // The anchor is adjusted only when the base class really made a close button; without one the
    // dialog still opens.
    if (closeButton() != nullptr) {
        closeButton()->setAnchor(eng::P2(1.2f, 1.2f));
    }
    return true;
}
