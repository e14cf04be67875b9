/*
 * Shows the user's profile: avatar, name, gems, a grid of options, and log-out and close buttons.
 * init() builds the layout from a scene document and registers for session changes; onEnter() then
 * fills in the user's data and decides whether the avatar card is made anew. The card is a native
 * view above the scene, so it is hidden by hand for dialogs, for the editor and on leaving, and
 * cardLoaded_ says whether it may come back. Taps on the grid lead mostly to openScreen(), which
 * checks access before it asks the Navigator.
 */
#include "profile/ProfileScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "account/AccessControl.h"
#include "account/AccountPresenter.h"
#include "account/DialogLoginHandler.h"
#include "account/Session.h"
#include "account/SessionEndHandler.h"
#include "account/SessionManager.h"
#include "app/Navigator.h"
#include "app/Utils.h"
#include "economy/AppInventory.h"
#include "engine/Clock.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/ImageNode.h"
#include "engine/render/StrokeTextNode.h"
#include "engine/render/TextNode.h"
#include "events/ScaleFutureAction.h"
#include "host/Analytics.h"
#include "host/HostActivity.h"
#include "i18n/Localization.h"
#include "profile/ProfileAvatarCard.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "ui/GridView.h"
#include "ui/MessageDialog.h"
#include "ui/NoConnectionDialog.h"
#include "ui/UIUtils.h"

namespace {

std::string localized(const char* text) {
    return Localization::getInstance()->getLocalizedText(text);
}

// The icons of the grid, in their order; each option's tag is its index.
const char* const kOptionSprites[] = {"icono_amigos_1",      "icono_mensajes_1", "icono_catalogo_1",
                                      "icono_historietas_1", "icono_canjear_1",  "icono_books_1",
                                      "icono_settings_1"};

// A null session counts as no user, so callers can read the session's name after this test alone.
bool isUserSession(const Session* session) {
    return session != nullptr && !session->isAnonymousSession();
}

// Sizes the bar to the item as drawn, so that centring the bar centres its button: an item 200
// wide at scale 0.5 gives a bar 100 wide. The item must have its final scale by now, since a later
// change wouldn't reach the bar.
eng::ButtonBar* menuOf(eng::BarItem* item) {
    item->setAnchor(eng::P2(0.f, 0.f));
    item->setPosition(0.f, 0.f);
    eng::ButtonBar* bar = eng::ButtonBar::create({item});
    bar->setContentSize(
        eng::Sz(item->contentSize().w * item->scaleX(), item->contentSize().h * item->scaleY()));
    return bar;
}

}  // namespace

ProfileScene* ProfileScene::create() {
    return eng::make<ProfileScene>();
}

ProfileScene::ProfileScene() {
    loginHandler_ = std::make_unique<DialogLoginHandler>();
    loginHandler_->setDelegate(this);
}

ProfileScene::~ProfileScene() {
    // init() can fail before it registers the scene; observing_ tells whether there is anything to
    // remove.
    if (observing_) {
        SessionManager::instance()->removeObserver(this);
    }
    // The card is counted and may outlive the scene, so its pointer back is cleared here.
    if (card_) {
        card_->setDelegate(nullptr);
    }
    // A log-in dialog still up must not answer a handler that goes with the profile.
    if (loginHandler_->shownDialog() != AccountPresenter::kNoDialog) {
        AccountPresenter::shared()->dismissDialog(loginHandler_->shownDialog());
    }
    loginHandler_->setDelegate(nullptr);
}

