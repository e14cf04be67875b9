/*
 * Runs a real QuickAccessMenu in a scene and checks its geometry, its rows, its captions and which
 * taps reach its delegate. The fixture prepares files, preferences and session before the loop
 * starts. Each test then calls makeMenu, opens the panel by pull or open(false) where it needs to,
 * and taps through the loop's simulated pointer. The expected numbers all come from the 1024 x 768
 * window. Files, preferences, caches and the language provider are process-wide, so what one test
 * changes there must be undone before the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "account/AccessControl.h"
#include "app/Navigator.h"
#include "engine/InputRouter.h"
#include "engine/PointerListener.h"
#include "engine/Prefs.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/ListPane.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfaceCache.h"
#include "engine/render/TextNode.h"
#include "engine/testing/Loop.h"
#include "home/QuickAccessMenu.h"
#include "home/QuickAccessMenuDelegate.h"
#include "scenekit/LHSprite.h"
#include "scenekit/SpriteDocumentCache.h"
#include "ui/BackKeyHandler.h"

namespace {

// Keeps the items in the order they were reported, so one comparison shows both which taps were
// told and that no others were.
class RecordingMenuDelegate : public QuickAccessMenuDelegate {
public:
    void quickAccessMenuOnSelectedItem(QuickAccessMenu*, QuickAccessMenuItem item) override {
        items.push_back(item);
    }
    std::vector<int> items;
};

// Keeps the order and the zeros of empty places, so a whole row is compared in one go.
std::vector<int> tagsOf(const std::vector<QuickAccessMenuItemInfo>& row) {
    std::vector<int> tags;
    for (const QuickAccessMenuItemInfo& item : row) {
        tags.push_back(item.tag);
    }
    return tags;
}

// The menu over the packed launcher sheet, on a 1024 x 768 window with a simulated clock.
class QuickAccessMenuTest : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        // Opening the menu sets this key, so it is removed here to make every test start as a
        // first opening.
        eng::Prefs::instance()->remove(QuickAccessMenu::kScrollTipKey);
        SessionManager::startAnonymousSession();
        scene = loop.start();
    }
    void TearDown() override {
        // The menu is still null if a test stopped before making it. The frame that follows runs
        // while the caches are still filled.
        if (menu != nullptr) {
            menu->removeFromParent();
        }
        loop.frames(1);
        // The provider is static and would carry Portuguese over into the next test.
        AccessControl::setLanguageCodeProvider(nullptr);
        // The surface cache is brought to rest before it is emptied, so that work still under way
        // does not meet a cleared cache.
        eng::SurfaceCache::instance()->waitIdle(5.0);
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        eng::Files::instance()->setSearchPaths({});
        AccountFixture::TearDown();
    }
    // Must return void because ASSERT_NE needs that, so the menu is handed over in the field. A
    // test that wants another language sets the provider before calling this.
    void makeMenu() {
        menu = QuickAccessMenu::create();
        ASSERT_NE(menu, nullptr);
        menu->setMenuDelegate(&delegate);
        scene->addChild(menu);
        loop.frames(1);
    }
    // Takes half the size in the node's own space and converts it to world coordinates, which is
    // what the loop's taps expect. A launcher of 204.8 x 226 gives the local point (102.4, 113).
    eng::P2 centreOf(eng::GraphNode* node) const {
        return node->toWorld(eng::P2(node->contentSize().w * 0.5f, node->contentSize().h * 0.5f));
    }
    // Returns the first launcher with the tag, or null. Cells of the middle row are not searched,
    // as they are in middleCells().
    eng::ImageBarItem* launcher(int tag) const {
        for (eng::ImageBarItem* item : menu->launchers()) {
            if (item->tag() == tag) {
                return item;
            }
        }
        return nullptr;
    }
    // Grips the rope at half its width, 40 above its lower end, and drags it 100 down, since y
    // grows upwards here. Press, move and release share pointer 0 to form one drag. The second
    // that follows lets the panel finish its slide before a test reads its position.
    void pull() {
        const eng::Box rope = menu->getDragArea();
        const eng::P2 grip(rope.origin.x + rope.size.w * 0.5f, rope.origin.y + 40.f);
        loop.down(0, grip);
        loop.move(0, grip + eng::P2(0.f, -100.f));
        loop.up(0, grip + eng::P2(0.f, -100.f));
        loop.seconds(1.0);
    }

    eng::test::Loop loop;
    eng::SceneRoot* scene = nullptr;
    QuickAccessMenu* menu = nullptr;
    // The menu is given this object's address. TearDown takes the menu out of the scene while the
    // fixture's members still exist.
    RecordingMenuDelegate delegate;
};

TEST_F(QuickAccessMenuTest, ItStartsClosedAboveTheWindowWithOnlyTheRopeHangingIntoView) {
    makeMenu();
    EXPECT_EQ(menu->state(), DraggableLayer::kStateClosed);
    // Closed means shifted up by one full window height, so the panel's lower edge lies on the
    // window's top edge.
    EXPECT_EQ(menu->position(), eng::P2(0.f, 768.f));
    EXPECT_EQ(menu->contentSize(), eng::Sz(1024.f, 768.f));
    const eng::Box rope = menu->getDragArea();
    // The rope's box is in window coordinates: its right edge is at 979 and its top at 888, which
    // is 120 above the window.
    EXPECT_FLOAT_EQ(rope.maxX(), 1024.f - 45.f);
    EXPECT_FLOAT_EQ(rope.maxY(), 768.f + 120.f);
    EXPECT_LT(rope.minY(), 768.f);  // part of it below the top edge

    EXPECT_EQ(menu->getOpenPosition(), eng::P2(0.f, 0.f));
    // Hidden lies 100 higher than closed, 868 against 768.
    EXPECT_EQ(menu->getHiddenPosition(), eng::P2(0.f, 868.f));
}

// Compares the static row lists first, then the nodes built from them. The top and bottom rows
// become launchers, while the middle row becomes cells of a list pane.
TEST_F(QuickAccessMenuTest, TheRowsHoldTheirLaunchersAtTheirPlaces) {
    makeMenu();
    EXPECT_EQ(tagsOf(QuickAccessMenu::topRowItems()), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(tagsOf(QuickAccessMenu::middleRowItems()), (std::vector<int>{6, 9, 11, 12, 13, 14}));
    EXPECT_EQ(tagsOf(QuickAccessMenu::bottomRowItems()), (std::vector<int>{7, 16, 17, 18, 19}));

    // Five columns share the window's width, so each is 204.8 wide.
    const float s = 1024.f / 5.f;
    const float d = 226.f;
    // Three from the top row followed by five from the bottom row. Later index arithmetic relies
    // on this order.
    ASSERT_EQ(menu->launchers().size(), 8u);
    for (size_t i = 0; i < 3; ++i) {
        // With the anchor at the upper left corner, y = 768 makes the top row hang from the
        // window's top edge.
        EXPECT_EQ(menu->launchers()[i]->position(), eng::P2(i * s, 768.f)) << i;
        EXPECT_EQ(menu->launchers()[i]->anchor(), eng::P2(0.f, 1.f));
        EXPECT_EQ(menu->launchers()[i]->contentSize(), eng::Sz(s, 226.f));
    }
    for (size_t i = 0; i < 5; ++i) {
        // The bottom row is staggered: 1.5 * 226 is 339, so even columns sit at 314 and odd ones
        // at 324.
        EXPECT_EQ(menu->launchers()[3 + i]->position(), eng::P2(i * s, 1.5f * d - (i % 2 == 0 ? 25.f : 15.f)))
            << i;
    }
    auto* row = dynamic_cast<eng::ListPane*>(menu->childByTag(QuickAccessMenu::kMiddleRowTag));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->position(), eng::P2(0.f, 768.f / 2.f - 60.f));
    EXPECT_EQ(row->contentSize(), eng::Sz(1024.f, d));
    // Six cells of 204.8 need 1228.8, more than the pane's 1024, so the row extends past the
    // window.
    ASSERT_EQ(menu->middleCells().size(), 6u);
    EXPECT_EQ(menu->middleCells()[0]->tag(), 6);
    EXPECT_FLOAT_EQ(menu->middleCells()[0]->contentSize().w, s);
}

TEST_F(QuickAccessMenuTest, TheCatalogueCaptionIsSmallerOnlyWhenNotPressed) {
    makeMenu();
    // Finds the first text node among the image's direct children, or null. The normal and pressed
    // images each carry a caption of their own.
    auto captionOf = [](eng::GraphNode* image) -> eng::TextNode* {
        for (eng::GraphNode* child : image->children()) {
            if (auto* text = dynamic_cast<eng::TextNode*>(child)) {
                return text;
            }
        }
        return nullptr;
    };
    eng::ImageBarItem* catalogue = launcher(QuickAccessMenu::kTagCatalogue);
    ASSERT_NE(catalogue, nullptr);
    eng::TextNode* normal = captionOf(catalogue->normal());
    eng::TextNode* pressed = captionOf(catalogue->pressed());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    // The friends launcher below gives the usual values, size 28 at height 20 + 5. Only the
    // catalogue's normal caption departs from them; its pressed one is back at 28.
    EXPECT_FLOAT_EQ(normal->fontSize(), 26.f);
    EXPECT_FLOAT_EQ(normal->positionY(), 20.f);
    EXPECT_FLOAT_EQ(pressed->fontSize(), 28.f);
    EXPECT_FLOAT_EQ(pressed->scale(), 0.9f);
    // The tilt may go either way, so only its bound is checked.
    EXPECT_LE(std::abs(pressed->rotation()), 5.f);
    eng::TextNode* friends = captionOf(launcher(QuickAccessMenu::kTagFriends)->normal());
    ASSERT_NE(friends, nullptr);
    EXPECT_FLOAT_EQ(friends->fontSize(), 28.f);
    EXPECT_FLOAT_EQ(friends->positionY(), 25.f);
}

TEST_F(QuickAccessMenuTest, InPortugueseTheMiddleRowKeepsWhatIsOfferedAndTheDailyComicLeavesAnEmptyPlace) {
    // Set before makeMenu so that the nodes are built from the Portuguese rows.
    AccessControl::setLanguageCodeProvider([] { return std::string("pt"); });
    makeMenu();
    // Two offered items are padded with zeros to five, exactly one window width. In the bottom row
    // the last tag, 19, turns into 0, so the other four keep their columns.
    EXPECT_EQ(tagsOf(QuickAccessMenu::middleRowItems()), (std::vector<int>{12, 13, 0, 0, 0}));
    EXPECT_EQ(tagsOf(QuickAccessMenu::bottomRowItems()), (std::vector<int>{7, 16, 17, 18, 0}));
    ASSERT_EQ(menu->middleCells().size(), 5u);
    eng::ImageBarItem* empty = menu->launchers().back();
    EXPECT_EQ(empty->tag(), 0);
    EXPECT_EQ(empty->normal()->childCount(), 1u);  // the background alone
}

TEST_F(QuickAccessMenuTest, PullingTheRopeOpensItAndTheScrollTipShowsOnTheFirstOpeningOnly) {
    makeMenu();
    pull();
    ASSERT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->position(), eng::P2(0.f, 0.f));
    EXPECT_TRUE(eng::Prefs::instance()->getBool(QuickAccessMenu::kScrollTipKey));
    // Counts the menu's direct children that are sprites named mano_v. Other children cast to null
    // and add 0.
    auto tips = [&] {
        int n = 0;
        for (eng::GraphNode* child : menu->children()) {
            auto* s = dynamic_cast<old::LHSprite*>(child);
            n += s != nullptr && s->spriteName() == "mano_v";
        }
        return n;
    };
    EXPECT_EQ(tips(), 1);
    // The menu answers true because it used the key to close itself. The slide needs time, so the
    // state is read a second later.
    EXPECT_TRUE(menu->onBackKeyPressed());
    loop.seconds(1.0);
    EXPECT_EQ(menu->state(), DraggableLayer::kStateClosed);
    loop.seconds(8.0);  // the tip has gone
    menu->open(false);
    // The old tip had time to leave, so 0 here means that the second opening made none.
    EXPECT_EQ(tips(), 0);
}

TEST_F(QuickAccessMenuTest, LaunchersAndCellsTellTheirTagsEmptyOnesAndTheBackgroundDoNothing) {
    AccessControl::setLanguageCodeProvider([] { return std::string("pt"); });
    makeMenu();
    menu->open(false);
    loop.frames(1);
    loop.tap(0, centreOf(launcher(QuickAccessMenu::kTagFriends)));
    loop.tap(0, centreOf(menu->launchers().back()));  // the empty daily-comic place
    auto* row = dynamic_cast<eng::ListPane*>(menu->childByTag(QuickAccessMenu::kMiddleRowTag));
    ASSERT_NE(row, nullptr);
    // The first Portuguese cell has tag 12, the videos item. Cell 3 below is one of the three
    // zeros that fill places 2 to 4.
    loop.tap(0, centreOf(menu->middleCells()[0].get()));
    loop.tap(0, centreOf(menu->middleCells()[3].get()));  // padding
    // Four taps but two entries, in tap order: the empty places reported nothing, not even a 0.
    EXPECT_EQ(delegate.items, (std::vector<int>{QuickAccessMenu::kTagFriends, QuickAccessMenu::kTagVideos}));

    // A tap between the launchers is the panel's: nothing below hears it.
    int heard = 0;
    auto listener = eng::PointerListener::create();
    listener->began = [&heard](eng::Pointer*, eng::PointerEvent*) {
        ++heard;
        // Returning true claims the pointer, but the count goes up on any press that gets this
        // far.
        return true;
    };
    eng::Stage::instance()->input()->attachFixed(listener, 1);
    loop.tap(0, eng::P2(512.f, 275.f));
    EXPECT_EQ(heard, 0);
    // The router belongs to the process-wide stage and the callback refers to a local variable, so
    // the listener must go before the test returns.
    eng::Stage::instance()->input()->detach(listener);
}

}  // namespace
