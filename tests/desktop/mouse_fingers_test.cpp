#include "tarvelo/MouseFingers.h"

#include <gtest/gtest.h>

namespace {

using Phase = MouseFingers::Phase;

TEST(MouseFingers, CtrlAddsASecondFingerMirroredAroundTheCentre) {
    MouseFingers m(1000, 800);
    auto c = m.press(eng::P2(100, 200), true);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].phase, Phase::Began);
    ASSERT_EQ(c[0].touches.size(), 2u);
    EXPECT_EQ(c[0].touches[1].first, MouseFingers::kMirrorFinger);
    EXPECT_EQ(c[0].touches[1].second, eng::P2(900, 600));

    // Ctrl let go mid-drag: the mirrored finger lifts, the mouse finger keeps moving.
    c = m.motion(eng::P2(150, 200), false);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].phase, Phase::Ended);
    EXPECT_EQ(c[0].touches[0].first, MouseFingers::kMirrorFinger);
    EXPECT_EQ(c[0].touches[0].second, eng::P2(850, 600));
    EXPECT_EQ(c[1].phase, Phase::Moved);
    ASSERT_EQ(c[1].touches.size(), 1u);

    // Ctrl again: the mirrored finger comes back down where the mouse is mirrored.
    c = m.ctrlChanged(true);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].phase, Phase::Began);
    c = m.release(eng::P2(150, 210));
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].phase, Phase::Ended);
    EXPECT_EQ(c[0].touches.size(), 2u);
    EXPECT_FALSE(m.pressed());
}

TEST(MouseFingers, NothingWithoutAButtonHeld) {
    MouseFingers m(100, 100);
    EXPECT_TRUE(m.motion(eng::P2(1, 1), true).empty());
    EXPECT_TRUE(m.ctrlChanged(true).empty());
    EXPECT_TRUE(m.release(eng::P2(1, 1)).empty());
    EXPECT_EQ(m.press(eng::P2(1, 1), false).size(), 1u);
    EXPECT_TRUE(m.press(eng::P2(2, 2), false).empty());  // a second button is not a new finger
}

}  // namespace
