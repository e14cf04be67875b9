/*
 * Exercises the comic page: its panels, dropping and dragging assets, selection, gestures, bubble
 * text, saving and the preview. A test starts a page from a format, makes assets at world points
 * and inserts them; insertion finds the panel under the point and turns the position into that
 * panel's coordinates. Touches then go through the running loop, and a dragged asset hangs from
 * the scene until the drop puts it in a panel or back where it was. Saved pages take the same
 * assets through JSON and back.
 */
#include "CanvasFixture.h"

#include <cmath>

#include "comics_creator/BackgroundAsset.h"
#include "comics_creator/Constants.h"
#include "comics_creator/DialogAsset.h"
#include "comics_creator/Frame.h"
#include "engine/InputRouter.h"
#include "engine/render/TextNode.h"

using namespace comicscreatorv2;
using comics_test::CanvasFixture;

namespace {

// Category tags as categoryForTag takes them. The saved JSON stores the same numbers under
// "category", so 4 and 11 turn up again in the documents below.
constexpr unsigned kBackgrounds = 1, kDialogs = 2, kTarvelo = 4, kToys = 11;

// The world centre of panel `i`.
eng::P2 centreOf(Canvas* canvas, size_t i) {
    // The world box is used because make expects a world point, while a panel's own position is
    // relative to the page.
    const eng::Box b = canvas->frames()[i]->worldBox();
    return eng::P2(b.midX(), b.midY());
}

TEST_F(CanvasFixture, ANewPageHasOnePanelPerRectangleInsideAHalfBorderMargin) {
    canvas->startNewComic(format(4));
    ASSERT_EQ(canvas->frames().size(), 4u);
    // Border 14 on a page of 1024 x 768: margins of 7 and an inner area of 1010 x 754.
    EXPECT_EQ(canvas->frames()[0]->position(), eng::P2(7.f, 7.f));
    EXPECT_EQ(canvas->frames()[0]->contentSize(), eng::Sz(505.f, 377.f));
    // The panels count from the bottom left: index 1 is to the right of 0, and index 3 is the top
    // right one, a full panel away in both directions.
    EXPECT_EQ(canvas->frames()[3]->position(), eng::P2(7.f + 505.f, 7.f + 377.f));
    canvas->startNewComic(format(3));
    EXPECT_EQ(canvas->frames().size(), 6u) << "a new page forgets the old panels";
}

TEST_F(CanvasFixture, ADroppedCharacterLandsCentredInThePanelUnderItAndIsSelected) {
    canvas->startNewComic(format(4));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", centreOf(canvas.get(), 1));
    ASSERT_TRUE(t);
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    EXPECT_EQ(t->parent(), canvas->frames()[1].get());
    // Panel 1 starts at (512, 7), so its centre at (764.5, 195.5) in the world becomes (252.5,
    // 188.5) inside the panel.
    EXPECT_EQ(t->position(), eng::P2(505.f / 2.f, 377.f / 2.f));
    // One above the background's 0, so characters are drawn over it.
    EXPECT_EQ(t->z(), 1);
    EXPECT_EQ(canvas->getSelectedAsset(), t.get());
    EXPECT_TRUE(t->hasHighlight());
}

TEST_F(CanvasFixture, AnAssetDroppedOutsideEveryPanelIsNotPlaced) {
    canvas->startNewComic(format(1));
    // The page is 1024 wide, so x = 2000 lies beyond every panel.
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(2000.f, 100.f));
    EXPECT_FALSE(canvas->insertAsset(t.get()));
    EXPECT_EQ(t->parent(), nullptr);
}

TEST_F(CanvasFixture, TouchingATransparentCornerSelectsNothingAndUnselectsThePrevious) {
    canvas->startNewComic(format(1));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(500.f, 400.f));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    loop->seconds(0.5);
    // The picture covers 400 to 600 by 300 to 500, so (405, 305) is inside its box but within the
    // 40 pixel clear corner. The touch must look at the pixel and not just at the box.
    loop->tap(0, eng::P2(500.f - 95.f, 400.f - 95.f));  // 5 px in from the corner: transparent
    EXPECT_EQ(canvas->getSelectedAsset(), nullptr);
    EXPECT_FALSE(t->hasHighlight());
    loop->tap(0, eng::P2(500.f, 400.f));
    EXPECT_EQ(canvas->getSelectedAsset(), t.get());
}

