/*
 * Builds a small button that toggles a panel of switches and address fields, and routes overlay
 * touches to them by its own hit test. A touch that begins on a button is remembered in pressed_
 * until it ends or is cancelled, and the button's action runs only on a release over it. The first
 * two switches write the typed or built-in address into Debug, where a non-empty address means on.
 * Editing a field turns its switch off again, so a new address takes effect only when the switch
 * is next tapped.
 */
#include "profile/DebugLayer.h"

#include "engine/Pointer.h"
#include "engine/Prefs.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/TextEntry.h"
#include "profile/Debug.h"
#include "ui/ColorNode.h"
#include "ui/OverlayLayer.h"
#include "ui/UIUtils.h"

namespace {

// The generic buttons' colours (UIUtils::genericButton): the "debug" button's and the switches'.
constexpr int kDebugButtonColour = 2;
constexpr int kSwitchColour = 3;

const char* const kSwitchTexts[] = {"mmo devlop server", "app devlop server", "remote minigames"};

// Recurses through the whole subtree, so the dimming does not depend on a node passing its opacity
// on to its children.
void setOpacityDeep(eng::GraphNode* node, uint8_t opacity) {
    node->setOpacity(opacity);
    for (eng::GraphNode* child : node->children()) {
        setOpacityDeep(child, opacity);
    }
}

}  // namespace

DebugLayer* DebugLayer::getInstance() {
    // The static pointer owns the layer for the rest of the process. It is initialised once, so a
    // failed creation is not tried again and later calls return null as well.
    static eng::Ptr<DebugLayer> instance(eng::make<DebugLayer>());
    return instance.get();
}

void DebugLayer::install() {
    DebugLayer* layer = getInstance();
    // The parent test makes a repeated call harmless: the layer is not added twice, and one that
    // has already been unlocked is not hidden again.
    if (layer != nullptr && layer->parent() == nullptr) {
        layer->setVisible(false);
        OverlayLayer::sharedInstance()->addChild(layer);
    }
}

bool DebugLayer::init() {
    if (!eng::Plane::init()) {
        return false;
    }
    const eng::Sz size = contentSize();
    debugButton_ = UIUtils::genericButton(UIUtils::kGenericButtonSizeSmall, kDebugButtonColour,
                                          UIUtils::labelTTF2("debug", 1, 50.f, UIUtils::kLabelColorRed, 1.f));
    if (!debugButton_) {
        return false;
    }
    debugButton_->setScale(0.4f);
    debugButton_->setAnchor(eng::P2(0.5f, 0.5f));
    // The content size is unscaled, so half the drawn height is height * 0.4 * 0.5. With a height
    // of 100 the centre lies at y 22 and the button spans 2 to 42.
    debugButton_->setPosition(size.w * 0.1f, 2.f + debugButton_->contentSize().h * 0.4f * 0.5f);
    debugButton_->setAction([this](eng::BarItem* sender) { onDebugItemClick(sender); });
    addChild(debugButton_.get(), 1);

    panel_ = eng::Plane::create();
    panel_->setContentSize(size);
    panel_->setVisible(false);
    panel_->addChild(ColorNode::create(eng::RGBA8(0, 0, 0, 150), size));
    addChild(panel_.get(), 0);

    // Same order as kSwitchTexts and as the accessors mmoSwitch(), serverSwitch() and
    // minigamesSwitch(); reorder them together.
    void (DebugLayer::*actions[])(eng::BarItem*) = {&DebugLayer::onMMOServerItemClick,
                                                    &DebugLayer::onAppServerItemClick,
                                                    &DebugLayer::onMinigamesRemoteItemClick};
    float total = 0.f;
    for (int i = 0; i < 3; ++i) {
        // Each call makes a new label, because the button is given two and they must be separate
        // nodes.
        auto label = [i] {
            return UIUtils::labelTTF2(kSwitchTexts[i], 1, 35.f, UIUtils::kLabelColorBlack, 1.f);
        };
        switches_[i] =
            UIUtils::genericButton(UIUtils::kGenericButtonSizeBig, kSwitchColour, label(), label());
        if (!switches_[i]) {
            return false;
        }
        switches_[i]->setScale(0.8f);
        switches_[i]->setAnchor(eng::P2(0.5f, 0.5f));
        auto action = actions[i];
        switches_[i]->setAction([this, action](eng::BarItem* sender) { (this->*action)(sender); });
        total += 22.f + switches_[i]->contentSize().h * 0.8f;
        setButttonOff(switches_[i].get());
        panel_->addChild(switches_[i].get());
    }
    // Starts from the top of a block of height total centred in the layer. With a layer height of
    // 640 and switches 100 high, total is 3 * (22 + 80) = 306 and the first centre is at 640 - 167
    // = 473. The next ones follow 122 lower each, at 351 and 229.
    eng::P2 at(size.w * 0.5f, size.h - (size.h - total) * 0.5f);
    const std::string placeholders[] = {Debug::kDevlopMMOEnvironment(), Debug::kDevlopServerEnvironment()};
    const char* const keys[] = {kMMOFieldKey, kServerFieldKey};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            at.y -= switches_[i - 1]->contentSize().h + 22.f;
        }
        switches_[i]->setPosition(at);
        // Only the first two switches have an address; fields_, placeholders and keys share their
        // index.
        if (i < 2) {
            fields_[i] = eng::TextEntry::create(placeholders[i], UIUtils::fontNameForUIFont2(0), 30.f);
            if (!fields_[i]) {
                return false;
            }
            fields_[i]->setListener(this);
            fields_[i]->setAnchor(eng::P2(0.5f, 1.f));
            // The anchor is the field's top edge, so it hangs from the switch's drawn lower edge:
            // 473 - 40 = 433 in the example above.
            fields_[i]->setPosition(at.x + 5.f, at.y - switches_[i]->contentSize().h * 0.8f * 0.5f);
            // The stored address is only shown here. Its switch stays off and Debug is not touched
            // until the switch is tapped.
            fields_[i]->setText(eng::Prefs::instance()->getString(keys[i]));
            panel_->addChild(fields_[i].get());
        }
    }
    return true;
}