bool ProfileScene::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    loader_ = std::make_unique<old::CustomLHLoader>(kDocument);
    loader_->addObjectsToWorld(nullptr, this);
    old::LHLayer* main = loader_->layerWithUniqueName("MAIN_LAYER");
    if (main == nullptr) {
        return false;
    }
    // The layout is rearranged while the placeholders still stand. The place methods then swap
    // them for the real nodes, so moving the placeholders afterwards would come too late.
    UIUtils::rearrangeLevelAnchored(
        main, "card_base",
        {"edit_placeholder", "avatar_placeholder", "credits_placeholder", "name_placeholder"});
    UIUtils::rearrangeLevelAnchored(main, "buttons_placeholder",
                                    {"Fondo_nombre", "title_placeholder", "logout_placeholder"});
    UIUtils::rearrangeSprite(main, "close_placeholder");
    if (old::LHSprite* background = loader_->spriteWithUniqueName("background_sprite")) {
        UIUtils::scaleToScreenSize(background);
    }

    // Chooses the sheet of option icons by language, with "es" for the languages not named here.
    // createOptionsMenu() reads iconSheet_, so this has to come before it.
    switch (Localization::getInstance()->currentLanguage()) {
        case eng::Device::Lang::Portuguese:
            iconSheet_ = "pt";
            break;
        case eng::Device::Lang::English:
            iconSheet_ = "en";
            break;
        default:
            iconSheet_ = "es";
            break;
    }

    placeTitle();
    placeAvatarArea();
    placeEditButton();
    placeNameLabel();
    placeGemsLabel();
    createOptionsMenu();
    placeLogoutButton();
    placeCloseButton();

    // Registered once the controls exist, so a session event finds settingsItem_ and logoutButton_
    // in place.
    SessionManager::instance()->addObserver(this);
    observing_ = true;
    registerTouchEvents(true);
    return true;
}

// --- layout -----------------------------------------------------------------------------------------

void ProfileScene::placeTitle() {
    old::LHSprite* ph = loader_->spriteWithUniqueName("title_placeholder");
    eng::TextNode* title = UIUtils::labelTTF2(localized("Mi Perfil"), 0, 100.f, 2, 2.f);
    // A missing placeholder or label leaves this part out of the screen without failing init();
    // the other place methods work the same way.
    if (ph != nullptr && title != nullptr) {
        UIUtils::scaleLabelToFit(title, Placeholder::frameOf(ph).size);
        UIUtils::replacePlaceholder(ph, title, loader_->layerWithUniqueName("MAIN_LAYER"),
                                    eng::P2(0.5f, 0.5f));
    }
}

void ProfileScene::placeAvatarArea() {
    old::LHSprite* ph = loader_->spriteWithUniqueName("avatar_placeholder");
    if (ph == nullptr) {
        return;
    }
    old::LHLayer* main = loader_->layerWithUniqueName("MAIN_LAYER");
    const Placeholder::Frame frame = Placeholder::frameOf(ph);
    avatarArea_ = eng::GraphNode::create();
    avatarArea_->setContentSize(frame.size);
    UIUtils::replacePlaceholder(ph, avatarArea_.get(), main, eng::P2(0.5f, 0.5f));
    // Read after the swap, when the area has taken over the placeholder's place. The pictures and
    // the spinner are siblings of the area on the layer, not its children, so they need its
    // position and depth.
    const eng::P2 centre = avatarArea_->position();
    const int z = avatarArea_->z();

    if (eng::ImageNode* anonymous = eng::ImageNode::createFromFile("avatar_placeholder.png")) {
        anonymousAvatar_ = anonymous;
        anonymous->setAnchor(eng::P2(0.5f, 0.5f));
        anonymous->setScale(0.8f);
        anonymous->setPosition(centre);
        main->addChild(anonymous, z + 1);
    }
    if (eng::ImageNode* offline = eng::ImageNode::createFromFile("avatar_offline.png")) {
        offlineAvatar_ = offline;
        offline->setAnchor(eng::P2(0.5f, 0.5f));
        offline->setScale(0.8f);
        offline->setPosition(centre.x, centre.y - 80.f);
        offline->setVisible(false);
        main->addChild(offline, z + 1);
    }
    if (old::LHSprite* loading = UIUtils::modularLoading()) {
        spinner_ = loading;
        loading->setAnchor(eng::P2(0.5f, 0.5f));
        loading->setPosition(centre);
        loading->setVisible(false);
        main->addChild(loading, z + 2);
    }
}

