/*
 * Checks where keyboard input lands when an engine text box, a host field or neither is active.
 * The fixture installs one desktop host as the bridge's backend, and the router under test works
 * on that same host. A router call answers true when some input took it: a focused engine box
 * comes first, and the host field gets its turn once the box is done.
 */
#include "engine/SceneRoot.h"
#include "engine/controls/InputBox.h"
#include "engine/controls/KeyboardCenter.h"
#include "engine/testing/Loop.h"
#include "host/HostBridge.h"
#include "host/HostKeyboardField.h"
#include "host/desktop/DesktopHost.h"
#include "tarvelo/KeyboardRouter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class KeyboardRouterTest : public ::testing::Test {
protected:
    // The keyboard centre is a singleton, so it is reset first: focus left by an earlier test
    // would otherwise take the input.
    KeyboardRouterTest() {
        eng::KeyboardCenter::instance()->reset();
        HostBridge::sharedInstance()->setBackend(host_);
        eng::SceneRoot* scene = loop_.start();
        box_ = eng::InputBox::create(eng::Sz(200, 40));
        scene->addChild(box_);
        loop_.frames(1);
    }
    // The bridge outlives the fixture, so it must let go of this host before the next test.
    ~KeyboardRouterTest() override {
        HostBridge::sharedInstance()->setBackend(nullptr);
        eng::KeyboardCenter::instance()->reset();
    }

    eng::test::Loop loop_;
    std::shared_ptr<DesktopHost> host_ = std::make_shared<DesktopHost>(DesktopHostConfig());
    // Bound to the host by reference, so it must stay declared after host_: members are
    // initialised in order of declaration.
    KeyboardRouter router_{*host_};
    eng::InputBox* box_ = nullptr;
};

TEST_F(KeyboardRouterTest, WithNoInputNothingIsTaken) {
    EXPECT_FALSE(router_.type("a"));
    EXPECT_FALSE(router_.backspace());
    EXPECT_FALSE(router_.replace("a"));
    EXPECT_FALSE(router_.done());
}

TEST_F(KeyboardRouterTest, TheHostFieldAppendsKeyPressesAndTakesAWholeNewText) {
    HostKeyboardField field(7);
    field.show();
    EXPECT_TRUE(router_.type("añ"));
    EXPECT_TRUE(router_.type("o"));
    EXPECT_TRUE(router_.backspace());
    // The field holds "añ" at this point, since the backspace before took the "o".
    EXPECT_TRUE(router_.backspace());
    EXPECT_EQ(field.getInput(), "a");  // the two-byte character went whole
    EXPECT_TRUE(router_.replace("hola"));
    EXPECT_EQ(field.getInput(), "hola");
    EXPECT_TRUE(router_.done());
    EXPECT_FALSE(field.isActive());
}

TEST_F(KeyboardRouterTest, AFocusedEngineBoxComesBeforeTheHostField) {
    HostKeyboardField field(7);
    field.show();
    box_->openKeyboard();
    EXPECT_TRUE(router_.type("ab"));
    EXPECT_TRUE(router_.backspace());
    EXPECT_EQ(box_->text(), "a");
    EXPECT_TRUE(router_.replace("nuevo"));
    EXPECT_EQ(box_->text(), "nuevo");
    EXPECT_TRUE(router_.done());
    EXPECT_FALSE(box_->editing());
    EXPECT_EQ(field.getInput(), "");
    EXPECT_TRUE(field.isActive());
    // Once the box has let go, typing reaches the host field again.
    EXPECT_TRUE(router_.type("x"));
    EXPECT_EQ(field.getInput(), "x");
}

}  // namespace
