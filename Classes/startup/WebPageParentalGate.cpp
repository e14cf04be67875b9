/*
 * Tells a page viewer whether it may go on, either at once or after a parental dialog has been
 * answered. run() makes a gate object that serves as the dialog's delegate, gives it to the viewer
 * to own, and only then shows the dialog.
 */
#include "startup/WebPageParentalGate.h"

#include <memory>

#include "profile/ParentalControlDialog.h"
#include "webviews/NativeWebViewScene.h"

void WebPageParentalGate::run(NativeWebViewScene* viewer) {
    if (viewer == nullptr) {
        return;
    }
    if (!ParentalControlDialog::mustShowParentalControl()) {
        viewer->onParentalControlSuccess();
        return;
    }
    auto held = std::make_shared<WebPageParentalGate>(viewer);
    held->gate_ = ParentalControlDialog::create(ParentalControlDialog::kControlTypeRandom, held.get());
    if (!held->gate_) {
        viewer->onParentalControlWrong();
        return;
    }
    // Fetched before the move below, which leaves held empty.
    ParentalControlDialog* gate = held->gate_.get();
    viewer->holdParentalGate(std::move(held));
    gate->show(viewer);
}

WebPageParentalGate::WebPageParentalGate(NativeWebViewScene* viewer) : viewer_(viewer) {}

// The dialog was given a plain pointer to this object, so it is cleared in case the dialog lives
// longer.
WebPageParentalGate::~WebPageParentalGate() {
    if (gate_) {
        gate_->setGateDelegate(nullptr);
    }
}

bool WebPageParentalGate::onParentalControlSuccess(ParentalControlDialog* /*gate*/) {
    viewer_->onParentalControlSuccess();
    return true;
}

bool WebPageParentalGate::onParentalControlWrong(ParentalControlDialog* /*gate*/) {
    viewer_->onParentalControlWrong();
    return true;
}
