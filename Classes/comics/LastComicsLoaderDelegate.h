#pragma once

#include <vector>

namespace eng {
class Bitmap;
}
class LastComicsLoader;

// Hears how a load of the daily strips goes, on the drawing thread.
class LastComicsLoaderDelegate {
public:
    virtual ~LastComicsLoaderDelegate() = default;
    virtual void onLastComicsLoaderStarted(LastComicsLoader* /*loader*/) {}
    // The strips received, newest first; valid during the call (retain them to keep them).
    virtual void onLastComicsLoaderFinished(LastComicsLoader* loader,
                                            const std::vector<eng::Bitmap*>& images) = 0;
    // Nothing to show at all: no strip is stored and none could be fetched.
    virtual void onLastComicsLoaderError(LastComicsLoader* /*loader*/) {}
};
