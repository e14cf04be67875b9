#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "engine/Files.h"
#include "engine/SceneRoot.h"
#include "engine/controls/Sound.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "host/HostCallbacks.h"
#include "host/HostClasses.h"
#include "scenekit/SpriteDocumentCache.h"

namespace minigamestest {

// The minigames over the resource pack, a simulated clock, the service stand-in and a scripted host
// whose game views record the addresses they load and the game calls they get.
class MinigamesFixture : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        host->factory("createMinigamesWebView", HostClasses::kCreateMinigamesWebView,
                      HostClasses::kMinigameWebView);
        host->on(HostClasses::kMinigameWebView, "fromNativeUpdateURL", HostClasses::kStringArg,
                 [this](const std::vector<HostValue>& a) {
                     urls.push_back(a[0].asString());
                     return HostValue();
                 });
        for (const char* call :
             {"fromNativeStartGame", "fromNativeFinishGame", "fromNativePauseGame", "fromNativeResumeGame"}) {
            host->on(HostClasses::kMinigameWebView, call, HostClasses::kVoid,
                     [this, call](const std::vector<HostValue>&) {
                         gameCalls.push_back(call);
                         return HostValue();
                     });
        }
        eng::Sound::instance()->clearEvents();
        scene = loop.start();
    }
    void TearDown() override {
        scene->removeAllChildren();
        loop.frames(2);
        HostCallbacks::sharedInstance()->resetSlots();
        eng::Sound::instance()->shutdown();
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        AccountFixture::TearDown();
    }

    // The address the packaged game's page reports itself by, as the desktop host serves it.
    static std::string packagedPage(const std::string& folder) {
        return std::string("file://") + TARVELO_PACK_DIR + "minigames/" + folder + "/index.html?lang=es";
    }
    // A native call of the page at `page`, delivered in the next frame.
    void pageCall(const std::string& name, const std::string& json, const std::string& page) {
        HostCallbacks::sharedInstance()->xwalkWebViewOnNativeCall(name, json, page);
        loop.frames(1);
    }

    eng::test::Loop loop;
    eng::SceneRoot* scene = nullptr;
    std::vector<std::string> urls;
    std::vector<std::string> gameCalls;
};

}  // namespace minigamestest
