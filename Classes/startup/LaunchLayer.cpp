/*
 * Shows one picture over the whole window for a fixed time, then replaces its scene with the
 * splash. init() loads and fits the picture, while the timer starts in onEnter(), so the time
 * counts from when the layer enters the stage. If the picture cannot be loaded the layer stays
 * empty, but the hand-over still happens.
 */
#include "startup/LaunchLayer.h"

#include <algorithm>

#include "app/FrameServices.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/ImageNode.h"
#include "startup/SplashLayer.h"

LaunchLayer* LaunchLayer::create() {
    return eng::make<LaunchLayer>();
}

eng::SceneRoot* LaunchLayer::scene() {
    eng::SceneRoot* scene = eng::SceneRoot::create();
    if (LaunchLayer* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

bool LaunchLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    _image = eng::ImageNode::createFromFile(kImage);
    if (_image) {
        const eng::Sz win = contentSize();
        const eng::Sz img = _image->contentSize();
        _image->setAnchor(eng::P2(0.5f, 0.5f));
        _image->setPosition(win.w * 0.5f, win.h * 0.5f);
        // An empty picture would make the scale below divide by zero.
        if (img.w > 0.f && img.h > 0.f) {
            // Covers the screen. The overflow is cropped out of the texture rectangle rather than drawn off
            // screen, so no part of the picture is ever drawn outside the window.
            const float scale = std::max(win.w / img.w, win.h / img.h);
            // A 1000x500 picture in a 1000x1000 window gets scale max(1, 2) = 2. Then shownW is
            // min(1000, 500) = 500 and shownH is min(500, 500) = 500, so 250 is cropped from the
            // left and from the right.
            const float shownW = std::min(img.w, win.w / scale);
            const float shownH = std::min(img.h, win.h / scale);
            const eng::Box rect = _image->textureRect();
            _image->setTextureRect(eng::Box(rect.origin.x + (img.w - shownW) * 0.5f,
                                            rect.origin.y + (img.h - shownH) * 0.5f, shownW, shownH));
            _image->setScale(scale);
        }
        addChild(_image);
    }
    return true;
}

void LaunchLayer::onEnter() {
    BaseLayer::onEnter();
    FrameServices::setRadioOverlayVisible(false);
    once([this](float) { goToSplash(); }, kGoToSplashKey, kSeconds);
}

void LaunchLayer::goToSplash() {
    eng::Stage::instance()->replace(SplashLayer::scene());
}
