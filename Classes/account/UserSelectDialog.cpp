/*
 * Builds the user chooser from a level document, swapping its placeholders for a title, a rules
 * button, the logged-in user's row and a grid of tiles. init() lays this out once, from the
 * session current at that moment, and createUsersTable() tags each user's tile with an index into
 * _users. The grid then calls back: selecting and unselecting animate a tile, activating turns its
 * tag back into a username and opens the login dialog. Submitted credentials pass through this
 * object to the outer delegate, whose answer goes back to the login dialog.
 */
#include "account/UserSelectDialog.h"

#include <algorithm>

#include "account/AccessControl.h"
#include "account/AccountPresenter.h"
#include "account/Session.h"
#include "account/SessionEndHandler.h"
#include "account/SessionManager.h"
#include "account/UserItemInfo.h"
#include "account/UserSelectDialogDelegate.h"
#include "app/Navigator.h"
#include "engine/Rand.h"
#include "engine/Tween.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/TextNode.h"
#include "host/HostActivity.h"
#include "i18n/Localization.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "service/URLsManager.h"
#include "ui/GridView.h"
#include "ui/UIUtils.h"

namespace {

// The Spanish text itself is the lookup key, so editing a literal below also changes which
// translation is asked for.
std::string localized(const char* text) {
    return Localization::getInstance()->getLocalizedText(text);
}

}  // namespace

UserSelectDialog* UserSelectDialog::create(UserSelectDialogDelegate* delegate,
                                           const std::vector<UserDAO>& users) {
    return eng::make<UserSelectDialog>(delegate, users);
}

UserSelectDialog::~UserSelectDialog() {
    // The login dialog has this object as its delegate and may live on through other references,
    // so the link is cut here; a later submit would otherwise call into a destroyed object.
    if (_loginDialog) {
        _loginDialog->setDelegate(static_cast<LoginDialogDelegate*>(nullptr));
    }
}

bool UserSelectDialog::init(UserSelectDialogDelegate* delegate, const std::vector<UserDAO>& users) {
    if (!Dialog::init()) {
        return false;
    }
    _closable = true;
    _selectDelegate = delegate;
    // Stored before the layout, because the tiles' tags are indexes into this copy. They stay
    // right only while its order does not change.
    _users = users;
    loadFromLevelFile(kDocument);
    old::LHLayer* main = loader()->layerWithUniqueName("MAIN_LAYER");
    // Without the main layer there is nothing to attach content to. The dialog still counts as
    // initialised, but it has no grid.
    if (main == nullptr) {
        return true;
    }

    if (old::LHSprite* ph = loader()->spriteWithUniqueName("title_placeholder")) {
        if (eng::TextNode* title = UIUtils::labelTTF2(localized("Elige tu Usuario"), 0, 72.f, 2, 2.f)) {
            UIUtils::scaleLabelToFit(title, Placeholder::frameOf(ph).size);
            UIUtils::replacePlaceholder(ph, title, main);
        }
    }
    if (old::LHSprite* ph = loader()->spriteWithUniqueName("rules_placeholder")) {
        old::LHSprite* normal =
            old::LHSprite::spriteWithName("boton_reglas_convivencia_1", "login", "login.pshs");
        old::LHSprite* pressed =
            old::LHSprite::spriteWithName("boton_reglas_convivencia_2", "login", "login.pshs");
        if (normal != nullptr) {
            UIUtils::replacePlaceholder(
                ph,
                UIUtils::itemBar(
                    eng::ImageBarItem::create(normal, pressed), [this] { onSelectRules(); }, ph->anchor()),
                main);
        }
    }

    Session* session = SessionManager::instance()->currentSession();
    // Decided once: a session that changes while the dialog is open does not rearrange it.
    _showsActiveUser = session != nullptr && !session->isAnonymousSession();
    old::LHSprite* area = loader()->spriteWithUniqueName("users_placeholder");
    if (_showsActiveUser) {
        placeActiveUser();
    } else {
        // The grid takes the room of the active user's row.
        float lowest = area != nullptr ? area->bounds().minY() : 0.f;
        // Hides the row and finds the lowest bottom edge among it and the grid area. With the
        // area's bottom at 200 and the row's at 80, 95 and 50, lowest ends at 50.
        for (const char* name :
             {"active_user_placeholder", "active_user_label_placeholder", "end_session_placeholder"}) {
            if (old::LHSprite* ph = loader()->spriteWithUniqueName(name)) {
                ph->setVisible(false);
                lowest = std::min(lowest, ph->bounds().minY());
            }
        }
        // Stretches the area down to that edge and keeps its top in place. A box from 200 to 600
        // with lowest at 50 gets height 550; with a vertical anchor of 0.5 it moves to 600 - 275 =
        // 325 and so covers 50 to 600. The vertical scale is set to 1 first, so that the content
        // height is also the height on the layer.
        if (area != nullptr && area->bounds().minY() > lowest) {
            const eng::Box box = area->bounds();
            const float height = box.maxY() - lowest;
            area->setScaleY(1.f);
            area->setContentSize(eng::Sz(area->contentSize().w, height));
            area->setPositionY(box.maxY() - height * (1.f - area->anchor().y));
        }
    }
    if (area != nullptr) {
        createUsersTable(area);
    }
    return true;
}