// A wait between two taps and whether they must count as a double tap.
struct TapGap {
    double seconds;
    bool doubleTap;
};

class DoubleTapTest : public CanvasFixture, public ::testing::WithParamInterface<TapGap> {};

TEST_P(DoubleTapTest, TwoTapsOnTheSelectedBubbleOpenItsTextOnlyWhenCloseEnough) {
    canvas->startNewComic(format(1));
    auto bubble = make(kDialogs, "dialogs/round.png", eng::P2(500.f, 400.f));
    ASSERT_TRUE(bubble);
    bubble->restoreWithExtraData("Hola");  // a bubble with text does not ask for it on insert
    ASSERT_TRUE(canvas->insertAsset(bubble.get(), false));
    // The cast is unchecked and holds because the dialogs category makes DialogAsset objects.
    auto* dialog = static_cast<DialogAsset*>(bubble.get());
    // This tap selects the bubble; the one after the gap decides whether its text opens.
    loop->tap(0, eng::P2(500.f, 400.f));
    EXPECT_FALSE(dialog->isEditing()) << "a first tap only selects";
    loop->seconds(GetParam().seconds - 2 * loop->dt());
    loop->tap(0, eng::P2(500.f, 400.f));
    EXPECT_EQ(dialog->isEditing(), GetParam().doubleTap);
    // Called for both gaps, so the test does not end with a text input open.
    dialog->finishInput();
}

// The two gaps pin the limit somewhere between 0.15 and 0.25 seconds.
INSTANTIATE_TEST_SUITE_P(Gaps, DoubleTapTest, ::testing::Values(TapGap{0.15, true}, TapGap{0.25, false}));

TEST_F(CanvasFixture, AFingerMovingTenPointsOrLessNeverDrags) {
    canvas->startNewComic(format(1));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(500.f, 400.f));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    const eng::P2 before = t->position();
    loop->down(0, eng::P2(500.f, 400.f));
    // The finger moves 6 across and 8 up, and the root of 36 + 64 is 10. A drag needs more than
    // that, so the limit itself still counts as a tap.
    loop->move(0, eng::P2(506.f, 408.f));  // exactly 10 points away
    EXPECT_EQ(t->parent(), canvas->frames()[0].get());
    loop->up(0, eng::P2(506.f, 408.f));
    EXPECT_EQ(t->position(), before);
    EXPECT_EQ(recorder.moveBegins, 0);
}

TEST_F(CanvasFixture, DraggingAnAssetFloatsItOverTheSceneAndDropsItIntoTheOtherPanel) {
    canvas->startNewComic(format(4));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(200.f, 200.f));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    loop->down(0, eng::P2(200.f, 200.f));
    // About 112 points from the touch, well past the limit, so this move starts the drag.
    loop->move(0, eng::P2(300.f, 250.f));
    EXPECT_EQ(t->parent(), scene) << "it floats while dragged";
    EXPECT_EQ(recorder.moveBegins, 1);
    loop->move(0, eng::P2(700.f, 300.f));
    // The offset is taken at the move that starts the drag, not at the touch. There the finger is
    // at (300, 250) and the asset still at (200, 200), so it trails by (100, 50), and a finger at
    // (700, 300) puts it at (600, 250).
    EXPECT_EQ(t->position(), eng::P2(600.f, 250.f)) << "it keeps the finger's offset";
    loop->up(0, eng::P2(700.f, 300.f));
    EXPECT_EQ(t->parent(), canvas->frames()[1].get());
    // The asset's position is now relative to its new panel; turned back into world coordinates it
    // must be where it was let go.
    EXPECT_EQ(t->parent()->toWorld(t->position()), eng::P2(600.f, 250.f));
    EXPECT_EQ(recorder.moveEnds, 1);
    // The drop leaves no user object behind on the asset.
    EXPECT_EQ(t->userObject(), nullptr);
}

