#pragma once

#include <string>
#include <vector>

namespace eng {
class GraphNode;
}
class DialogDelegate;
class DialogLoginHandler;
class LoginInfoContainer;

// What the account code shows: the dialogs of access control and of the login flow, and the loading
// layer. The dialog layer installs its implementation; until then nothing is shown. Texts are the
// Spanish source texts, localized by the implementation where they are shown. Every call comes on
// the drawing thread.
class AccountPresenter {
public:
    // Identity of a dialog that was shown; kNoDialog when nothing was.
    using DialogId = long;
    static constexpr DialogId kNoDialog = 0;
    static constexpr int kMessageDialogType = 1;

    static constexpr const char* kGenericErrorText = "Oops, hubo un error. Intenta nuevamente.";
    static constexpr const char* kUpdatingText = "Actualizando...";
    static constexpr const char* kNotInCountryText = "Contenido no disponible para tu país";
    static constexpr const char* kArgentinaOnlyText = "Contenido exclusivo en Argentina";
    static constexpr const char* kImportQuestionText =
        "¿Deseas asignar todas las compras e historietas realizadas en forma anónima a tu usuario?";
    static constexpr const char* kYesText = "Sí";
    static constexpr const char* kNoText = "No";

    // The process-wide presenter (a silent one until another is set); null restores the silent one.
    static AccountPresenter* shared();
    static void setShared(AccountPresenter* presenter);

    virtual ~AccountPresenter() = default;

    virtual DialogId showNoConnectionDialog(eng::GraphNode* /*parent*/, DialogDelegate* /*delegate*/) {
        return kNoDialog;
    }
    virtual DialogId showNoSessionDialog(eng::GraphNode* /*parent*/, DialogDelegate* /*delegate*/) {
        return kNoDialog;
    }
    virtual DialogId showMessageDialog(eng::GraphNode* /*parent*/, int /*type*/, const std::string& /*text*/,
                                       DialogDelegate* /*delegate*/) {
        return kNoDialog;
    }
    // The login dialogs answer through the handler's dialog callbacks.
    virtual DialogId showUserSelectionDialog(eng::GraphNode* /*parent*/,
                                             const std::vector<std::string>& /*users*/,
                                             DialogLoginHandler* /*handler*/) {
        return kNoDialog;
    }
    virtual DialogId showLoginDialog(eng::GraphNode* /*parent*/, DialogLoginHandler* /*handler*/) {
        return kNoDialog;
    }
    // The yes/no question with kImportQuestionText, kYesText and kNoText; the container is its
    // user object and is retained by the dialog.
    virtual DialogId showImportAnonymousDialog(eng::GraphNode* /*parent*/, LoginInfoContainer* /*userObject*/,
                                               DialogLoginHandler* /*handler*/) {
        return kNoDialog;
    }
    // Dismisses the dialog and every dialog above it.
    virtual void dismissDialog(DialogId /*dialog*/) {}

    virtual void showLoading(const std::string& /*message*/) {}
    virtual void setLoadingMessage(const std::string& /*message*/) {}
    virtual void hideLoading() {}
};
