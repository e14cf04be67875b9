/*
 * Checks sprite animations by stepping a test loop through set amounts of time and reading the
 * shown frame from the texture rectangle. The fixture writes a four-cell sheet and a sprite
 * document, and puts the white sprite into the scene. Most tests then prepare an animation by
 * name, attach an end observer, play, and advance the loop. The last one loads its animations from
 * a level document instead.
 */
#include "SceneFixtures.h"

#include "engine/Stage.h"
#include "scenekit/LHSprite.h"
#include "scenekit/LevelHelperLoader.h"

namespace kittest {
namespace {

class AnimationTest : public KitTest {
protected:
    void SetUp() override {
        writeSheet("sheet.png", {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
        write("objects.pshs", spriteDocument());
        sprite = old::LHSprite::spriteWithName("white", "objects", "objects.pshs");
        ASSERT_NE(nullptr, sprite);
        scene->addChild(sprite);
        counter = eng::make<EndCounter>();
        counter->retain();
    }
    void TearDown() override { counter->release(); }

    // The sheet's cells are 32 pixels wide, so x tells which one is shown: 0 is the first, 32 the
    // second, and 96 the sprite's own white cell.
    float frameX() const { return sprite->textureRect().origin.x; }

    old::LHSprite* sprite = nullptr;
    EndCounter* counter = nullptr;
};

TEST_F(AnimationTest, EndsAfterItsRepetitionsAndNotifiesOnce) {
    ASSERT_TRUE(sprite->prepareAnimationNamed("walk", "objects.pshs"));
    EXPECT_EQ("walk", sprite->animationName());
    EXPECT_EQ(3, sprite->numberOfFrames());
    EXPECT_EQ(0.f, frameX());  // prepared: first frame shown
    sprite->setAnimationHasEndedObserver(counter, endHandler());
    sprite->playAnimation();

    // Three frames of 0.1 s, played twice: 0.6 s in all (frames of 1/60 s from the next frame on).
    loop.seconds(0.15);
    // 0.15 s falls in the second frame, which runs from 0.1 to 0.2 s, hence the cell at 32.
    EXPECT_EQ(32.f, frameX());
    loop.seconds(0.4);
    // 0.55 s have passed, still short of 0.6 s; the next 0.1 s crosses the end.
    EXPECT_EQ(0, counter->count);
    EXPECT_TRUE(sprite->isAnimationPlaying());
    loop.seconds(0.1);
    EXPECT_EQ(1, counter->count);
    EXPECT_EQ(sprite, counter->last);
    EXPECT_FALSE(sprite->isAnimationPlaying());
    // The original frame comes back, and nothing more is sent.
    EXPECT_EQ(96.f, frameX());
    loop.seconds(2.0);
    EXPECT_EQ(1, counter->count);

    // Restart and play again: one more notification.
    sprite->restartAnimation();
    sprite->playAnimation();
    loop.seconds(1.0);
    EXPECT_EQ(2, counter->count);
}

TEST_F(AnimationTest, LoopingAnimationNeverEnds) {
    ASSERT_TRUE(sprite->prepareAnimationNamed("spin", "objects.pshs"));
    sprite->setAnimationHasEndedObserver(counter, endHandler());
    sprite->playAnimation();
    bool sawSecond = false;
    for (int i = 0; i < 300; ++i) {
        loop.frames(1);
        // Sampled after every frame, because isAnimationPlaying() alone would not show that the
        // picture changes.
        sawSecond = sawSecond || frameX() == 32.f;
    }
    EXPECT_TRUE(sawSecond);
    EXPECT_TRUE(sprite->isAnimationPlaying());
    EXPECT_EQ(0, counter->count);
}

TEST_F(AnimationTest, PauseRestartSpeedAndObserverRemoval) {
    ASSERT_TRUE(sprite->prepareAnimationNamed("walk", "objects.pshs"));
    sprite->setAnimationHasEndedObserver(counter, endHandler());
    sprite->playAnimation();
    loop.seconds(0.15);
    sprite->pauseAnimation();
    int frame = sprite->currentFrame();
    // A second is longer than the whole 0.6 s animation, so one that was not paused would have
    // ended.
    loop.seconds(1.0);
    EXPECT_EQ(frame, sprite->currentFrame());
    sprite->restartAnimation();
    EXPECT_EQ(0, sprite->currentFrame());

    // At speed 2 the 0.6 s shrink to 0.3 s, so 0.35 s reach the end. The count stays 0 because the
    // observer is removed before playing.
    sprite->setAnimationSpeed(2.f);
    sprite->removeAnimationHasEndedObserver();
    sprite->playAnimation();
    loop.seconds(0.35);  // 0.6 s of animation at twice the speed
    EXPECT_FALSE(sprite->isAnimationPlaying());
    EXPECT_EQ(0, counter->count);
}

// An unknown animation and an unknown document both make the prepare call return false. The sprite
// then keeps an empty animation name and its white cell, and playing has no effect.
TEST_F(AnimationTest, MissingAnimationsLeaveTheSpriteAlone) {
    EXPECT_FALSE(sprite->prepareAnimationNamed("nope", "objects.pshs"));
    EXPECT_FALSE(sprite->prepareAnimationNamed("walk", "missing.pshs"));
    EXPECT_EQ("", sprite->animationName());
    sprite->playAnimation();
    EXPECT_FALSE(sprite->isAnimationPlaying());
    EXPECT_EQ(96.f, frameX());
}

// The observer releasing the sprite from inside the notification must be safe.
class Remover : public eng::Counted {
public:
    bool init() { return true; }
    // The sender arrives as the base type; the unchecked cast holds only while a graph node sends
    // it.
    void onEnded(eng::Counted* sender) { static_cast<eng::GraphNode*>(sender)->removeFromParent(); }
};

TEST_F(AnimationTest, ObserverMayRemoveTheSprite) {
    ASSERT_TRUE(sprite->prepareAnimationNamed("walk", "objects.pshs"));
    eng::Ptr<Remover> remover(eng::make<Remover>());
    sprite->setAnimationHasEndedObserver(remover.get(), static_cast<eng::Handler>(&Remover::onEnded));
    sprite->playAnimation();
    loop.seconds(1.0);
    // The sprite was the scene's only child. Its pointer is not used after the loop has run, as
    // the removal may have freed it.
    EXPECT_EQ(0u, scene->childCount());
}

TEST_F(AnimationTest, DocumentAnimationsPlayAtLoadWithTheirSettings) {
    PValue s = D({{"NodeType", S("LHSprite")},
                  {"UniqueName", S("umbrella")},
                  {"IsSHSprite", S("true")},
                  {"SHSceneName", S("objects.pshs")},
                  {"SHSheetName", S("objects")},
                  {"SHSpriteName", S("white")},
                  {"TextureProperties", D({{"Position", S("{10, 10}")}})},
                  {"AnimationsProperties", D({{"AnimName", S("walk")},
                                              {"SHScene", S("objects.pshs")},
                                              {"AnimAtStart", S("true")},
                                              {"AnimLoop", S("true")}})}});
    // The second sprite differs only in its name and AnimAtStart, so that setting explains why one
    // plays and the other is merely prepared.
    PValue idle = s;
    idle.set("UniqueName", S("idle"));
    idle.find("AnimationsProperties")->set("AnimAtStart", S("false"));
    write("levels/anim.plhs", D({{"NODES_INFO", A({s, idle})}}));
    old::LevelHelperLoader loader("levels/anim.plhs");
    loader.addObjectsToWorld(nullptr, scene);
    old::LHSprite* umbrella = loader.spriteWithUniqueName("umbrella");
    ASSERT_NE(nullptr, umbrella);
    EXPECT_TRUE(umbrella->isAnimationPlaying());
    EXPECT_TRUE(umbrella->animationLoop());
    EXPECT_FALSE(loader.spriteWithUniqueName("idle")->isAnimationPlaying());
    EXPECT_EQ("walk", loader.spriteWithUniqueName("idle")->animationName());
    // Without looping, walk would end after 0.6 s; 3 s is five times that.
    loop.seconds(3.0);
    EXPECT_TRUE(umbrella->isAnimationPlaying());
}

}  // namespace
}  // namespace kittest
