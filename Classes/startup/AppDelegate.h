#pragma once

#include <string>
#include <vector>

// The application object: the host's start-up call and the engine's lifecycle calls land here.
class AppDelegate {
public:
    static constexpr const char* kViewName = "Rirez Tarvelo";

    // What the drawing surface is asked for before the view exists.
    struct ContextAttributes {
        int red = 8;
        int green = 8;
        int blue = 8;
        int alpha = 8;
        int depth = 24;
        int stencil = 8;
    };
    static ContextAttributes contextAttributes() { return ContextAttributes(); }

    // The file search paths, in lookup order, and the textures pinned for the whole run.
    static std::vector<std::string> searchPaths();
    static std::vector<std::string> pinnedTextures();

    // The start-up sequence: view, design size, frame rate, search paths, pinned textures, version
    // change, host wiring, overlay, launch scene, texture cleaner. Answers true.
    bool applicationDidFinishLaunching();
    // Going to the background stops the frame loop's animation; coming back starts it again.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // Loads each image into the texture cache and keeps an extra reference on it, so that the periodic
    // clean-up never drops it. Names that cannot be loaded are skipped.
    static void preloadTextures(const std::vector<std::string>& names);
    static size_t pinnedTextureCount();
    // Lets go of the pinned textures (tests, shutdown).
    static void releasePinnedTextures();

    // The interface language decides the app database's name, the service deployment and the access
    // table's language rows (run by the start-up; tests call it after changing the device language).
    static void wireLanguage();

private:
    static void wireHost();
};
