#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "Classes/webviews/fuzz/FeedNativeCall.h"
#include "engine/Ptr.h"
#include "engine/ReleasePool.h"
#include "host/EngineFrameLoop.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/desktop/DesktopHost.h"
#include "platform/host/ManualFrameLoop.h"
#include "webviews/AvatarWebView.h"
#include "webviews/EditTarveloLayer.h"
#include "webviews/EditTarveloWebView.h"
#include "webviews/MMOLayer.h"
#include "webviews/MMOWebView.h"
#include "webviews/NativeCallParams.h"
#include "webviews/NativeWebView.h"
#include "webviews/WebAddress.h"

namespace {

struct EncodeCase {
    const char* in;
    const char* out;
};

class PercentEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncodeTest, OnlyUnreservedCharactersStayAsTheyAre) {
    EXPECT_EQ(WebAddress::percentEncode(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentEncodeTest,
                         ::testing::Values(EncodeCase{"tokA1b2C3", "tokA1b2C3"},
                                           EncodeCase{"a-b.c_d~e", "a-b.c_d~e"},
                                           EncodeCase{"a&screen=x", "a%26screen%3Dx"},
                                           EncodeCase{"a b/c?d#e+", "a%20b%2Fc%3Fd%23e%2B"},
                                           EncodeCase{"ñ", "%C3%B1"}, EncodeCase{"", ""}));

struct OriginCase {
    const char* page;
    const char* allowed;
    bool belongs;
};

class BelongsToTest : public ::testing::TestWithParam<OriginCase> {};

TEST_P(BelongsToTest, CallsCountOnlyFromTheLoadedPagesOrigin) {
    EXPECT_EQ(WebAddress::belongsTo(GetParam().page, GetParam().allowed), GetParam().belongs)
        << GetParam().page << " in " << GetParam().allowed;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BelongsToTest,
    ::testing::Values(OriginCase{"http://127.0.0.1:8000/mmo/index.html?screen=MMO",
                                 "http://127.0.0.1:8000/mmo", true},
                      OriginCase{"HTTP://127.0.0.1:8000/other", "http://127.0.0.1:8000/mmo", true},
                      OriginCase{"http://127.0.0.1:8001/mmo/index.html", "http://127.0.0.1:8000/mmo", false},
                      OriginCase{"https://127.0.0.1:8000/mmo/", "http://127.0.0.1:8000/mmo", false},
                      OriginCase{"http://evil.test/mmo/", "http://127.0.0.1:8000/mmo", false},
                      OriginCase{"http://127.0.0.1:8000@evil.test/", "http://127.0.0.1:8000/mmo", false},
                      OriginCase{"http://a.test/x", "http://a.test:80/y", true},
                      OriginCase{"file:///pack/minigames/balloon_116/index.html?lang=es",
                                 "file:///pack/minigames/balloon_116/index.html", true},
                      OriginCase{"file:///pack/minigames/whackacat_137/index.html",
                                 "file:///pack/minigames/balloon_116/index.html", false},
                      OriginCase{"file:///pack/minigames/balloon_116/../x/index.html",
                                 "file:///pack/minigames/balloon_116/index.html", false},
                      OriginCase{"", "http://127.0.0.1:8000/mmo", false},
                      OriginCase{"data:text/html,x", "data:text/html,x", false},
                      OriginCase{"chrome-error://chromewebdata/", "http://127.0.0.1:8000/mmo", false}));

struct ParamsCase {
    const char* json;
    bool ok;
    NativeCallParams::Pairs pairs;
};

class NativeCallParamsTest : public ::testing::TestWithParam<ParamsCase> {};

TEST_P(NativeCallParamsTest, ParamsAreTextsNumbersAndBooleansAsTextOthersSkipped) {
    NativeCallParams::Pairs pairs{{"stale", "x"}};
    EXPECT_EQ(NativeCallParams::parse(GetParam().json, pairs), GetParam().ok) << GetParam().json;
    EXPECT_EQ(pairs, GetParam().pairs) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NativeCallParamsTest,
    ::testing::Values(ParamsCase{R"({"params":{"score":1399}})", true, {{"score", "1399"}}},
                      ParamsCase{R"({"params":{"path":"./sounds/a.mp3","loop":true}})",
                                 true,
                                 {{"loop", "true"}, {"path", "./sounds/a.mp3"}}},
                      ParamsCase{R"({"params":{"a":null,"b":[1],"c":{"d":1},"e":"t"}})", true, {{"e", "t"}}},
                      ParamsCase{R"({"params":{"n":-3}})", true, {{"n", "-3"}}},
                      ParamsCase{R"({})", true, {}}, ParamsCase{R"({"params":"score=1"})", false, {}},
                      ParamsCase{R"({"params":[1,2]})", false, {}}, ParamsCase{"not json", false, {}},
                      ParamsCase{"[1]", false, {}}, ParamsCase{"", false, {}}));

// The web view nodes over the desktop host's drawn stand-ins.
class WebViewNodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DesktopHostConfig config;
        host = std::make_shared<DesktopHost>(config);
        HostBridge::sharedInstance()->setDebugLog([](const std::string&) {});
        HostBridge::sharedInstance()->setBackend(host);
        HostCallbacks::sharedInstance()->setFrameLoop(loop);
    }
    void TearDown() override {
        HostBridge::sharedInstance()->setBackend(nullptr);
        HostBridge::sharedInstance()->setDebugLog(nullptr);
        HostCallbacks::sharedInstance()->resetSlots();
        HostCallbacks::sharedInstance()->setFrameLoop(std::make_shared<EngineFrameLoop>());
    }
    std::shared_ptr<DesktopHost> host;
    std::shared_ptr<ManualFrameLoop> loop = std::make_shared<ManualFrameLoop>();
};

