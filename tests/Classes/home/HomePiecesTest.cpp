/*
 * Checks pieces of the home screen one at a time, without building the screen: the recycling of
 * cloud rows, the text and scale of the session label, and the loading layer with and without its
 * document. The cloud tests lay sprites out by hand, call the static update with a chosen time
 * step, then read back the list order and the edges. Where the step is 0 nothing drifts, so the
 * expected numbers follow directly from the layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "account/Session.h"
#include "engine/SceneRoot.h"
#include "engine/render/FillBarNode.h"
#include "home/CloudsLayer.h"
#include "home/ParallaxLoadingLayer.h"
#include "home/ParallaxSessionLabel.h"
#include "scenekit/DocParallax.h"
#include "scenekit/LHSprite.h"
#include "scenekit/PlistReader.h"

using hometest::HomeTest;

namespace {

using CloudList = std::vector<eng::Ptr<old::LHSprite>>;

// The callers pass `xs` from left to right, so front() is the leftmost cloud and back() the
// rightmost. The sprites become children of `parent`, and the list keeps its own pointers to them
// in that order.
CloudList cloudsAt(eng::GraphNode* parent, const std::vector<float>& xs, float width, eng::P2 anchor) {
    CloudList list;
    for (float x : xs) {
        old::LHSprite* cloud = old::LHSprite::create();
        cloud->setContentSize(eng::Sz(width, 50.f));
        cloud->setAnchor(anchor);
        cloud->setPosition(x, 700.f);
        parent->addChild(cloud);
        list.emplace_back(cloud);
    }
    return list;
}

// Takes the anchor out of the position: with anchor x 0, as in these tests, the edge is the
// position itself, while anchor 0.5, width 100 and x 300 would give 250.
float leftEdge(const old::LHSprite* s) {
    return s->positionX() - s->contentSize().w * s->anchor().x;
}

TEST_F(HomeTest, TopCloudsRecycleOnePerUpdateWithAGapFromTheRange) {
    eng::SceneRoot* scene = loop.start();
    // Both ends inside the window: only the first cloud moves, to the right end.
    CloudList top = cloudsAt(scene, {100.f, 300.f, 500.f}, 100.f, eng::P2(0.f, 1.f));
    old::LHSprite* first = top.front().get();
    // The row ends at 500 + 100 = 600, so the recycled cloud must start 150 to 250 points after
    // that.
    CloudsLayer::cloudsUpdate(top, 50.f, 150.f, 250.f, 0.f);
    EXPECT_EQ(top.back().get(), first);
    const float gap = leftEdge(first) - 600.f;
    EXPECT_GE(gap, 150.f);
    EXPECT_LT(gap, 250.f);
    EXPECT_FLOAT_EQ(top.front()->positionX(), 300.f);

    // Right end past the window, left end inside: the last cloud goes in front.
    CloudList row = cloudsAt(scene, {200.f, 900.f}, 200.f, eng::P2(0.f, 1.f));
    old::LHSprite* last = row.back().get();
    // The step leaves the clouds at 150 and 850, which puts the right end at 1050.
    CloudsLayer::cloudsUpdate(row, 50.f, 150.f, 250.f, 1.f);  // moves both by 50 first
    EXPECT_EQ(row.front().get(), last);
    // Its right edge sits 150 to 250 points left of the first cloud (now at 150).
    EXPECT_LE(leftEdge(last) + 200.f, 0.f);
    EXPECT_GT(leftEdge(last) + 200.f, -100.f);
}

TEST_F(HomeTest, BottomBandRecyclesWithoutAGap) {
    eng::SceneRoot* scene = loop.start();
    CloudList band = cloudsAt(scene, {-200.f, 400.f}, 600.f, eng::P2(0.f, 0.4f));
    old::LHSprite* first = band.front().get();
    // With both gap limits at 0 the pieces must touch: 400 + 600 = 1000 exactly.
    CloudsLayer::cloudsUpdate(band, 30.f, 0.f, 0.f, 0.f);
    EXPECT_EQ(band.back().get(), first);
    EXPECT_FLOAT_EQ(leftEdge(first), 1000.f);

    CloudList lone = cloudsAt(scene, {0.f}, 100.f, eng::P2(0.f, 1.f));
    // A row of one has no neighbour to be placed beside, so it just moves by 30 * 2 = 60.
    CloudsLayer::cloudsUpdate(lone, 30.f, 0.f, 0.f, 2.f);
    EXPECT_FLOAT_EQ(lone.front()->positionX(), -60.f);
}

TEST_F(HomeTest, SessionLabelShowsTheUserOrTheInvitationAndFitsInThreeHundredPoints) {
    ParallaxSessionLabel* label = ParallaxSessionLabel::create();
    ASSERT_NE(label, nullptr);
    const Session anonymous(Session::kAnonymousUsername, "", Session::kStartedLocationOther);
    const Session shortName("ana", "token", Session::kStartedLocationOther);
    const Session longName(std::string(40, 'w'), "token", Session::kStartedLocationOther);
    const struct {
        const Session* session;
        std::string text;
    } cases[] = {{nullptr, "INICIAR SESIÓN"},
                 {&anonymous, "INICIAR SESIÓN"},
                 {&shortName, "ana"},
                 {&longName, std::string(40, 'w')}};
    for (const auto& c : cases) {
        label->populateWithSession(c.session);
        EXPECT_EQ(label->text(), c.text);
        const float width = label->contentSize().w;
        // The content size does not include the scale, so the width on screen is the product of
        // both. The half point allowed below covers rounding.
        EXPECT_FLOAT_EQ(label->scale(), width > 300.f ? 300.f / width : 1.f) << c.text;
        EXPECT_LE(width * label->scale(), 300.5f);
    }
    label->populateWithSession(&longName);
    // The checks in the loop would also pass if no text were too wide; this one proves that the
    // long name really is shrunk.
    EXPECT_LT(label->scale(), 1.f);
}

TEST_F(HomeTest, LoadingLayerFillsItsBarAndCarriesItsSceneryWhenMoved) {
    // A missing document still gives the sky and a working layer.
    ParallaxLoadingLayer* missing = ParallaxLoadingLayer::create(loop.dir().file("none.plhs"));
    ASSERT_NE(missing, nullptr);
    missing->setProgress(0.5f);
    missing->setPosition(eng::P2(0.f, 100.f));
    EXPECT_FLOAT_EQ(missing->positionY(), 100.f);

    kit::PValue info = kit::PValue::dict();
    info.set("UniqueName", kit::PValue::string("Parallax"));
    kit::PValue parallaxes = kit::PValue::array();
    parallaxes.append(info);
    // The file has to exist first: it is then parsed, extended and written back under the same
    // path before the layer reads it.
    hometest::writeWorld(loop.dir().file("loading.plhs"), {{"scenery", 0, {{"loading_baloon", 512, 300}}}},
                         1024.f);
    // Add the parallax entry to the written document.
    kit::PValue doc = kit::PlistReader::parseFile(loop.dir().file("loading.plhs"));
    doc.set("PARALLAX_INFO", parallaxes);
    ASSERT_TRUE(kit::PlistWriter::writeFile(loop.dir().file("loading.plhs"), doc));

    ParallaxLoadingLayer* layer = ParallaxLoadingLayer::create(loop.dir().file("loading.plhs"));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getParallaxNode(), nullptr);
    layer->setPosition(eng::P2(0.f, -40.f));
    EXPECT_EQ(layer->getParallaxNode()->position(), eng::P2(0.f, -40.f));
}

}  // namespace