// Call only with a current, logged-in session, as init() does: the session pointer is used below
// without a check.
void UserSelectDialog::placeActiveUser() {
    old::LHLayer* main = loader()->layerWithUniqueName("MAIN_LAYER");
    Session* session = SessionManager::instance()->currentSession();
    if (old::LHSprite* ph = loader()->spriteWithUniqueName("active_user_placeholder")) {
        // Picks one of three frames at random; a draw of 7 gives 7 % 3 + 1 = 2, so
        // "caja_usuario_2_activo".
        const std::string frame = "caja_usuario_" + std::to_string(eng::Rand::next() % 3 + 1) + "_activo";
        if (old::LHSprite* box = old::LHSprite::spriteWithName(frame, "login", "login.pshs")) {
            // The avatar picture joins the frame here.
            UIUtils::replacePlaceholder(
                ph,
                UIUtils::itemBar(
                    eng::ImageBarItem::create(box), [this] { onSelectActiveUser(); }, eng::P2(0.5f, 0.5f)),
                main, eng::P2(0.5f, 0.5f));
        }
    }
    if (old::LHSprite* ph = loader()->spriteWithUniqueName("active_user_label_placeholder")) {
        const eng::Sz size = Placeholder::frameOf(ph).size;
        if (eng::TextNode* label = UIUtils::labelTTF2(session->getUsername(), 0, 42.f, 2, 1.f)) {
            label->setAlign(eng::HAlign::Left, eng::VAlign::Center);
            // The box keeps the text's own width but takes the placeholder's height, so the name
            // is centred vertically before it is scaled to fit.
            label->setBox(eng::Sz(label->contentSize().w, size.h));
            UIUtils::scaleLabelToFit(label, size);
            UIUtils::replacePlaceholder(
                ph,
                UIUtils::itemBar(
                    eng::ImageBarItem::create(label), [this] { onSelectActiveUser(); }, eng::P2(0.f, 0.5f)),
                main, eng::P2(0.f, 0.5f));
        }
    }
    if (old::LHSprite* ph = loader()->spriteWithUniqueName("end_session_placeholder")) {
        old::LHSprite* normal = old::LHSprite::spriteWithName("cerrar_sesion", "login", "login.pshs");
        old::LHSprite* pressed = old::LHSprite::spriteWithName("cerrar_sesion", "login", "login.pshs");
        if (normal != nullptr && pressed != nullptr) {
            // Each button state shows its own sprite, and a node has one parent, so each sprite
            // needs its own label.
            for (old::LHSprite* sprite : {normal, pressed}) {
                const eng::Sz s = sprite->contentSize();
                eng::TextNode* text = UIUtils::labelTTF2(localized("Cerrar\nsesión"), 0, 20.f, 4, 1.f);
                if (text != nullptr) {
                    text->setAlign(eng::HAlign::Center, eng::VAlign::Top);
                    // On a 100 by 80 sprite the text gets a 95 by 24 box, centred at x 50 with its
                    // bottom edge at 13.
                    text->setBox(eng::Sz(s.w - 5.f, s.h * 0.3f));
                    text->setAnchor(eng::P2(0.5f, 0.f));
                    text->setPosition(s.w * 0.5f, 13.f);
                    sprite->addChild(text);
                }
            }
            // Both states use the same picture, so the smaller scale is what shows the press.
            pressed->setScale(0.9f);
            eng::ImageBarItem* item = eng::ImageBarItem::create(normal, pressed);
            const eng::Sz target = Placeholder::frameOf(ph).size;
            // Guards the division. The two axes scale separately to fill the placeholder: an 80 by
            // 80 picture in a 120 by 60 placeholder gets 1.5 and 0.75.
            if (normal->contentSize().w > 0.f && normal->contentSize().h > 0.f) {
                item->setScale(target.w / normal->contentSize().w, target.h / normal->contentSize().h);
            }
            UIUtils::replacePlaceholder(ph,
                                        UIUtils::itemBar(
                                            item, [this] { onSelectEndSession(); }, eng::P2(0.5f, 0.5f)),
                                        main, eng::P2(0.5f, 0.5f));
        }
    }
}