TEST_F(CanvasFixture, AnAssetDraggedOffThePageGoesBackWhereItWas) {
    canvas->startNewComic(format(1));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(200.f, 200.f));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    const eng::P2 before = t->position();
    loop->down(0, eng::P2(200.f, 200.f));
    loop->move(0, eng::P2(300.f, 250.f));
    // With the same offset of (100, 50) the asset would land at (920, 850), above the page's
    // height of 768.
    loop->move(0, eng::P2(1020.f, 900.f));
    loop->up(0, eng::P2(1020.f, 900.f));
    EXPECT_EQ(t->parent(), canvas->frames()[0].get());
    EXPECT_EQ(t->position(), before);
    // The delegate hears of the end of a move only when the asset was placed, so a return to the
    // old place is not reported.
    EXPECT_EQ(recorder.moveEnds, 0);
}

TEST_F(CanvasFixture, AFullPageRefusesAnotherAssetButStillLetsOneOfItsOwnMove) {
    canvas->startNewComic(format(4));
    // Rows of ten, 40 apart and 30 high, from (60, 60) to (420, 180). They all fall into panel 0,
    // whose far corner is at (512, 384), so the limit is shown to hold for the page even when one
    // panel has everything.
    for (int i = 0; i < Constants::kMaxAssetsInCanvas; ++i) {
        auto a =
            make(kToys, "objects/toys/ball.png", eng::P2(60.f + (i % 10) * 40.f, 60.f + (i / 10) * 30.f));
        ASSERT_TRUE(canvas->insertAsset(a.get(), false)) << i;
    }
    // This point is inside panel 3, so the refusal comes from the full page and not from a missing
    // panel.
    auto extra = make(kToys, "objects/toys/ball.png", eng::P2(700.f, 600.f));
    EXPECT_FALSE(canvas->insertAsset(extra.get()));
    EXPECT_EQ(recorder.refused, 1);
    EXPECT_EQ(canvas->assetCount(), 50u);
    // The topmost ball at (420, 180), dragged into the top-right panel.
    loop->down(0, eng::P2(420.f, 180.f));
    loop->move(0, eng::P2(500.f, 300.f));
    loop->move(0, eng::P2(800.f, 600.f));
    loop->up(0, eng::P2(800.f, 600.f));
    // Still the one refusal from before: a ball that was already on the page must not be counted
    // against the limit when it is dropped again.
    EXPECT_EQ(recorder.refused, 1);
    EXPECT_EQ(recorder.moveEnds, 1);
    EXPECT_EQ(canvas->frames()[3]->childCount(), 1u);
}

TEST_F(CanvasFixture, ASecondBackgroundReplacesTheFirstAndCoversItsPanel) {
    canvas->startNewComic(format(4));
    auto park = make(kBackgrounds, "backgrounds/park.png", centreOf(canvas.get(), 0));
    auto beach = make(kBackgrounds, "backgrounds/beach.png", centreOf(canvas.get(), 0));
    ASSERT_TRUE(canvas->insertAsset(park.get()));
    ASSERT_TRUE(canvas->insertAsset(beach.get()));
    Frame* frame = canvas->frames()[0].get();
    // A panel holds one background, so the old one is taken off when the new one comes in.
    EXPECT_EQ(park->parent(), nullptr);
    EXPECT_EQ(frame->childByTag(Frame::kBackgroundTag), beach.get());
    EXPECT_EQ(beach->z(), 0);
    // 505 x 377 covered by a 400 x 300 picture: max(505/400, 377/300).
    EXPECT_FLOAT_EQ(beach->scale(), 505.f / 400.f);
    EXPECT_EQ(beach->position(), eng::P2(505.f / 2.f, 377.f / 2.f));
}

