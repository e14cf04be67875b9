/*
 * Builds the login dialog from a level document by swapping named placeholders for labels, input
 * boxes and buttons, then reacts to those buttons. init chooses the document and the controls by
 * dialog type, with place and menuFor doing the repeated work, and subscribes to events last.
 * Submitting checks the input and the connection before the delegate is asked, and the delegate's
 * answer decides whether the dialog closes. The other buttons lead to web pages whose addresses
 * come from URLsManager.
 */
#include "account/LoginDialog.h"

#include "account/AccountPresenter.h"
#include "account/LoginDialogDelegate.h"
#include "app/Navigator.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/InputBox.h"
#include "engine/controls/TextBarItem.h"
#include "engine/render/TextNode.h"
#include "events/EventsNotifier.h"
#include "host/Analytics.h"
#include "host/HostActivity.h"
#include "i18n/Localization.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "service/URLsManager.h"
#include "ui/UIUtils.h"

namespace {

// The Spanish literals in this code are themselves the lookup keys, so editing one also changes
// which translation is looked up.
std::string localized(const char* text) {
    return Localization::getInstance()->getLocalizedText(text);
}

}  // namespace

LoginDialog* LoginDialog::create(LoginDialogDelegate* delegate) {
    return eng::make<LoginDialog>(delegate, std::string(), kLoginDialogTypeNewUser);
}

LoginDialog* LoginDialog::create(LoginDialogDelegate* delegate, const std::string& username) {
    return eng::make<LoginDialog>(delegate, username, kLoginDialogTypeKnownUser);
}

LoginDialog::~LoginDialog() {
    if (_subscribed) {
        EventsNotifier::sharedEventsNotifier()->unsubscribe(this);
    }
}

// Puts a node where the named placeholder stands, using the placeholder's own anchor unless one is
// given. A missing loader, sprite, layer or node gives null and changes nothing, which lets init
// pass in the results of factories unchecked.
eng::GraphNode* LoginDialog::place(const std::string& placeholder, eng::GraphNode* node,
                                   const eng::P2* anchor, unsigned options) {
    old::LHSprite* ph = loader() != nullptr ? loader()->spriteWithUniqueName(placeholder) : nullptr;
    old::LHLayer* main = loader() != nullptr ? loader()->layerWithUniqueName("MAIN_LAYER") : nullptr;
    if (ph == nullptr || main == nullptr || node == nullptr) {
        return nullptr;
    }
    if (anchor != nullptr) {
        UIUtils::replacePlaceholder(ph, node, main, *anchor, options);
    } else {
        UIUtils::replacePlaceholder(ph, node, main, ph->anchor(), options);
    }
    return node;
}

// Wraps a single item in a button bar of the same size and ties it to a member function. A null
// item gives null, which place then ignores.
eng::ButtonBar* LoginDialog::menuFor(eng::BarItem* item, void (LoginDialog::*action)()) {
    if (item == nullptr) {
        return nullptr;
    }
    // The closure holds a bare pointer to the dialog, so the item must not be triggered after the
    // dialog is gone.
    item->setAction([this, action](eng::BarItem*) { (this->*action)(); });
    eng::ButtonBar* bar = eng::ButtonBar::create();
    bar->setContentSize(item->contentSize());
    bar->setAnchor(eng::P2(0.5f, 0.5f));
    // With its corner anchor at the origin the item covers the bar exactly, while the bar itself
    // is anchored at its centre for placing.
    item->setAnchor(eng::P2(0.f, 0.f));
    item->setPosition(0.f, 0.f);
    bar->addItem(item);
    return bar;
}