void UserSelectDialog::createUsersTable(eng::GraphNode* area) {
    std::vector<eng::GraphNode*> tiles;
    const std::vector<eng::GraphNode*> boxes = UIUtils::boxItems(static_cast<int>(_users.size()));
    // Bounded by both lists, so a shorter list of boxes leaves out the remaining users instead of
    // reading past its end.
    for (size_t i = 0; i < _users.size() && i < boxes.size(); ++i) {
        eng::GraphNode* box = boxes[i];
        eng::TextNode* name = UIUtils::labelTTF2(_users[i].getUsername(), 0, 26.f, 4, 1.f);
        const float labelHeight = name != nullptr ? name->contentSize().h : 0.f;
        eng::GraphNode* tile = eng::GraphNode::create();
        tile->setTag(static_cast<int>(i));
        // The tile is as tall as box and name together. A 150 by 150 box with a 30 high name makes
        // a 150 by 180 tile: the box hangs from the top and covers 30 to 180, the name stands on
        // the bottom and covers 0 to 30.
        tile->setContentSize(eng::Sz(box->contentSize().w, box->contentSize().h + labelHeight));
        tile->setScale(0.8f);
        box->setAnchor(eng::P2(0.5f, 1.f));
        box->setPosition(tile->contentSize().w * 0.5f, tile->contentSize().h);
        // The user's avatar picture joins the box here.
        tile->addChild(box);
        if (name != nullptr) {
            name->setAlign(eng::HAlign::Center, eng::VAlign::Top);
            name->setAnchor(eng::P2(0.5f, 0.f));
            name->setPosition(tile->contentSize().w * 0.5f, 0.f);
            tile->addChild(name);
        }
        tiles.push_back(tile);
    }
    if (old::LHSprite* newUser = old::LHSprite::spriteWithName("caja_usuario_nuevo", "login", "login.pshs")) {
        // The tag lies outside the range of user indexes, which is how onActivateItem() tells this
        // tile from a user's.
        newUser->setTag(kNewUserTag);
        newUser->setScale(0.8f);
        tiles.push_back(newUser);
    } else {
        // If the picture is missing, an empty node with the same tag takes its place, so the grid
        // still ends with a new-user tile.
        eng::GraphNode* blank = eng::GraphNode::create();
        blank->setContentSize(eng::Sz(150.f, 150.f));
        blank->setTag(kNewUserTag);
        blank->setScale(0.8f);
        tiles.push_back(blank);
    }
    // The size the area really covers, scale included, since the grid replaces it as a node of its
    // own.
    const eng::Sz size(area->contentSize().w * area->scaleX(), area->contentSize().h * area->scaleY());
    _grid = GridView::create(tiles, size, 3, false, true, false);
    if (_grid == nullptr) {
        return;
    }
    _grid->setDelegate(this);
    old::LHLayer* main = loader()->layerWithUniqueName("MAIN_LAYER");
    UIUtils::replacePlaceholder(area, _grid, main, eng::P2(0.f, 0.f));
}

