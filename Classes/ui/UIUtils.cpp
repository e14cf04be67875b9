#include "ui/UIUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/Easing.h"
#include "engine/InstantMotions.h"
#include "engine/Ptr.h"
#include "engine/Rand.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/InputBox.h"
#include "engine/controls/NinePatchNode.h"
#include "engine/controls/SwitchBarItem.h"
#include "engine/controls/TextBarItem.h"
#include "engine/render/GlyphSheetText.h"
#include "engine/render/ImageNode.h"
#include "engine/render/StrokeTextNode.h"
#include "engine/render/TextNode.h"
#include "i18n/Localization.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHBatch.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "scenekit/LevelHelperLoader.h"
#include "storage/FriendDTO.h"

namespace {

constexpr float kDesignWidth = 1024.f;

bool sameWidth(float w) {
    return std::fabs(w - kDesignWidth) < 0.001f;
}

old::LHSprite* findSprite(eng::GraphNode* root, const std::string& name) {
    if (!root) {
        return nullptr;
    }
    if (auto* layer = dynamic_cast<old::LHLayer*>(root)) {
        return layer->spriteWithUniqueName(name);
    }
    for (eng::GraphNode* child : root->children()) {
        if (auto* sprite = dynamic_cast<old::LHSprite*>(child)) {
            if (sprite->uniqueName() == name) {
                return sprite;
            }
        }
        if (old::LHSprite* found = findSprite(child, name)) {
            return found;
        }
    }
    return nullptr;
}

float proportionalX(float x) {
    return x / kDesignWidth * UIUtils::designWidth();
}

// An image container for a menu item: the sprite at the origin, anchored at its corner.
eng::GraphNode* imageContainer(old::LHSprite* sprite) {
    eng::GraphNode* box = eng::GraphNode::create();
    if (sprite) {
        sprite->setAnchor(eng::P2(0.f, 0.f));
        sprite->setPosition(0.f, 0.f);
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
    const eng::Sz s = image->contentSize();
    label->setAnchor(eng::P2(0.5f, 0.5f));
    label->setPosition(s.w * 0.5f, s.h * 0.5f + dy);
    if (image->scaleX() != 0.f) {
        label->setScaleX(label->scaleX() / image->scaleX());
    }
    image->addChild(label, 1);
}

}  // namespace

UIUtils* UIUtils::sharedUtils() {
    static UIUtils* shared = new UIUtils();
    return shared;
}

eng::Sz UIUtils::originalDesignSize() {
    return eng::Sz(1024.f, 768.f);
}

float UIUtils::designWidth() {
    return eng::Stage::instance()->windowSize().w;
}

void UIUtils::scaleToScreenSize(eng::GraphNode* node) {
    if (!node) {
        return;
    }
    const eng::Sz win = eng::Stage::instance()->windowSize();
    const eng::Sz s = node->contentSize();
    if (s.w > 0.f) {
        node->setScaleX(win.w / s.w);
    }
    if (s.h > 0.f) {
        node->setScaleY(win.h / s.h);
    }
    node->setAnchor(eng::P2(0.5f, 0.5f));
    node->setPosition(win.w * 0.5f, win.h * 0.5f);
}

void UIUtils::rearrangeLevel(eng::GraphNode* layer, int type) {
    if (!layer || layer->childCount() == 0 || sameWidth(designWidth())) {
        return;
    }
    const float w = designWidth();
    for (eng::GraphNode* child : layer->children()) {
        auto* batch = dynamic_cast<old::LHBatch*>(child);
        if (!batch || batch->childCount() == 0) {
            continue;
        }
        for (eng::GraphNode* sprite : batch->children()) {
            if (type == kRearrangeProportional) {
                sprite->setPositionX(sprite->positionX() / kDesignWidth * w);
            } else if (type == kRearrangeCentered) {
                sprite->setPositionX(sprite->positionX() + (w - kDesignWidth) * 0.5f);
            }
        }
    }
}

void UIUtils::rearrangeSprite(eng::GraphNode* layer, const std::string& name) {
    if (!layer || layer->childCount() == 0 || sameWidth(designWidth())) {
        return;
    }
    if (old::LHSprite* sprite = findSprite(layer, name)) {
        sprite->setPositionX(proportionalX(sprite->positionX()));
    }
}

void UIUtils::rearrangeLevelAnchored(eng::GraphNode* layer, const std::string& name,
                                     const std::vector<std::string>& others) {
    if (!layer || layer->childCount() == 0 || sameWidth(designWidth())) {
        return;
    }
    old::LHSprite* lead = findSprite(layer, name);
    if (!lead) {
        return;
    }
    const float oldX = lead->positionX();
    const float dx = proportionalX(oldX) - oldX;
    lead->setPositionX(oldX + dx);
    for (const std::string& other : others) {
        if (old::LHSprite* sprite = findSprite(layer, other)) {
            sprite->setPositionX(sprite->positionX() + dx);
        }
    }
}

void UIUtils::offsetLevelHelperSprites(old::LevelHelperLoader* loader) {
    if (!loader) {
        return;
    }
    const float dy = eng::Stage::instance()->windowSize().h - loader->gameWorldSize().h;
    for (old::LHSprite* sprite : loader->allSprites()) {
        sprite->setPositionY(sprite->positionY() - dy);
    }
}

void UIUtils::moveAnchorPoint(eng::GraphNode* node, const eng::P2& anchor) {
    if (!node) {
        return;
    }
    const eng::Sz s = node->contentSize();
    const eng::P2 old = node->anchor();
    node->setPosition(node->positionX() + s.w * (anchor.x - old.x),
                      node->positionY() + s.h * (anchor.y - old.y));
    node->setAnchor(anchor);
}

void UIUtils::replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                                 const eng::P2& anchor, unsigned options, bool remove) {
    Placeholder::replace(placeholder, node, parent, anchor, options, remove);
}

