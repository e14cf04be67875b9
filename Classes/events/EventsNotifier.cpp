/*
 * Passes host events on to a list of subscribers. A private listener sits in the host's callback
 * slot and turns each host call into one of the public notify functions, which all go through
 * notifyAll(). The subscriber list has no lock, so its use must stay on one thread.
 */
#include "events/EventsNotifier.h"

#include <algorithm>

#include "host/HostCallbacks.h"

// Keeps the host's callback interface out of the notifier's public type. The plain owner pointer
// is valid because the notifier owns the listener.
class EventsNotifier::HostListener : public HostAppEventsListener {
public:
    explicit HostListener(EventsNotifier* owner) : _owner(owner) {}
    void onHostBackKeyPressed() override { _owner->notifyDidPressBackKey(); }
    void onHostWillEnterBackground() override { _owner->notifyWillEnterBackground(); }
    void onHostDidEnterForeground() override { _owner->notifyDidEnterForeground(); }
    void onHostCredentialsAfterRegister(const std::string& user, const std::string& password) override {
        _owner->notifyExternalRegsitrationFinished(user, password);
    }

private:
    EventsNotifier* _owner;
};

EventsNotifier* EventsNotifier::sharedEventsNotifier() {
    // The static is initialised once, on the first call, and the instance is not deleted, so its
    // pointer stays valid until the process ends.
    static EventsNotifier* instance = [] {
        EventsNotifier* n = new EventsNotifier();
        n->registerHostCallbacks();
        return n;
    }();
    return instance;
}

// Construction alone does not take the host's slot; registerHostCallbacks() does.
EventsNotifier::EventsNotifier() : _hostListener(std::make_unique<HostListener>(this)) {}

EventsNotifier::~EventsNotifier() {
    // This runs before the members are destroyed, so the listener still exists while the slot is
    // being cleared.
    HostCallbacks::sharedInstance()->appEventsSlot().clear(_hostListener.get());
}

void EventsNotifier::registerHostCallbacks() {
    HostCallbacks::sharedInstance()->appEventsSlot().set(_hostListener.get());
}

void EventsNotifier::subscribe(EventsNotifierSubscriber* subscriber) {
    // Null and duplicates are ignored, so each subscriber is called once per event and one
    // unsubscribe() is enough.
    if (subscriber != nullptr && !isSubscribed(subscriber)) {
        _subscribers.push_back(subscriber);
    }
}

void EventsNotifier::unsubscribe(EventsNotifierSubscriber* subscriber) {
    _subscribers.erase(std::remove(_subscribers.begin(), _subscribers.end(), subscriber), _subscribers.end());
}

bool EventsNotifier::isSubscribed(EventsNotifierSubscriber* subscriber) const {
    return std::find(_subscribers.begin(), _subscribers.end(), subscriber) != _subscribers.end();
}

void EventsNotifier::notifyAll(const std::function<void(EventsNotifierSubscriber*)>& call) {
    // With A, B and C subscribed, if A removes B and adds D, then B is skipped, C is called and D
    // first hears the next event.
    const std::vector<EventsNotifierSubscriber*> snapshot = _subscribers;
    for (EventsNotifierSubscriber* s : snapshot) {
        // One removed by an earlier subscriber may already be destroyed.
        if (isSubscribed(s)) {
            call(s);
        }
    }
}

void EventsNotifier::notifyWillEnterBackground() {
    notifyAll([](EventsNotifierSubscriber* s) { s->onEventWillEnterBackground(); });
}

void EventsNotifier::notifyDidEnterForeground() {
    notifyAll([](EventsNotifierSubscriber* s) { s->onEventDidEnterForeground(); });
}

void EventsNotifier::notifyDidPressBackKey() {
    notifyAll([](EventsNotifierSubscriber* s) { s->onEventDidPressBackKey(); });
}

void EventsNotifier::notifyExternalRegsitrationFinished(const std::string& userName,
                                                        const std::string& password) {
    // Capturing the strings by reference works because notifyAll() finishes before this function
    // returns.
    notifyAll(
        [&](EventsNotifierSubscriber* s) { s->onEventDidFinishExternalRegistration(userName, password); });
}