TEST_F(CanvasFixture, ScaleStepsStopAtTheLimitsAndABackgroundRefusesEveryChange) {
    canvas->startNewComic(format(1));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(500.f, 400.f));
    t->setScale(2.3f);
    // At the upper limit of 2.3 the step reports false and changes nothing, while a step down is
    // still possible.
    EXPECT_FALSE(t->scaleUp());
    EXPECT_FLOAT_EQ(t->scale(), 2.3f);
    EXPECT_TRUE(t->scaleDown());
    t->setScale(0.1f);
    // The lower limit is 0.3, and setScale applies it silently instead of refusing the value.
    EXPECT_FLOAT_EQ(t->scale(), 0.3f) << "every scale is clamped";
    EXPECT_TRUE(t->rotateCW());
    EXPECT_FLOAT_EQ(t->rotation(), 10.f);
    auto bg = make(kBackgrounds, "backgrounds/park.png", eng::P2(500.f, 400.f));
    ASSERT_TRUE(canvas->insertAsset(bg.get()));
    // This is the scale that insertion gave the background to cover its panel. The steps and the
    // direct setters below must leave it as it is, or the panel would no longer be covered.
    const float s = bg->scale();
    EXPECT_FALSE(bg->scaleUp());
    EXPECT_FALSE(bg->scaleDown());
    EXPECT_FALSE(bg->flip());
    EXPECT_FALSE(bg->rotateCW());
    EXPECT_FALSE(bg->rotateCCW());
    EXPECT_FALSE(bg->supportsGesture());
    bg->setScale(2.f);
    bg->setRotation(30.f);
    EXPECT_EQ(bg->scale(), s);
    EXPECT_EQ(bg->rotation(), 0.f);
}

TEST_F(CanvasFixture, TwoFingersPinchAndTurnTheSelectedCharacter) {
    canvas->startNewComic(format(1));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(500.f, 400.f));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    eng::InputRouter* input = loop->stage()->input();
    using Phase = eng::PointerEvent::Phase;
    // Both fingers travel in one event here; the next test reports them one at a time.
    input->inject(Phase::Began, {{0, eng::P2(450.f, 400.f)}, {1, eng::P2(550.f, 400.f)}});
    loop->frames(1);
    // Fingers 100 apart, then 150 apart and turned: +0.5 in scale.
    input->inject(Phase::Moved, {{0, eng::P2(451.f, 400.f)}, {1, eng::P2(551.f, 400.f)}});
    loop->frames(1);
    // The first move, still 100 apart, only set the starting distance. From 100 to 150 the scale
    // grows by 0.01 a point, so 1 becomes 1.5.
    input->inject(Phase::Moved, {{0, eng::P2(425.f, 400.f)}, {1, eng::P2(575.f, 400.f)}});
    loop->frames(1);
    EXPECT_NEAR(t->scale(), 1.5f, 1e-4f);
    input->inject(Phase::Moved, {{0, eng::P2(425.f, 390.f)}, {1, eng::P2(575.f, 410.f)}});
    loop->frames(1);
    // The angle is that of the first finger seen from the second. It goes from 180 to about -172.4
    // degrees, and the difference of about -352.4 is not brought back into a half turn, so the
    // rotation reads 352.4 and not -7.6.
    const float turned = static_cast<float>(std::atan2(-20.0, -150.0) * 180.0 / 3.14159265358979 - 180.0);
    EXPECT_NEAR(t->rotation(), -turned, 1e-3f);
    EXPECT_EQ(t->parent(), scene) << "the first finger's move dragged it";
    input->inject(Phase::Ended, {{0, eng::P2(425.f, 390.f)}, {1, eng::P2(575.f, 410.f)}});
    loop->frames(1);
    EXPECT_EQ(t->parent(), canvas->frames()[0].get());
    // The turn also moved the fingers slightly apart, to about 151.33, which adds another 0.013 to
    // the scale.
    EXPECT_NEAR(t->scale(), 1.5f + (std::hypot(150.f, 20.f) - 150.f) * 0.01f, 1e-4f);
}

