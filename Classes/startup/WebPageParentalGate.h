#pragma once

#include "engine/Ptr.h"
#include "profile/ParentalControlDialogDelegate.h"

class NativeWebViewScene;

// The parental gate in front of the plain page viewer. When the settings ask for the gate, its dialog
// comes up over the viewer before any page is requested, and the viewer hears how it went; when they do
// not, the viewer loads its page at once. A gate that is required but cannot be built keeps the page
// away, as a failed gate does. Lives as long as its viewer, which holds it.
class WebPageParentalGate : public ParentalControlDialogDelegate {
public:
    // What the web-page screen's opener gives its viewer (NativeWebViewScene::setParentalGate).
    static void run(NativeWebViewScene* viewer);

    explicit WebPageParentalGate(NativeWebViewScene* viewer);
    ~WebPageParentalGate() override;
    WebPageParentalGate(const WebPageParentalGate&) = delete;
    WebPageParentalGate& operator=(const WebPageParentalGate&) = delete;

    bool onParentalControlSuccess(ParentalControlDialog* gate) override;
    bool onParentalControlWrong(ParentalControlDialog* gate) override;

private:
    NativeWebViewScene* viewer_;
    eng::Ptr<ParentalControlDialog> gate_;
};
