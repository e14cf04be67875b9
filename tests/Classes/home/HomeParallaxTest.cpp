/*
 * Runs the home world inside a real frame loop: it loads a small world document, then scrolls,
 * travels and taps through simulated touches. A recording owner takes the home scene's place.
 * While the world loads, it hands out a trigger for each sprite it knows by name; later it
 * collects move reports and the ids that fire. Tests call load() first and then compare positions
 * on a window 1024 points wide. Touch points have y running up, so a document height of 600
 * becomes 768 - 600 = 168.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "engine/SceneRoot.h"
#include "home/HomeParallax.h"
#include "home/HomeParallaxDelegate.h"
#include "home/ParallaxAnimationTrigger.h"
#include "home/ParallaxButtonTrigger.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/DocParallax.h"
#include "scenekit/LHBatch.h"
#include "scenekit/LHSprite.h"

using hometest::HomeTest;

namespace {

// Plays the home scene's part: hands out triggers by sprite name and records what the world reports.
class RecordingOwner : public eng::Counted, public HomeParallaxDelegate {
public:
    // The id is what the trigger reports when it fires. The feedback flag is used for button
    // triggers and is ignored when animation is set.
    struct Hotspot {
        int id;
        bool feedback;
        bool animation;
    };
    // Keyed by unique name; a repeated name is keyed with its batch tag as "name@tag".
    std::map<std::string, Hotspot> hotspots;
    std::vector<std::string> events;
    std::vector<float> progress;
    std::vector<int> fired;
    std::vector<eng::P2> moves;
    int spritesAsked = 0;

    void onParallaxBeginLoad() override { events.push_back("begin"); }
    void onParallaxProgressLoad(float p) override { progress.push_back(p); }
    void onParallaxFinishedLoad() override { events.push_back("finished"); }
    void onParallaxDidMove(const eng::P2& p) override { moves.push_back(p); }
    void onParallaxSpriteLoaded(old::LHSprite* sprite, ParallaxTrigger** trigger, eng::GraphNode**) override {
        // Counted before the lookup, so sprites without a hotspot are included.
        ++spritesAsked;
        const std::string name = sprite->uniqueName();
        // The key with the batch tag is tried first, so equal names in different layers can
        // differ: "tarvitools" in batch 3 gives id 55 and in batch 1 gives id 5. "fg4_2" has no
        // tagged entry and falls back to its plain name.
        auto it = hotspots.find(name + "@" + std::to_string(sprite->parent()->tag()));
        if (it == hotspots.end()) {
            it = hotspots.find(name);
        }
        if (it == hotspots.end()) {
            // The trigger pointer is left untouched, and the sprite stays mere decoration.
            return;
        }
        // The cast turns a member function of this class into the general handler type. That holds
        // because the triggers below receive this same object as their target.
        const auto handler = static_cast<ParallaxTriggerHandler>(&RecordingOwner::onItem);
        if (it->second.animation) {
            *trigger = ParallaxAnimationTrigger::create(this, handler, it->second.id, sprite);
        } else {
            *trigger = ParallaxButtonTrigger::create(this, handler, it->second.id, it->second.feedback);
        }
    }
    void onItem(int id) { fired.push_back(id); }
};

class HomeParallaxTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The owner is counted by hand: the reference made here is given back in TearDown().
        owner = new RecordingOwner();
        owner->hotspots = {{"tarvitools@1", {5, true, false}},
                           {"tarvitools@3", {55, true, false}},
                           {"world_access", {2, true, false}},
                           {"fg4_2", {10, false, false}},
                           {"fish_animation", {7, false, true}}};
    }
    void TearDown() override {
        if (world != nullptr) {
            // The world was created with a pointer to the owner, so it leaves the scene and a
            // frame runs before the owner is released.
            world->removeFromParent();
        }
        loop.frames(1);
        owner->release();
        HomeTest::TearDown();
    }

    // Builds the world from `batches`, enters it and waits for the end of its load.
    void load(std::vector<hometest::BatchSpec> batches = hometest::standardWorld()) {
        // Placed directly beside "tarvitools": that sprite ends at 200 + 32 = 232, where this one
        // begins at 264 - 32. A finger can thus slide from one hotspot onto the other. The list
        // must hold at least one batch.
        batches[0].sprites.push_back({"world_access", 264, 600});
        hometest::writeWorld(worldPath, batches);
        scene = loop.start();
        world = HomeParallax::create(owner, worldPath);
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
        // Decoding runs on the loader thread: let it finish before each frame looks.
        ASSERT_TRUE(loop.until(
            [&] {
                eng::SurfaceCache::instance()->waitIdle(5.0);
                return world->isLoaded();
            },
            60));
    }
    float parallaxX() const { return world->getParallaxNode()->positionX(); }
    float centreOnScreen(const std::string& name, int tag) const {
        for (old::LHBatch* batch : world->getLoader()->batchesWithTag(tag)) {
            for (eng::GraphNode* child : batch->children()) {
                auto* sprite = dynamic_cast<old::LHSprite*>(child);
                if (sprite != nullptr && sprite->uniqueName() == name) {
                    // Converts through all parents, so the result includes scrolling as well as
                    // the sprite's own floating.
                    return sprite->toWorld(eng::P2(sprite->contentSize().w / 2, 0.f)).x;
                }
            }
        }
        // A value far outside any window, so a misspelt name fails the comparison instead of
        // passing by chance.
        return -1e9f;
    }
    float localX(const std::string& name, int tag) const {
        for (old::LHBatch* batch : world->getLoader()->batchesWithTag(tag)) {
            for (eng::GraphNode* child : batch->children()) {
                auto* sprite = dynamic_cast<old::LHSprite*>(child);
                if (sprite != nullptr && sprite->uniqueName() == name) {
                    // Position within the batch, without the scrolling; comparing two sprites of
                    // one layer therefore shows just their own movement.
                    return sprite->positionX();
                }
            }
        }
        return -1e9f;
    }
    void drag(eng::P2 from, float dx, int steps) {
        loop.down(1, from);
        for (int i = 1; i <= steps; ++i) {
            // Each point is computed from the start and not from the previous one, so rounding
            // does not add up and the last move lands exactly where the finger is lifted.
            loop.move(1, eng::P2(from.x + dx * static_cast<float>(i) / static_cast<float>(steps), from.y));
        }
        loop.up(1, eng::P2(from.x + dx, from.y));
    }

    RecordingOwner* owner = nullptr;
    eng::SceneRoot* scene = nullptr;
    HomeParallax* world = nullptr;
};

TEST_F(HomeParallaxTest, LoadsInTheBackgroundAndHandsTheSheetsToTheSprites) {
    load();
    EXPECT_EQ(owner->events, (std::vector<std::string>{"begin", "finished"}));
    ASSERT_FALSE(owner->progress.empty());
    EXPECT_FLOAT_EQ(owner->progress.back(), 1.f);
    // The 8 standard sprites plus the "world_access" that load() adds.
    EXPECT_EQ(owner->spritesAsked, 9);
    // The cache has let go of the sheet while the sprites still have their surface, so the sprites
    // keep it alive and not the cache.
    EXPECT_EQ(eng::SurfaceCache::instance()->find("sheet.png"), nullptr);
    EXPECT_NE(world->getLoader()->spriteWithUniqueName("radio")->surface(), nullptr);
    EXPECT_FLOAT_EQ(world->getParallaxTotalWidth(), 3072.f);

    // Entering again does not load again.
    eng::Ptr<HomeParallax> keep(world);
    world->removeFromParent();
    loop.frames(1);
    scene->addChild(world);
    loop.frames(5);
    EXPECT_EQ(owner->events.size(), 2u);
}

TEST_F(HomeParallaxTest, TravelBringsTheZoneSpriteToTheMiddleOfTheWindow) {
    auto batches = hometest::standardWorld();
    batches[1].sprites.push_back({"tarvitools", 1000, 500});  // a still sprite beside the floating wallpapers
    load(batches);
    // A floating zone sprite is measured at its rest: its layer's still neighbour tells where that is.
    const struct {
        int zone;
        const char* sprite;
        int tag;
        float restX;
        const char* still;
        float stillRestX;
    } zones[] = {{0, "mg1_4", 1, 512.f, nullptr, 0.f},
                 {2, "fg4_2", 1, 1600.f, "mg1_4", 512.f},
                 {1, "wallpapers", 2, 1400.f, "tarvitools", 1000.f},
                 {4, "radio", 3, 2000.f, nullptr, 0.f}};
    for (const auto& z : zones) {
        world->travelToZone(z.zone, false);
        // Floating shows as a change in the distance to a still sprite of the same layer. For
        // "fg4_2" the distance at rest is 1600 - 512 = 1088; if it is now 1091, the drift is 3 and
        // is subtracted below. Sprites with no neighbour listed count as still.
        const float drift = z.still == nullptr ? 0.f
                                               : (localX(z.sprite, z.tag) - localX(z.still, z.tag)) -
                                                     (z.restX - z.stillRestX);
        EXPECT_LE(std::abs(drift), 10.f) << z.sprite << " floats at most 10 points sideways";
        // 512 is the middle of the 1024-point window.
        EXPECT_NEAR(centreOnScreen(z.sprite, z.tag) - drift, 512.f, 0.01f) << z.sprite;
        EXPECT_EQ(owner->moves.back(), world->getParallaxNode()->position());
    }
    // The first sprite of a zone decides its offset; a document without the zone's sprite has none.
    EXPECT_FLOAT_EQ(world->getZoneOffset(0), 0.f);
    EXPECT_FALSE(world->hasZoneOffset(3));
    const float before = parallaxX();
    world->travelToZone(3, false);
    // Travelling to a zone without an offset must leave the view where it was.
    EXPECT_FLOAT_EQ(parallaxX(), before);
}

TEST_F(HomeParallaxTest, AnimatedTravelMovesAtTwoThousandPointsPerSecond) {
    auto batches = hometest::standardWorld();
    batches[2].sprites[0].x = 2312.f;  // zone 4 offset (2312 - 512) / 1.8 = 1000
    load(batches);
    world->travelToZone(4, true);
    const size_t movesBefore = owner->moves.size();
    loop.seconds(0.25);
    // 1000 points at 2000 a second take 0.5 s, so 0.25 s is halfway. The tolerance of 40 points
    // allows for 0.02 s of frame timing.
    EXPECT_NEAR(parallaxX(), -500.f, 40.f);
    loop.seconds(0.3);
    EXPECT_FLOAT_EQ(parallaxX(), -1000.f);
    // The whole animated travel adds a single move report.
    EXPECT_EQ(owner->moves.size(), movesBefore + 1);

    world->travelToZone(0, true);
    loop.frames(3);
    world->stopTravel();
    const float stopped = parallaxX();
    loop.seconds(0.5);
    EXPECT_FLOAT_EQ(parallaxX(), stopped);
    // Still left of zone 0, which shows that the travel was halted on its way and did not jump to
    // its end.
    EXPECT_LT(stopped, 0.f);
}

TEST_F(HomeParallaxTest, DragGlidesOnAndStopsDeadAtTheBounds) {
    load();
    // At height 50 the finger passes below the hotspots, whose lowest edge is 136, so the touch
    // scrolls and presses nothing.
    drag(eng::P2(600, 50), -40.f, 4);
    loop.frames(300);
    // 0.5 x 0.6 / 0.18 of the drag in all.
    EXPECT_NEAR(parallaxX(), -40.f * 0.5f * 0.6f / 0.18f, 0.05f);

    world->travelToZone(0, false);
    drag(eng::P2(600, 50), 200.f, 10);
    // The view starts at its left bound, so a drag to the right must neither move it nor leave any
    // speed behind. The comparison is exact because the bound is applied as a fixed value.
    EXPECT_EQ(parallaxX(), 0.f);
    EXPECT_EQ(world->getVelocity(), 0.f);

    for (int i = 0; i < 3; ++i) {
        drag(eng::P2(1000, 50), -900.f, 30);
    }
    loop.frames(120);
    // The right bound is the world's width less the window's: 3072 - 1024 = 2048.
    EXPECT_EQ(parallaxX(), -(3072.f - 1024.f));
    EXPECT_EQ(world->getVelocity(), 0.f);
    EXPECT_TRUE(owner->fired.empty());
}

TEST_F(HomeParallaxTest, ButtonTriggersFireOnReleaseAndOverlapsGoToTheLastRegistered) {
    load();
    const eng::P2 tools(190, 168);  // opaque half of both "tarvitools" sprites
    loop.down(1, tools);
    ParallaxTouchableTrigger* pressed = world->getPressedTrigger();
    ASSERT_NE(pressed, nullptr);
    EXPECT_FLOAT_EQ(pressed->scale(), ParallaxButtonTrigger::kSelectedScale);
    for (eng::GraphNode* n : static_cast<ParallaxButtonTrigger*>(pressed)->getFeedbackNodes()) {
        EXPECT_FLOAT_EQ(n->scale(), ParallaxButtonTrigger::kSelectedScale);
    }
    loop.up(1, tools);
    // Both sprites lie under the finger, but just the one registered last, id 55 in the far layer,
    // fires.
    EXPECT_EQ(owner->fired, (std::vector<int>{55}));
    EXPECT_FLOAT_EQ(pressed->scale(), 1.f);

    // Transparent pixels of a feedback sprite catch nothing; a trigger without feedback uses its rectangle.
    owner->fired.clear();
    // "tarvitools" spans 168 to 232 and is opaque up to 200, so 225 falls in its clear half, still
    // short of "world_access".
    loop.tap(1, eng::P2(225, 168));
    EXPECT_TRUE(owner->fired.empty());
    // Scrolling by 1000 brings "fg4_2" from 1600 to about 600, and its height is 768 - 400 = 368.
    world->getParallaxNode()->setPositionX(-1000.f);
    loop.frames(1);
    loop.down(1, eng::P2(625, 368));  // fg4_2, transparent half
    ASSERT_NE(world->getPressedTrigger(), nullptr);
    EXPECT_FLOAT_EQ(world->getPressedTrigger()->scale(), 1.f);
    loop.up(1, eng::P2(625, 368));
    EXPECT_EQ(owner->fired, (std::vector<int>{10}));
}

TEST_F(HomeParallaxTest, MovingAwayOrEndingElsewhereReleasesWithoutFiring) {
    load();
    loop.down(1, eng::P2(190, 168));
    loop.move(1, eng::P2(190 - 31, 168));
    EXPECT_EQ(world->getPressedTrigger(), nullptr);
    // The press has turned into a scroll: the trigger is let go and the view gains speed.
    EXPECT_NE(world->getVelocity(), 0.f);
    loop.up(1, eng::P2(190 - 31, 168));
    EXPECT_TRUE(owner->fired.empty());

    // Undoes the scroll, so that the touch points match the unscrolled layout again.
    world->travelToZone(0, false);
    loop.down(1, eng::P2(195, 168));
    auto* pressed = world->getPressedTrigger();
    ASSERT_NE(pressed, nullptr);
    // "world_access" is opaque from 232 to 264, so 240 is a valid hit on it. Neither trigger may
    // fire, because a press has to end on the one where it began.
    loop.up(1, eng::P2(240, 168));  // over "world_access"
    EXPECT_EQ(world->getPressedTrigger(), nullptr);
    EXPECT_FLOAT_EQ(pressed->scale(), 1.f);
    EXPECT_TRUE(owner->fired.empty());
}

TEST_F(HomeParallaxTest, AnimatedDecorationFiresOnceWhenItsAnimationEnds) {
    load();
    auto* fish = world->getLoader()->spriteWithUniqueName("fish_animation");
    ASSERT_NE(fish, nullptr);
    // A quarter of the width lies in the opaque left half; going through toWorld() keeps the point
    // right wherever the sprite is drawn.
    const eng::P2 at = fish->toWorld(eng::P2(fish->contentSize().w / 4, fish->contentSize().h / 2));
    loop.tap(1, at);
    EXPECT_TRUE(fish->isAnimationPlaying());
    loop.frames(2);
    loop.tap(1, at);  // ignored while it plays
    // Well beyond the 0.2 s of the animation, so a second firing caused by the ignored tap would
    // have shown up.
    loop.seconds(0.5);
    EXPECT_EQ(owner->fired, (std::vector<int>{7}));
    EXPECT_FALSE(fish->isAnimationPlaying());
    // Once the animation has ended the trigger accepts taps again.
    loop.tap(1, at);
    loop.seconds(0.5);
    EXPECT_EQ(owner->fired, (std::vector<int>{7, 7}));
}

}  // namespace
