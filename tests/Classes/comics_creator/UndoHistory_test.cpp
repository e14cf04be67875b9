/*
 * Exercises the undo history on a live canvas: a test takes an AssetSnapshot of an asset, changes
 * the asset, then steps through UndoHistory and compares the canvas with its earlier states. A
 * snapshot holds the state to return to, so it must be taken before the change, though it may be
 * added to the history after it. Results are read from rotation, parent, child counts or the
 * canvas's whole JSON.
 */
#include "CanvasFixture.h"

#include "comics_creator/AssetSnapshot.h"
#include "comics_creator/Frame.h"
#include "comics_creator/UndoHistory.h"

using namespace comicscreatorv2;
using comics_test::CanvasFixture;

namespace {

constexpr unsigned kBackgrounds = 1, kTarvelo = 4;

TEST_F(CanvasFixture, AFullHistoryRecordsNothingMoreButUndoesAllThirtyAndKeepsRedoUntilANewAction) {
    canvas->startNewComic(format(1));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(500.f, 400.f));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    UndoHistory history;
    for (int i = 0; i < Constants::kMaxUndoSteps; ++i) {
        ASSERT_TRUE(history.add(AssetSnapshot::create(t.get())));
        t->rotateCW();
    }
    EXPECT_FALSE(history.add(AssetSnapshot::create(t.get()))) << "the 31st action is not recorded";
    // The refused action still happens, so the asset stands at 31 turns. Undo puts back recorded
    // states rather than subtracting steps, so thirty undos still end at rotation 0.
    t->rotateCW();
    EXPECT_EQ(history.undoCount(), 30u);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(history.undo());
    }
    EXPECT_FALSE(history.undo());
    EXPECT_FLOAT_EQ(t->rotation(), 0.f);
    EXPECT_TRUE(history.redo());
    EXPECT_TRUE(history.redo());
    // Each turn is 10 degrees: two redos from 0 give 20 and leave 30 - 2 = 28 to redo.
    EXPECT_FLOAT_EQ(t->rotation(), 20.f);
    EXPECT_EQ(history.redoCount(), 28u) << "redo stays while no new action is recorded";
    ASSERT_TRUE(history.add(AssetSnapshot::create(t.get())));
    EXPECT_EQ(history.redoCount(), 0u);
}

TEST_F(CanvasFixture, UndoAndRedoRestoreExactPositionsScalesRotationsAndMirroring) {
    canvas->startNewComic(format(4));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(200.f, 200.f));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    const std::string start = canvas->buildJson();
    UndoHistory history;
    history.add(AssetSnapshot::create(t.get()));
    t->setScale(1.8f);
    t->setRotation(33.f);
    t->flip();
    const std::string changed = canvas->buildJson();
    // This snapshot also holds the panel the asset is in, so undoing the move has to bring it back
    // to its old parent as well as its old position.
    history.add(AssetSnapshot::create(t.get()));
    // Moved into another panel, as a drag does.
    t->removeFromParent(false);
    t->setPosition(eng::P2(800.f, 600.f));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    const std::string moved = canvas->buildJson();
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(canvas->buildJson(), changed);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(canvas->buildJson(), start);
    ASSERT_TRUE(history.redo());
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(canvas->buildJson(), moved);
}

TEST_F(CanvasFixture, UndoingTheDropOfANewAssetMakesItVanishAndRedoPutsItBack) {
    canvas->startNewComic(format(1));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(500.f, 400.f));
    UndoHistory history;
    // Taken while the asset has no parent, which is why undo detaches it; the history receives it
    // only once the insertion has succeeded.
    eng::Ptr<AssetSnapshot> before(AssetSnapshot::create(t.get()));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    history.add(before.get());
    Frame* frame = canvas->frames()[0].get();
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(t->parent(), nullptr);
    ASSERT_EQ(frame->childCount(), 1u) << "a spinning, shrinking copy";
    EXPECT_NE(frame->children()[0], t.get());
    // The copy belongs to the vanishing effect alone and must leave the frame by itself, or it
    // would stay behind as an extra child.
    loop->seconds(0.6);
    EXPECT_EQ(frame->childCount(), 0u);
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(t->parent(), frame);
    // The position is now relative to the frame: 500 - 7 = 493 and 400 - 7 = 393.
    EXPECT_EQ(t->position(), eng::P2(493.f, 393.f));
}

TEST_F(CanvasFixture, UndoingASecondBackgroundRemovesItWithoutBringingBackTheFirst) {
    canvas->startNewComic(format(1));
    auto park = make(kBackgrounds, "backgrounds/park.png", eng::P2(500.f, 400.f));
    auto beach = make(kBackgrounds, "backgrounds/beach.png", eng::P2(500.f, 400.f));
    UndoHistory history;
    history.add(AssetSnapshot::create(park.get()));
    ASSERT_TRUE(canvas->insertAsset(park.get()));
    eng::Ptr<AssetSnapshot> s(AssetSnapshot::create(beach.get()));
    ASSERT_TRUE(canvas->insertAsset(beach.get()));
    history.add(s.get());
    // Inserting the beach displaced the park, and that removal is not part of the beach's
    // snapshot, so one undo leaves no asset at all.
    ASSERT_TRUE(history.undo());
    loop->seconds(0.5);
    EXPECT_EQ(canvas->getAllAssets().size(), 0u);
}

}  // namespace