void UIUtils::replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                                 const eng::P2& anchor, unsigned options) {
    replacePlaceholder(placeholder, node, parent, anchor, options, true);
}

void UIUtils::replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                                 const eng::P2& anchor) {
    replacePlaceholder(placeholder, node, parent, anchor, 0u, true);
}

void UIUtils::replacePlaceholder(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent) {
    if (!placeholder) {
        return;
    }
    replacePlaceholder(placeholder, node, parent, placeholder->anchor(), 0u, true);
}

std::string UIUtils::fontNameForUIFont(int font) {
    switch (font) {
        case kLabelFontLondrina:
            return "fonts/LondrinaSolid-Regular.ttf";
        case kLabelFontHuggable:
            return "fonts/Huggable.ttf";
        default:
            return "";
    }
}

std::string UIUtils::fontNameForUIFont2(int font) {
    return fontNameForUIFont(font);
}

bool UIUtils::labelColor(int color, eng::RGB8& out) {
    switch (color) {
        case kLabelColorYellow:
            out = eng::RGB8(124, 119, 0);
            return true;
        case kLabelColorBlue:
            out = eng::RGB8(17, 34, 96);
            return true;
        case kLabelColorBrown:
            out = eng::RGB8(120, 69, 9);
            return true;
        case kLabelColorBlack:
            out = eng::RGB8(0, 0, 0);
            return true;
        case kLabelColorRed:
            out = eng::RGB8(162, 26, 26);
            return true;
        case kLabelColorGreen:
            out = eng::RGB8(33, 76, 12);
            return true;
        default:
            return false;
    }
}

bool UIUtils::labelColor(int color, eng::RGB8* out) {
    eng::RGB8 c;
    if (!labelColor(color, c)) {
        return false;
    }
    if (out) {
        *out = c;
    }
    return true;
}

std::string UIUtils::bmFontFile(int type, int size) {
    if (type != kLabelBMFontLondrina) {
        return "";
    }
    const bool retina = sharedUtils()->useRetinaResources();
    std::string file;
    if (size == kLabelBMFontSizeSmall) {
        file = retina ? "londrina_90.fnt" : "londrina_45.fnt";
    } else if (size == kLabelBMFontSizeBig) {
        file = retina ? "londrina_360.fnt" : "londrina_180.fnt";
    } else {
        return "";
    }
    return "fonts/londrina_bm/" + file;
}

