/*
 * Swaps named placeholder sprites of a loaded dialog document for real labels and buttons. Both
 * methods find the sprite through the dialog's loader, build the node, fit it to the placeholder's
 * frame and put it on the document's main layer. Callers must therefore have loaded the document
 * first. placeLabel() takes text that is already localized, while placeButton() localizes its text
 * itself.
 */
#include "minigames/MinigameDialogLayout.h"

#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/StrokeTextNode.h"
#include "engine/render/TextNode.h"
#include "i18n/Localization.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "ui/Dialog.h"
#include "ui/UIUtils.h"

eng::GraphNode* MinigameDialogLayout::placeLabel(Dialog* dialog, const std::string& placeholder,
                                                 const std::string& text, float size, int strokeColor,
                                                 float stroke, const eng::P2& anchor, bool outlined) {
    // A null dialog, a dialog without a loader and an unknown placeholder name all end in the same
    // null result.
    old::CustomLHLoader* loader = dialog != nullptr ? dialog->loader() : nullptr;
    old::LHSprite* ph = loader != nullptr ? loader->spriteWithUniqueName(placeholder) : nullptr;
    if (ph == nullptr) {
        return nullptr;
    }
    // The two label helpers return different pointer types, so one branch is cast to the common
    // base to let the conditional compile.
    eng::GraphNode* label =
        outlined ? static_cast<eng::GraphNode*>(
                       UIUtils::labelTTF2(text, UIUtils::kLabelFontHuggable, size, strokeColor, stroke))
                 : UIUtils::labelTTF(text, UIUtils::kLabelFontLondrina, size, strokeColor, stroke);
    if (label == nullptr) {
        return nullptr;
    }
    // The frame is measured while the placeholder is still in place, before the next call replaces
    // it.
    UIUtils::scaleLabelToFit(label, Placeholder::frameOf(ph).size);
    UIUtils::replacePlaceholder(ph, label, loader->layerWithUniqueName("MAIN_LAYER"), anchor);
    return label;
}

eng::GraphNode* MinigameDialogLayout::placeButton(Dialog* dialog, const std::string& placeholder,
                                                  const std::string& text, int color, float labelSize,
                                                  int labelColor, std::function<void()> action) {
    old::CustomLHLoader* loader = dialog != nullptr ? dialog->loader() : nullptr;
    old::LHSprite* ph = loader != nullptr ? loader->spriteWithUniqueName(placeholder) : nullptr;
    if (ph == nullptr) {
        return nullptr;
    }
    const std::string localized = Localization::getInstance()->getLocalizedText(text);
    // The button takes two label nodes, which are built alike so that both show the same text.
    eng::ImageBarItem* item = UIUtils::genericButton(
        UIUtils::kGenericButtonSizeSmall, color,
        UIUtils::labelTTF(localized, UIUtils::kLabelFontLondrina, labelSize, labelColor, 1.f),
        UIUtils::labelTTF(localized, UIUtils::kLabelFontLondrina, labelSize, labelColor, 1.f));
    eng::ButtonBar* bar = UIUtils::itemBar(item, std::move(action), eng::P2(0.5f, 0.5f));
    if (bar == nullptr) {
        return nullptr;
    }
    const float width = bar->contentSize().w;
    const float room = Placeholder::frameOf(ph).size.w;
    // The scale works both ways: a bar 100 wide in a room of 200 is doubled, one 400 wide is
    // halved. A zero width on either side leaves the scale alone and avoids a division by zero.
    if (width > 0.f && room > 0.f) {
        bar->setScale(room / width);
    }
    UIUtils::replacePlaceholder(ph, bar, loader->layerWithUniqueName("MAIN_LAYER"), eng::P2(0.5f, 0.5f));
    return bar;
}