bool LoginDialog::init(LoginDialogDelegate* delegate, const std::string& username, LoginDialogType type) {
    if (!Dialog::init()) {
        return false;
    }
    _closable = true;
    _loginDelegate = delegate;
    _username = username;
    _type = type;
    // The placeholder names used below must exist in the chosen document; a control whose
    // placeholder is absent is left out.
    loadFromLevelFile(type == kLoginDialogTypeNewUser ? kNewUserDocument : kKnownUserDocument);

    place("pass_placeholder", UIUtils::labelTTF2(localized("Contraseña"), 0, 42.f, 6, 1.f));
    if (old::LHSprite* ph = loader()->spriteWithUniqueName("pass_edit_placeholder")) {
        // The box takes its size from the placeholder's frame, so the frame is read before place
        // replaces that sprite.
        _passwordBox = UIUtils::loginEditBox(Placeholder::frameOf(ph).size);
        if (_passwordBox) {
            _passwordBox->setPassword(true);
            place("pass_edit_placeholder", _passwordBox.get());
        }
    }
    place("submit_placeholder", menuFor(UIUtils::sessionStartItem(), &LoginDialog::onSelectSubmit));
    place("forgot_pass_placeholder", menuFor(UIUtils::forgotPassItem(), &LoginDialog::onSelectForgotPass));

    if (type == kLoginDialogTypeKnownUser) {
        old::LHSprite* normal = old::LHSprite::spriteWithName("boton_padres_1", "login", "login.pshs");
        old::LHSprite* pressed = old::LHSprite::spriteWithName("boton_padres_2", "login", "login.pshs");
        if (normal != nullptr && pressed != nullptr) {
            // Only the first sprite, the normal one, gets the raised label. On sprites 100 high
            // the label's y is 52 in the normal state and 50 in the pressed one, so the text
            // shifts by 2 when the button is pressed.
            float lift = 2.f;
            for (old::LHSprite* sprite : {normal, pressed}) {
                eng::TextNode* label = UIUtils::labelTTF2(localized("ADM PADRES"), 0, 32.f, 4, 1.f);
                if (label != nullptr) {
                    // Keeps 20 units of the sprite's width free: on a sprite 220 wide the text is
                    // fitted into 200.
                    UIUtils::scaleLabelToFit(
                        label, eng::Sz(sprite->contentSize().w - 20.f, sprite->contentSize().h));
                    label->setAnchor(eng::P2(0.5f, 0.5f));
                    label->setPosition(sprite->contentSize().w * 0.5f, sprite->contentSize().h * 0.5f + lift);
                    sprite->addChild(label);
                }
                lift = 0.f;
            }
            place("parents_placeholder",
                  menuFor(eng::ImageBarItem::create(normal, pressed), &LoginDialog::onSelectParents));
        }
    } else {
        place("user_placeholder", UIUtils::labelTTF2(localized("Usuario"), 0, 42.f, 6, 1.f));
        if (old::LHSprite* ph = loader()->spriteWithUniqueName("user_edit_placeholder")) {
            _usernameBox = UIUtils::loginEditBox(Placeholder::frameOf(ph).size);
            place("user_edit_placeholder", _usernameBox.get());
        }
        if (eng::TextNode* first =
                UIUtils::labelTTF2(localized("¿No tienes un\nTarvelo creado?"), 0, 38.f, 3, 1.f)) {
            first->setAlign(eng::HAlign::Center, eng::VAlign::Top);
            place("register1_placeholder", first);
        }
        if (eng::TextNode* second =
                UIUtils::labelTTF2(localized("Registrate ahora\nen Rirez Tarvelo"), 0, 26.f, 0, 1.f)) {
            second->setTextColor(eng::RGBA8(130, 80, 30, 255));
            second->setKerning(-1.f);
            second->setAlign(eng::HAlign::Center, eng::VAlign::Top);
            place("register2_placeholder", second);
        }
        // Two separate labels are needed, since the normal and pressed states are distinct nodes
        // of the button.
        eng::TextNode* normal = UIUtils::labelTTF2(localized("Crear\nTarvelo"), 0, 42.f, 3, 1.f);
        eng::TextNode* selected = UIUtils::labelTTF2(localized("Crear\nTarvelo"), 0, 42.f, 3, 1.f);
        if (normal != nullptr && selected != nullptr) {
            normal->setAlign(eng::HAlign::Center, eng::VAlign::Top);
            selected->setAlign(eng::HAlign::Center, eng::VAlign::Top);
            // The pressed copy grows by a tenth about its centre.
            selected->setScale(1.1f);
            selected->setAnchor(eng::P2(0.5f, 0.5f));
            selected->setPosition(normal->contentSize().w * 0.5f, normal->contentSize().h * 0.5f);
            // An unscaled wrapper gives the pressed state the same content size as the normal one.
            // For a label of 200 by 80, the copy sits at (100, 40) and is drawn 220 by 88,
            // reaching 10 past each side and 4 past top and bottom.
            eng::GraphNode* pressed = eng::GraphNode::create();
            pressed->setContentSize(normal->contentSize());
            pressed->addChild(selected);
            place("create_placeholder",
                  menuFor(eng::ImageBarItem::create(normal, pressed), &LoginDialog::onSelectCreate));
        }
    }
    // Done last, so an event finds the boxes already built. The flag makes the destructor
    // unsubscribe only if this point was reached.
    EventsNotifier::sharedEventsNotifier()->subscribe(this);
    _subscribed = true;
    return true;
}

void LoginDialog::onSelectSubmit() {
    // A name fixed at creation wins; the username box is read only when there is none. A missing
    // box counts as empty text and so ends in the missing-data message.
    const std::string username = !_username.empty() ? _username : (_usernameBox ? _usernameBox->text() : "");
    const std::string password = _passwordBox ? _passwordBox->text() : "";
    AccountPresenter* presenter = AccountPresenter::shared();
    if (username.empty() || password.empty()) {
        presenter->showMessageDialog(this, 0, kMissingDataText, nullptr);
        return;
    }
    if (!HostActivity::isConnectionAvailable()) {
        presenter->showNoConnectionDialog(this, nullptr);
        return;
    }
    // The delegate may drop the last other reference to this dialog during its callback. This one
    // keeps the object alive until dismiss has returned.
    eng::Ptr<LoginDialog> keep(this);
    if (_loginDelegate != nullptr && _loginDelegate->onLoginDialogSelectedSubmit(this, username, password)) {
        dismiss(true);
    }
}

void LoginDialog::onSelectCreate() {
    HostActivity::openURL(URLsManager::sharedURLsManager()->getURL(kRegisterURL));
    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryUser, Analytics::kActionClick,
                                             "crear usuario");
}

void LoginDialog::onSelectForgotPass() {
    showWebViewScene(kChangePasswordURL);
}

void LoginDialog::onSelectParents() {
    showWebViewScene(kParentsURL);
}

// Shared by the forgotten-password and parents' buttons. Without a connection the user gets a
// message and the scene is not opened.
void LoginDialog::showWebViewScene(int urlId) {
    if (!HostActivity::isConnectionAvailable()) {
        AccountPresenter::shared()->showNoConnectionDialog(this, nullptr);
        return;
    }
    ScreenArgs args;
    args.origin = this;
    args.url = URLsManager::sharedURLsManager()->getURL(urlId);
    Navigator::sharedNavigator()->open(ScreenId::WebPage, args);
}

void LoginDialog::onEventDidFinishExternalRegistration(const std::string& username,
                                                       const std::string& password) {
    // A known user's dialog is for that user alone: another account's password has no place in it.
    if (_type != kLoginDialogTypeNewUser) {
        return;
    }
    // Only fills in the text; the user still has to press the button. Either box may be null if
    // its placeholder was not in the document.
    if (_usernameBox) {
        _usernameBox->setText(username);
    }
    if (_passwordBox) {
        _passwordBox->setText(password);
    }
}