struct WorldRecorder : MMOWebViewDelegate {
    void onNativeCall(const std::string& name, const NativeCallParams::Pairs& params) override {
        calls.push_back(name +
                        (params.empty() ? "" : " " + params.front().first + "=" + params.front().second));
    }
    void onCloseFromNative() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

TEST_F(WebViewNodesTest, AViewGoingAwayLeavesTheSlotsOfTheViewThatTookThemSinceAlone) {
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    WorldRecorder first;
    WorldRecorder second;
    eng::Ptr<MMOWebView> old(MMOWebView::create());
    ASSERT_TRUE(old);
    old->setDelegate(&first);
    eng::Ptr<MMOWebView> newer(MMOWebView::create());
    newer->setDelegate(&second);
    old = nullptr;
    eng::ReleasePool::current().drain();
    EXPECT_EQ(cb->gameWebViewSlot().get(), newer.get());
    EXPECT_EQ(cb->mmoSlot().get(), newer.get());
    newer = nullptr;
    eng::ReleasePool::current().drain();
    EXPECT_EQ(cb->gameWebViewSlot().get(), nullptr);
    EXPECT_EQ(cb->mmoSlot().get(), nullptr);

    eng::Ptr<NativeWebView> a(NativeWebView::create());
    eng::Ptr<NativeWebView> b(NativeWebView::create());
    NativeWebViewDelegate delegate;
    a->setDelegate(&delegate);
    b->setDelegate(&delegate);
    a = nullptr;
    eng::ReleasePool::current().drain();
    EXPECT_EQ(cb->plainWebViewSlot().get(), b.get());
}

TEST_F(WebViewNodesTest, TheWorldsViewTakesNativeCallsOnlyFromItsOwnWebBase) {
    WorldRecorder rec;
    eng::Ptr<MMOWebView> view(MMOWebView::create());
    view->setDelegate(&rec);
    view->setTrustedBase("http://127.0.0.1:8000/mmo");
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    cb->xwalkWebViewOnNativeCall("close", R"({"params":{"changes":"1"}})",
                                 "http://127.0.0.1:8000/mmo/index.html");
    cb->xwalkWebViewOnNativeCall("close", R"({"params":{"changes":"1"}})", "http://ads.test/frame.html");
    cb->xwalkWebViewOnNativeCall("close", R"({"params":{"changes":"1"}})", "");
    cb->xwalkWebViewOnNativeCall("broken", "{", "http://127.0.0.1:8000/mmo/index.html");
    cb->nativeOnCloseMMO();
    loop->runFrame();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"close changes=1", "close"}));
}

