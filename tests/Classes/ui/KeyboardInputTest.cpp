/*
 * Follows text from a host's keyboard field to a listener and back. The desktop host stands in for
 * the platform, and its callbacks carry an id that the registry turns into the matching input. The
 * tests run a frame after each host action before they look at the listener. An input leaves the
 * registry when destroyed, so late callbacks must find nothing.
 */
#include "ui/KeyboardInput.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/testing/Loop.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/desktop/DesktopHost.h"

namespace {

class Typing : public KeyboardInputListener {
public:
    // The text is read inside the callback, so last holds what the input returned at the moment of
    // the change.
    void onKeyboardInputTextChanged(KeyboardInput* input) override { last = input->getInput(), ++changes; }
    void onKeyboardInputDone(KeyboardInput*) override { ++done; }
    std::string last;
    int changes = 0, done = 0;
};

class KeyboardInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        _loop.start();
        DesktopHostConfig config;
        config.resourceRoot = _loop.dir().path();
        config.dataDir = _loop.dir().path();
        _host = std::make_shared<DesktopHost>(config);
        HostBridge::sharedInstance()->setBackend(_host);
        KeyboardInputRegistry::sharedInstance()->registerHostCallbacks();
    }
    // Bridge and callbacks are singletons that outlive the test, so both the backend and the slots
    // registered in SetUp are undone here.
    void TearDown() override {
        HostBridge::sharedInstance()->setBackend(nullptr);
        HostCallbacks::sharedInstance()->resetSlots();
    }
    eng::test::Loop _loop;
    std::shared_ptr<DesktopHost> _host;
};

TEST_F(KeyboardInputTest, HostFieldTextReachesTheListenerUntilTheInputGoes) {
    auto input = std::make_unique<KeyboardInput>();
    KeyboardInput second;
    // Ids are handed out in order of creation, one apart.
    EXPECT_EQ(input->id() + 1, second.id());
    ASSERT_TRUE(input->hasField());
    Typing typing;
    input->setListener(&typing);
    input->begin();
    EXPECT_TRUE(input->isActive());
    EXPECT_EQ(input->id(), _host->shownKeyboardId());
    ASSERT_TRUE(_host->typeText("hola"));
    _loop.frames(1);
    EXPECT_EQ("hola", typing.last);
    EXPECT_EQ(1, typing.changes);
    input->setInput("chau");
    EXPECT_EQ("chau", input->getInput());
    ASSERT_TRUE(_host->keyboardDone());
    _loop.frames(1);
    EXPECT_EQ(1, typing.done);

    // The id is copied first because the input no longer exists when the late callbacks are sent.
    const int id = input->id();
    input.reset();
    EXPECT_EQ(nullptr, KeyboardInputRegistry::sharedInstance()->dispatcherFor(id));
    // A late callback for the destroyed input finds nothing.
    HostCallbacks::sharedInstance()->nativeOnKeyboardInputDone(id);
    HostCallbacks::sharedInstance()->nativeOnKeyboardInputTextChanged(id);
    _loop.frames(1);
    EXPECT_EQ(1, typing.done);
}

// With no backend an input has no field and its calls have no effect, but it still registers
// itself. The inner scope destroys it, so that the removal of its entry can be checked too.
TEST_F(KeyboardInputTest, WithoutAHostEveryCallIsEmptyAndTheEntryStillGoes) {
    HostBridge::sharedInstance()->setBackend(nullptr);
    int id = -1;
    {
        KeyboardInput input;
        id = input.id();
        EXPECT_FALSE(input.hasField());
        input.begin();
        input.setInput("x");
        EXPECT_FALSE(input.isActive());
        EXPECT_EQ("", input.getInput());
        EXPECT_NE(nullptr, KeyboardInputRegistry::sharedInstance()->dispatcherFor(id));
    }
    EXPECT_EQ(nullptr, KeyboardInputRegistry::sharedInstance()->dispatcherFor(id));
}

}  // namespace
