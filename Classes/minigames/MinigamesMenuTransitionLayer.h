#pragma once

#include "app/BaseLayer.h"
#include "engine/Ptr.h"

namespace eng {
class ImageNode;
}

// The way into the minigames: the intro picture grows and fades over the menu's background, then a new
// scene with the menu replaces the running one. The back key does nothing meanwhile.
class MinigamesMenuTransitionLayer : public BaseLayer {
public:
    static constexpr const char* kIntroPicture = "minigames_intro.jpg";
    static constexpr const char* kSpriteDocument = "minigames_menu.pshs";

    // `returnToHome` goes on to the menu (see MinigamesMenuScene::create).
    static MinigamesMenuTransitionLayer* create(bool returnToHome);
    bool init(bool returnToHome);

    void onEnterTransitionDidFinish() override;
    bool handleBackKeyExit() override { return true; }

    eng::ImageNode* intro() const { return intro_.get(); }
    // Replaces the running scene with the menu's (the end of the intro).
    void showMenu();

private:
    bool returnToHome_ = false;
    bool started_ = false;
    eng::Ptr<eng::ImageNode> intro_;
};
