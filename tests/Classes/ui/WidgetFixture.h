#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Files.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "scenekit/SpriteDocumentCache.h"
#include "ui/BackKeyHandler.h"

namespace widget_test {

// A running empty scene under a simulated clock, with the resource pack as the package.
class WidgetFixture : public ::testing::Test {
protected:
    explicit WidgetFixture(eng::Sz frame = eng::Sz(1024.f, 768.f)) : _frame(frame) {}

    void SetUp() override {
        loop = std::make_unique<eng::test::Loop>(1.f / 60.f, _frame);
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        BackKeyHandler::sharedBackKeyHandler()->clear();
        scene = loop->start();
    }

    void TearDown() override {
        BackKeyHandler::sharedBackKeyHandler()->clear();
        loop.reset();
        kit::SpriteDocumentCache::instance()->clear();
        eng::RegionCache::instance()->clear();
        eng::SurfaceCache::instance()->clear();
    }

    std::unique_ptr<eng::test::Loop> loop;
    eng::SceneRoot* scene = nullptr;

private:
    eng::Sz _frame;
};

}  // namespace widget_test