void UserSelectDialog::onSelectItem(GridView* /*grid*/, eng::GraphNode* item) {
    if (item == nullptr) {
        return;
    }
    // The scale is saved before the animation changes it, so onUnselectItem() can go back to it.
    item->setUserObject(UserItemInfo::create(item->scale()));
    using namespace eng::tween;
    // Swings between -2.5 and 2.5 degrees without end, so it has to be stopped by its tag.
    eng::Motion* wobble = forever(chain({eased(turn(0.3f, -2.5f), eng::Curve::InOutPow, 3.f),
                                         eased(turn(0.3f, 2.5f), eng::Curve::InOutPow, 3.f)}));
    // A tile at 0.8 first grows to 0.9, then wobbles. The tag is on the whole chain, so stopping
    // it also ends a growth still under way.
    eng::Motion* highlight = chain({eng::tween::scale(0.2f, item->scale() + 0.1f), wobble});
    highlight->setTag(kWobbleActionTag);
    item->run(highlight);
}

void UserSelectDialog::onUnselectItem(GridView* /*grid*/, eng::GraphNode* item) {
    if (item == nullptr) {
        return;
    }
    // Stopped first, or the endless wobble would fight the turn back to upright.
    item->stopByTag(kWobbleActionTag);
    auto* info = dynamic_cast<UserItemInfo*>(item->userObject());
    // A tile that carries no saved scale goes to 1.
    const float before = info != nullptr ? info->getScale() : 1.f;
    using namespace eng::tween;
    item->run(chain({eng::tween::scale(0.2f, before), eased(turn(0.5f, 0.f), eng::Curve::InOutPow, 3.f)}));
}

void UserSelectDialog::onActivateItem(GridView* /*grid*/, eng::GraphNode* item) {
    // The access check comes before any dialog is made; when handleResult() answers false, the tap
    // ends here.
    if (item == nullptr || !AccessControl::handleResult(
                               AccessControl::verifyAccess(AccessControl::kFeatureLogin), this, nullptr)) {
        return;
    }
    const int index = item->tag();
    // With three users, tags 0 to 2 open the dialog with that username filled in as its argument,
    // while kNewUserTag opens it without one.
    if (index < 0 || static_cast<size_t>(index) >= _users.size()) {
        _loginDialog = LoginDialog::create(this);
    } else {
        _loginDialog = LoginDialog::create(this, _users[static_cast<size_t>(index)].getUsername());
    }
    // The member keeps a reference to the dialog, which the destructor needs to detach itself.
    if (_loginDialog) {
        _loginDialog->show(this);
    }
}

bool UserSelectDialog::onLoginDialogSelectedSubmit(LoginDialog* dialog, const std::string& username,
                                                   const std::string& password) {
    // Without an outer delegate nobody can take the credentials, so the answer is false.
    return _selectDelegate != nullptr &&
           _selectDelegate->onLoginDialogSelectedSubmit(dialog, username, password);
}

void UserSelectDialog::onSelectRules() {
    // The connection is checked first, so an offline user gets a message instead of a web page
    // that cannot load.
    if (!HostActivity::isConnectionAvailable()) {
        AccountPresenter::shared()->showNoConnectionDialog(this, nullptr);
        return;
    }
    ScreenArgs args;
    args.origin = this;
    args.url = URLsManager::sharedURLsManager()->getURL(kRulesURL);
    // An empty address opens no screen.
    if (!args.url.empty()) {
        Navigator::sharedNavigator()->open(ScreenId::WebPage, args);
    }
}

void UserSelectDialog::onSelectActiveUser() {
    dismiss(true);
    Navigator::sharedNavigator()->open(ScreenId::Profile);
}

void UserSelectDialog::onSelectEndSession() {
    // Holds a reference until this method returns, so that dismissing the dialog cannot destroy it
    // while its own handler is running.
    eng::Ptr<UserSelectDialog> keep(this);
    dismiss(true);
    // No delegate is passed, so the final synchronisation runs without reporting to this dialog,
    // which is already dismissed.
    SessionEndHandler::sharedSessionEndHandler()->logout();
}