TEST_F(CanvasFixture, APinchReportedOneFingerAtATimeStillScalesTheSelectedCharacter) {
    canvas->startNewComic(format(1));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", eng::P2(500.f, 400.f));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    loop->down(0, eng::P2(450.f, 400.f));
    loop->down(1, eng::P2(550.f, 400.f));
    // The starting distance is the one at the first move, 102, and not the 100 at touch down.
    // Measured from 100, the next move would give 1.52 instead of 1.5.
    loop->move(1, eng::P2(552.f, 400.f));  // 102 apart: the first distance
    loop->move(1, eng::P2(602.f, 400.f));  // 152 apart
    EXPECT_NEAR(t->scale(), 1.5f, 1e-4f);
    loop->up(1, eng::P2(602.f, 400.f));
    loop->up(0, eng::P2(450.f, 400.f));
}

TEST_F(CanvasFixture, BubbleTextStretchesThePictureUpToTwiceAndTextNeedingMoreIsRefused) {
    canvas->startNewComic(format(1));
    auto a = make(kDialogs, "dialogs/round.png", eng::P2(500.f, 400.f));
    auto* bubble = static_cast<DialogAsset*>(a.get());
    EXPECT_TRUE(bubble->setDialogText("Hola"));
    // A picture is never shrunk to fit its text: the stretch starts at 1.
    EXPECT_EQ(bubble->sprite()->scaleX(), 1.f) << "short text fits the picture";
    std::string longer = "Hola amigo, vamos a la playa hoy";
    EXPECT_TRUE(bubble->setDialogText(longer));
    const float grown = bubble->sprite()->scaleY();
    EXPECT_GE(grown, 1.f);
    EXPECT_LT(grown, 2.f);
    // The bubble's own size follows the stretched picture, whose height is 230 at scale 1.
    EXPECT_EQ(bubble->contentSize().h, 230.f * grown);
    std::string huge;
    for (int i = 0; i < 40; ++i) {
        huge += "palabra ";
    }
    // The text is 320 characters long and would need a stretch beyond the limit of 2. A refusal
    // must change nothing, so the last accepted text, the stretch and the data to be saved are
    // checked again below.
    EXPECT_FALSE(bubble->setDialogText(huge));
    EXPECT_EQ(bubble->text(), longer);
    EXPECT_EQ(bubble->sprite()->scaleY(), grown);
    EXPECT_EQ(bubble->buildExtraData(), longer);
}

TEST_F(CanvasFixture, APageWrittenAndReadBackIsTheSamePage) {
    canvas->startNewComic(format(2));
    auto bg = make(kBackgrounds, "backgrounds/park.png", centreOf(canvas.get(), 0));
    auto t = make(kTarvelo, "characters/tarvelo/t1.png", centreOf(canvas.get(), 1));
    auto b = make(kDialogs, "dialogs/round.png", centreOf(canvas.get(), 2));
    // The opening mark is outside ASCII, so the round trip also covers text that takes more than
    // one byte per character.
    b->restoreWithExtraData("¡Hola!");
    ASSERT_TRUE(canvas->insertAsset(bg.get(), false));
    ASSERT_TRUE(canvas->insertAsset(t.get(), false));
    ASSERT_TRUE(canvas->insertAsset(b.get(), false));
    // Changed after insertion, so the saved page must take scale, turn and flip from the placed
    // asset.
    t->setScale(1.37f);
    t->setRotation(-23.f);
    t->flip();
    const std::string json = canvas->buildJson();

    eng::Ptr<Canvas> other(Canvas::create());
    ASSERT_TRUE(other->restoreFromJson(json));
    // Comparing the two texts covers each saved field at once, including those that have no check
    // of their own here.
    EXPECT_EQ(other->buildJson(), json);
    ASSERT_EQ(other->getAllAssets().size(), 3u);
    // The background is in panel 0, the character in panel 1 and the bubble in panel 2, so index 1
    // is the character.
    auto* back = other->getAllAssets()[1].get();
    EXPECT_EQ(back->parent(), other->frames()[1].get()) << "frame order, then drawing order";
    EXPECT_TRUE(back->isFlipX());
}

