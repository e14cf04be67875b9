#pragma once

// Drops textures and sprite frames nothing uses any more, every 10 seconds while enabled. Textures the
// program pins (an extra reference) survive every clean-up.
class TextureCacheCleaner {
public:
    static constexpr float kIntervalSeconds = 10.f;
    static constexpr const char* kScheduleKey = "TextureCacheCleaner::cleanCache";

    static TextureCacheCleaner* sharedCleaner();
    void enable();
    void disable();
    bool isEnabled() const;
    void cleanCache(float dt);
};
