/*
 * Routes calls from screens to the shared overlay layer and back-key handler, and keeps two pieces
 * of process-wide state: the radio panel pointer and the visibility last asked for. The two may be
 * set in either order, since each setter applies the wish once a panel is known.
 */
#include "app/FrameServices.h"

#include "app/RadioPanel.h"
#include "engine/Stage.h"
#include "ui/BackKeyHandler.h"
#include "ui/OverlayLayer.h"

namespace {

bool& radioVisible() {
    static bool visible = true;
    return visible;
}

RadioPanel*& panelSlot() {
    static RadioPanel* panel = nullptr;
    return panel;
}

}  // namespace

eng::GraphNode* FrameServices::overlayNode() {
    OverlayLayer* overlay = OverlayLayer::sharedInstance();
    // A stage reset drops its notification node; put the overlay back then.
    if (overlay && eng::Stage::instance()->overlayNode() != overlay) {
        OverlayLayer::install();
    }
    return overlay;
}

void FrameServices::installOverlay() {
    OverlayLayer::install();
}

void FrameServices::pushBackKeyListener(BackKeyListener* listener) {
    BackKeyHandler::sharedBackKeyHandler()->pushListener(listener);
}

void FrameServices::removeBackKeyListener(BackKeyListener* listener) {
    BackKeyHandler::sharedBackKeyHandler()->removeListener(listener);
}

bool FrameServices::isBackKeyListener(BackKeyListener* listener) {
    return BackKeyHandler::sharedBackKeyHandler()->contains(listener);
}

void FrameServices::setRadioOverlayVisible(bool visible) {
    // Stored even with no panel: a false set early reaches the panel when setRadioPanel() installs
    // it later.
    radioVisible() = visible;
    if (RadioPanel* panel = panelSlot()) {
        panel->setPanelVisible(visible);
    }
}

void FrameServices::setRadioPanel(RadioPanel* panel) {
    // Not owned, so null has to be passed before the panel is destroyed.
    panelSlot() = panel;
    if (panel != nullptr) {
        panel->setPanelVisible(radioVisible());
    }
}

RadioPanel* FrameServices::radioPanel() {
    return panelSlot();
}

bool FrameServices::radioOverlayVisible() {
    return radioVisible();
}
