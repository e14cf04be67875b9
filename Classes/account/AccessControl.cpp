/*
 * Decides from a table of requirements per feature number whether a feature may open, and turns a
 * refusal into a dialog. verifyAccess tests session, language, location and connection in that
 * order and returns the first failure; handleResult maps that result to a dialog of the shared
 * presenter. installNavigationGate joins the two into the callback that the navigator asks.
 */
#include "account/AccessControl.h"

#include "account/AccountPresenter.h"
#include "account/SessionManager.h"
#include "app/Navigator.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "host/HostActivity.h"
#include "storage/DatabaseFiles.h"

namespace {

// A true flag switches on the matching check in verifyAccess. The table fills the fields by
// position, so their order here must match its columns.
struct Requirement {
    bool session;
    bool notInPortuguese;
    bool argentina;
    bool connection;
};

// Indexed by feature number.
constexpr Requirement kRequirements[AccessControl::kLastCheckedFeature + 1] = {
    {false, false, false, true},  // 0
    {true, false, false, true},   // 1
    {true, false, false, true},   // 2
    {true, true, true, true},     // 3
    {false, false, false, true},  // 4
    {true, false, false, false},  // 5
    {false, true, true, true},    // 6
    {false, true, false, false},  // 7
    {false, true, false, true},   // 8
    {false, false, false, true},  // 9
    {false, true, false, true},   // 10
    {false, false, false, true},  // 11
    {false, true, false, true},   // 12
    {false, true, false, true},   // 13
    {false, false, false, true},  // 14
    {false, true, false, true},   // 15
    {false, true, false, false},  // 16
    {true, false, false, false},  // 17
    {false, false, false, true},  // 18
};

// Constructed on first use, so a provider can be set even during static initialisation. An empty
// function means that DatabaseFiles answers.
std::function<std::string()>& languageProvider() {
    static std::function<std::string()> provider;
    return provider;
}

bool isPortuguese() {
    const std::function<std::string()>& provider = languageProvider();
    return (provider ? provider() : DatabaseFiles::languageCode()) == "pt";
}

}  // namespace

void AccessControl::setLanguageCodeProvider(std::function<std::string()> provider) {
    languageProvider() = std::move(provider);
}

AccessControl::Result AccessControl::verifyAccess(int feature) {
    // Guards the table index: there are rows 0 to 18, so -1 and 19 are allowed without a lookup.
    if (feature < 0 || feature > kLastCheckedFeature) {
        return kResultAllowed;
    }
    const Requirement& needs = kRequirements[feature];
    Session* session = SessionManager::instance()->currentSession();
    // An anonymous session counts as none. This check comes first: feature 3 in Portuguese without
    // a session answers kResultNeedsSession, not kResultNotInLanguage.
    if (needs.session && (session == nullptr || session->isAnonymousSession())) {
        return kResultNeedsSession;
    }
    if (needs.notInPortuguese && isPortuguese()) {
        return kResultNotInLanguage;
    }
    if (needs.argentina) {
        // The location is read from the session, so feature 6, which has no session flag, still
        // ends here without one.
        if (session == nullptr || session->getStartedLocation() == Session::kStartedLocationOther) {
            return kResultLocationUnconfirmed;
        }
        if (session->getStartedLocation() != Session::kStartedLocationArgentina) {
            return kResultOtherLocation;
        }
    }
    if (needs.connection && !HostActivity::isConnectionAvailable()) {
        return kResultNoConnection;
    }
    return kResultAllowed;
}

bool AccessControl::handleResult(Result result, eng::GraphNode* parent, DialogDelegate* delegate) {
    AccountPresenter* presenter = AccountPresenter::shared();
    switch (result) {
        case kResultAllowed:
            return true;
        case kResultNoConnection:
            presenter->showNoConnectionDialog(parent, delegate);
            break;
        case kResultNeedsSession:
            presenter->showNoSessionDialog(parent, delegate);
            break;
        case kResultNotInLanguage:
            presenter->showMessageDialog(parent, AccountPresenter::kMessageDialogType,
                                         AccountPresenter::kNotInCountryText, delegate);
            break;
        case kResultOtherLocation:
            presenter->showMessageDialog(parent, AccountPresenter::kMessageDialogType,
                                         AccountPresenter::kArgentinaOnlyText, delegate);
            break;
        // Refused without a dialog: the caller only gets false.
        case kResultLocationUnconfirmed:
            break;
    }
    return false;
}

void AccessControl::installNavigationGate() {
    Navigator::sharedNavigator()->setAccessGate([](int feature, const ScreenArgs& args) {
        const Result result = verifyAccess(feature);
        // The screen's own handling replaces the dialog, and the door stays shut.
        if (result == kResultNeedsSession && args.onNeedsSession) {
            args.onNeedsSession();
            return false;
        }
        eng::GraphNode* parent = args.origin;
        // Without an asking screen, the dialog goes on the node the stage is running.
        if (parent == nullptr) {
            parent = eng::Stage::instance()->running();
        }
        return handleResult(result, parent, nullptr);
    });
}
