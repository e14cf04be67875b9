/*
 * Exercises the native wrappers for activity, banner, web views, keyboard, images, assets and
 * analytics against a FakeHost. A wrapper's call goes to the shared HostBridge, which checks the
 * arguments against the descriptor and passes them to the back end. A call that cannot be made
 * writes to the debug log and comes back as an empty value. Tests therefore look at the wrapper's
 * answer, at the host's recorded calls and arguments, and at the log. The bridge is a singleton,
 * so the fixture installs host and log for each test and takes them out again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Classes/host/FakeHost.h"
#include "host/Analytics.h"
#include "host/AndroidUtils.h"
#include "host/HostActivity.h"
#include "host/HostBanner.h"
#include "host/HostBridge.h"
#include "host/HostClasses.h"
#include "host/HostCompass.h"
#include "host/HostKeyboardField.h"
#include "host/HostRadio.h"
#include "host/HostSignature.h"
#include "host/HostWebView.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The same name that FakeHost::factory registers under, so factories and handlers installed here
// belong to one host class.
constexpr const char* kActivity = "com/kormo/tarvelo/Tarvelo";

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is set before the back end, so whatever installing the back end might report is
        // kept too.
        HostBridge::sharedInstance()->setDebugLog([this](const std::string& line) { log.push_back(line); });
        HostBridge::sharedInstance()->setBackend(host);
    }
    void TearDown() override {
        // The back end leaves first. The log callback captures the fixture and must be cleared
        // before the fixture is destroyed.
        HostBridge::sharedInstance()->setBackend(nullptr);
        HostBridge::sharedInstance()->setDebugLog(nullptr);
    }

    // Shared with the bridge, so a test can drop the back end and still inspect the host.
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::vector<std::string> log;
};

TEST(HostSignatureTest, ParsesTheBridgeKindsAndRejectsOthers) {
    using K = HostValue::Kind;
    // For descriptors marked invalid, args and result are placeholders that the loop does not
    // compare.
    struct Case {
        const char* descriptor;
        bool valid;
        std::vector<K> args;
        K result;
    };
    // An opening bracket applies only to the kind right after it, so ([III)V is one int array
    // followed by two ints. The malformed entries lack the semicolon of a class name, the result
    // or the parentheses, or have something left over after the result.
    const Case cases[] = {
        {"()Z", true, {}, K::kBool},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         true,
         {K::kString, K::kString, K::kString},
         K::kVoid},
        {"([III)V", true, {K::kIntArray, K::kInt, K::kInt}, K::kVoid},
        {"(I)Lcom/kormo/tarvelo/KeyboardInput;", true, {K::kInt}, K::kObject},
        {"(Ljava/lang/String;)[Ljava/lang/String;", true, {K::kString}, K::kStringArray},
        {"(F)F", true, {K::kFloat}, K::kFloat},
        {"(J)V", false, {}, K::kVoid},   // long: not a bridge kind
        {"([B)V", false, {}, K::kVoid},  // byte arrays neither
        {"(Ljava/lang/String)V", false, {}, K::kVoid},
        {"()", false, {}, K::kVoid},
        {"Z", false, {}, K::kVoid},
        {"()VV", false, {}, K::kVoid},
    };
    for (const Case& c : cases) {
        HostSignature sig = HostSignature::parse(c.descriptor);
        EXPECT_EQ(sig.valid(), c.valid) << c.descriptor;
        if (c.valid) {
            EXPECT_EQ(sig.arguments(), c.args) << c.descriptor;
            EXPECT_EQ(sig.result(), c.result) << c.descriptor;
        }
    }
    HostSignature frame = HostSignature::parse("(IIII)V");
    // Both the count and each kind must fit. Three ints are too few for (IIII)V, and a float 4 is
    // not converted to an int.
    EXPECT_TRUE(
        frame.accepts({HostValue::ofInt(1), HostValue::ofInt(2), HostValue::ofInt(3), HostValue::ofInt(4)}));
    EXPECT_FALSE(frame.accepts({HostValue::ofInt(1), HostValue::ofInt(2), HostValue::ofInt(3)}));
    EXPECT_FALSE(frame.accepts(
        {HostValue::ofInt(1), HostValue::ofInt(2), HostValue::ofInt(3), HostValue::ofFloat(4)}));
    // An empty value passes for the view argument, so a null object fits the descriptor.
    EXPECT_TRUE(HostSignature::parse(HostClasses::kRemoveWebView).accepts({HostValue()}));
}

TEST_F(HostBridgeTest, CallsReachTheHostByNameWithTheirArguments) {
    // The empty value returned here is a void method's normal answer. openURL is true because the
    // method exists.
    host->on(kActivity, "openURL", "(Ljava/lang/String;)V", [](const auto&) { return HostValue(); });
    EXPECT_TRUE(HostActivity::openURL("http://example.test/a b"));
    ASSERT_THAT(host->calls, ElementsAre("Tarvelo.openURL"));
    // The address arrives as given, with its space not encoded.
    EXPECT_EQ(host->arguments[0][0].asString(), "http://example.test/a b");
    // A call that goes through logs nothing.
    EXPECT_TRUE(log.empty());
}

TEST_F(HostBridgeTest, MissingMethodsDoNothingAndAnswerEmpty) {
    // Nothing is defined on the host: every wrapper answers the empty value.
    EXPECT_FALSE(HostActivity::openURL("http://x"));
    EXPECT_FALSE(HostActivity::isCompassAvailable());
    EXPECT_FALSE(HostCompass::start());
    EXPECT_FALSE(HostRadio::play("http://stream"));
    EXPECT_EQ(AndroidUtils::getAppVersion(), "");
    EXPECT_EQ(AndroidUtils::getDensity(), 0.f);
    EXPECT_TRUE(AndroidUtils::readAsset("strings/pt.mo").empty());
    EXPECT_TRUE(AndroidUtils::getFilesInAssetsFolder("comics_creator").empty());
    EXPECT_FALSE(Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenCatalog));
    // With no factory on the host the wrapper is built without an object, and its methods must
    // still be callable.
    HostKeyboardField field(0);
    EXPECT_FALSE(field.hasField());
    EXPECT_FALSE(field.isActive());
    EXPECT_EQ(field.getInput(), "");
    // A plain string must equal a whole log line, whereas HasSubstr accepts a part of one. The
    // first line is specific to openURL; the second names the class and method that were not
    // found.
    EXPECT_THAT(log, ::testing::Contains("openURL() error"));
    EXPECT_THAT(log, ::testing::Contains(HasSubstr("Tarvelo.isCompassAvailable not implemented")));
}

TEST_F(HostBridgeTest, ConnectionQueryAnswersTrueOnlyWhenTheHostCannotTell) {
    // The exception to the empty answer: a host that cannot tell counts as connected, so the
    // result is true.
    EXPECT_TRUE(HostActivity::isConnectionAvailable());  // missing
    bool connected = false;
    // The flag is captured by reference, so changing it alters the next answer. This also shows
    // that the wrapper asks the host each time and keeps no earlier result.
    host->on(kActivity, "isConnectionAvailable", "()Z",
             [&connected](const auto&) { return HostValue::ofBool(connected); });
    EXPECT_FALSE(HostActivity::isConnectionAvailable());
    connected = true;
    EXPECT_TRUE(HostActivity::isConnectionAvailable());
    // A method of another descriptor is a different method: still missing.
    host->on(kActivity, "isCompassAvailable", "()I", [](const auto&) { return HostValue::ofInt(1); });
    EXPECT_FALSE(HostActivity::isCompassAvailable());
    HostBridge::sharedInstance()->setBackend(nullptr);
    // Having no back end at all counts the same as a missing method.
    EXPECT_TRUE(HostActivity::isConnectionAvailable());
}

TEST_F(HostBridgeTest, ArgumentsThatDoNotFitTheDescriptorAreNotSent) {
    host->on(kActivity, "openURL", "(Ljava/lang/String;)V", [](const auto&) { return HostValue(); });
    // Goes to the bridge directly, because the openURL wrapper takes a string and could not send
    // an int.
    EXPECT_FALSE(HostBridge::sharedInstance()->callStatic(kActivity, "openURL", "(Ljava/lang/String;)V",
                                                          {HostValue::ofInt(3)}));
    // The handler is installed, so an empty list proves that the call was stopped before the back
    // end.
    EXPECT_TRUE(host->calls.empty());
    EXPECT_THAT(log, ::testing::Contains(HasSubstr("arguments do not fit")));
}

TEST_F(HostBridgeTest, ProcessWideObjectsAreFetchedOnceAndReleasedWithTheirBackend) {
    host->factory("getAndroidUtils", HostClasses::kGetAndroidUtils, HostClasses::kAndroidUtils);
    host->on(HostClasses::kAndroidUtils, "getAppVersion", "()Ljava/lang/String;",
             [](const auto&) { return HostValue::ofString("2.1"); });
    host->on(HostClasses::kAndroidUtils, "getBuildVersion", "()Ljava/lang/String;",
             [](const auto&) { return HostValue::ofString("37"); });
    const std::string app = AndroidUtils::getAppVersion();
    EXPECT_EQ(app + "_" + AndroidUtils::getBuildVersion(), "2.1_37");
    // Two version queries make three calls: the AndroidUtils object is fetched by the first and
    // reused by the second.
    EXPECT_THAT(host->calls, ElementsAre("Tarvelo.getAndroidUtils", "AndroidUtils.getAppVersion",
                                         "AndroidUtils.getBuildVersion"));
    EXPECT_EQ(host->liveObjects, 1);
    // Removing the back end must drop the cached object as well, or a later host would be called
    // with an object of the old one. The count falls to 0 although the fixture still holds the
    // host.
    HostBridge::sharedInstance()->setBackend(nullptr);
    EXPECT_EQ(host->liveObjects, 0);
}

TEST_F(HostBridgeTest, CreatedViewsAreHeldUntilTheirWrapperHandsThemBack) {
    host->factory("createBannerAd", HostClasses::kCreateBannerAd, HostClasses::kBannerAd);
    // Receives the view passed to removeBannerAd, which shows that the wrapper gave back the
    // object it was given.
    HostObjectPtr removed;
    host->on(kActivity, "removeBannerAd", HostClasses::kRemoveBannerAd, [&removed](const auto& a) {
        removed = a[0].asObject();
        return HostValue();
    });
    host->on(HostClasses::kBannerAd, "fromNativeSetFrame", "(IIII)V",
             [](const auto&) { return HostValue(); });
    {
        // The inner scope makes the wrapper's destructor run before the checks that follow it.
        HostBanner banner;
        ASSERT_TRUE(banner.hasView());
        banner.setFrame(10, 20, 300, 250);
        // The frame goes out as x, y, width, height, so index 3 is the height, 250.
        EXPECT_EQ(host->arguments.back()[3].asInt(), 250);
        EXPECT_EQ(host->liveObjects, 1);
        EXPECT_FALSE(removed);
    }
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->className(), HostClasses::kBannerAd);
    // Once the wrapper is gone, this pointer and the recorded arguments still hold the view. Both
    // must let go before the count reaches 0.
    removed.reset();
    host->arguments.clear();  // the recorded arguments hold it too
    EXPECT_EQ(host->liveObjects, 0);
}

TEST_F(HostBridgeTest, EachWebViewKindUsesItsFactoryAndGameCallsAnswerWhetherTheyExist) {
    struct Case {
        HostWebView::Kind kind;
        const char* factory;
    };
    const Case cases[] = {{HostWebView::kNormal, "createNormalWebView"},
                          {HostWebView::kProfile, "createProfileWebView"},
                          {HostWebView::kAvatar, "createAvatarWebView"},
                          {HostWebView::kMMO, "createMMOWebView"}};
    for (const Case& c : cases) {
        host->factory(c.factory, HostClasses::kCreateWebView, HostClasses::kAbstractWebView);
    }
    bool notFullScreen = false;
    // Installed by hand because this descriptor carries a flag that the test reads, and the
    // handler made by FakeHost::factory ignores its arguments.
    host->on(kActivity, "createMinigamesWebView", HostClasses::kCreateMinigamesWebView, [&](const auto& a) {
        notFullScreen = a[0].asBool();
        return HostValue::ofObject(
            std::make_shared<FakeHost::Object>(HostClasses::kMinigameWebView, &host->liveObjects));
    });
    host->on(kActivity, "removeWebView", HostClasses::kRemoveWebView,
             [](const auto&) { return HostValue(); });
    // Starting exists only for the minigame class, and pausing is defined for none, so pauseGame
    // below answers false even on a game view.
    host->on(HostClasses::kMinigameWebView, "fromNativeStartGame", "()V",
             [](const auto&) { return HostValue(); });
    for (const Case& c : cases) {
        // Cleared for each kind, so the list checked below belongs to one view from creation to
        // removal.
        host->calls.clear();
        {
            HostWebView view(c.kind);
            EXPECT_TRUE(view.hasView()) << c.factory;
            EXPECT_FALSE(view.startGame()) << c.factory;  // not a game view
        }
        // The failed startGame does not appear, since FakeHost records only methods it knows.
        // Removal comes from the wrapper's destructor.
        EXPECT_THAT(host->calls, ElementsAre(std::string("Tarvelo.") + c.factory, "Tarvelo.removeWebView"));
    }
    {
        HostWebView game(HostWebView::kMinigames, true);
        EXPECT_TRUE(notFullScreen);
        EXPECT_TRUE(game.startGame());
        EXPECT_FALSE(game.pauseGame());
    }
    host->arguments.clear();  // the recorded arguments hold the removed views
    EXPECT_EQ(host->liveObjects, 0);
}

TEST_F(HostBridgeTest, KeyboardFieldIsMadeWithItsIdAndCleanedUp) {
    host->factory("createKeyboardInput", HostClasses::kCreateKeyboardInput, HostClasses::kKeyboardInput);
    // Plays the part of the host's field: setInput writes it and getInput reads it back.
    std::string text;
    host->on(HostClasses::kKeyboardInput, "setInput", "(Ljava/lang/String;)V", [&text](const auto& a) {
        text = a[0].asString();
        return HostValue();
    });
    host->on(HostClasses::kKeyboardInput, "getInput", "()Ljava/lang/String;",
             [&text](const auto&) { return HostValue::ofString(text); });
    host->on(HostClasses::kKeyboardInput, "cleanup", "()V", [](const auto&) { return HostValue(); });
    {
        HostKeyboardField field(7);
        // The factory call is the first one recorded, so its only argument is the id given to the
        // constructor.
        EXPECT_EQ(host->arguments[0][0].asInt(), 7);
        field.setInput("¡Hola! 😀");
        // Accented letters and an emoji must survive the way to the host and back unchanged.
        EXPECT_EQ(field.getInput(), "¡Hola! 😀");
        field.show();  // missing on this host: nothing happens
    }
    // The destructor's cleanup is the last call. The object itself is never passed as an argument,
    // so the count reaches 0 without clearing the records.
    EXPECT_EQ(host->calls.back(), "KeyboardInput.cleanup");
    EXPECT_EQ(host->liveObjects, 0);
}

TEST_F(HostBridgeTest, SharedImagesMustMatchTheirSize) {
    host->factory("getAndroidUtils", HostClasses::kGetAndroidUtils, HostClasses::kAndroidUtils);
    host->on(HostClasses::kAndroidUtils, "shareImage", "([III)V", [](const auto&) { return HostValue(); });
    // Three pixels cannot fill 2 x 2. The empty image below is refused although 0 pixels do match
    // 0 x 0, while two pixels for 2 x 1 are sent.
    EXPECT_FALSE(AndroidUtils::shareImage({0xff000000u, 0xffffffffu, 0u}, 2, 2));
    EXPECT_FALSE(AndroidUtils::shareImage({}, 0, 0));
    EXPECT_TRUE(AndroidUtils::shareImage({0xff102030u, 0x80ffffffu}, 2, 1));
    ASSERT_EQ(host->calls.back(), "AndroidUtils.shareImage");
    // The pixels cross as signed ints with the same bits, so 0xff102030 arrives as -15720400.
    EXPECT_EQ(host->arguments.back()[0].asIntArray(),
              (std::vector<int32_t>{int32_t(0xff102030u), int32_t(0x80ffffffu)}));
}

TEST_F(HostBridgeTest, AssetsAreReadThroughTheHostAssetManager) {
    host->factory("getAndroidUtils", HostClasses::kGetAndroidUtils, HostClasses::kAndroidUtils);
    host->on(HostClasses::kAndroidUtils, "getAssetManager", HostClasses::kGetAssetManager,
             [this](const auto&) {
                 // Made by hand because getAssetManager belongs to the AndroidUtils object,
                 // whereas FakeHost::factory registers on the activity class. Reading an asset
                 // thus takes three steps: fetch AndroidUtils, ask it for the manager, and read
                 // through that.
                 return HostValue::ofObject(
                     std::make_shared<FakeHost::Object>(HostClasses::kAssetManager, &host->liveObjects));
             });
    host->assets["strings/pt.mo"] = {0xde, 0x12, 0x04, 0x95};
    EXPECT_EQ(AndroidUtils::readAsset("strings/pt.mo"), (std::vector<unsigned char>{0xde, 0x12, 0x04, 0x95}));
    // The host answers nullopt for an unknown path and the wrapper turns it into an empty vector,
    // so callers see a missing asset and an empty one alike.
    EXPECT_TRUE(AndroidUtils::readAsset("strings/es.mo").empty());
}

TEST_F(HostBridgeTest, AnalyticsSendsTheWordsOfItsScreensAndEvents) {
    host->factory("getAnalytics", HostClasses::kGetAnalytics, HostClasses::kAnalytics);
    std::vector<std::string> sent;
    host->on(HostClasses::kAnalytics, "trackScreen", "(Ljava/lang/String;)V", [&sent](const auto& a) {
        sent.push_back(a[0].asString());
        return HostValue();
    });
    host->on(HostClasses::kAnalytics, "trackEvent", HostClasses::kThreeStrings, [&sent](const auto& a) {
        // The bars keep the three arguments apart, so an empty label shows as a trailing bar, as
        // in "usuario|login ok|".
        sent.push_back(a[0].asString() + "|" + a[1].asString() + "|" + a[2].asString());
        return HostValue();
    });
    Analytics* analytics = Analytics::sharedAnalytics();
    // These words are what the host receives, so changing one changes what is reported. The
    // messages screen has an empty word and is still sent.
    const std::pair<Analytics::Screen, const char*> screens[] = {
        {Analytics::kScreenCatalog, "catalogo"},
        {Analytics::kScreenComicsCreator, "creador de historietas"},
        {Analytics::kScreenEbooks, "ebooks"},
        {Analytics::kScreenFriends, "amigos"},
        {Analytics::kScreenTarviTools, "tarvitools"},
        {Analytics::kScreenDailyComic, "historieta del dia"},
        {Analytics::kScreenMinigames, "miniuegos"},
        {Analytics::kScreenWallpapers, "wallpapers"},
        {Analytics::kScreenMessages, ""},
        {Analytics::kScreenProfile, "perfil"},
        {Analytics::kScreenHouse, "casa"},
        {Analytics::kScreenMMO, "mmo"},
    };
    for (const auto& [screen, word] : screens) {
        sent.clear();
        EXPECT_TRUE(analytics->trackScreen(screen));
        EXPECT_THAT(sent, ElementsAre(word));
    }
    sent.clear();
    // Leaving out the label has the same effect as passing an empty one: the host still gets three
    // strings.
    EXPECT_TRUE(analytics->trackEvent(Analytics::kCategoryUser, Analytics::kActionLoginOk));
    EXPECT_TRUE(
        analytics->trackEvent(Analytics::kCategoryCatalog, Analytics::kActionPurchaseFailed, "gorro"));
    EXPECT_TRUE(analytics->trackEvent(Analytics::kCategoryWebRadio, Analytics::kActionClick, "play"));
    EXPECT_TRUE(analytics->trackEvent(Analytics::kCategoryAds, Analytics::kActionClick, "home banner"));
    EXPECT_TRUE(
        analytics->trackEvent(Analytics::kCategoryMinigames, Analytics::kActionPurchaseSucceeded, "x"));
    EXPECT_TRUE(analytics->trackEvent(Analytics::kCategoryBrowsers, Analytics::kActionLoginError, ""));
    EXPECT_TRUE(analytics->trackEvent(Analytics::kCategoryHome, Analytics::kActionClick, ""));
    EXPECT_TRUE(analytics->trackEvent(Analytics::kCategoryTarviTools, Analytics::kActionClick, "brujula"));
    EXPECT_THAT(sent,
                ElementsAre("usuario|login ok|", "catalogo|compra fallida|gorro", "web radio|click|play",
                            "ads|click|home banner", "minijuegos|compra exitosa|x", "browsers|login error|",
                            "home|click|", "tarvitools|click|brujula"));
    // Values outside the lists send nothing.
    sent.clear();
    // Both handlers are installed and would add to sent, so the empty list shows that these values
    // were turned away before the host was called. Screen 13, category 8 and action 0 are all out
    // of range, so actions do not start at 0.
    EXPECT_FALSE(analytics->trackScreen(static_cast<Analytics::Screen>(13)));
    EXPECT_FALSE(analytics->trackEvent(static_cast<Analytics::EventCategory>(8), Analytics::kActionClick));
    EXPECT_FALSE(analytics->trackEvent(Analytics::kCategoryAds, static_cast<Analytics::EventAction>(0)));
    EXPECT_TRUE(sent.empty());
}

}  // namespace