void ProfileScene::placeEditButton() {
    old::LHSprite* ph = loader_->spriteWithUniqueName("edit_placeholder");
    // Normal and pressed looks need a sprite each, because each one becomes the child of its own
    // holder.
    old::LHSprite* normal = old::LHSprite::spriteWithName("card_editbutton", kCommonSheet, kSpriteDocument);
    old::LHSprite* pressed = old::LHSprite::spriteWithName("card_editbutton", kCommonSheet, kSpriteDocument);
    if (ph == nullptr || normal == nullptr || pressed == nullptr) {
        return;
    }
    // The holder keeps the size of the button while the sprite inside it sits lower by `drop`. The
    // pressed look thus moves the picture and its label down by 2 without changing the button's
    // bounds.
    auto wrap = [](old::LHSprite* sprite, float drop) {
        eng::GraphNode* holder = eng::GraphNode::create();
        const eng::Sz size = sprite->contentSize();
        holder->setContentSize(size);
        sprite->setAnchor(eng::P2(0.f, 0.f));
        sprite->setPosition(0.f, -drop);
        holder->addChild(sprite);
        if (eng::TextNode* label = UIUtils::labelTTF2(localized("Editar"), 0, 40.f, 2, 1.f)) {
            label->setAnchor(eng::P2(0.5f, 0.5f));
            label->setPosition(size.w * 0.6f, size.h * 0.5f);
            sprite->addChild(label);
        }
        return holder;
    };
    eng::ImageBarItem* item = eng::ImageBarItem::create(wrap(normal, 0.f), wrap(pressed, 2.f));
    item->setAction(this, static_cast<eng::Handler>(&ProfileScene::onEditSelected));
    editButton_ = menuOf(item);
    UIUtils::replacePlaceholder(ph, editButton_.get(), loader_->layerWithUniqueName("MAIN_LAYER"),
                                eng::P2(0.5f, 0.5f));
}

void ProfileScene::placeNameLabel() {
    old::LHSprite* ph = loader_->spriteWithUniqueName("name_placeholder");
    if (ph == nullptr) {
        return;
    }
    nameLabel_ = UIUtils::labelTTF2("", 0, 40.f, 2, 1.f);
    if (!nameLabel_) {
        return;
    }
    nameLabel_->setAlign(eng::HAlign::Center, eng::VAlign::Center);
    UIUtils::replacePlaceholder(ph, nameLabel_.get(), loader_->layerWithUniqueName("MAIN_LAYER"),
                                eng::P2(0.5f, 0.5f));
}

void ProfileScene::placeGemsLabel() {
    old::LHSprite* ph = loader_->spriteWithUniqueName("credits_placeholder");
    if (ph == nullptr) {
        return;
    }
    gemsLabel_ = UIUtils::labelTTF("", 0, kGemsFontSize, 0, 1.f);
    if (!gemsLabel_) {
        return;
    }
    gemsLabel_->setAlign(eng::HAlign::Left, eng::VAlign::Center);
    gemsLabel_->setFill(eng::RGB8(210, 80, 50));
    // The box has the placeholder's size, so the left-aligned number starts at the same edge
    // however many digits it has.
    gemsLabel_->setBox(Placeholder::frameOf(ph).size);
    UIUtils::replacePlaceholder(ph, gemsLabel_.get(), loader_->layerWithUniqueName("MAIN_LAYER"),
                                eng::P2(0.5f, 0.5f));
}

void ProfileScene::placeLogoutButton() {
    old::LHSprite* ph = loader_->spriteWithUniqueName("logout_placeholder");
    if (ph == nullptr) {
        return;
    }
    eng::StrokeTextNode* normal = UIUtils::labelTTF(localized("Cerrar sesión"), 0, 44.f, 4, 1.f);
    eng::StrokeTextNode* pressed = UIUtils::labelTTF(localized("Cerrar sesión"), 0, 44.f, 4, 1.f);
    eng::ImageBarItem* item = UIUtils::genericButton(UIUtils::kGenericButtonSizeSmall, 2, normal, pressed);
    if (item == nullptr) {
        return;
    }
    const eng::Sz room = Placeholder::frameOf(ph).size;
    // Keeps the division away from an empty size. The smaller ratio fits the whole button in the
    // placeholder, and the cap of 1 stops it from growing: a button of 300 by 80 in a room of 240
    // by 80 gets min(0.8, 1) = 0.8.
    if (item->contentSize().w > 0.f && item->contentSize().h > 0.f) {
        const float fit = std::min(room.w / item->contentSize().w, room.h / item->contentSize().h);
        item->setScale(std::min(1.f, fit));
    }
    item->setAction(this, static_cast<eng::Handler>(&ProfileScene::onLogoutSelected));
    logoutButton_ = menuOf(item);
    UIUtils::replacePlaceholder(ph, logoutButton_.get(), loader_->layerWithUniqueName("MAIN_LAYER"),
                                eng::P2(0.5f, 0.5f));
}

