#pragma once

#include "app/BaseLayer.h"

// The screen the splash hands over to until the home hub exists: an empty screen in the home colours.
// Its scene sits at the bottom of the scene stack like the home scene will.
class HomeStandInLayer : public BaseLayer {
public:
    static constexpr const char* kName = "home.standin";

    static HomeStandInLayer* create();
    static eng::SceneRoot* scene();
    bool init() override;
    // The root screen stays: leaving it would end the app.
    bool handleBackKeyExit() override { return true; }
};
