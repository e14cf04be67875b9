#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/EventsNotifierSubscriber.h"

// Fans the host's lifecycle, back-key and registration events out to subscribers, on the drawing thread.
// Subscribers are not owned. A notification walks a copy of the list and skips anyone unsubscribed in the
// meantime, so a subscriber may subscribe or unsubscribe others, or itself, while it is being notified.
class EventsNotifier {
public:
    // The process-wide notifier; on creation it takes the host's app-events callback slot.
    static EventsNotifier* sharedEventsNotifier();

    EventsNotifier();
    ~EventsNotifier();
    EventsNotifier(const EventsNotifier&) = delete;
    EventsNotifier& operator=(const EventsNotifier&) = delete;

    void subscribe(EventsNotifierSubscriber* subscriber);
    void unsubscribe(EventsNotifierSubscriber* subscriber);
    bool isSubscribed(EventsNotifierSubscriber* subscriber) const;
    size_t subscriberCount() const { return _subscribers.size(); }

    void notifyWillEnterBackground();
    void notifyDidEnterForeground();
    void notifyDidPressBackKey();
    void notifyExternalRegsitrationFinished(const std::string& userName, const std::string& password);

    // Puts this notifier in the host's slot for back key, background/foreground and registration.
    void registerHostCallbacks();

private:
    class HostListener;
    void notifyAll(const std::function<void(EventsNotifierSubscriber*)>& call);

    std::vector<EventsNotifierSubscriber*> _subscribers;
    std::unique_ptr<HostListener> _hostListener;
};