void ProfileScene::placeCloseButton() {
    old::LHSprite* ph = loader_->spriteWithUniqueName("close_placeholder");
    eng::ButtonBar* close =
        UIUtils::closeButtonMenu(this, static_cast<eng::Handler>(&ProfileScene::onCloseSelected));
    if (ph != nullptr && close != nullptr && !close->items().empty()) {
        // The bar is as big as its button, so that it centres on the placeholder.
        eng::BarItem* item = close->items().front();
        item->setAnchor(eng::P2(0.f, 0.f));
        item->setPosition(0.f, 0.f);
        close->setContentSize(item->contentSize());
        UIUtils::replacePlaceholder(ph, close, loader_->layerWithUniqueName("MAIN_LAYER"),
                                    eng::P2(0.5f, 0.5f));
    }
}

void ProfileScene::createOptionsMenu() {
    old::LHSprite* ph = loader_->spriteWithUniqueName("buttons_placeholder");
    if (ph == nullptr) {
        return;
    }
    Session* session = SessionManager::instance()->currentSession();
    std::vector<eng::GraphNode*> items;
    // The option values must run in the order of kOptionSprites: each one indexes that array
    // directly and also becomes the tag that onActivateItem() switches on.
    for (int option = kOptionFriends; option <= kOptionSettings; ++option) {
        // Books are left out altogether without access, and that is decided once, when the menu is
        // built. Settings is made but hidden for a guest, because setUserControlsVisible() may
        // have to show it after a log-in.
        if (option == kOptionBooks &&
            AccessControl::verifyAccess(kFeatureBooks) != AccessControl::kResultAllowed) {
            continue;
        }
        old::LHSprite* sprite =
            old::LHSprite::spriteWithName(kOptionSprites[option], iconSheet_, kSpriteDocument);
        if (sprite == nullptr) {
            continue;
        }
        sprite->setAnchor(eng::P2(0.f, 0.f));
        sprite->setPosition(0.f, 0.f);
        eng::ImageBarItem* item = eng::ImageBarItem::create(sprite);
        item->setTag(option);
        if (option == kOptionSettings) {
            settingsItem_ = item;
            item->setVisible(isUserSession(session));
        }
        prepareEnterAction(item, ScaleFutureAction::create());
        items.push_back(item);
    }
    const Placeholder::Frame frame = Placeholder::frameOf(ph);
    grid_ = GridView::create(items, frame.size, 3, false, true, true);
    if (!grid_) {
        return;
    }
    grid_->setDelegate(this);
    // A plane is placed by its corner.
    UIUtils::replacePlaceholder(ph, grid_.get(), loader_->layerWithUniqueName("MAIN_LAYER"),
                                eng::P2(0.f, 0.f));
}

eng::GraphNode* ProfileScene::optionItem(Option option) const {
    if (!grid_) {
        return nullptr;
    }
    // Searched by tag, not by position, because a skipped option shifts those after it. The answer
    // is null for an option that was left out.
    for (eng::GraphNode* child : grid_->container()->children()) {
        if (child->tag() == option) {
            return child;
        }
    }
    return nullptr;
}

// --- entering and leaving ---------------------------------------------------------------------------

