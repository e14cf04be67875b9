#pragma once

class MessagesWhitelistLoader;

// Hears the whitelist downloads of a MessagesWhitelistLoader, always on the drawing thread. An observer
// may add or remove observers (itself included) from inside any of these calls.
class MessagesWhitelistLoaderObserver {
public:
    virtual ~MessagesWhitelistLoaderObserver() = default;
    virtual void onMessagesWhitelistLoaderBegin(MessagesWhitelistLoader* /*loader*/) {}
    virtual void onMessagesWhitelistLoaderFinish(MessagesWhitelistLoader* loader) = 0;
    virtual void onMessagesWhitelistLoaderFail(MessagesWhitelistLoader* loader) = 0;
};
