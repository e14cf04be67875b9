/*
 * Registers a repeating task with the stage's scheduler that clears unused entries from both
 * render caches. The scheduler alone holds the on/off state, so enabling, cancelling and asking
 * must all name the same owner and key.
 */
#include "app/TextureCacheCleaner.h"

#include "engine/FrameScheduler.h"
#include "engine/Stage.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"

TextureCacheCleaner* TextureCacheCleaner::sharedCleaner() {
    static TextureCacheCleaner cleaner;
    return &cleaner;
}

void TextureCacheCleaner::enable() {
    eng::Stage::instance()->scheduler()->every(
        this, [this](float dt) { cleanCache(dt); }, kScheduleKey, kIntervalSeconds);
}

void TextureCacheCleaner::disable() {
    eng::Stage::instance()->scheduler()->cancel(this, kScheduleKey);
}

bool TextureCacheCleaner::isEnabled() const {
    return eng::Stage::instance()->scheduler()->has(this, kScheduleKey);
}

void TextureCacheCleaner::cleanCache(float) {
    eng::SurfaceCache::instance()->removeUnused();
    eng::RegionCache::instance()->removeUnused();
}