void ProfileScene::onEnter() {
    BaseLayer::onEnter();
    if (grid_) {
        // openScreen() switches the grid off before it pushes a screen; coming back here switches
        // it on again.
        grid_->setPointerEnabled(true);
    }
    // The card is made anew on the first entry, and later only when kCardReloadSeconds have passed
    // since the last load ended. onEndLoad() sets that time for failed loads too, so a quick
    // return after a failure doesn't try again.
    const bool reload = !entered_ || eng::Clock::seconds() - lastCardLoad_ >= kCardReloadSeconds;
    entered_ = true;
    populateUserInfo(reload);
    // Brings back a card that was kept, since onExit() had hidden it; a new one waits for
    // onEndLoad().
    showCard();
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenProfile);
}

void ProfileScene::onExit() {
    if (card_) {
        card_->setVisible(false);
    }
    BaseLayer::onExit();
}

void ProfileScene::onExitTransitionDidStart() {
    if (card_) {
        // Hidden as soon as the transition starts, not just in onExit(): the native view doesn't
        // move with the scene and would stay on top of the incoming one.
        card_->setVisible(false);
    }
    BaseLayer::onExitTransitionDidStart();
}

void ProfileScene::showCard() {
    // A card still loading stays hidden until its load ends (see onEndLoad).
    if (card_ && cardLoaded_) {
        card_->setVisible(true);
    }
}

void ProfileScene::setUserControlsVisible(bool visible) {
    if (settingsItem_) {
        settingsItem_->setVisible(visible);
    }
    if (logoutButton_) {
        logoutButton_->setVisible(visible);
    }
}

// --- user information -------------------------------------------------------------------------------

void ProfileScene::populateUserInfo(bool reloadAvatar) {
    if (reloadAvatar && card_) {
        // The old card loses its delegate first, so a late event from it can't change cardLoaded_
        // or the spinner on behalf of its successor. It is also released before the new card is
        // created, because the host has a single avatar slot and each card claims it in init().
        card_->setDelegate(nullptr);
        card_->removeFromParent();
        card_ = nullptr;
        cardLoaded_ = false;
    }
    Session* session = SessionManager::instance()->currentSession();
    if (!isUserSession(session)) {
        if (offlineAvatar_) {
            offlineAvatar_->setVisible(false);
        }
        if (anonymousAvatar_) {
            anonymousAvatar_->setVisible(true);
        }
        if (editButton_) {
            editButton_->setVisible(false);
        }
    } else {
        // Without a reload the offline picture stays as it was, because the connection is checked
        // only when a card is about to be loaded.
        if (reloadAvatar) {
            const bool connected = HostActivity::isConnectionAvailable();
            if (connected && avatarArea_) {
                card_ = ProfileAvatarCard::create();
                card_->setDelegate(this);
                card_->setAnchor(eng::P2(0.f, 0.f));
                card_->setPosition(0.f, 0.f);
                card_->setContentSize(avatarArea_->contentSize());
                // Hidden before it is added: the card's own onEnter() shows the host view if the
                // node is visible, and that would put an unloaded page on screen.
                card_->setVisible(false);
                avatarArea_->addChild(card_.get());
                card_->loadCurrentSessionAvatar();
            }
            if (offlineAvatar_) {
                offlineAvatar_->setVisible(!connected);
            }
        }
        if (anonymousAvatar_) {
            anonymousAvatar_->setVisible(false);
        }
        if (editButton_) {
            editButton_->setVisible(true);
        }
    }
    setUserControlsVisible(isUserSession(session));
    if (nameLabel_) {
        nameLabel_->setText(isUserSession(session) ? session->getUsername() : localized("Invitado"));
    }
    loadCredits(gemsLabel_.get());
}

void ProfileScene::loadCredits(eng::TextNode* label) {
    Session* session = SessionManager::instance()->currentSession();
    if (label == nullptr || session == nullptr) {
        return;
    }
    AppInventory* inventory = session->appInventory();
    const std::string text = std::to_string(inventory != nullptr ? inventory->availableGems() : 0u);
    // Nine digits or more are drawn at three quarters of the size, to take less of the label's
    // fixed box: 99999999 keeps kGemsFontSize and 100000000 gets 0.75 of it.
    label->setFontSize(text.size() > 8 ? kGemsFontSize * 0.75f : kGemsFontSize);
    label->setText(text);
}

