#pragma once

#include "engine/Ptr.h"
#include "engine/render/Bitmap.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "engine/testing/Loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace eng {
namespace test {

// A clean stage, a headless renderer of the window's size and helpers to draw a node offscreen and read
// pixels back (x, y from the bottom-left, as in node space).
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop_ = std::make_unique<Loop>();
        renderer_ = Renderer::createHeadless(1024, 768);
        ASSERT_TRUE(renderer_);
    }
    void TearDown() override {
        renderer_.reset();
        loop_.reset();
    }

    // Draws `node` into a fresh w x h target cleared to `clear` and keeps the target for pixel().
    void render(GraphNode* node, int w = 100, int h = 100, RGBAf clear = RGBAf(0, 0, 0, 0)) {
        target_ = OffscreenTarget::create(static_cast<float>(w), static_cast<float>(h));
        ASSERT_TRUE(target_);
        ASSERT_TRUE(target_->beginWithClear(clear));
        target_->draw(node);
        target_->end();
    }
    RGBA8 pixel(int x, int y) { return target_->readPixel(x, y); }

public:
    // A surface of w x h pixels, each from `fn(x, y)` with y counted from the top row.
    template <class Fn>
    static Surface* surfaceOf(int w, int h, Fn fn) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const RGBA8 c = fn(x, y);
                uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        return Surface::createFromRGBA(px.data(), w, h);
    }

protected:
    std::unique_ptr<Loop> loop_;
    std::unique_ptr<Renderer> renderer_;
    Ptr<OffscreenTarget> target_;
};

// Colour channels within `tol` of each other.
inline ::testing::AssertionResult near(const RGBA8& got, const RGBA8& want, int tol = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol &&
        d(got.a, want.a) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << "," << int(got.a) << ") want (" << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b) << "," << int(want.a) << ")";
}

const RGBA8 kClear(0, 0, 0, 0);
const RGBA8 kRed(255, 0, 0, 255);
const RGBA8 kGreen(0, 255, 0, 255);
const RGBA8 kBlue(0, 0, 255, 255);
const RGBA8 kWhite(255, 255, 255, 255);

}  // namespace test
}  // namespace eng
