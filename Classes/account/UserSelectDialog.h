#pragma once

#include <string>
#include <vector>

#include "account/LoginDialog.h"
#include "account/LoginDialogDelegate.h"
#include "engine/Ptr.h"
#include "storage/UserDAO.h"
#include "ui/Dialog.h"
#include "ui/GridViewDelegate.h"

class GridView;
class UserSelectDialogDelegate;

// "Elige tu Usuario": one tile per user known on the device and a last tile for a new user, the active
// user with the logout button when a user is logged in, and the rules of the community. Tapping a tile
// opens the login dialog for it above this one.
class UserSelectDialog : public Dialog, public GridViewDelegate, public LoginDialogDelegate {
public:
    static constexpr const char* kDocument = "levels/user_select.plhs";
    static constexpr int kWobbleActionTag = 100;
    static constexpr int kNewUserTag = -1;
    static constexpr int kRulesURL = 15;

    static UserSelectDialog* create(UserSelectDialogDelegate* delegate, const std::vector<UserDAO>& users);
    ~UserSelectDialog() override;
    bool init(UserSelectDialogDelegate* delegate, const std::vector<UserDAO>& users);
    using Dialog::init;

    void onSelectItem(GridView* grid, eng::GraphNode* item) override;
    void onUnselectItem(GridView* grid, eng::GraphNode* item) override;
    void onActivateItem(GridView* grid, eng::GraphNode* item) override;
    bool onLoginDialogSelectedSubmit(LoginDialog* dialog, const std::string& username,
                                     const std::string& password) override;

    void onSelectRules();
    void onSelectActiveUser();
    void onSelectEndSession();

    GridView* getGrid() const { return _grid; }
    const std::vector<UserDAO>& getUsers() const { return _users; }
    bool showsActiveUser() const { return _showsActiveUser; }
    // The login dialog last opened from a tile.
    LoginDialog* getLoginDialog() const { return _loginDialog.get(); }

private:
    void createUsersTable(eng::GraphNode* area);
    void placeActiveUser();

    UserSelectDialogDelegate* _selectDelegate = nullptr;
    std::vector<UserDAO> _users;
    GridView* _grid = nullptr;
    eng::Ptr<LoginDialog> _loginDialog;
    bool _showsActiveUser = false;
};
