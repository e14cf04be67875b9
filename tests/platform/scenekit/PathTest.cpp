/*
 * Sends one sprite along a three-point path and checks its position, its moving state and the end
 * notifications over simulated time. load() writes a document with the path and the sprite's path
 * settings, builds the nodes and attaches the counter as observer. Speeds are in units per second,
 * and the path is 200 units long, so times follow directly from the speed.
 */
#include "SceneFixtures.h"

#include "scenekit/LHSprite.h"
#include "scenekit/LevelHelperLoader.h"

#include <memory>

namespace kittest {
namespace {

class PathTest : public KitTest {
protected:
    void SetUp() override {
        counter = eng::make<EndCounter>();
        // The test's own reference keeps the counter alive across frames and loaders; TearDown
        // gives it back.
        counter->retain();
    }
    void TearDown() override { counter->release(); }

    // A sprite at document (0, 100) on the path (0, 100) -> (100, 100) -> (100, 0), 200 units long.
    old::LHSprite* load(PValue pathProps) {
        // The name is added here, so each test states only the settings it is about. The returned
        // sprite is borrowed from the loader member and must not be used after loader is reset or
        // replaced.
        pathProps.set("PathName", S("route"));
        PValue s = D({{"NodeType", S("LHSprite")},
                      {"UniqueName", S("walker")},
                      {"TextureProperties", D({{"Position", S("{0, 100}")}})},
                      {"PathProperties", pathProps}});
        PValue doc =
            D({{"NODES_INFO", A({s})},
               {"PATHS_INFO", A({D({{"UniqueName", S("route")},
                                    {"Points", A({S("{0, 100}"), S("{100, 100}"), S("{100, 0}")})}})})}});
        write("levels/path.plhs", doc);
        loader = std::make_unique<old::LevelHelperLoader>("levels/path.plhs");
        loader->addObjectsToWorld(nullptr, scene);
        old::LHSprite* sprite = loader->spriteWithUniqueName("walker");
        sprite->setPathMovementHasEndedObserver(counter, endHandler());
        return sprite;
    }

    std::unique_ptr<old::LevelHelperLoader> loader;
    EndCounter* counter = nullptr;
};

TEST_F(PathTest, MovesAlongThePathAndNotifiesAtTheEnd) {
    old::LHSprite* s = load(D({{"PathSpeed", S("100")}}));
    EXPECT_EQ("route", s->pathUniqueName());
    EXPECT_FALSE(s->isPathMoving());
    // At 100 units per second the whole path takes 2 seconds. After 0.5 s the sprite is at x 50;
    // after 1.5 s it is 50 units into the second leg; by 2.1 s it must have stopped exactly on the
    // last point.
    s->startPathMovement();
    loop.seconds(0.5);
    EXPECT_NEAR(50.f, s->position().x, 0.01f);
    EXPECT_FLOAT_EQ(668.f, s->position().y);
    loop.seconds(1.0);
    EXPECT_FLOAT_EQ(100.f, s->position().x);
    EXPECT_GT(s->position().y, 668.f);  // on its way up the window (down the document)
    EXPECT_EQ(0, counter->count);
    loop.seconds(0.6);
    EXPECT_EQ(1, counter->count);
    EXPECT_EQ(eng::P2(100.f, 768.f), s->position());
    // The end is reported once, however long the frames go on.
    loop.seconds(2.0);
    EXPECT_EQ(1, counter->count);
}

TEST_F(PathTest, SettingsShapeTheMovement) {
    struct Case {
        const char* name;
        PValue props;
        double seconds;
        bool moving;
        int ends;
    };
    // At 400 units per second one pass takes 0.5 s. The cyclic cases run for six passes without
    // reporting an end; "there and back" needs 1 s and reports only after the return, not at the
    // turn.
    const Case cases[] = {
        {"cyclic", D({{"PathSpeed", S("400")}, {"PathIsCyclic", S("true")}}), 3.0, true, 0},
        {"there and back", D({{"PathSpeed", S("400")}, {"PathOtherEnd", S("true")}}), 1.2, false, 1},
        {"ping-pong", D({{"PathSpeed", S("400")}, {"PathOtherEnd", S("true")}, {"PathIsCyclic", S("1")}}),
         3.0, true, 0},
        {"from the far end", D({{"PathSpeed", S("400")}, {"PathStartPoint", S("1")}}), 1.0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counter->count = 0;
        old::LHSprite* s = load(c.props);
        s->startPathMovement();
        loop.seconds(c.seconds);
        EXPECT_EQ(c.moving, s->isPathMoving());
        EXPECT_EQ(c.ends, counter->count);
        // Removes this case's sprite before the next one loads, so that two walkers never report
        // to the same counter.
        loader.reset();
    }
}

TEST_F(PathTest, StartAtLaunchDeltaOrientationAndFlip) {
    old::LHSprite* s = load(D({{"PathSpeed", S("60")},
                               {"PathStartAtLaunch", S("true")},
                               {"PathOrientation", S("1")},
                               {"PathFlipY", S("true")}}));
    EXPECT_TRUE(s->isPathMoving());
    // 60 * 2.5 = 150 units, which is 50 past the corner and 50 short of the end.
    loop.seconds(2.5);  // past the corner: travelling up the window
    EXPECT_FLOAT_EQ(-90.f, s->rotation());
    EXPECT_FALSE(s->flipY());
    loader.reset();

    s = load(D({{"PathSpeed", S("60")}, {"PathMoveDelta", S("true")}}));
    // With PathMoveDelta the path's movement is added to wherever the sprite stands: 500 + 60 =
    // 560. Following the path's own coordinates would put it at x 60.
    s->setPosition(eng::P2(500.f, 500.f));
    s->startPathMovement();
    loop.seconds(1.0);
    EXPECT_NEAR(560.f, s->position().x, 0.01f);
    EXPECT_FLOAT_EQ(500.f, s->position().y);
}

TEST_F(PathTest, SpriteWithoutPathPointsDoesNotMove) {
    PValue s = D({{"NodeType", S("LHSprite")},
                  {"UniqueName", S("w")},
                  {"PathProperties", D({{"PathName", S("ghost")}})}});
    // The document has no PATHS_INFO, so the name "ghost" is kept on the sprite but leads to no
    // points.
    write("levels/nopath.plhs", D({{"NODES_INFO", A({s})}}));
    old::LevelHelperLoader l("levels/nopath.plhs");
    l.addObjectsToWorld(nullptr, scene);
    old::LHSprite* w = l.spriteWithUniqueName("w");
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("ghost", w->pathUniqueName());
    w->startPathMovement();
    EXPECT_FALSE(w->isPathMoving());
    EXPECT_TRUE(logged("no path"));
}

}  // namespace
}  // namespace kittest
