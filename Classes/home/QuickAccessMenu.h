#pragma once

#include <string>
#include <vector>

#include "engine/Ptr.h"
#include "engine/controls/ListPaneListener.h"
#include "engine/controls/ListPaneSource.h"
#include "home/QuickAccessMenuItemInfo.h"
#include "ui/DraggableLayer.h"

namespace eng {
class BarItem;
class GraphNode;
class ImageBarItem;
class PointerListener;
}  // namespace eng
namespace old {
class LHSprite;
}
class QuickAccessMenuDelegate;

// The pull-down panel of the home: a rope hangs from the top right; pulling or tapping it drops a
// full-screen panel with three rows of launchers (the middle one scrolls sideways). Launchers whose
// feature is not offered in the current language are left out when the menu is made, so a language
// change shows with the next home. While open the panel swallows every touch on it.
class QuickAccessMenu : public DraggableLayer, public eng::ListPaneSource, public eng::ListPaneListener {
public:
    enum ItemTag {
        kTagNone = 0,
        kTagProfile = 1,
        kTagFriends = 2,
        kTagCatalogue = 5,
        kTagWebChannel = 6,
        kTagWebPlaylist = 7,
        kTagMusicVideos = 9,
        kTagSecondPlaylist = 11,
        kTagVideos = 12,
        kTagWebRocaflin = 13,
        kTagRocaflin = 14,
        kTagTools = 16,
        kTagMinigames = 17,
        kTagComicsGallery = 18,
        kTagDailyComic = 19,
    };
    static constexpr const char* kSpriteDocument = "launchers_menu.pshs";
    static constexpr const char* kSheet = "items";
    static constexpr const char* kScrollTipKey = "quickAccessMenuDidShowScrollTip";
    static constexpr int kMiddleRowTag = 201;
    static constexpr int kMinMiddleCells = 5;
    static constexpr float kLauncherHeight = 226.f;

    static QuickAccessMenu* create();
    QuickAccessMenu();
    ~QuickAccessMenu() override;
    bool init() override;

    // Not owned.
    void setMenuDelegate(QuickAccessMenuDelegate* delegate) { menuDelegate_ = delegate; }
    QuickAccessMenuDelegate* menuDelegate() const { return menuDelegate_; }

    void open(bool animated) override;
    eng::P2 getOpenPosition() override;
    eng::P2 getClosePosition() override;
    eng::P2 getHiddenPosition() override;
    // The rope's rectangle in world space; empty without a rope.
    eng::Box getDragArea() override;
    eng::Motion* openAction(const eng::P2& target) override;
    eng::Motion* closeAction(const eng::P2& target) override;
    eng::Motion* hideAction(const eng::P2& target) override;

    // After the draggable handling: every touch inside the panel's rectangle is taken.
    bool onTouchBegan(eng::Pointer* touch, eng::PointerEvent* event);

    // --- middle row ---------------------------------------------------------------------------------
    size_t cellCount(eng::ListPane* pane) override;
    eng::Sz cellSize(eng::ListPane* pane, size_t index) override;
    eng::ListCell* cellAt(eng::ListPane* pane, size_t index) override;
    void cellTapped(eng::ListPane* pane, eng::ListCell* cell) override;

    void createNewMenu();
    eng::ImageBarItem* loadMenuItem(const std::string& icon, int tag, const std::string& text,
                                    old::LHSprite* background);
    void onMenuItemSelected(eng::BarItem* item);

    // The launchers of each row for the current language (what createNewMenu lays out).
    static std::vector<QuickAccessMenuItemInfo> topRowItems();
    static std::vector<QuickAccessMenuItemInfo> middleRowItems();
    static std::vector<QuickAccessMenuItemInfo> bottomRowItems();

    // --- state, for tests -----------------------------------------------------------------------------
    old::LHSprite* rope() const { return rope_.get(); }
    const std::vector<eng::Ptr<eng::GraphNode>>& middleCells() const { return cellNodes_; }
    // Every top and bottom launcher, in row order.
    const std::vector<eng::ImageBarItem*>& launchers() const { return launchers_; }

private:
    void select(int tag);
    old::LHSprite* sprite(const std::string& name) const;

    eng::Sz size_;
    QuickAccessMenuDelegate* menuDelegate_ = nullptr;
    eng::Ptr<old::LHSprite> rope_;
    std::vector<eng::Ptr<eng::GraphNode>> cellNodes_;
    std::vector<eng::ImageBarItem*> launchers_;
    eng::Ptr<eng::PointerListener> panelListener_;
};
