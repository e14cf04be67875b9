#pragma once

#include <memory>
#include <string>

#include "account/DialogLoginHandlerDelegate.h"
#include "account/SessionObserver.h"
#include "app/BaseLayer.h"
#include "app/ScreenIds.h"
#include "engine/Ptr.h"
#include "profile/ProfileAvatarCardDelegate.h"
#include "ui/DialogDelegate.h"
#include "ui/GridViewDelegate.h"

namespace eng {
class BarItem;
class ButtonBar;
class StrokeTextNode;
class TextNode;
}  // namespace eng
namespace old {
class CustomLHLoader;
}
class DialogLoginHandler;
class GridView;
class ProfileAvatarCard;

// "Mi Perfil": the child's avatar card from the online world, the user's name and gem balance, the
// button that opens the avatar editor, and a grid of icons that open the friends, the messages, the
// catalogue, the comics, the e-books and the settings. A logged-in user can log out from here; the
// anonymous user taps the avatar to log in.
//
// The avatar card is a native view above the engine's scene: it is hidden whenever something covers the
// profile (another screen, a dialog, the editor) and rebuilt at most every 30 seconds on entry.
class ProfileScene : public BaseLayer,
                     public GridViewDelegate,
                     public DialogLoginHandlerDelegate,
                     public SessionObserver,
                     public ProfileAvatarCardDelegate,
                     public DialogDelegate {
public:
    static constexpr const char* kDocument = "levels/user_profile.plhs";
    static constexpr const char* kSpriteDocument = "profile.pshs";
    static constexpr const char* kCommonSheet = "common";
    static constexpr double kCardReloadSeconds = 30.0;
    static constexpr float kGemsFontSize = 48.f;
    // The options of the grid, by the tag of their items.
    enum Option {
        kOptionFriends = 0,
        kOptionMessages = 1,
        kOptionCatalogue = 2,
        kOptionComics = 3,
        kOptionRedeem = 4,
        kOptionBooks = 5,
        kOptionSettings = 6,
    };
    // Access features the options check.
    static constexpr int kFeatureFriends = 5;
    static constexpr int kFeatureBooks = 16;
    static constexpr int kFeatureMessages = 17;

    static ProfileScene* create();
    ProfileScene();
    ~ProfileScene() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    void createOptionsMenu();
    void populateUserInfo(bool reloadAvatar);
    void loadCredits(eng::TextNode* label);
    void onEditSelected(eng::Counted* sender);
    void onCloseSelected(eng::Counted* sender);
    void onLogoutSelected(eng::Counted* sender);
    void onAvatarSelected();

    void onSelectItem(GridView* grid, eng::GraphNode* item) override;
    void onUnselectItem(GridView* grid, eng::GraphNode* item) override;
    void onActivateItem(GridView* grid, eng::GraphNode* item) override;
    bool onLayerTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onLayerTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;

    void onDialogLoginStarted(DialogLoginHandler* handler) override;
    void onDialogLoginFinished(DialogLoginHandler* handler, bool success) override;
    void onSessionStarted(Session* session) override;
    void onSessionEnded(Session* session) override;
    void onBeginLoad() override;
    void onEndLoad(bool success) override;
    // The avatar editor closed (`layer` may be null when the editor removed itself).
    void onEditTarveloLayerFinish(eng::GraphNode* layer, bool changes);
    void onDialogWillShow(Dialog* dialog) override;
    void onDialogDismiss(Dialog* dialog) override;

    // --- state, for tests ---------------------------------------------------------------------------
    const std::string& iconSheet() const { return iconSheet_; }
    GridView* grid() const { return grid_.get(); }
    ProfileAvatarCard* avatarCard() const { return card_.get(); }
    eng::GraphNode* avatarArea() const { return avatarArea_.get(); }
    eng::GraphNode* anonymousAvatar() const { return anonymousAvatar_.get(); }
    eng::GraphNode* offlineAvatar() const { return offlineAvatar_.get(); }
    eng::GraphNode* spinner() const { return spinner_.get(); }
    eng::ButtonBar* editButton() const { return editButton_.get(); }
    eng::ButtonBar* logoutButton() const { return logoutButton_.get(); }
    eng::StrokeTextNode* gemsLabel() const { return gemsLabel_.get(); }
    eng::TextNode* nameLabel() const { return nameLabel_.get(); }
    eng::GraphNode* settingsItem() const { return settingsItem_.get(); }
    eng::GraphNode* optionItem(Option option) const;
    double lastCardLoad() const { return lastCardLoad_; }
    DialogLoginHandler* dialogLoginHandler() const { return loginHandler_.get(); }
    old::CustomLHLoader* loader() const { return loader_.get(); }

private:
    void placeTitle();
    void placeAvatarArea();
    void placeEditButton();
    void placeGemsLabel();
    void placeNameLabel();
    void placeLogoutButton();
    void placeCloseButton();
    // The access check with its dialog over this screen, then the screen by its identifier.
    void openScreen(ScreenId screen, int feature, bool pushesScreen);
    void showCard();
    void setUserControlsVisible(bool visible);

    std::unique_ptr<old::CustomLHLoader> loader_;
    std::string iconSheet_;
    eng::Ptr<GridView> grid_;
    std::unique_ptr<DialogLoginHandler> loginHandler_;
    eng::Ptr<eng::GraphNode> avatarArea_;
    eng::Ptr<ProfileAvatarCard> card_;
    eng::Ptr<eng::GraphNode> anonymousAvatar_;
    eng::Ptr<eng::GraphNode> offlineAvatar_;
    eng::Ptr<eng::StrokeTextNode> gemsLabel_;
    eng::Ptr<eng::TextNode> nameLabel_;
    eng::Ptr<eng::GraphNode> spinner_;
    eng::Ptr<eng::ButtonBar> editButton_;
    eng::Ptr<eng::ButtonBar> logoutButton_;
    eng::Ptr<eng::GraphNode> settingsItem_;
    double lastCardLoad_ = 0.0;
    bool cardLoaded_ = false;
    bool entered_ = false;
    bool observing_ = false;
};
