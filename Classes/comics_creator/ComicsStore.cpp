/*
 * Answers whether the current session can store another comic, and shows the message for when it
 * cannot.
 */
#include "comics_creator/ComicsStore.h"

#include "account/Session.h"
#include "account/SessionManager.h"
#include "i18n/Localization.h"
#include "storage/Constants.h"
#include "storage/UserComicsDAO.h"
#include "ui/MessageDialog.h"

namespace comicscreatorv2 {

bool ComicsStore::hasRoomForNewComic() {
    Session* session = SessionManager::instance()->currentSession();
    UserComicsDAO* dao = session != nullptr ? session->userComicsDao() : nullptr;
    // No session or no store counts as no room. The comparison is strict, so the last free place
    // can still be used; the leading :: selects the global Constants, not this namespace's struct
    // of that name.
    return dao != nullptr && dao->allComics().size() < static_cast<size_t>(::Constants::kUserComicsMaxSize);
}

void ComicsStore::showLimitMessage(eng::GraphNode* parent) {
    MessageDialog* dialog = MessageDialog::create(Localization::getInstance()->getLocalizedText(kLimitText),
                                                  kMessageDialogHorizontal1);
    if (dialog == nullptr) {
        return;
    }
    if (parent != nullptr) {
        dialog->show(parent);
    } else {
        dialog->show();
    }
}

}  // namespace comicscreatorv2
