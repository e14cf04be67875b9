/*
 * Opens the tools scene and some of its tools against a scripted host, then checks the menu, the
 * swapping of tools, the compass, the clock and the lantern. The host's answers work on two
 * fixture fields: compassAvailable is what the scene is told when it asks for a compass, and
 * compassRunning follows the start and stop calls that come back. The scripting has to precede
 * openTools, since the menu depends on those answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/tools/ToolsFixture.h"
#include "engine/Stage.h"
#include "engine/controls/SwitchBarItem.h"
#include "engine/render/FillPlane.h"
#include "engine/render/TextNode.h"
#include "host/HostCallbacks.h"
#include "host/HostClasses.h"
#include "scenekit/LHSprite.h"
#include "tools/ClockLayer.h"
#include "tools/CompassLayer.h"
#include "tools/LanternLayer.h"
#include "tools/TarviToolsScene.h"
#include "ui/GridView.h"

namespace {

class ToolsSceneTest : public toolstest::ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        // The answer is taken from the field at the time of the call, so a test may change it
        // between two scenes.
        host->on(HostClasses::kActivity, "isCompassAvailable", HostClasses::kBoolQuery,
                 [this](const std::vector<HostValue>&) { return HostValue::ofBool(compassAvailable); });
        // The host hands out a reader object, and the start and stop calls are then answered for
        // that object's class.
        host->factory("getCompassReader", HostClasses::kGetCompassReader, HostClasses::kCompassReader);
        host->on(HostClasses::kCompassReader, "startCompass", HostClasses::kBoolQuery,
                 [this](const std::vector<HostValue>&) {
                     compassRunning = true;
                     return HostValue::ofBool(true);
                 });
        host->on(HostClasses::kCompassReader, "stopCompass", HostClasses::kVoid,
                 [this](const std::vector<HostValue>&) {
                     compassRunning = false;
                     return HostValue();
                 });
    }
    // The scene keeps the tools alive; the returned pointer is plain and stays good while they are
    // in the scene. Null means that creation failed and nothing was added.
    TarviToolsScene* openTools() {
        TarviToolsScene* tools = TarviToolsScene::create();
        if (tools != nullptr) {
            scene->addChild(tools);
            loop.frames(1);
        }
        return tools;
    }
    // The tags of the menu's entries, top first.
    static std::vector<int> entries(TarviToolsScene* tools) {
        std::vector<int> tags;
        for (const eng::Ptr<eng::GraphNode>& item : tools->menu()->items()) {
            tags.push_back(item->tag());
        }
        return tags;
    }

    bool compassAvailable = true;
    bool compassRunning = false;
};

TEST_F(ToolsSceneTest, TheMenuListsTheCompassLastAndOnlyWhenTheHostHasOne) {
    TarviToolsScene* tools = openTools();
    ASSERT_NE(tools, nullptr);
    // Tag 0 is the compass, the entry that is missing from the second menu below.
    EXPECT_EQ(entries(tools), (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(tools->shownTool(), TarviToolsScene::kToolClock);
    tools->removeFromParent();

    // The change shows in a newly opened scene, which is why the first one is removed and another
    // is made.
    compassAvailable = false;
    tools = openTools();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(entries(tools), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ToolsSceneTest, ChoosingAToolSwapsItInAndReportsTheClick) {
    TarviToolsScene* tools = openTools();
    ASSERT_NE(tools, nullptr);
    // Drops whatever was reported while the scene opened, so that the list holds just this click.
    events.clear();
    tools->onActivateItem(tools->menu(), tools->menu()->items()[1].get());
    EXPECT_EQ(tools->shownTool(), TarviToolsScene::kToolCalculator);
    // One child means that the clock left the area when the calculator came in.
    EXPECT_EQ(tools->toolArea()->children().size(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"tarvitools|click|calculadora"}));
    const eng::GraphNode* calculator = tools->toolLayer(TarviToolsScene::kToolCalculator);
    // The middle of the stretch from 250 to 1024: 250 + 774 / 2 = 637, at half the height of 768.
    EXPECT_EQ(calculator->position(), eng::P2(250.f + (1024.f - 250.f) / 2.f, 384.f));
    EXPECT_EQ(calculator->anchor(), eng::P2(0.5f, 0.5f));
}

TEST_F(ToolsSceneTest, TheCompassRunsOnlyOnScreenAndTurnsTheArrowToEachHeading) {
    TarviToolsScene* tools = openTools();
    ASSERT_NE(tools, nullptr);
    // The clock is the first tool shown, so the reader must still be off although the host has
    // one.
    EXPECT_FALSE(compassRunning);
    tools->showTool(TarviToolsScene::kToolCompass);
    EXPECT_TRUE(compassRunning);
    auto* compass = static_cast<CompassLayer*>(tools->toolLayer(TarviToolsScene::kToolCompass));
    ASSERT_NE(compass->arrow(), nullptr);
    // A heading comes in through the host callback and is read from the arrow after a frame.
    // Ending on 0 shows that a reading replaces the last rotation and is not added to it.
    for (float heading : {90.f, 271.5f, 0.f}) {
        HostCallbacks::sharedInstance()->nativeOnCompassUpdate(heading);
        loop.frames(1);
        EXPECT_FLOAT_EQ(compass->arrow()->rotation(), heading);
    }
    tools->showTool(TarviToolsScene::kToolClock);
    EXPECT_FALSE(compassRunning);
}

TEST_F(ToolsSceneTest, AtFivePastNineOnAWednesdayTheClockShowsNineFiveAndTheFourthLetterGreen) {
    eng::Ptr<ClockLayer> clock(ClockLayer::create());
    ASSERT_TRUE(clock);
    // Set before the layer joins the scene, so the frames below show this time and not the
    // machine's. tm_wday counts from Sunday as 0, so 3 is Wednesday and switches toggle 3, the
    // fourth.
    clock->setTimeSource([] {
        std::tm t{};
        t.tm_hour = 9;
        t.tm_min = 5;
        t.tm_wday = 3;
        return t;
    });
    scene->addChild(clock.get());
    loop.frames(2);
    EXPECT_EQ(clock->hoursLabel()->text(), "9");
    // Minutes get no leading zero, so five past nine reads 9:5.
    EXPECT_EQ(clock->minutesLabel()->text(), "5");
    EXPECT_EQ(clock->divider()->text(), ":");
    ASSERT_EQ(clock->dayToggles().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(clock->dayToggles()[i]->index(), i == 3 ? 1u : 0u) << i;
    }
    // The colon blinks once a second.
    bool shown = false;
    bool hidden = false;
    // Seeing each state in one frame is enough, so it does not matter which one the colon starts
    // in.
    for (int i = 0; i < 70; ++i) {
        loop.frames(1);
        (clock->divider()->visible() ? shown : hidden) = true;
    }
    EXPECT_TRUE(shown && hidden);
}

TEST_F(ToolsSceneTest, TheLanternButtonTogglesTheLightAndATapElsewhereTurnsItOff) {
    TarviToolsScene* tools = openTools();
    ASSERT_NE(tools, nullptr);
    tools->showTool(TarviToolsScene::kToolLantern);
    auto* lantern = static_cast<LanternLayer*>(tools->toolLayer(TarviToolsScene::kToolLantern));
    lantern->onLanternButton();
    // The state is static, not kept per layer, so a light left on would still be on for the next
    // test. This one ends with it off.
    EXPECT_TRUE(LanternLayer::lightOn());
    EXPECT_EQ(lantern->light()->z(), LanternLayer::kLightZ);
    lantern->onLanternButton();
    EXPECT_FALSE(LanternLayer::lightOn());

    // Lit once more, so that the tap has a light to put out.
    lantern->onLanternButton();
    loop.tap(0, eng::P2(700.f, 100.f));
    loop.frames(1);
    EXPECT_FALSE(LanternLayer::lightOn());
}

}  // namespace
