/*
 * Gives each test of the app's screens a fresh simulated loop and resets the singletons that
 * screens leave state in, both before and after the test. Derived fixtures build on the loop to
 * advance frames and send touches, and use the helpers here to look up nodes in the running scene
 * or to render it to a bitmap. A derived class that overrides set-up or tear-down has to call the
 * one here, since the loop exists only between the two.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/LoadingLayer.h"
#include "app/TextureCacheCleaner.h"
#include "engine/Files.h"
#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "host/HostBridge.h"
#include "scenekit/SpriteDocumentCache.h"
#include "startup/AppDelegate.h"
#include "startup/SplashLayer.h"
#include "ui/BackKeyHandler.h"

namespace app_test {

// A clean stage under a simulated clock with the generated resource pack as the package.
class AppFixture : public ::testing::Test {
protected:
    explicit AppFixture(eng::Sz frame = eng::Sz(1024.f, 768.f)) : _frame(frame) {}

    // The loop is created first; the package root and search paths are then set so that files
    // resolve against the generated pack. Handlers and the host backend start out empty.
    void SetUp() override {
        loop = std::make_unique<eng::test::Loop>(1.f / 60.f, _frame);
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths(AppDelegate::searchPaths());
        BackKeyHandler::sharedBackKeyHandler()->clear();
        HostBridge::sharedInstance()->setBackend(nullptr);
    }

    // The indicator is dismissed while the loop is still alive; the loop goes next, and the pinned
    // textures and caches are released only after it.
    void TearDown() override {
        LoadingLayer::dismiss(false);
        TextureCacheCleaner::sharedCleaner()->disable();
        SplashLayer::setHomeFactory(nullptr);
        HostBridge::sharedInstance()->setBackend(nullptr);
        BackKeyHandler::sharedBackKeyHandler()->clear();
        loop.reset();
        AppDelegate::releasePinnedTextures();
        kit::SpriteDocumentCache::instance()->clear();
        eng::RegionCache::instance()->clear();
        eng::SurfaceCache::instance()->clear();
    }

    eng::SceneRoot* running() const { return eng::Stage::instance()->running(); }

    // The first node of type T below `root`, depth first.
    template <class T>
    static T* find(eng::GraphNode* root) {
        // Accepting null lets callers pass running() directly, even when no scene is running.
        if (!root) {
            return nullptr;
        }
        // The root itself counts as a match, so searching from a node of type T returns that node
        // and not one below it.
        if (auto* t = dynamic_cast<T*>(root)) {
            return t;
        }
        for (eng::GraphNode* child : root->children()) {
            if (T* t = find<T>(child)) {
                return t;
            }
        }
        return nullptr;
    }

    // What the window shows now: the running scene and the overlay, drawn off screen.
    eng::Ptr<eng::Bitmap> screenshot(const std::string& file = "") {
        const eng::Sz win = eng::Stage::instance()->windowSize();
        eng::Ptr<eng::OffscreenTarget> target = eng::OffscreenTarget::create(win.w, win.h);
        // Null is returned when the target cannot be created or begun. With no scene running, the
        // picture is just this opaque black.
        if (!target || !target->beginWithClear(eng::RGBAf(0.f, 0.f, 0.f, 1.f))) {
            return nullptr;
        }
        if (running()) {
            target->draw(running());
        }
        target->end();
        eng::Ptr<eng::Bitmap> shot = target->toBitmap();
        if (shot && !file.empty()) {
            // TARVELO_SCREENSHOT_DIR keeps the pictures for a person to look at.
            const char* keep = std::getenv("TARVELO_SCREENSHOT_DIR");
            // Without the environment variable the picture goes into the loop's own directory.
            shot->savePng(keep ? std::string(keep) + "/" + file : loop->dir().file(file));
        }
        return shot;
    }

    std::unique_ptr<eng::test::Loop> loop;

private:
    eng::Sz _frame;
};

}  // namespace app_test
