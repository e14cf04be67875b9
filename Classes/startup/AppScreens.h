#pragma once

class HomeScene;

// The one place that knows every screen of the app: it gives the navigator an opener for each
// identifier whose screen exists, and the access checks their doors make. Screens open each other
// through the navigator and never include one another.
class AppScreens {
public:
    // Registers every opener and the access gate. Running it again is harmless.
    static void install();
    // Puts the radio's panel on the overlay at its right edge and makes it the frame's radio panel.
    static void installRadioPanel();
    // Where the panel sits among the overlay's children: dialogs and the loading layer come above it.
    static constexpr int kRadioPanelZ = -1;
    // The home at the bottom of the scene stack, or null before the splash has handed over.
    static HomeScene* home();
    // The home is at the bottom and ready (see HomeScene::isReady).
    static bool homeReady();
};
