#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "engine/Files.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "scenekit/SpriteDocumentCache.h"
#include "service/LoginDTO.h"
#include "storage/UserComicsDAO.h"
#include "ui/BackKeyHandler.h"

namespace comicstest {

// A running stage over the resource pack with a logged-in user's session: where the creator and the
// comics gallery are tested, each on a scene of its own as the navigator pushes it.
class ComicsSessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        loop = std::make_unique<eng::test::Loop>();
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths(
            {"spritehelper", "graphics/sd/sheets", "graphics/sd", "comics_creator/sd"});
        BackKeyHandler::sharedBackKeyHandler()->clear();
        loop->start();
        LoginDTO record;
        record.profile.username = "ana";
        record.accessToken = "t";
        ASSERT_NE(nullptr, SessionManager::startSession(record));
    }
    void TearDown() override {
        SessionManager::instance()->endSession();
        BackKeyHandler::sharedBackKeyHandler()->clear();
        loop.reset();
        kit::SpriteDocumentCache::instance()->clear();
        eng::RegionCache::instance()->clear();
        eng::SurfaceCache::instance()->clear();
    }
    UserComicsDAO* comics() { return SessionManager::instance()->currentSession()->userComicsDao(); }

    std::unique_ptr<eng::test::Loop> loop;
};

}  // namespace comicstest
