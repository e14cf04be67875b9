#pragma once

// Hears the avatar card's page loads, on the drawing thread.
class ProfileAvatarCardDelegate {
public:
    virtual ~ProfileAvatarCardDelegate() = default;
    virtual void onBeginLoad() {}
    virtual void onEndLoad(bool /*success*/) {}
};
