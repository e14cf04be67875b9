/*
 * Assembles the common menu items and the login input box from sheet sprites and labels. Generic
 * and session buttons wrap each sprite in a container, place a label on it with centreLabel and
 * pass the normal and pressed containers to an ImageBarItem. Factories that depend on sprites
 * return null when a required one is missing, so callers must check before adding the result. The
 * input box is the exception, as it can do without its frame. itemBar and closeButtonMenu then
 * wrap an item in a menu and connect its action.
 */
#include "ui/UIUtils.h"

#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/InputBox.h"
#include "engine/controls/NinePatchNode.h"
#include "engine/controls/SwitchBarItem.h"
#include "engine/controls/TextBarItem.h"
#include "engine/render/StrokeTextNode.h"
#include "i18n/Localization.h"
#include "scenekit/LHSprite.h"

namespace {

// An image container for a menu item: the sprite at the origin, anchored at its corner.
eng::GraphNode* imageContainer(old::LHSprite* sprite) {
    eng::GraphNode* box = eng::GraphNode::create();
    if (sprite) {
        sprite->setAnchor(eng::P2(0.f, 0.f));
        sprite->setPosition(0.f, 0.f);
        // The container takes the sprite's size because genericButton and centreLabel measure the
        // container, not the sprite. Without a sprite it stays empty.
        box->setContentSize(sprite->contentSize());
        box->addChild(sprite);
    }
    return box;
}

// Puts a label at the centre of a (possibly stretched) image container, undoing the stretch on the label.
void centreLabel(eng::GraphNode* image, eng::GraphNode* label, float dy) {
    if (!image || !label) {
        return;
    }
    // The size is taken unscaled: the label becomes a child, so its position is in the container's
    // own units and stretches along with it.
    const eng::Sz s = image->contentSize();
    label->setAnchor(eng::P2(0.5f, 0.5f));
    label->setPosition(s.w * 0.5f, s.h * 0.5f + dy);
    if (image->scaleX() != 0.f) {
        // The child inherits the container's stretch, so it is divided out: at stretch 1.5 a label
        // of scale 1 gets about 0.67 and still shows at its own width. A zero scale is skipped to
        // avoid dividing by it.
        label->setScaleX(label->scaleX() / image->scaleX());
    }
    image->addChild(label, 1);
}

}  // namespace

bool UIUtils::genericButtonSpriteNames(int size, int color, std::string* normal, std::string* pressed) {
    // On failure the output strings are left as they were.
    if (color < 0 || color > 3) {
        return false;
    }
    int n = 0;
    if (size == kGenericButtonSizeSmall) {
        // Small buttons use numbers 5 to 8 and big ones 1 to 4. Small with colour 2 gives 7, hence
        // "boton_generico_7_A" and "boton_generico_7_B".
        n = 5 + color;
    } else if (size == kGenericButtonSizeBig) {
        n = 1 + color;
    } else {
        return false;
    }
    const std::string base = "boton_generico_" + std::to_string(n);
    if (normal) {
        *normal = base + "_A";
    }
    if (pressed) {
        *pressed = base + "_B";
    }
    return true;
}

std::pair<old::LHSprite*, old::LHSprite*> UIUtils::genericButtonSprite(int size, int color) {
    std::string normalName;
    std::string pressedName;
    if (!genericButtonSpriteNames(size, color, &normalName, &pressedName)) {
        return {nullptr, nullptr};
    }
    old::LHSprite* normal = uiSprite(normalName);
    old::LHSprite* pressed = uiSprite(pressedName);
    // Both sprites or neither, which is why genericButton need only test the first.
    if (!normal || !pressed) {
        return {nullptr, nullptr};
    }
    return {normal, pressed};
}

eng::ImageBarItem* UIUtils::genericButton(int size, int color, eng::GraphNode* label,
                                          eng::GraphNode* pressedLabel) {
    auto sprites = genericButtonSprite(size, color);
    if (!sprites.first) {
        return nullptr;
    }
    eng::GraphNode* normal = imageContainer(sprites.first);
    eng::GraphNode* pressed = imageContainer(sprites.second);
    if (label) {
        // Only the normal label is measured, and both images get the same stretch so the button
        // keeps its width when pressed. With an image 200 wide the room is 150; a label of 180
        // gives 1.2 and a button 240 wide. An image of 50 or less is never stretched.
        const float labelWidth = label->contentSize().w * label->scaleX();
        const float room = normal->contentSize().w - 50.f;
        if (room > 0.f && room < labelWidth) {
            const float stretch = labelWidth / room;
            normal->setScaleX(stretch);
            pressed->setScaleX(stretch);
        }
    }
    centreLabel(normal, label, 0.f);
    // The two labels must be separate nodes, as each becomes a child of its own container. Without
    // a pressed label that image carries no text.
    centreLabel(pressed, pressedLabel, -3.f);
    return eng::ImageBarItem::create(normal, pressed);
}