TEST_F(CanvasFixture, APageSavedSmallerOpensScaledToTheCanvasAndClamped) {
    const std::string text =
        R"({"version":2,"format":[{"x":0,"y":0,"w":1,"h":1}],"canvasSize":{"w":1024,"h":768},"assets":[)"
        R"({"x":400,"y":300,"scale":1,"flip":false,"rotation":0,"z":1,"image":"characters/tarvelo/t1.png","category":4,"extra":""},)"
        R"({"x":600,"y":300,"scale":2,"flip":false,"rotation":0,"z":1,"image":"objects/toys/ball.png","category":11,"extra":""}]})";
    // The page keeps its 4 to 3 shape: a height of 960 gives a width of 1280, which is 1.25 times
    // the saved page of 1024 x 768.
    canvas->setAvailableHeight(960.f);
    ASSERT_EQ(canvas->contentSize(), eng::Sz(1280.f, 960.f));
    ASSERT_TRUE(canvas->restoreFromJson(text));
    auto assets = canvas->getAllAssets();
    ASSERT_EQ(assets.size(), 2u);
    // Positions are relative to the panel, so this one goes out to the world and back into the
    // page. The saved (400, 300) times 1.25 is (500, 375).
    EXPECT_EQ(canvas->fromWorld(assets[0]->parent()->toWorld(assets[0]->position())), eng::P2(500.f, 375.f));
    EXPECT_FLOAT_EQ(assets[0]->scale(), 1.25f);
    // Twice 1.25 would be 2.5, which the asset's upper limit cuts to 2.3.
    EXPECT_FLOAT_EQ(assets[1]->scale(), 2.3f);
}

TEST_F(CanvasFixture, UnknownCategoriesAndMissingPicturesAreSkippedAndAnotherVersionDoesNotOpen) {
    canvas->startNewComic(format(4));
    const std::string assets =
        R"({"x":10,"y":10,"scale":1,"flip":false,"rotation":0,"z":1,"image":"characters/tarvelo/t1.png","category":13,"extra":""},)"
        R"({"x":20,"y":20,"scale":1,"flip":false,"rotation":0,"z":1,"image":"characters/tarvelo/gone.png","category":4,"extra":""},)"
        R"({"x":300,"y":300,"scale":1,"flip":false,"rotation":0,"z":1,"image":"characters/tarvelo/t1.png","category":4,"extra":""})";
    const std::string body =
        R"("format":[{"x":0,"y":0,"w":1,"h":1}],"canvasSize":{"w":1024,"h":768},"assets":[)" + assets + "]}";
    // The body is the same one that opens below with version 2, so the version alone causes the
    // refusal.
    EXPECT_FALSE(canvas->restoreFromJson(R"({"version":1,)" + body));
    // The document has a single panel, so four panels mean that the version was checked before the
    // old page was cleared.
    EXPECT_EQ(canvas->frames().size(), 4u) << "a refused document leaves the page alone";
    ASSERT_TRUE(canvas->restoreFromJson(R"({"version":2,)" + body));
    // Of the three assets, the one with category 13 and the one with the missing picture are
    // dropped, and the third still loads after them.
    ASSERT_EQ(canvas->getAllAssets().size(), 1u);
    EXPECT_EQ(canvas->getAllAssets()[0]->imagePath(), "characters/tarvelo/t1.png");
}

TEST_F(CanvasFixture, ThePreviewOfA853By640PageIsDrawnAtTheBoundScale) {
    canvas->setAvailableHeight(640.f);
    ASSERT_NEAR(canvas->contentSize().w, 853.33f, 0.01f);
    canvas->startNewComic(format(1));
    const float s = canvas->previewScale();
    // 500 / 853.33 is about 0.586, and the same factor takes the height from 640 to 375.
    EXPECT_NEAR(s, 0.586f, 0.001f);
    eng::Ptr<eng::Bitmap> image(canvas->getImage(s, s));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 500);
    EXPECT_EQ(image->height(), 375);
    // Drawing the preview must not leave the canvas shrunk, since the same page stays open for
    // editing.
    EXPECT_EQ(canvas->scale(), 1.f) << "the page is put back as it was";
}

}  // namespace
