/*
 * Prepares and cleans up the surroundings for tests of the profile screens. Each test starts with
 * a cleared navigator and back-key handler and a running scene with the overlay installed, and the
 * shared parts are cleared again afterwards. Tests stub a screen's opener, start a session for a
 * named user, and read the dialogs on display by walking the overlay and the scene. A subclass
 * overriding SetUp or TearDown must call the one here, because `scene` is null until SetUp has
 * run.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "account/AccessControl.h"
#include "app/Navigator.h"
#include "engine/SceneRoot.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "scenekit/SpriteDocumentCache.h"
#include "storage/UsersDAO.h"
#include "ui/BackKeyHandler.h"
#include "ui/MessageDialog.h"
#include "ui/OverlayLayer.h"

namespace profiletest {

// The app's resource pack, the service stand-in, a simulated clock and the overlay. The navigator
// records what is opened: `opened` names every identifier that reached its opener, and `lastArgs` holds
// each one's arguments.
class ProfileFixture : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        BackKeyHandler::sharedBackKeyHandler()->clear();
        Navigator::sharedNavigator()->clear();
        AccessControl::installNavigationGate();
        scene = loop.start();
        OverlayLayer::install();
    }
    // Nodes are detached and two frames run before the shared navigator, handler and caches are
    // emptied; the base class goes last, the reverse of SetUp.
    void TearDown() override {
        OverlayLayer::sharedInstance()->removeAllChildren();
        scene->removeAllChildren();
        loop.frames(2);
        Navigator::sharedNavigator()->clear();
        BackKeyHandler::sharedBackKeyHandler()->clear();
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        AccountFixture::TearDown();
    }

    // `id` opens by recording itself; `result` is what its opener answers.
    void stubScreen(ScreenId id, bool result = true) {
        // The opener holds a raw `this`, so it must not be called once the fixture is gone.
        // Opening one screen twice adds two names to `opened`, but `lastArgs` keeps just the
        // second call's arguments.
        Navigator::sharedNavigator()->registerScreen(id, [this, id, result](const ScreenArgs& args) {
            opened.push_back(ScreenIds::name(id));
            lastArgs[id] = args;
            return result;
        });
    }
    // Stores the user's profile before starting the session. For "ana" the access token is
    // "token-ana". A failed ASSERT leaves only this helper, not the calling test.
    void startSessionOf(const std::string& name) {
        ProfileDTO profile;
        profile.username = name;
        UsersDAO().insertUser(profile);
        LoginDTO record;
        record.profile.username = name;
        record.accessToken = "token-" + name;
        ASSERT_NE(SessionManager::startSession(record), nullptr);
    }
    // Depth first, a parent before its children. `node` itself is not examined, and the children
    // of a hidden dialog are still visited.
    static void collectMessages(eng::GraphNode* node, std::vector<std::string>& out) {
        for (eng::GraphNode* child : node->children()) {
            if (auto* message = dynamic_cast<MessageDialog*>(child)) {
                if (message->isShown()) {
                    out.push_back(message->text());
                }
            }
            collectMessages(child, out);
        }
    }
    // The message dialogs shown anywhere, by text.
    std::vector<std::string> messagesShown() {
        std::vector<std::string> out;
        collectMessages(OverlayLayer::sharedInstance(), out);
        collectMessages(scene, out);
        return out;
    }
    // Compares the whole text, so part of a message does not match.
    bool messageShown(const std::string& text) {
        for (const std::string& shown : messagesShown()) {
            if (shown == text) {
                return true;
            }
        }
        return false;
    }

    eng::test::Loop loop;
    eng::SceneRoot* scene = nullptr;
    std::vector<std::string> opened;
    std::map<ScreenId, ScreenArgs> lastArgs;
};

}  // namespace profiletest