void DebugLayer::setButttonOn(eng::GraphNode* node) {
    if (node != nullptr) {
        setOpacityDeep(node, 255);
    }
}

void DebugLayer::setButttonOff(eng::GraphNode* node) {
    if (node != nullptr) {
        setOpacityDeep(node, 127);
    }
}

void DebugLayer::onDebugItemClick(eng::BarItem*) {
    panel_->setVisible(!panel_->visible());
}

void DebugLayer::onMMOServerItemClick(eng::BarItem*) {
    // The address itself is the switch's state, so no separate flag can disagree with it.
    if (!Debug::getCustomMMOEnvironment().empty()) {
        Debug::setCustomMMOEnvironment("");
        setButttonOff(mmoSwitch());
        return;
    }
    const std::string typed = fields_[0]->text();
    Debug::setCustomMMOEnvironment(typed.empty() ? Debug::kDevlopMMOEnvironment() : typed);
    setButttonOn(mmoSwitch());
}

// Works like the online-world switch, but on the second field. Turning it either way also empties
// the catalogue, through Debug.
void DebugLayer::onAppServerItemClick(eng::BarItem*) {
    if (!Debug::getCustomServerEnvironment().empty()) {
        Debug::setCustomServerEnvironment("");
        setButttonOff(serverSwitch());
        return;
    }
    const std::string typed = fields_[1]->text();
    Debug::setCustomServerEnvironment(typed.empty() ? Debug::kDevlopServerEnvironment() : typed);
    setButttonOn(serverSwitch());
}

void DebugLayer::onMinigamesRemoteItemClick(eng::BarItem*) {
    const bool on = !Debug::getMinigamesIsDebugMode();
    Debug::setMinigamesIsDebugMode(on);
    on ? setButttonOn(minigamesSwitch()) : setButttonOff(minigamesSwitch());
}

// Switching off first keeps an address that no longer matches the field from staying in use. For
// the service field this empties the catalogue even when the text is unchanged.
bool DebugLayer::onTextFieldDetachWithIME(eng::TextEntry* field) {
    if (field == fields_[0].get()) {
        Debug::setCustomMMOEnvironment("");
        setButttonOff(mmoSwitch());
        eng::Prefs::instance()->setString(kMMOFieldKey, field->text());
    } else if (field == fields_[1].get()) {
        Debug::setCustomServerEnvironment("");
        setButttonOff(serverSwitch());
        eng::Prefs::instance()->setString(kServerFieldKey, field->text());
    } else {
        return false;
    }
    eng::Prefs::instance()->flush();
    return false;
}

bool DebugLayer::hits(eng::GraphNode* node, eng::Pointer* touch) {
    if (node == nullptr || touch == nullptr || !node->visible()) {
        return false;
    }
    // In the node's own space its box runs from 0 to the content size whatever its scale, so the
    // scaled buttons need no correction here. The edges count as inside. Only the node's own
    // visible flag is tested, so callers must check the panel's.
    const eng::P2 p = node->fromWorld(touch->location());
    return p.x >= 0.f && p.y >= 0.f && p.x <= node->contentSize().w && p.y <= node->contentSize().h;
}

bool DebugLayer::overlayTouchBegan(eng::Pointer* touch, eng::PointerEvent*) {
    if (!visible()) {
        return false;
    }
    // Tested before the panel's visibility, because this button must also work while the panel is
    // closed.
    if (hits(debugButton_.get(), touch)) {
        pressed_ = debugButton_.get();
        pressed_->select();
        return true;
    }
    if (!panel_->visible()) {
        return false;
    }
    for (const eng::Ptr<eng::ImageBarItem>& item : switches_) {
        if (hits(item.get(), touch)) {
            pressed_ = item.get();
            pressed_->select();
            return true;
        }
    }
    for (const eng::Ptr<eng::TextEntry>& field : fields_) {
        if (hits(field.get(), touch)) {
            // A field opens on touch down and leaves pressed_ empty, so the end of this touch does
            // nothing more.
            field->openKeyboard();
            return true;
        }
    }
    return false;
}

void DebugLayer::overlayTouchMoved(eng::Pointer*, eng::PointerEvent*) {}

void DebugLayer::overlayTouchEnded(eng::Pointer* touch, eng::PointerEvent*) {
    if (!pressed_) {
        return;
    }
    // The local pointer keeps the item alive, and pressed_ is cleared before the action runs, so
    // the action finds no press under way.
    eng::Ptr<eng::BarItem> item = pressed_;
    pressed_ = nullptr;
    item->unselect();
    if (hits(item.get(), touch)) {
        item->activate();
    }
}

// Removes the highlight without running the action.
void DebugLayer::overlayTouchCancelled(eng::Pointer*, eng::PointerEvent*) {
    if (pressed_) {
        pressed_->unselect();
        pressed_ = nullptr;
    }
}
