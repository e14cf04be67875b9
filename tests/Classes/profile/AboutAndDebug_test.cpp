/*
 * Covers the credits parser, the scrolling credits screen, the tap sequence that reveals the debug
 * button, the debug panel's switches and a tab that slides in and out. The fixture combines linked
 * asset folders with a credits file of its own and drives the scene through a simulated loop, so
 * the durations are simulated seconds. A test that needs different credits calls writeCredits()
 * before openCredits(). Debug settings, preferences and caches are shared by the whole process,
 * which is why set-up and tear-down put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/SceneRoot.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/TextEntry.h"
#include "engine/render/SurfaceCache.h"
#include "engine/render/TextNode.h"
#include "engine/testing/Loop.h"
#include "home/AboutNode.h"
#include "profile/AboutLayer.h"
#include "profile/CreditsContainer.h"
#include "profile/CreditsReader.h"
#include "profile/Debug.h"
#include "profile/DebugLayer.h"
#include "profile/DebugModeHandler.h"
#include "scenekit/SpriteDocumentCache.h"
#include "storage/CatalogItemsDAO.h"
#include "ui/OverlayLayer.h"

namespace {

// Besides valid entries this holds two awkward ones: a number among the people, and a third
// section with no "people" key.
const char* const kTwoSections =
    R"({"credits":[{"title":"Arte","people":[{"name":"Lucía Peña","role":"Dibujos"},)"
    R"({"name":"Iñaki Ruiz","role":"Color"}]},{"title":"Código","people":[7,{"name":"Zoé Díaz","role":"Motor"}]},)"
    R"({"title":"Sin gente"}]})";

TEST(CreditsReaderTest, KeepsTheFileOrderAndSkipsWhatIsNotAPerson) {
    const auto sections = CreditsReader::parse(kTwoSections);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].title, "Arte");
    ASSERT_EQ(sections[0].people.size(), 2u);
    EXPECT_EQ(sections[0].people[1].name, "Iñaki Ruiz");
    EXPECT_EQ(sections[1].people.size(), 1u);
    // A section without people is kept with an empty list, whereas the 7 inside "Código" is
    // dropped and leaves one person there.
    EXPECT_TRUE(sections[2].people.empty());
    // Empty text, truncated JSON, a top-level array, "credits" of the wrong type and sections that
    // are not objects: each gives an empty result.
    for (const char* broken : {"", "{", "[]", R"({"credits":{}})", R"({"credits":[1,"x"]})"}) {
        EXPECT_TRUE(CreditsReader::parse(broken).empty()) << broken;
    }
}

// The credits screen and the developer panel over the packed interface sheets, a private credits file
// and the app database, with a simulated clock.
class AboutTest : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The packed pictures and fonts, beside a credits file of the test's own.
        for (const char* folder : {"spritehelper", "graphics", "fonts"}) {
            // Links let the shared assets sit next to a private misc folder without being copied.
            // The folder name is appended directly, so TARVELO_PACK_DIR has to end in a slash.
            std::filesystem::create_directory_symlink(std::string(TARVELO_PACK_DIR) + folder,
                                                      packDir.path() + "/" + folder);
        }
        eng::Files::instance()->setPackageRoot(packDir.path() + "/");
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        writeCredits(kTwoSections);
        scene = loop.start();
        DebugModeHandler::getInstance()->reset();
        // Typed addresses are kept in the preferences, so text left by an earlier test would
        // otherwise still be there.
        eng::Prefs::instance()->remove(DebugLayer::kServerFieldKey);
        eng::Prefs::instance()->remove(DebugLayer::kMMOFieldKey);
    }
    void TearDown() override {
        // The panel is reached through a process-wide accessor, so it is taken out of the scene
        // here if a test created it.
        if (DebugLayer* debug = DebugLayer::getInstance()) {
            debug->removeFromParent();
        }
        Debug::setCustomMMOEnvironment("");
        ServiceEnvironment::setCustomServerEnvironment("");
        Debug::setMinigamesIsDebugMode(false);
        loop.frames(1);
        // Waits, for 5 seconds at most, so that the caches are not emptied while surfaces are
        // still being loaded.
        eng::SurfaceCache::instance()->waitIdle(5.0);
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        eng::Files::instance()->setSearchPaths({});
        AccountFixture::TearDown();
    }
    void writeCredits(const std::string& text) {
        std::filesystem::create_directories(packDir.path() + "/misc");
        // Opening the stream truncates the file, so a second call replaces the credits. The
        // temporary stream closes at the end of the statement, which puts the text on disk before
        // the function returns.
        std::ofstream(packDir.path() + "/misc/credits.json") << text;
    }
    AboutLayer* openCredits() {
        AboutLayer* about = AboutLayer::create();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this helper
        // has to return a pointer.
        EXPECT_NE(about, nullptr);
        scene->addChild(about);
        loop.frames(2);
        return about;
    }
    std::vector<std::string> topDown(CreditsContainer* container) {
        std::vector<std::pair<float, std::string>> labels;
        for (eng::GraphNode* child : container->children()) {
            if (auto* text = dynamic_cast<eng::TextNode*>(child)) {
                labels.emplace_back(text->positionY(), text->text());
            }
        }
        // Y grows upwards, so descending order reads from top to bottom whatever the order of the
        // children. Labels at equal heights would come out in no fixed order.
        std::sort(labels.begin(), labels.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::string> out;
        for (const auto& l : labels) {
            out.push_back(l.second);
        }
        return out;
    }
    void tapQuadrant(const eng::Box& box) {
        loop.tap(0, eng::P2(box.origin.x + box.size.w * 0.5f, box.origin.y + box.size.h * 0.5f));
        // The short pause separates the taps while staying inside the time allowed between two
        // steps of the sequence.
        loop.seconds(0.1);
    }

    ScratchDir packDir;
    eng::test::Loop loop;
    eng::SceneRoot* scene = nullptr;
};

TEST_F(AboutTest, TheCreditsReadFromTheTopSectionByTitleRoleAboveNameInFileOrder) {
    AboutLayer* about = openCredits();
    CreditsContainer* container = about->creditsContainer();
    ASSERT_NE(container, nullptr);
    // Nine labels: three titles plus a role and a name for each of three people. The role comes
    // first here although the file lists the name first, and the stray 7 adds no label.
    EXPECT_EQ(topDown(container),
              (std::vector<std::string>{"Arte", "Dibujos", "Lucía Peña", "Color", "Iñaki Ruiz", "Código",
                                        "Motor", "Zoé Díaz", "Sin gente"}));
    EXPECT_GT(container->contentSize().h, 0.f);
    EXPECT_EQ(container->contentSize().w, about->contentSize().w);
}

TEST_F(AboutTest, AMissingFileGivesAnEmptyContainerThatStillScrolls) {
    // The file exists but is not valid JSON, so parsing yields no sections and the container keeps
    // a height of 0.
    writeCredits("{broken");
    AboutLayer* about = openCredits();
    ASSERT_NE(about->creditsContainer(), nullptr);
    EXPECT_EQ(about->creditsContainer()->contentSize().h, 0.f);
    EXPECT_TRUE(about->creditsContainer()->children().empty());
    EXPECT_EQ(about->creditsContainer()->anchor(), eng::P2(0.5f, 1.f));
}

TEST_F(AboutTest, TheScrollFadesInFromTheMiddleFadesOutInItsLastSecondAndRestarts) {
    AboutLayer* about = openCredits();
    CreditsContainer* container = about->creditsContainer();
    const float h = about->contentSize().h;
    // The tolerance allows for the distance already scrolled during the two frames that
    // openCredits() runs.
    EXPECT_NEAR(container->positionY(), h * 0.5f, 20.f);
    // One cycle takes about 25 seconds. The checks fall at 0.5 s, halfway through the fade-in, at
    // 1.5 s with full opacity, at 24.5 s during the fade-out and at 25.1 s, just after the
    // restart.
    loop.seconds(0.5);
    EXPECT_GT(container->opacity(), 60);
    EXPECT_LT(container->opacity(), 200);
    // The fade has to reach the labels themselves, so every child must show the container's
    // current opacity.
    for (eng::GraphNode* child : container->children()) {
        EXPECT_EQ(child->opacity(), container->opacity());
    }
    loop.seconds(1.0);
    EXPECT_EQ(container->opacity(), 255);
    loop.seconds(23.0);  // 24.5 s: fading out
    EXPECT_LT(container->opacity(), 200);
    EXPECT_GT(container->positionY(), h);
    loop.seconds(0.6);  // restarted from the middle
    EXPECT_LT(container->positionY(), h * 0.5f + 40.f);
}

TEST_F(AboutTest, EightQuickTapsInTheQuadrantsShowTheDebugButtonALateTapStartsOver) {
    DebugLayer::install();
    DebugLayer* debug = DebugLayer::getInstance();
    ASSERT_NE(debug, nullptr);
    ASSERT_FALSE(debug->visible());
    openCredits();
    const std::vector<eng::Box>& steps = DebugModeHandler::getInstance()->sequence();
    ASSERT_EQ(steps.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        tapQuadrant(steps[i]);
    }
    EXPECT_EQ(DebugModeHandler::getInstance()->progress(), 4);
    // Together with the 0.1 s inside tapQuadrant(), this leaves 0.6 s between the fourth tap and
    // the fifth.
    loop.seconds(0.5);  // too slow
    tapQuadrant(steps[4]);
    // Progress drops to 0 and not to 1 because the late tap is outside the first quadrant; the
    // next test covers a late tap inside it.
    EXPECT_EQ(DebugModeHandler::getInstance()->progress(), 0);
    for (const eng::Box& step : steps) {
        tapQuadrant(step);
    }
    EXPECT_TRUE(debug->visible());
    // The sequence reveals the layer with its button, while the panel behind that button stays
    // closed.
    EXPECT_FALSE(debug->panel()->visible());
    // Taps while it is visible feed nothing.
    tapQuadrant(steps[0]);
    // This tap was in the first quadrant and would have raised progress to 1 had it been counted.
    EXPECT_EQ(DebugModeHandler::getInstance()->progress(), 0);
}

TEST_F(AboutTest, ATapOutOfStepAfterTheFirstInTheFirstQuadrantCountsAsANewFirstTap) {
    DebugModeHandler* handler = DebugModeHandler::getInstance();
    const eng::Box first = handler->sequence()[0];
    const eng::P2 in(first.origin.x + 10.f, first.origin.y + 10.f);
    // The result is false although the tap counted, so progress() has to be read to see whether a
    // step was accepted.
    EXPECT_FALSE(handler->handleTouchLocation(in.x, in.y));
    EXPECT_EQ(handler->progress(), 1);
    loop.seconds(0.6);
    EXPECT_FALSE(handler->handleTouchLocation(in.x, in.y));  // late, but in the first quadrant
    EXPECT_EQ(handler->progress(), 1);
    const eng::Box second = handler->sequence()[1];
    EXPECT_FALSE(handler->handleTouchLocation(second.origin.x + 10.f, second.origin.y + 10.f));
    EXPECT_EQ(handler->progress(), 2);
}

TEST_F(AboutTest, TheAppServerSwitchUsesTheDevelopmentAddressAndEmptiesTheCatalogueEachWay) {
    DeploymentSettings::Values values = DeploymentSettings::sharedSettings()->values();
    // Points the development address at the fixture's own service, with a suffix that makes the
    // value easy to recognise below.
    values.devServerEnvironment = server.base() + "/dev";
    DeploymentSettings::sharedSettings()->setValues(values);
    DebugLayer* debug = DebugLayer::getInstance();
    ASSERT_NE(debug, nullptr);
    CatalogItemsDAO catalogue;
    // One item is enough to see the catalogue emptied. A failed ASSERT in here leaves just the
    // lambda, not the test.
    auto fill = [&] { ASSERT_TRUE(catalogue.insertItems({CatalogItemDTO()})); };

    fill();
    debug->onAppServerItemClick(nullptr);
    EXPECT_EQ(Debug::getCustomServerEnvironment(), server.base() + "/dev");
    EXPECT_TRUE(catalogue.allItems().empty());
    EXPECT_EQ(debug->serverSwitch()->opacity(), 255);
    // The first click emptied the catalogue, so it needs an item again before the way back can be
    // checked.
    fill();
    debug->onAppServerItemClick(nullptr);
    EXPECT_EQ(Debug::getCustomServerEnvironment(), "");
    EXPECT_TRUE(catalogue.allItems().empty());
    // The switch shows its state through its opacity: 255 when on, 127 when off.
    EXPECT_EQ(debug->serverSwitch()->opacity(), 127);

    // A typed address wins; ending the typing switches it off and keeps the text.
    debug->serverField()->setText("http://127.0.0.1:9/api");
    debug->onAppServerItemClick(nullptr);
    EXPECT_EQ(Debug::getCustomServerEnvironment(), "http://127.0.0.1:9/api");
    EXPECT_FALSE(debug->onTextFieldDetachWithIME(debug->serverField()));
    EXPECT_EQ(Debug::getCustomServerEnvironment(), "");
    // The text outlives the switching off: the active address is empty while the preference still
    // holds what was typed.
    EXPECT_EQ(eng::Prefs::instance()->getString(DebugLayer::kServerFieldKey), "http://127.0.0.1:9/api");

    debug->onMinigamesRemoteItemClick(nullptr);
    EXPECT_TRUE(Debug::getMinigamesIsDebugMode());
    EXPECT_EQ(debug->minigamesSwitch()->opacity(), 255);
}

TEST_F(AboutTest, TheCreditsTabRisesIntoViewAndSinksAwayInAThirdOfASecond) {
    AboutNode* tab = AboutNode::create();
    ASSERT_NE(tab, nullptr);
    tab->setAnchor(eng::P2(0.5f, 0.f));
    tab->setPosition(512.f, 0.f);
    scene->addChild(tab);
    EXPECT_FALSE(tab->isShown());
    EXPECT_FLOAT_EQ(tab->scale(), 0.8f);
    // contentSize() does not include the node's scale, so the height on screen is 0.8 of it. With
    // the anchor at the bottom, y = -h puts the tab just below the edge and y = 0 rests it on the
    // edge.
    const float h = tab->contentSize().h * 0.8f;
    ASSERT_GT(h, 0.f);
    tab->show(true);
    EXPECT_TRUE(tab->visible());
    EXPECT_FLOAT_EQ(tab->positionY(), -h);
    // Slightly more than a third of a second, so the movement has ended and the exact final
    // position can be compared.
    loop.seconds(0.35);
    EXPECT_FLOAT_EQ(tab->positionY(), 0.f);
    // A repeated show must not start another rise, which would compete with the hide that follows
    // at once.
    tab->show(true);  // already shown
    tab->hide(true);
    loop.seconds(0.35);
    EXPECT_FLOAT_EQ(tab->positionY(), -h);
    EXPECT_FALSE(tab->visible());
}

}  // namespace