TEST(NativeCallFuzzSeeds, EverySeedOfTheFuzzCorpusIsReadWithoutHarm) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TARVELO_NATIVE_CALL_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        feedNativeCall(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++seeds;
    }
    EXPECT_GE(seeds, 5);
}

struct EditRecorder : EditTarveloWebViewDelegate {
    void onEditFinished(bool changes) override { results.push_back(changes); }
    std::vector<bool> results;
};

TEST_F(WebViewNodesTest, TheEditorsCloseCallReportsChangesOnlyForTrueOrOneAndOnlyFromItsBase) {
    EditRecorder rec;
    eng::Ptr<EditTarveloWebView> view(EditTarveloWebView::create());
    ASSERT_TRUE(view);
    view->setDelegate(&rec);
    view->setTrustedBase("http://127.0.0.1:8000/mmo");
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    const std::string page = "http://127.0.0.1:8000/mmo/index.html?screen=Profile";
    for (const char* value : {"\"true\"", "\"1\"", "1", "true", "\"false\"", "\"0\"", "\"yes\"", "null"}) {
        cb->xwalkWebViewOnNativeCall("close", std::string("{\"params\":{\"changes\":") + value + "}}", page);
    }
    cb->xwalkWebViewOnNativeCall("close", R"({"params":{"changes":"1"}})", "http://other.test/x");
    cb->xwalkWebViewOnNativeCall("other", R"({"params":{"changes":"1"}})", page);
    loop->runFrame();
    EXPECT_EQ(rec.results, (std::vector<bool>{true, true, true, true, false, false, false, false}));
}

TEST_F(WebViewNodesTest, TheAvatarCardTakesTheAvatarSlotAndLoadsNothingWithoutAUser) {
    struct Card : AvatarWebViewDelegate {
        void onEndLoad(bool ok) override { ends.push_back(ok); }
        std::vector<bool> ends;
    } delegate;
    eng::Ptr<AvatarWebView> card(AvatarWebView::create());
    ASSERT_TRUE(card);
    card->setDelegate(&delegate);
    EXPECT_FALSE(card->loadCurrentSessionAvatar());
    // The loads of the game-capable views reach the card too, after the game slot.
    HostCallbacks::sharedInstance()->xwalkWebViewOnEndLoad(true);
    loop->runFrame();
    EXPECT_EQ(delegate.ends, std::vector<bool>{true});
    card = nullptr;
    eng::ReleasePool::current().drain();
    EXPECT_EQ(HostCallbacks::sharedInstance()->avatarWebViewSlot().get(), nullptr);
}

TEST(EditTarveloLayerSize, TheEditorKeepsItsProportionInsideTheWindow) {
    const eng::Sz size = EditTarveloLayer::editorSize(eng::Sz(1280, 800));
    EXPECT_NEAR(size.w, 999.975f, 0.01f);
    EXPECT_FLOAT_EQ(size.h, 750.f);
    const eng::Sz tall = EditTarveloLayer::editorSize(eng::Sz(800, 1280));
    EXPECT_FLOAT_EQ(tall.w, 700.f);
    EXPECT_NEAR(tall.h, 700.f / 1.3333f, 0.01f);
}

TEST(MMOLayerPicture, TheLoadingPictureFollowsTheNearerProportion) {
    EXPECT_EQ(MMOLayer::loadingPictureFor(eng::Sz(1024, 768)), "mmo_loading_4_3.png");
    EXPECT_EQ(MMOLayer::loadingPictureFor(eng::Sz(1280, 720)), "mmo_loading_16_9.png");
    EXPECT_EQ(MMOLayer::loadingPictureFor(eng::Sz(1365, 768)), "mmo_loading_16_9.png");
}

}  // namespace