eng::ImageBarItem* UIUtils::closeButtonItem(int style) {
    // Any value other than the alternate style falls back to the default pair.
    const bool alternate = style == kCloseButtonStyleAlternate;
    old::LHSprite* normal = uiSprite(alternate ? "btn_close_normal" : "boton_cerrar_1");
    old::LHSprite* pressed = uiSprite(alternate ? "btn_close_pressed" : "boton_cerrar_2");
    // Only the normal sprite is required; a missing pressed one is passed on as null.
    if (!normal) {
        return nullptr;
    }
    return eng::ImageBarItem::create(normal, pressed);
}

eng::ButtonBar* UIUtils::itemBar(eng::BarItem* item, std::function<void()> action, const eng::P2& anchor) {
    if (item == nullptr) {
        return nullptr;
    }
    // The lambda keeps its own copy of `action`, which must hold a callable: invoking an empty
    // std::function throws.
    item->setAction([action](eng::BarItem*) { action(); });
    eng::ButtonBar* bar = eng::ButtonBar::create();
    // An item of 100 x 40 at scale 0.5 gives a bar of 50 x 20. Anchoring the item at its corner on
    // the origin then makes it cover the bar exactly.
    bar->setContentSize(
        eng::Sz(item->contentSize().w * item->scaleX(), item->contentSize().h * item->scaleY()));
    bar->setAnchor(anchor);
    item->setAnchor(eng::P2(0.f, 0.f));
    item->setPosition(0.f, 0.f);
    bar->addItem(item);
    return bar;
}

eng::ButtonBar* UIUtils::closeButtonMenu(eng::Counted* target, eng::Handler selector, int) {
    eng::ImageBarItem* item = closeButtonItem(kCloseButtonStyleDefault);
    if (!item) {
        return nullptr;
    }
    // Without both target and selector the menu is still returned, but no action is set on its
    // item.
    if (target && selector) {
        item->setAction(target, selector);
    }
    return eng::ButtonBar::create({item});
}

eng::ImageBarItem* UIUtils::sessionStartItem() {
    old::LHSprite* normalSprite =
        old::LHSprite::spriteWithName("boton_iniciar_sesion_1", "login", "login.pshs");
    old::LHSprite* pressedSprite =
        old::LHSprite::spriteWithName("boton_iniciar_sesion_2", "login", "login.pshs");
    if (!normalSprite || !pressedSprite) {
        return nullptr;
    }
    const std::string text = Localization::getInstance()->getLocalizedText("Iniciar\nsesión");
    eng::GraphNode* normal = imageContainer(normalSprite);
    eng::GraphNode* pressed = imageContainer(pressedSprite);
    // The text is built twice because a node can sit under only one parent.
    centreLabel(normal, labelTTF(text, kLabelFontLondrina, 46.f, kLabelColorBlack, 1.f), 0.f);
    centreLabel(pressed, labelTTF(text, kLabelFontLondrina, 46.f, kLabelColorBlack, 1.f), -2.f);
    eng::ImageBarItem* item = eng::ImageBarItem::create(normal, pressed);
    if (item) {
        item->setCooldown(kSessionStartWaitSeconds);
    }
    return item;
}

eng::TextBarItem* UIUtils::forgotPassItem() {
    return eng::TextBarItem::create(
        Localization::getInstance()->getLocalizedText("¿Olvidaste tu contraseña?"),
        fontNameForUIFont(kLabelFontLondrina), 24.f, eng::RGB8(0, 100, 0), eng::RGB8(255, 255, 255));
}

eng::InputBox* UIUtils::loginEditBox(const eng::Sz& size) {
    eng::GraphNode* background = nullptr;
    // The frame sprite only supplies its image region for the nine-patch. If it is missing, the
    // box is created with a null background.
    if (old::LHSprite* frame = uiSprite("contenedor_texto")) {
        if (eng::ImageRegion* region = frame->region()) {
            background = eng::NinePatchNode::create(region);
        }
    }
    eng::InputBox* box = eng::InputBox::create(size, background);
    if (!box) {
        return nullptr;
    }
    box->setFont("LondrinaSolid-Regular", 28.f);
    box->setFontColor(eng::RGB8(0, 100, 0));
    box->setMode(eng::InputBox::Mode::SingleLine);
    box->setReturnKey(eng::InputBox::ReturnKey::Done);
    box->setMaxLength(20);
    return box;
}

eng::SwitchBarItem* UIUtils::checkboxToggle() {
    old::LHSprite* off = uiSprite("checkbox_1");
    old::LHSprite* on = uiSprite("checkbox_2");
    if (!off || !on) {
        return nullptr;
    }
    // The unchecked image goes first and the checked one second; swapping them would invert what
    // the switch shows.
    return eng::SwitchBarItem::create({eng::ImageBarItem::create(off), eng::ImageBarItem::create(on)});
}