eng::TextNode* UIUtils::labelTTF2(const std::string& text, int font, float size, int outlineColor,
                                  float outlineSize) {
    eng::TextNode* label = eng::TextNode::create(text, fontNameForUIFont2(font), size);
    if (!label) {
        return nullptr;
    }
    label->setKerning(-2.f);
    eng::RGB8 c;
    if (labelColor(outlineColor, c)) {
        label->setOutline(eng::RGBA8(c.r, c.g, c.b, 225), static_cast<int>(outlineSize));
    }
    return label;
}

eng::StrokeTextNode* UIUtils::labelTTF(const std::string& text, int font, float size, int strokeColor,
                                       float strokeSize) {
    eng::StrokeTextNode* label = eng::StrokeTextNode::create(text, fontNameForUIFont(font), size, eng::Sz(),
                                                             eng::HAlign::Center, eng::VAlign::Top);
    if (!label) {
        return nullptr;
    }
    eng::RGB8 c;
    if (labelColor(strokeColor, c)) {
        label->setStroke(c, strokeSize);
    }
    return label;
}

eng::GlyphSheetText* UIUtils::labelBM2(const std::string& text, int type, int size, const eng::Sz& box,
                                       float width) {
    const std::string file = bmFontFile(type, size);
    if (file.empty()) {
        return nullptr;
    }
    eng::GlyphSheetText* label = eng::GlyphSheetText::create(text, file, width, eng::HAlign::Left);
    if (label) {
        scaleLabelToFit(label, box);
    }
    return label;
}

eng::GlyphSheetText* UIUtils::labelBM(const std::string& text, int type, int size, const eng::Sz& box,
                                      float width) {
    return labelBM2(text, type, size, box, width);
}

void UIUtils::scaleLabelToFit(eng::GraphNode* label, const eng::Sz& box) {
    if (!label) {
        return;
    }
    const float w = label->contentSize().w * label->scaleX();
    const float h = label->contentSize().h * label->scaleY();
    if (w <= 0.f || h <= 0.f) {
        return;
    }
    const float r = std::min(box.w / w, box.h / h);
    if (r < 1.f) {
        label->setScale(label->scaleX() * r, label->scaleY() * r);
    }
}

old::LHSprite* UIUtils::uiSprite(const std::string& name) {
    return old::LHSprite::spriteWithName(name, kUISheet, kUISheetDocument);
}

bool UIUtils::genericButtonSpriteNames(int size, int color, std::string* normal, std::string* pressed) {
    if (color < 0 || color > 3) {
        return false;
    }
    int n = 0;
    if (size == kGenericButtonSizeSmall) {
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
        const float labelWidth = label->contentSize().w * label->scaleX();
        const float room = normal->contentSize().w - 50.f;
        if (room > 0.f && room < labelWidth) {
            const float stretch = labelWidth / room;
            normal->setScaleX(stretch);
            pressed->setScaleX(stretch);
        }
    }
    centreLabel(normal, label, 0.f);
    centreLabel(pressed, pressedLabel, -3.f);
    return eng::ImageBarItem::create(normal, pressed);
}

eng::ImageBarItem* UIUtils::closeButtonItem(int style) {
    const bool alternate = style == kCloseButtonStyleAlternate;
    old::LHSprite* normal = uiSprite(alternate ? "btn_close_normal" : "boton_cerrar_1");
    old::LHSprite* pressed = uiSprite(alternate ? "btn_close_pressed" : "boton_cerrar_2");
    if (!normal) {
        return nullptr;
    }
    return eng::ImageBarItem::create(normal, pressed);
}