// --- avatar card ------------------------------------------------------------------------------------

void ProfileScene::onBeginLoad() {
    cardLoaded_ = false;
    if (card_) {
        card_->setVisible(false);
    }
    if (spinner_) {
        spinner_->setVisible(true);
    }
}

void ProfileScene::onEndLoad(bool success) {
    // Recorded even when the scene isn't running, so that showCard() can show the card at the next
    // entry. A failed load leaves it hidden.
    cardLoaded_ = success;
    if (success && running() && card_) {
        card_->setVisible(true);
    }
    if (spinner_) {
        spinner_->setVisible(false);
    }
    lastCardLoad_ = eng::Clock::seconds();
}

bool ProfileScene::onLayerTouchBegan(eng::Pointer* touch, eng::PointerEvent* /*event*/) {
    // Takes the touch only on the visible anonymous picture, which is a guest's way to the log-in.
    // onLayerTouchEnded() makes the same test again, so sliding off the picture before letting go
    // cancels the tap.
    return anonymousAvatar_ && anonymousAvatar_->visible() &&
           Utils::sharedUtils()->touchInNode(touch, anonymousAvatar_.get(), false);
}

void ProfileScene::onLayerTouchEnded(eng::Pointer* touch, eng::PointerEvent* /*event*/) {
    if (anonymousAvatar_ && anonymousAvatar_->visible() &&
        Utils::sharedUtils()->touchInNode(touch, anonymousAvatar_.get(), false)) {
        onAvatarSelected();
    }
}

void ProfileScene::onAvatarSelected() {
    Session* session = SessionManager::instance()->currentSession();
    if (session != nullptr && session->isAnonymousSession()) {
        loginHandler_->presentLogin(this);
    }
}

void ProfileScene::onDialogLoginStarted(DialogLoginHandler* /*handler*/) {}

void ProfileScene::onDialogLoginFinished(DialogLoginHandler* /*handler*/, bool success) {
    // A new user needs a new card, so the reload time is ignored. onSessionStarted() only switches
    // controls; name, avatar and gems are renewed here.
    if (success) {
        populateUserInfo(true);
    }
}

void ProfileScene::onSessionStarted(Session* session) {
    // Only a user's session has settings to change and a log-out.
    setUserControlsVisible(isUserSession(session));
}

void ProfileScene::onSessionEnded(Session* /*session*/) {
    // Only the settings option and the log-out button go here; name and avatar stay as they are
    // until populateUserInfo() runs again.
    setUserControlsVisible(false);
}

// --- editing the avatar -----------------------------------------------------------------------------

void ProfileScene::onEditSelected(eng::Counted* /*sender*/) {
    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryUser, Analytics::kActionClick, "editar");
    if (!HostActivity::isConnectionAvailable()) {
        if (NoConnectionDialog* dialog = NoConnectionDialog::create()) {
            // As the dialog's delegate the scene hears onDialogWillShow(), which hides the card
            // that would otherwise cover the dialog, and onDialogDismiss(), which brings it back.
            dialog->setDelegate(this);
            dialog->show(this);
        }
        return;
    }
    ScreenArgs args;
    args.origin = this;
    // The callback holds a counted reference, so the scene still exists when the editor closes,
    // however long that takes.
    eng::Ptr<ProfileScene> self(this);
    args.onClosed = [self](bool changes) { self->onEditTarveloLayerFinish(nullptr, changes); };
    // The card is touched only if the editor really opened. Its delegate goes as well, so that a
    // load ending meanwhile can't make onEndLoad() show the card over the editor;
    // onEditTarveloLayerFinish() puts the delegate back.
    if (Navigator::sharedNavigator()->open(ScreenId::AvatarEditor, args) && card_) {
        card_->setVisible(false);
        card_->setDelegate(nullptr);
    }
}

void ProfileScene::onEditTarveloLayerFinish(eng::GraphNode* layer, bool changes) {
    if (layer != nullptr && layer->parent() != nullptr) {
        layer->removeFromParent();
    }
    if (!card_) {
        return;
    }
    // The delegate must be back before the reload, or the scene could miss its begin and end
    // events. showCard() goes by the last known state; if there were changes, onBeginLoad() hides
    // the card again while the page loads.
    card_->setDelegate(this);
    showCard();
    if (changes) {
        card_->loadCurrentSessionAvatar();
    }
}

