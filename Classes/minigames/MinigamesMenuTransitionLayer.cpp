/*
 * Shows the intro and hands over to the menu in two stages. The picture is loaded and fitted in
 * init, while the background and the motions wait until the scene transition has finished. A timed
 * chain on the layer then ends in showMenu; without a picture the menu is opened at once.
 */
#include "minigames/MinigamesMenuTransitionLayer.h"

#include <vector>

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InstantMotions.h"
#include "engine/Stage.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Surface.h"
#include "minigames/MinigamesMenuScene.h"
#include "scenekit/LHSprite.h"
#include "ui/UIUtils.h"

MinigamesMenuTransitionLayer* MinigamesMenuTransitionLayer::create(bool returnToHome) {
    return eng::make<MinigamesMenuTransitionLayer>(returnToHome);
}

bool MinigamesMenuTransitionLayer::init(bool returnToHome) {
    if (!BaseLayer::init()) {
        return false;
    }
    returnToHome_ = returnToHome;
    // The default format is shared by later image loads, so it is saved and put back; only the
    // intro takes 16 bits per pixel.
    const eng::PixelFormat before = eng::Surface::defaultFormat();
    eng::Surface::setDefaultFormat(eng::PixelFormat::RGBA4444);
    intro_ = eng::ImageNode::createFromFile(kIntroPicture);
    eng::Surface::setDefaultFormat(before);
    const eng::Sz window = eng::Stage::instance()->windowSize();
    if (intro_) {
        const float h = intro_->contentSize().h;
        // Fits the height alone: a picture 600 high in a window 900 high gets scale 1.5. A height
        // of zero keeps scale 1 and avoids the division.
        intro_->setScale(h > 0.f ? window.h / h : 1.f);
        intro_->setAnchor(eng::P2(0.5f, 0.5f));
        intro_->setPosition(window.w * 0.5f, window.h * 0.5f);
        addChild(intro_.get(), 1);
    }
    return true;
}

void MinigamesMenuTransitionLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    // A repeated call stops here, so the background and the chain are set up only once.
    if (started_) {
        return;
    }
    started_ = true;
    if (old::LHSprite* background =
            old::LHSprite::spriteWithName("background", "background", kSpriteDocument)) {
        const eng::Sz window = eng::Stage::instance()->windowSize();
        background->setAnchor(eng::P2(0.5f, 0.5f));
        background->setPosition(window.w * 0.5f, window.h * 0.5f);
        UIUtils::scaleToScreenSize(background);
        addChild(background, 0);
    }
    if (!intro_) {
        showMenu();
        return;
    }
    // ScaleTo takes an absolute target, so the fitted scale is doubled here: 1.5 grows to 3.
    const float scale = intro_->scaleX() * 2.f;
    intro_->run(eng::make<eng::MoveTo>(2.f, eng::P2(800.f, 600.f)));
    intro_->run(eng::make<eng::ScaleTo>(2.f, scale, scale));
    // The fade starts at 1.5 s and runs on the picture by itself, so the second wait is what holds
    // showMenu back until 2 s, when fade, move and growth are over.
    run(eng::make<eng::Chain>(std::vector<eng::Motion*>{
        eng::make<eng::Wait>(1.5f), eng::make<eng::CallMotion>([this] {
            if (intro_) {
                intro_->run(eng::make<eng::FadeTo>(0.5f, 0));
            }
        }),
        eng::make<eng::Wait>(0.5f), eng::make<eng::CallMotion>([this] { showMenu(); })}));
}

void MinigamesMenuTransitionLayer::showMenu() {
    MinigamesMenuScene* menu = MinigamesMenuScene::create(returnToHome_);
    // If no menu could be created, the running scene stays.
    if (menu != nullptr) {
        eng::Stage::instance()->replace(menu->baseScene());
    }
}