eng::ButtonBar* UIUtils::closeButtonMenu(eng::Counted* target, eng::Handler selector, int) {
    eng::ImageBarItem* item = closeButtonItem(kCloseButtonStyleDefault);
    if (!item) {
        return nullptr;
    }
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

eng::GraphNode* UIUtils::priceNode(int amount) {
    eng::GraphNode* node = eng::GraphNode::create();
    old::LHSprite* gem = uiSprite("gema_grande");
    eng::StrokeTextNode* label =
        labelTTF(std::to_string(amount), kLabelFontLondrina, 45.f, kLabelColorGreen, 1.f);
    const eng::Sz gs = gem ? gem->contentSize() : eng::Sz();
    const float lw = label ? label->contentSize().w : 0.f;
    node->setContentSize(eng::Sz(lw + 6.f + gs.w, gs.h));
    if (gem) {
        gem->setAnchor(eng::P2(0.f, 0.5f));
        gem->setPosition(0.f, gs.h * 0.5f);
        node->addChild(gem);
    }
    if (label) {
        label->setAlign(eng::HAlign::Left, eng::VAlign::Center);
        label->setAnchor(eng::P2(0.f, 0.5f));
        label->setPosition(gs.w + 6.f, gs.h * 0.5f);
        node->addChild(label);
    }
    return node;
}

eng::SwitchBarItem* UIUtils::checkboxToggle() {
    old::LHSprite* off = uiSprite("checkbox_1");
    old::LHSprite* on = uiSprite("checkbox_2");
    if (!off || !on) {
        return nullptr;
    }
    return eng::SwitchBarItem::create({eng::ImageBarItem::create(off), eng::ImageBarItem::create(on)});
}

old::LHSprite* UIUtils::modularLoading() {
    old::LHSprite* spinner = uiSprite("modular_loading");
    if (!spinner) {
        return nullptr;
    }
    spinner->setPosition(0.f, 0.f);
    spinner->run(eng::make<eng::Forever>(eng::make<eng::TurnBy>(1.f, -180.f)));
    return spinner;
}

std::vector<eng::GraphNode*> UIUtils::boxItems(int count) {
    std::vector<eng::GraphNode*> items;
    for (int i = 0; i < count; ++i) {
        const int pick = eng::Rand::next() % 3;
        if (old::LHSprite* box = uiSprite("caja_" + std::to_string(pick + 1))) {
            items.push_back(box);
        }
    }
    return items;
}

std::vector<eng::GraphNode*> UIUtils::friendsItems(const std::vector<FriendDTO>& friends, float height) {
    std::vector<eng::GraphNode*> items;
    for (const FriendDTO& f : friends) {
        old::LHSprite* box = uiSprite(f.status.online ? "caja_4" : "caja_3");
        if (!box) {
            continue;
        }
        const eng::Sz bs = box->contentSize();
        eng::GraphNode* node = eng::GraphNode::create();
        node->setContentSize(eng::Sz(bs.w, height));
        node->setScale(1.7f);
        box->setAnchor(eng::P2(0.5f, 0.5f));
        box->setPosition(bs.w * 0.5f, height * 0.5f);
        node->addChild(box);
        const eng::Sz fit(bs.w - 40.f, bs.h);
        if (eng::GlyphSheetText* name =
                labelBM2(f.username, kLabelBMFontLondrina, kLabelBMFontSizeSmall, fit)) {
            name->setAnchor(eng::P2(0.5f, 1.f));
            name->setPosition(bs.w * 0.5f, bs.h - 15.f);
            box->addChild(name);
        }
        if (eng::GlyphSheetText* world =
                labelBM2(f.status.world, kLabelBMFontLondrina, kLabelBMFontSizeSmall, fit)) {
            world->setAnchor(eng::P2(0.5f, 0.f));
            world->setPosition(bs.w * 0.5f, 15.f);
            box->addChild(world);
        }
        items.push_back(node);
    }
    return items;
}

std::vector<eng::GraphNode*> UIUtils::friendsItemsSmall(const std::vector<FriendDTO>& friends, float height) {
    std::vector<eng::GraphNode*> items;
    for (const FriendDTO& f : friends) {
        old::LHSprite* box = uiSprite(f.status.online ? "caja_amigos_4" : "caja_amigos_1");
        if (!box) {
            continue;
        }
        const eng::Sz bs = box->contentSize();
        eng::GraphNode* node = eng::GraphNode::create();
        node->setContentSize(eng::Sz(bs.w, bs.h + height));
        node->setScale(1.2f);
        box->setAnchor(eng::P2(0.5f, 0.5f));
        box->setPosition(bs.w * 0.5f, (bs.h + height) * 0.5f);
        node->addChild(box);
        const eng::Sz fit(bs.w - 20.f, bs.h - 20.f);
        if (eng::GlyphSheetText* name =
                labelBM2(f.username, kLabelBMFontLondrina, kLabelBMFontSizeSmall, fit)) {
            name->setAnchor(eng::P2(0.5f, 0.5f));
            name->setPosition(bs.w * 0.5f, bs.h * 0.5f);
            box->addChild(name);
        }
        items.push_back(node);
    }
    return items;
}

eng::GraphNode* UIUtils::copy(eng::GraphNode* node, bool recursive) {
    if (!node) {
        return nullptr;
    }
    eng::GraphNode* out = nullptr;
    if (auto* image = dynamic_cast<eng::ImageNode*>(node)) {
        if (eng::ImageRegion* region = image->region()) {
            out = eng::ImageNode::createFromRegion(region);
        }
    }
    if (!out) {
        out = eng::GraphNode::create();
        out->setContentSize(node->contentSize());
    }
    out->setRotation(node->rotation());
    out->setScale(node->scaleX(), node->scaleY());
    out->setAnchor(node->anchor());
    out->setPosition(node->position());
    out->setZ(node->z());
    if (recursive) {
        for (eng::GraphNode* child : node->children()) {
            eng::GraphNode* c = copy(child, true);
            out->addChild(c, c->z());
        }
    }
    return out;
}

eng::Motion* UIUtils::floatAroundAction(const eng::P2& offsetA, const eng::P2& offsetB) {
    auto* a = eng::make<eng::EasedMotion>(eng::make<eng::MoveBy>(0.5f + eng::Rand::unit(), offsetA),
                                          eng::Curve::SineInOut, -1.f);
    auto* b = eng::make<eng::EasedMotion>(eng::make<eng::MoveBy>(0.5f + eng::Rand::unit(), offsetB),
                                          eng::Curve::SineInOut, -1.f);
    return eng::make<eng::Forever>(eng::make<eng::Chain>(std::vector<eng::Motion*>{a, b}));
}

eng::GraphNode* UIUtils::showScrollTip(eng::GraphNode* layer, const eng::P2& position, int direction) {
    if (!layer || (direction != kScrollTipHorizontal && direction != kScrollTipVertical)) {
        return nullptr;
    }
    const bool horizontal = direction == kScrollTipHorizontal;
    old::LHSprite* hand = uiSprite(horizontal ? "mano_h" : "mano_v");
    if (!hand) {
        return nullptr;
    }
    hand->setAnchor(horizontal ? eng::P2(1.f, 0.6f) : eng::P2(0.6f, 1.f));
    hand->setPosition(position);
    layer->addChild(hand, 2147483647);
    const eng::P2 axis = horizontal ? eng::P2(0.f, 1.f) : eng::P2(1.f, 0.f);
    auto* toLow = eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(0.8f, position - axis * 70.f),
                                              eng::Curve::BackOut, -1.f);
    auto* toHigh = eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(0.8f, position + axis * 70.f),
                                               eng::Curve::BackOut, -1.f);
    auto* sway = eng::make<eng::Loop>(eng::make<eng::Chain>(std::vector<eng::Motion*>{toLow, toHigh}), 4u);
    hand->run(eng::make<eng::Chain>(std::vector<eng::Motion*>{sway, eng::make<eng::FadeTo>(0.3f, uint8_t(0)),
                                                              eng::make<eng::DetachMotion>()}));
    return hand;
}
