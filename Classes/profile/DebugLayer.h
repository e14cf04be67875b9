#pragma once

#include <string>

#include "engine/Plane.h"
#include "engine/Ptr.h"
#include "engine/controls/TextEntryListener.h"
#include "ui/OverlayLayerTouchListener.h"

namespace eng {
class BarItem;
class ImageBarItem;
class TextEntry;
}  // namespace eng

// The developer panel on the overlay, hidden until the unlock sequence on the credits screen shows it;
// then its "debug" button stays for the rest of the run and toggles a panel of three switches (the
// development online world, the development service, the remote minigames) and the two addresses to use
// instead of the built-in development ones. The typed addresses persist in the user defaults; what the
// switches set lasts for the run.
class DebugLayer : public eng::Plane, public OverlayLayerTouchListener, public eng::TextEntryListener {
public:
    static constexpr const char* kMMOFieldKey = "DebugMMOField";
    static constexpr const char* kServerFieldKey = "kDebugServerField";
    static constexpr int kOverlayOrder = 2147483647;

    // Made and initialised on first use; none if its init fails.
    static DebugLayer* getInstance();
    // Adds the (hidden) panel to the overlay.
    static void install();

    bool init() override;

    void onDebugItemClick(eng::BarItem* sender);
    void onMMOServerItemClick(eng::BarItem* sender);
    void onAppServerItemClick(eng::BarItem* sender);
    void onMinigamesRemoteItemClick(eng::BarItem* sender);
    static void setButttonOn(eng::GraphNode* node);
    static void setButttonOff(eng::GraphNode* node);
    // Typing in a field ended: its switch goes off and the text is stored. False: the field may close.
    bool onTextFieldDetachWithIME(eng::TextEntry* field);
    bool onClose(eng::TextEntry* field) override { return onTextFieldDetachWithIME(field); }

    bool overlayTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;
    int overlayTouchOrder() override { return kOverlayOrder; }

    // --- state, for tests ---------------------------------------------------------------------------
    eng::ImageBarItem* debugButton() const { return debugButton_.get(); }
    eng::Plane* panel() const { return panel_.get(); }
    eng::ImageBarItem* mmoSwitch() const { return switches_[0].get(); }
    eng::ImageBarItem* serverSwitch() const { return switches_[1].get(); }
    eng::ImageBarItem* minigamesSwitch() const { return switches_[2].get(); }
    eng::TextEntry* mmoField() const { return fields_[0].get(); }
    eng::TextEntry* serverField() const { return fields_[1].get(); }

private:
    static bool hits(eng::GraphNode* node, eng::Pointer* touch);

    eng::Ptr<eng::ImageBarItem> debugButton_;
    eng::Ptr<eng::Plane> panel_;
    eng::Ptr<eng::ImageBarItem> switches_[3];
    eng::Ptr<eng::TextEntry> fields_[2];
    eng::Ptr<eng::BarItem> pressed_;
};
