/*
 * Runs the JNI back end against a real JVM inside the test process, with Java test classes
 * standing in for the app. Calls go from the wrappers through HostBridge and JniHostBackend into
 * Java; the Java "fire" methods come back through the registered native functions into
 * HostCallbacks and its slots. The tests also cover text conversion, exceptions and calls from
 * other threads. All fixture tests share one JVM, so static values on the Java side last from one
 * test to the next, and a test must restore or measure them itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <jni.h>

#include <thread>

#include "host/AndroidUtils.h"
#include "host/EngineFrameLoop.h"
#include "host/HostActivity.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/HostCompass.h"
#include "host/HostKeyboardField.h"
#include "host/HostWebView.h"
#include "host/jni/JniCallbacks.h"
#include "host/jni/JniHostBackend.h"
#include "host/jni/JniText.h"
#include "platform/host/ManualFrameLoop.h"

using ::testing::ElementsAre;

// The JVM keeps its own allocations until the process ends (it cannot be destroyed and made again), so
// the leak checker of the sanitizer build is told to ignore what libjvm holds.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}

namespace {

constexpr const char* kActivity = "com/kormo/tarvelo/Tarvelo";

// One JVM per process (a JVM cannot be created twice), with the test host classes on its class path.
JavaVM* testVM() {
    // The lambda runs once, on first use. If the JVM cannot start, the null result is kept, and
    // every fixture test stops in SetUp().
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + TARVELO_TEST_HOST_CLASSES;
        // The options point into classPath, so that string must live until JNI_CreateJavaVM
        // returns. The casts are needed because the JNI struct takes a plain char pointer.
        // -Xcheck:jni makes the JVM check how JNI is used, and -Xrs reduces its use of operating
        // system signals.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        // Must equal the number of entries in options.
        args.nOptions = 3;
        args.options = options;
        // An option the JVM does not know makes the start fail instead of being skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            // The cast gives both return statements the same type, which the deduced return type
            // of the lambda requires.
            return static_cast<JavaVM*>(nullptr);
        }
        return created;
    }();
    return vm;
}

// GetEnv() gives an environment only to a thread attached to the JVM. The thread that created the
// JVM is attached already, so this is for the test's main thread and not for workers.
JNIEnv* testEnv() {
    void* env = nullptr;
    testVM()->GetEnv(&env, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(env);
}

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testVM(), nullptr) << "the JVM did not start";
        // A static, so the native functions are registered once per process; later tests compare
        // the stored count again.
        static const int bound = JniCallbacks::registerNatives(testEnv());
        ASSERT_EQ(bound, 10);  // every host class that declares callbacks
        HostBridge::sharedInstance()->setDebugLog([this](const std::string& l) { log.push_back(l); });
        HostBridge::sharedInstance()->setBackend(std::make_shared<JniHostBackend>(testVM()));
        HostCallbacks::sharedInstance()->setFrameLoop(loop);
    }
    void TearDown() override {
        HostBridge::sharedInstance()->setBackend(nullptr);
        HostBridge::sharedInstance()->setDebugLog(nullptr);
        HostCallbacks::sharedInstance()->resetSlots();
        HostCallbacks::sharedInstance()->setFrameLoop(std::make_shared<EngineFrameLoop>());
    }
    // Reaches Java methods that have no wrapper, mainly the test classes' own setters and
    // counters. An empty result means the call could not be made.
    static std::optional<HostValue> callStatic(const char* cls, const char* method, const char* descriptor,
                                               std::vector<HostValue> args = {}) {
        return HostBridge::sharedInstance()->callStatic(cls, method, descriptor, args);
    }
    // A pending Java exception would disturb the next JNI call, so tests check this after calls
    // that are meant to fail.
    static void expectNoPendingException() { EXPECT_FALSE(testEnv()->ExceptionCheck()); }

    std::shared_ptr<ManualFrameLoop> loop = std::make_shared<ManualFrameLoop>();
    std::vector<std::string> log;
};

TEST_F(JniHostTest, CallsAreMadeByNameAndMissingOnesDoNothing) {
    // False comes first because the wrapper answers true when the method is missing; only a false
    // proves that Java was really asked. Setting it back to true below leaves the shared class as
    // other tests expect it.
    callStatic(kActivity, "setConnected", "(Z)V", {HostValue::ofBool(false)});
    EXPECT_FALSE(HostActivity::isConnectionAvailable());
    callStatic(kActivity, "setConnected", "(Z)V", {HostValue::ofBool(true)});
    EXPECT_TRUE(HostActivity::isConnectionAvailable());

    EXPECT_FALSE(HostActivity::isCompassAvailable());  // not on this host
    expectNoPendingException();
    // The descriptor is part of the lookup: the name exists, but not with an int result.
    EXPECT_FALSE(callStatic(kActivity, "isConnectionAvailable", "()I"));  // wrong descriptor
    EXPECT_FALSE(callStatic("com/kormo/tarvelo/NoSuchClass", "anything", "()V"));
    expectNoPendingException();
    EXPECT_TRUE(HostCompass::start());

    EXPECT_EQ(AndroidUtils::getAppVersion(), "3.2");
    EXPECT_EQ(AndroidUtils::getBuildVersion(), "41");
    EXPECT_FLOAT_EQ(AndroidUtils::getDensity(), 1.5f);
    // A host method that throws counts as missing, and the exception does not stay pending.
    EXPECT_TRUE(AndroidUtils::setWallpaper("wallpapers/hd/1.png"));
    EXPECT_FALSE(AndroidUtils::setWallpaper("../1.png"));
    expectNoPendingException();
    EXPECT_TRUE(AndroidUtils::getFilesInAssetsFolder("comics_creator").empty());
}

TEST_F(JniHostTest, FactoryObjectsAreHeldAndCalledOnTheirOwnClass) {
    {
        // The block ends the field's life before the views below are counted.
        HostKeyboardField field(3);
        ASSERT_TRUE(field.hasField());
        field.setInput("hola");
        field.show();
        EXPECT_TRUE(field.isActive());
        EXPECT_EQ(field.getInput(), "hola");
    }
    // Java keeps this count as long as the JVM lives, so the test compares it with a starting
    // value and not with zero.
    const int removedBefore = callStatic(kActivity, "getRemovedViews", "()I")->asInt();
    {
        HostWebView game(HostWebView::kMinigames, true);
        ASSERT_TRUE(game.hasView());
        EXPECT_TRUE(game.startGame());  // declared by the subclass the factory made
        EXPECT_TRUE(game.updateURL("file:///android_asset/minigames/a/index.html"));
        HostWebView page(HostWebView::kNormal);
        // The class behind a normal view does not declare startGame, so the lookup on that
        // object's own class fails.
        EXPECT_FALSE(page.startGame());
        HostWebView avatar(HostWebView::kAvatar);  // no such factory on this host
        EXPECT_FALSE(avatar.hasView());
    }
    EXPECT_EQ(callStatic("com/kormo/tarvelo/nativewebview/MinigameWebView", "getStarted", "()I")->asInt(), 1);
    // Two and not three: the avatar wrapper never got a Java view, so it had none to remove.
    EXPECT_EQ(callStatic(kActivity, "getRemovedViews", "()I")->asInt(), removedBefore + 2);
}

// JNI's own UTF functions use a modified UTF-8 that writes such a character as two surrogates of
// three bytes each. The usual four-byte form therefore needs a real conversion, checked here for
// arguments, results, callbacks and the provider's answer.
TEST_F(JniHostTest, TextOutsideTheBasicPlaneCrossesBothWays) {
    const std::string url = "http://x.test/\xF0\x9F\x98\x80/ñ";  // U+1F600
    ASSERT_TRUE(HostActivity::openURL(url));
    // The text before the emoji has 14 characters, so index 14 is where its surrogate pair starts.
    EXPECT_EQ(callStatic(kActivity, "lastURLCodePointAt", "(I)I", {HostValue::ofInt(14)})->asInt(), 0x1F600);
    EXPECT_EQ(callStatic(kActivity, "lastURLLength", "()I")->asInt(),
              18);  // 14 + the emoji as two UTF-16 units + 2
    EXPECT_EQ(callStatic(kActivity, "getLastURL", "()Ljava/lang/String;")->asString(), url);

    struct Radio : HostRadioListener {
        void onHostRadioMetadataReceived(const std::string& t) override { text = t; }
        std::string text;
    } radio;
    HostCallbacks::sharedInstance()->radioSlot().set(&radio);
    callStatic("com/kormo/tarvelo/radioplayer/RadioPlayer", "fireMetadata", "(Ljava/lang/String;)V",
               {HostValue::ofString("Canción \xF0\x9F\x98\x80")});
    loop->runFrame();
    EXPECT_EQ(radio.text, "Canción \xF0\x9F\x98\x80");

    struct Provider : HostLocalizationProvider {
        std::string hostLocalizedString(const std::string& key) override {
            return "«" + key + "» \xF0\x9F\x8E\x89";
        }
    } provider;
    // A single call crosses four times: the key into Java, from Java to the provider, the answer
    // back to Java, and from there to the test.
    HostCallbacks::sharedInstance()->localizationSlot().set(&provider);
    EXPECT_EQ(
        callStatic("com/kormo/tarvelo/AndroidUtils", "askLocalized", "(Ljava/lang/String;)Ljava/lang/String;",
                   {HostValue::ofString("Salir \xF0\x9F\x98\x80")})
            ->asString(),
        "«Salir \xF0\x9F\x98\x80» \xF0\x9F\x8E\x89");
}

TEST(JniTextTest, MalformedTextIsReplacedNotPassedOn) {
    // A broken sequence becomes one U+FFFD as a whole, not one for each byte: the three bytes ED
    // A0 80 give a single mark. In the last case E2 82 lacks its third byte, and the x after it is
    // kept.
    const std::pair<std::string, std::u16string> cases[] = {
        {"a\xF0\x9F\x98\x80", u"a\U0001F600"},
        {"\xC3\xB1", u"ñ"},
        {"\xC3", u"\uFFFD"},              // cut short
        {"\xC0\xAF", u"\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD"},      // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // past U+10FFFF
        {"\xFFx", u"\uFFFDx"},
        {"\xE2\x82x", u"\uFFFDx"},  // broken sequence keeps the next character
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(JniText::toUtf16(utf8), utf16) << utf8;
    }
    // Neither surrogate has its partner next to it, so each is replaced alone. The array has no
    // terminating zero, so the length is passed.
    const char16_t lone[] = {u'a', 0xD83D, u'b', 0xDE00};
    // The literal is split because b is a hex digit: written together, "\xBDb" would be read as
    // one escape.
    EXPECT_EQ(JniText::toUtf8(lone, 4),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    const std::u16string emoji = u"\U0001F600";
    // size() counts UTF-16 units, two for this one character.
    EXPECT_EQ(JniText::toUtf8(emoji.data(), emoji.size()), "\xF0\x9F\x98\x80");
}

TEST_F(JniHostTest, CallbacksFromJavaReachTheirSlotOnTheFrameLoop) {
    struct Events : HostAppEventsListener, HostKeyboardListener, HostGameWebViewListener {
        void onHostBackKeyPressed() override { seen.push_back("back"); }
        void onHostCredentialsAfterRegister(const std::string& u, const std::string& p) override {
            seen.push_back("registered " + u + " " + p);
        }
        // Answers with accept, which stays false, so that the refusal can be recognised in Java.
        bool onHostKeyboardInputTextChanged(int id) override {
            seen.push_back("changed " + std::to_string(id));
            return accept;
        }
        void onHostKeyboardInputDone(int) override {}
        void onHostNativeCall(const std::string& n, const std::string& j) override {
            seen.push_back(n + " " + j);
        }
        std::vector<std::string> seen;
        bool accept = false;
    } events;
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    cb->appEventsSlot().set(&events);
    cb->keyboardSlot().set(&events);
    cb->gameWebViewSlot().set(&events);

    callStatic(kActivity, "fireBackKey", "()V");
    callStatic(kActivity, "fireRegistered", "(Ljava/lang/String;Ljava/lang/String;)V",
               {HostValue::ofString("nico"), HostValue::ofString("p\xF0\x9F\x98\x80ss")});
    callStatic("com/kormo/tarvelo/nativewebview/XWalkNativeWebView", "fireNativeCall",
               "(Ljava/lang/String;Ljava/lang/String;)V",
               {HostValue::ofString("finishGame"), HostValue::ofString("{\"params\":{\"score\":\"7\"}}")});
    EXPECT_TRUE(events.seen.empty());  // nothing before the frame
    loop->runFrame();
    EXPECT_THAT(events.seen, ElementsAre("back", "registered nico p\xF0\x9F\x98\x80ss",
                                         "finishGame {\"params\":{\"score\":\"7\"}}"));

    // Typing on the frame-loop thread gets the listener's answer back in Java.
    HostKeyboardField field(9);
    events.seen.clear();
    // Calls the Java object's own type method, which asks the library before it returns. No frame
    // is run here: the answer has to come back within this call.
    std::optional<HostValue> kept = HostBridge::sharedInstance()->call(
        HostActivity::createKeyboardInput(9), "type", "(Ljava/lang/String;)Z", {HostValue::ofString("x")});
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->asBool());
    EXPECT_THAT(events.seen, ElementsAre("changed 9"));

    // A callback finding its slot empty is ignored.
    cb->appEventsSlot().reset();
    callStatic(kActivity, "fireBackKey", "()V");
    loop->runFrame();
    // Still the single "changed 9" from before, so the second back key left no trace.
    EXPECT_EQ(events.seen.size(), 1u);
}

TEST_F(JniHostTest, TheRegistrationReturnOfEitherSchemeHandsTheAccountToTheLibrary) {
    struct Events : HostAppEventsListener {
        void onHostCredentialsAfterRegister(const std::string& u, const std::string& p) override {
            seen.push_back(u + " " + p);
        }
        std::vector<std::string> seen;
    } events;
    HostCallbacks::sharedInstance()->appEventsSlot().set(&events);
    // Scheme letters may be in either case and the parameters in any order. Values are decoded
    // after the query is split: "x%26y" gives "x&y" and does not start a new parameter, while +
    // becomes a space and %C3%A1 becomes "á".
    const struct {
        const char* url;
        bool taken;
    } cases[] = {
        {"mundotarvelo://register?username=nico&password=p%C3%A1s+1", true},
        {"ZoroDeReReza://register?password=x%26y&username=lu", true},
        {"zoroderereza://register?username=nico", false},               // no password
        {"mundotarvelo://register?username=&password=p", false},        // empty name
        {"mundotarvelo://login?username=nico&password=p", false},       // another host
        {"https://register?username=nico&password=p", false},           // another scheme
        {"mundotarvelo://register?username=nico&password=%zz", false},  // a broken escape
        {"not an address at all", false},
    };
    for (const auto& c : cases) {
        std::optional<HostValue> taken =
            callStatic(kActivity, "onIncomingURL", "(Ljava/lang/String;)Z", {HostValue::ofString(c.url)});
        // Keeps a call that could not be made apart from an address that was turned down.
        ASSERT_TRUE(taken) << c.url;
        EXPECT_EQ(taken->asBool(), c.taken) << c.url;
        expectNoPendingException();
    }
    loop->runFrame();
    // Two entries for the two accepted addresses, so the rejected ones reported nothing to the
    // library.
    EXPECT_THAT(events.seen, ElementsAre("nico p\xC3\xA1s 1", "lu x&y"));
}

TEST_F(JniHostTest, AssetsAreReadThroughTheAssetManagerStream) {
    const std::vector<unsigned char> bytes = AndroidUtils::readAsset("strings/pt.mo");
    ASSERT_EQ(bytes.size(), 40000u);  // more than one read chunk
    // The last byte shows that the later chunks landed in the right place: 39999 * 7 is 279993,
    // which leaves 185 in one byte.
    EXPECT_EQ(bytes[39999], static_cast<unsigned char>(39999 * 7));
    // A missing asset gives an empty result, and the Java exception must not stay pending.
    EXPECT_TRUE(AndroidUtils::readAsset("strings/xx.mo").empty());
    expectNoPendingException();
}

TEST_F(JniHostTest, WorkerThreadsAreAttachedForTheirCalls) {
    std::string version;
    // This thread is unknown to the JVM, so the back end has to attach it before it can call Java.
    // The string is read only after join(), so the two threads do not touch it together.
    std::thread worker([&] { version = AndroidUtils::getAppVersion(); });
    worker.join();
    EXPECT_EQ(version, "3.2");
}

// Compares two ways of binding the callbacks: the table used for registration and the exported
// names by which a JVM finds native methods itself. It needs neither the fixture nor a running
// JVM.
TEST(JniCallbacksTest, EveryCallbackIsExportedUnderItsJniName) {
    for (const JniCallbacks::Native& n : JniCallbacks::natives()) {
        // Builds Java_, the class path with each slash turned into an underscore, then the method
        // name. This holds for names without an underscore of their own, which JNI writes as _1.
        std::string symbol = std::string("Java_") + n.classPath + "_" + n.name;
        for (char& c : symbol) {
            c = c == '/' ? '_' : c;
        }
        // Searches the symbols visible to the whole process, so the functions must be exported and
        // not merely linked in.
        void* found = dlsym(RTLD_DEFAULT, symbol.c_str());
        EXPECT_EQ(found, n.function) << symbol;
    }
    // The loop passes for any shorter table, so the total is checked too and has to change when a
    // callback is added.
    EXPECT_EQ(JniCallbacks::natives().size(), 23u);
}

}  // namespace
