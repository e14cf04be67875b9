#pragma once

#include <string>

#include "engine/Geometry.h"

namespace comicscreatorv2 {

// Limits and names of the comics creator.
struct Constants {
    // Written into every document and the only version read.
    static constexpr int kComicJsonVersion = 2;
    static constexpr int kMaxUndoSteps = 30;
    // Backgrounds and bubbles count too.
    static constexpr int kMaxAssetsInCanvas = 50;
    static constexpr float kComicPreviewMaxWidth = 500.f;
    static constexpr float kComicPreviewMaxHeight = 500.f;
    static constexpr const char* kGestureTutorialDefaultsKey = "gestureTutorialCompleted";
    static constexpr const char* kDoubleTapTutorialDefaultsKey = "doubleTapTutorialCompleted";

    // "comics_creator/assets/" plus "hd/" with high-resolution resources, else "sd/"; every picture
    // path of a comic is relative to it.
    static std::string getAssetsRootPath();
};

}  // namespace comicscreatorv2
