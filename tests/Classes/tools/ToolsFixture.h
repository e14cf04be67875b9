/*
 * Sets up and takes down the world a tool test runs in. The base fixture comes up first and goes
 * down last; between the two, the asset paths are set before the loop starts the scene that tests
 * add their layers to.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/account/AccountTestSupport.h"
#include "engine/Files.h"
#include "engine/SceneRoot.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "host/HostCallbacks.h"
#include "scenekit/SpriteDocumentCache.h"

namespace toolstest {

// The tools over the resource pack, a simulated clock, the service stand-in and a scripted host.
class ToolsFixture : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        scene = loop.start();
    }
    // The scene is emptied and two more frames run while the base fixture is still up. The shared
    // caches are cleared after that, so nothing loaded by one test is left for the next.
    void TearDown() override {
        scene->removeAllChildren();
        loop.frames(2);
        HostCallbacks::sharedInstance()->resetSlots();
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        AccountFixture::TearDown();
    }

    eng::test::Loop loop;
    eng::SceneRoot* scene = nullptr;
};

}  // namespace toolstest