// --- dialogs ----------------------------------------------------------------------------------------

void ProfileScene::onDialogWillShow(Dialog* /*dialog*/) {
    if (card_) {
        card_->setVisible(false);
    }
}

void ProfileScene::onDialogDismiss(Dialog* /*dialog*/) {
    showCard();
}

// --- options ----------------------------------------------------------------------------------------

void ProfileScene::onSelectItem(GridView* /*grid*/, eng::GraphNode* item) {
    if (item == nullptr) {
        return;
    }
    // Shrinks the item as feedback for the press; onUnselectItem() puts the scale back to 1,
    // whatever it was before.
    item->setScale(0.9f);
    if (auto* bar = dynamic_cast<eng::BarItem*>(item)) {
        bar->select();
    }
}

void ProfileScene::onUnselectItem(GridView* /*grid*/, eng::GraphNode* item) {
    if (item == nullptr) {
        return;
    }
    item->setScale(1.f);
    if (auto* bar = dynamic_cast<eng::BarItem*>(item)) {
        bar->unselect();
    }
}

void ProfileScene::openScreen(ScreenId screen, int feature, bool pushesScreen) {
    // Checked before the grid is switched off, so a refusal leaves the options usable. The
    // catalogue, the comics and the settings pass kNoAccessCheck and skip this.
    if (feature != ScreenIds::kNoAccessCheck &&
        !AccessControl::handleResult(AccessControl::verifyAccess(feature), this, this)) {
        return;
    }
    ScreenArgs args;
    args.origin = this;
    // Switched off before open(), so a second tap can't push another screen while the first is
    // coming in. Books and settings pass false, and the grid stays on for them.
    if (pushesScreen && grid_) {
        grid_->setPointerEnabled(false);
    }
    // A screen that is not there yet opens nothing: the grid must not stay switched off for it.
    if (!Navigator::sharedNavigator()->open(screen, args) && grid_) {
        grid_->setPointerEnabled(true);
    }
}

void ProfileScene::onActivateItem(GridView* /*grid*/, eng::GraphNode* item) {
    if (item == nullptr) {
        return;
    }
    switch (item->tag()) {
        case kOptionFriends:
            openScreen(ScreenId::Friends, kFeatureFriends, true);
            break;
        case kOptionMessages:
            openScreen(ScreenId::Messages, kFeatureMessages, true);
            break;
        case kOptionCatalogue:
            openScreen(ScreenId::Catalogue, ScreenIds::kNoAccessCheck, true);
            break;
        case kOptionComics:
            openScreen(ScreenId::ComicsGallery, ScreenIds::kNoAccessCheck, true);
            break;
        case kOptionRedeem:
            if (MessageDialog* soon =
                    MessageDialog::create(localized("Próximamente..."), kMessageDialogHorizontal2)) {
                // The scene listens to this message too, so the card is out of the way while it is
                // up.
                soon->setDelegate(this);
                soon->show(this);
            }
            Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryUser, Analytics::kActionClick,
                                                     "canjear gemas");
            break;
        case kOptionBooks:
            openScreen(ScreenId::Ebooks, kFeatureBooks, false);
            break;
        case kOptionSettings:
            openScreen(ScreenId::Settings, ScreenIds::kNoAccessCheck, false);
            break;
        default:
            break;
    }
}

// --- leaving ----------------------------------------------------------------------------------------

void ProfileScene::onCloseSelected(eng::Counted* /*sender*/) {
    handleBackKeyExit();
}

void ProfileScene::onLogoutSelected(eng::Counted* /*sender*/) {
    // Logging out and going home may release the scene; this reference holds it until both calls
    // have returned.
    eng::Ptr<ProfileScene> keep(this);
    // The session's own log-out: the user's last synchronisation, then the anonymous session.
    SessionEndHandler::sharedSessionEndHandler()->logout();
    Navigator::sharedNavigator()->goHome();
}
