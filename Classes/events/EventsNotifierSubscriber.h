#pragma once

#include <string>

// Hears the app's lifecycle, back-key and outside-registration events. Every operation does nothing by
// default.
class EventsNotifierSubscriber {
public:
    virtual ~EventsNotifierSubscriber() = default;
    virtual void onEventWillEnterBackground() {}
    virtual void onEventDidEnterForeground() {}
    virtual void onEventDidPressBackKey() {}
    virtual void onEventDidFinishExternalRegistration(const std::string& /*userName*/,
                                                      const std::string& /*password*/) {}
};
