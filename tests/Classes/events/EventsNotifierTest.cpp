/*
 * Checks how app events reach their subscribers: in subscription order, once each, and with the
 * list open to change during a notification. Recorders with different names write to one shared
 * log, so the order across subscribers can be compared as a plain list of strings. The later tests
 * go through the host callbacks, whose calls are queued and arrive on the next frame. Those
 * callbacks are shared by the whole process, so the tests that use them reset the slots.
 */
#include "events/EventsNotifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/Loop.h"
#include "host/HostCallbacks.h"

namespace {

class Recorder : public EventsNotifierSubscriber {
public:
    // The log is borrowed and must outlive the recorder; several recorders may share it.
    Recorder(std::string name, std::vector<std::string>* log) : _name(std::move(name)), _log(log) {}
    void onEventWillEnterBackground() override { record("background"); }
    void onEventDidEnterForeground() override { record("foreground"); }
    void onEventDidPressBackKey() override {
        record("back");
        if (onBack) {
            onBack();
        }
    }
    void onEventDidFinishExternalRegistration(const std::string& user, const std::string& password) override {
        record("registered " + user + "/" + password);
    }
    // Optional hook, run after the event has been logged, so a subscriber that removes itself
    // still shows up in that round.
    std::function<void()> onBack;

private:
    void record(const std::string& what) { _log->push_back(_name + ":" + what); }
    std::string _name;
    std::vector<std::string>* _log;
};

TEST(EventsNotifier, NotifiesInOrderOnceEach) {
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log);
    EventsNotifier n;
    n.subscribe(&a);
    n.subscribe(&b);
    // The repeated subscriber and the null are both ignored: four calls leave a count of 2, and
    // "a" keeps its first place.
    n.subscribe(&a);
    n.subscribe(nullptr);
    EXPECT_EQ(2u, n.subscriberCount());
    n.notifyWillEnterBackground();
    n.notifyExternalRegsitrationFinished("ana", "pw");
    EXPECT_EQ((std::vector<std::string>{"a:background", "b:background", "a:registered ana/pw",
                                        "b:registered ana/pw"}),
              log);
}

TEST(EventsNotifier, SubscribersMayChangeTheListWhileNotified) {
    std::vector<std::string> log;
    EventsNotifier n;
    auto self = std::make_unique<Recorder>("self", &log);
    auto victim = std::make_unique<Recorder>("victim", &log);
    Recorder killer("killer", &log), last("last", &log), late("late", &log);
    n.subscribe(self.get());
    n.subscribe(&killer);
    n.subscribe(victim.get());
    n.subscribe(&last);
    // Unsubscribes itself; removes and destroys a later subscriber; adds one that waits for next time.
    self->onBack = [&] { n.unsubscribe(self.get()); };
    killer.onBack = [&] {
        // Unsubscribing comes before destruction, so the notifier holds no pointer to a dead
        // object when the round reaches the victim's place.
        n.unsubscribe(victim.get());
        victim.reset();
        n.subscribe(&late);
    };
    n.notifyDidPressBackKey();
    // The victim is gone before its turn and "late" joined too late, so neither appears in this
    // round.
    EXPECT_EQ((std::vector<std::string>{"self:back", "killer:back", "last:back"}), log);
    log.clear();
    // Without this the second round would run the hook again, with the victim already reset to
    // null.
    killer.onBack = nullptr;
    n.notifyDidPressBackKey();
    EXPECT_EQ((std::vector<std::string>{"killer:back", "last:back", "late:back"}), log);
}

TEST(EventsNotifier, HostCallbacksReachSubscribersOnTheNextFrame) {
    eng::test::Loop loop;
    loop.start();
    std::vector<std::string> log;
    Recorder r("r", &log);
    EventsNotifier n;
    n.registerHostCallbacks();
    n.subscribe(&r);
    HostCallbacks* host = HostCallbacks::sharedInstance();
    host->nativeOnBackKeyPressed();
    host->nativeOnWillEnterBackground();
    host->nativeOnDidEnterForeground();
    host->nativeSetCredentialsAfterRegister("luz", "secreto");
    // Nothing may be delivered inside the host calls themselves; one frame then delivers all four
    // in call order.
    EXPECT_TRUE(log.empty());
    loop.frames(1);
    EXPECT_EQ(
        (std::vector<std::string>{"r:back", "r:background", "r:foreground", "r:registered luz/secreto"}),
        log);
    // Empties the shared slots so that callbacks tied to this local notifier do not carry over
    // into later tests.
    host->resetSlots();
}

TEST(EventsNotifier, SharedNotifierOwnsTheHostSlot) {
    // Starts from empty slots, so the non-null check below proves this registration and not one
    // left by an earlier test.
    HostCallbacks::sharedInstance()->resetSlots();
    EventsNotifier* shared = EventsNotifier::sharedEventsNotifier();
    EXPECT_EQ(shared, EventsNotifier::sharedEventsNotifier());
    shared->registerHostCallbacks();
    EXPECT_NE(nullptr, HostCallbacks::sharedInstance()->appEventsSlot().get());
    {
        // A short-lived notifier going away leaves the slot to whoever holds it.
        EventsNotifier other;
    }
    EXPECT_NE(nullptr, HostCallbacks::sharedInstance()->appEventsSlot().get());
    HostCallbacks::sharedInstance()->resetSlots();
}

}  // namespace
