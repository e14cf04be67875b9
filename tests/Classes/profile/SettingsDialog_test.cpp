/*
 * Drives the settings dialog through its own controls and checks the two things it manages: the
 * synchronisation run and the parental control switch. Each test shows the dialog, activates a
 * button or sends touches, lets the loop run some frames, and then looks at the dialog, the
 * messages on display and the stored setting. A session has to be started before the dialog is
 * shown if the test needs the sync button, since a dialog made without one has none.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProfileTestSupport.h"
#include "app/LoadingLayer.h"
#include "engine/controls/SwitchBarItem.h"
#include "profile/ParentalControlDialog.h"
#include "profile/SettingsDialog.h"
#include "storage/AppSettings.h"
#include "sync/UserDataSynchronizer.h"
#include "ui/NoConnectionDialog.h"

namespace {

class SettingsDialogTest : public profiletest::ProfileFixture {
protected:
    // The dialog reference is dropped before the base class removes the scene's nodes and empties
    // the caches, so this fixture does not hold a dialog beyond that point.
    void TearDown() override {
        held = nullptr;
        ProfileFixture::TearDown();
    }
    // May return null: ASSERT macros work only in functions returning void, so this one uses
    // EXPECT and each caller asserts the result again. The twenty frames let the dialog open
    // before the test touches it.
    SettingsDialog* showSettings() {
        SettingsDialog* dialog = SettingsDialog::create();
        EXPECT_NE(dialog, nullptr);
        // Kept, so that a test may look at a dialog that has closed.
        held = dialog;
        if (dialog != nullptr) {
            dialog->show();
            loop.frames(20);
        }
        return dialog;
    }
    // Links the cloud folder with a key derived from the same access token the session was started
    // with. Call it before showSettings().
    void logIn() {
        const LoginDTO record = login();
        Session* session = SessionManager::startSession(record);
        ASSERT_NE(session, nullptr);
        session->getSynchronizer()->linkCloudFolder(cloudKey(record.accessToken));
    }
    static long gateSetting() { return AppSettings().readSettingLong(AppSettings::kSettingParentalControl); }
    // The next icon, wrapping round: a right answer of 0 gives 1, and 2 gives (2 + 1) % 3 = 0. For
    // answers 0 to 2 the result differs from the right one and is still a usable icon index.
    static int wrongAnswer(const ParentalControlDialog* gate) { return (gate->rightAnswer() + 1) % 3; }

    eng::Ptr<SettingsDialog> held;
};

TEST_F(SettingsDialogTest, ClosingDuringASynchronisationIsRefusedUntilTheRunEnds) {
    logIn();
    SettingsDialog* dialog = showSettings();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->syncButton(), nullptr);
    // The answer of the gem report waits, so the run is surely in progress meanwhile.
    Json::Value slow = fault("PUT", "/es/api/profiles/me/monetizations", 200, "");
    slow["delay"] = 0.5;
    slow["pass"] = true;
    ASSERT_TRUE(server.fault(slow));
    dialog->syncButton()->activate();
    ASSERT_TRUE(loop.until([&] { return dialog->isSyncing(); }, 60));
    EXPECT_FALSE(dialog->canDismiss());
    EXPECT_NE(LoadingLayer::current(), nullptr);
    // Both ways of closing are tried during the run, the back key and the close button. The frames
    // afterwards give a wrongly accepted close time to take effect before the check.
    BackKeyHandler::sharedBackKeyHandler()->onEventDidPressBackKey();
    dialog->closeButton()->activate();
    loop.frames(20);
    EXPECT_TRUE(dialog->isShown());

    ASSERT_TRUE(testframes::frameUntil([&] { return !dialog->isSyncing(); }));
    EXPECT_TRUE(dialog->canDismiss());
    // A failed run also ends with isSyncing() false, so the missing error text is what tells
    // success from failure here.
    EXPECT_FALSE(messageShown(SettingsDialog::kSyncErrorText));
    dialog->closeButton()->activate();
    loop.frames(20);
    EXPECT_FALSE(dialog->isShown());
}

TEST_F(SettingsDialogTest, AFailedSynchronisationSaysSoAndTheDialogClosesAgain) {
    logIn();
    SettingsDialog* dialog = showSettings();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(server.fault(fault("PUT", "/es/api/profiles/me/monetizations", 500, "{}")));
    dialog->syncButton()->activate();
    // Waits for the message and not for isSyncing() to be false, because that is also the case
    // before the run has begun.
    ASSERT_TRUE(testframes::frameUntil([&] { return messageShown(SettingsDialog::kSyncErrorText); }));
    EXPECT_FALSE(dialog->isSyncing());
    EXPECT_TRUE(dialog->canDismiss());
}

TEST_F(SettingsDialogTest, SynchronisingAsTheAnonymousUserDoesNothingOnlineAndNeedsAConnection) {
    SessionManager::startAnonymousSession();
    SettingsDialog* dialog = showSettings();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->syncButton(), nullptr);
    const size_t before = server.requests().size();
    dialog->syncButton()->activate();
    loop.frames(30);
    EXPECT_FALSE(dialog->isSyncing());
    EXPECT_TRUE(messagesShown().empty());
    EXPECT_EQ(server.requests().size(), before);

    // The same press now brings up a message, so the connection is checked even for a user who has
    // nothing to synchronise.
    connected = false;
    dialog->syncButton()->activate();
    loop.frames(20);
    EXPECT_TRUE(messageShown(NoConnectionDialog::kMessage));
}

TEST_F(SettingsDialogTest, WithoutASessionThereIsNoSyncButton) {
    SettingsDialog* dialog = showSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->syncButton(), nullptr);
}

// Follows the switch through three presses. The first stores 1 at once and opens no gate; the
// second and third each open a gate, and the setting stays 1 until a gate gets its right answer,
// which stores 0.
TEST_F(SettingsDialogTest, SwitchingTheGateOnIsImmediateAndSwitchingItOffAsksTheGate) {
    SettingsDialog* dialog = showSettings();
    ASSERT_NE(dialog, nullptr);
    eng::SwitchBarItem* toggle = dialog->parentalControlToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->index(), SettingsDialog::kSwitchOff);

    toggle->activate();
    EXPECT_EQ(toggle->index(), SettingsDialog::kSwitchOn);
    EXPECT_EQ(gateSetting(), 1);
    EXPECT_EQ(dialog->gate(), nullptr);

    // Off: a gate without the hide box; a wrong answer leaves the gate on.
    toggle->activate();
    ParentalControlDialog* gate = dialog->gate();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isShown());
    EXPECT_FALSE(gate->hideBox()->visible());
    gate->icons()[static_cast<size_t>(wrongAnswer(gate))]->activate();
    loop.frames(20);
    // The failure message is a dialog of its own and is dismissed before the switch is pressed
    // again.
    gate->failureMessage()->dismiss(false);
    loop.frames(20);
    EXPECT_EQ(toggle->index(), SettingsDialog::kSwitchOn);
    EXPECT_EQ(gateSetting(), 1);

    // A new gate with its own question; the right answer switches it off.
    toggle->activate();
    ParentalControlDialog* second = dialog->gate();
    ASSERT_NE(second, nullptr);
    // The right icon is read from this second gate, since the first gate's answer need not apply
    // to it.
    second->icons()[static_cast<size_t>(second->rightAnswer())]->activate();
    loop.frames(20);
    EXPECT_EQ(toggle->index(), SettingsDialog::kSwitchOff);
    EXPECT_EQ(gateSetting(), 0);
    EXPECT_FALSE(ParentalControlDialog::mustShowParentalControl());
}

TEST_F(SettingsDialogTest, TheSwitchShowsTheStoredSetting) {
    // Stored before the dialog is created: the switch has to take its position from the setting,
    // with no press involved.
    AppSettings().setSettingLong(AppSettings::kSettingParentalControl, 1);
    SettingsDialog* dialog = showSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentalControlToggle()->index(), SettingsDialog::kSwitchOn);
}

TEST_F(SettingsDialogTest, APressThatWandersOffDoesNothing) {
    SettingsDialog* dialog = showSettings();
    ASSERT_NE(dialog, nullptr);
    eng::SwitchBarItem* toggle = dialog->parentalControlToggle();
    // A node's position is relative to its parent, while the loop's touches are given in world
    // coordinates, so the parent does the conversion.
    const eng::P2 at = toggle->parent()->toWorld(toggle->position());
    loop.down(1, at);
    EXPECT_TRUE(toggle->selected());
    // Moving 40 to the right while pressed deselects the switch, and the release out there must
    // leave the setting at 0.
    loop.move(1, eng::P2(at.x + 40.f, at.y));
    EXPECT_FALSE(toggle->selected());
    loop.up(1, eng::P2(at.x + 40.f, at.y));
    EXPECT_EQ(gateSetting(), 0);

    // A plain tap at the same point does switch it on, which shows that the earlier press failed
    // because of the move and not because it missed the switch.
    loop.tap(1, at);
    EXPECT_EQ(gateSetting(), 1);
}

}  // namespace
