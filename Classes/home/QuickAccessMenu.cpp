/*
 * Builds a window-sized panel with three rows of launchers, which slides down from the top, and
 * reports the tag of a chosen launcher to menuDelegate_. init() sets size_ first, because the
 * layout, the positions and the touch test read it, then attaches the touch listener, builds the
 * rows and closes the panel. The top and bottom rows are bar items that answer through
 * onMenuItemSelected(); the middle row is a list pane that asks this object for its cells and
 * answers through cellTapped(). Both ways end in select().
 */
#include "home/QuickAccessMenu.h"

#include <algorithm>

#include "account/AccessControl.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InputRouter.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/Prefs.h"
#include "engine/Rand.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/ListCell.h"
#include "engine/controls/ListPane.h"
#include "engine/render/GradientPlane.h"
#include "home/QuickAccessMenuDelegate.h"
#include "i18n/Localization.h"
#include "scenekit/LHSprite.h"
#include "ui/UIUtils.h"

namespace {

// A launcher that is left out when its feature is not offered in the current language.
struct Launcher {
    const char* icon;
    int tag;
    // Looked up through Localization by loadMenuItem(); empty means no caption. The middle row
    // draws icons only and does not read it.
    const char* text;
    int feature;  // AccessControl feature, or 0 for always
};

// topRowItems() copies these without asking offered(), so a feature set here would not hide a
// launcher.
const Launcher kTopRow[] = {
    {"ic_1_1", QuickAccessMenu::kTagProfile, "PERFIL", 0},
    {"ic_1_2", QuickAccessMenu::kTagFriends, "AMIGOS", 0},
    {"ic_1_5", QuickAccessMenu::kTagCatalogue, "CATALOGO EXCLUSIVO", 0},
};
const Launcher kMiddleRow[] = {
    {"ic_2_1", QuickAccessMenu::kTagWebChannel, "", 10},
    {"ic_2_4", QuickAccessMenu::kTagMusicVideos, "", 15},
    {"ic_2_6", QuickAccessMenu::kTagSecondPlaylist, "", 13},
    {"ic_2_7", QuickAccessMenu::kTagVideos, "", 14},
    {"ic_2_8", QuickAccessMenu::kTagWebRocaflin, "", 9},
    {"ic_2_9", QuickAccessMenu::kTagRocaflin, "", 8},
};
const Launcher kBottomRow[] = {
    {"ic_2_2", QuickAccessMenu::kTagWebPlaylist, "", 11},
    {"ic_3_2", QuickAccessMenu::kTagTools, "TARVITOOLS", 0},
    {"ic_3_3", QuickAccessMenu::kTagMinigames, "MINI-JUEGOS", 0},
    {"ic_3_4", QuickAccessMenu::kTagComicsGallery, "MIS HISTORIETAS", 0},
};
const Launcher kDailyComic = {"ic_3_5", QuickAccessMenu::kTagDailyComic, "HISTORIETA DEL DIA", 7};

// Only the language result hides a launcher; one that verifyAccess() turns down for another reason
// stays in the menu and still reports its tag.
bool offered(const Launcher& launcher) {
    return launcher.feature == 0 ||
           AccessControl::verifyAccess(launcher.feature) != AccessControl::kResultNotInLanguage;
}

QuickAccessMenuItemInfo info(const Launcher& launcher) {
    QuickAccessMenuItemInfo out;
    out.icon = launcher.icon;
    out.tag = launcher.tag;
    out.text = launcher.text;
    return out;
}

float randomTilt() {
    // With unit() between 0 and 1 the tilt lies between -5 and 5: 0.75 gives 2.5.
    return eng::Rand::unit() * 10.f - 5.f;
}

}  // namespace

QuickAccessMenu* QuickAccessMenu::create() {
    return eng::make<QuickAccessMenu>();
}

QuickAccessMenu::QuickAccessMenu() : DraggableLayer(kDirectionDown) {
    panelListener_ = eng::PointerListener::create();
    panelListener_->setSwallow(true);
    panelListener_->began = [this](eng::Pointer* touch, eng::PointerEvent* event) {
        return onTouchBegan(touch, event);
    };
}

QuickAccessMenu::~QuickAccessMenu() {
    // The listener's lambda holds a bare this, so it must not stay attached after the menu is
    // gone. The check covers a menu whose init() failed before attaching it.
    if (panelListener_->attached()) {
        eng::Stage::instance()->input()->detach(panelListener_.get());
    }
}

bool QuickAccessMenu::init() {
    if (!DraggableLayer::init()) {
        return false;
    }
    size_ = eng::Stage::instance()->windowSize();
    setContentSize(size_);
    eng::Stage::instance()->input()->attach(panelListener_.get(), this);
    createNewMenu();
    close(false);
    return true;
}

old::LHSprite* QuickAccessMenu::sprite(const std::string& name) const {
    return old::LHSprite::spriteWithName(name, kSheet, kSpriteDocument);
}

std::vector<QuickAccessMenuItemInfo> QuickAccessMenu::topRowItems() {
    std::vector<QuickAccessMenuItemInfo> out;
    for (const Launcher& l : kTopRow) {
        out.push_back(info(l));
    }
    return out;
}

std::vector<QuickAccessMenuItemInfo> QuickAccessMenu::middleRowItems() {
    std::vector<QuickAccessMenuItemInfo> out;
    for (const Launcher& l : kMiddleRow) {
        if (offered(l)) {
            out.push_back(info(l));
        }
    }
    // Blank items fill up a short row; createNewMenu() gives them a background but no icon.
    while (out.size() < static_cast<size_t>(kMinMiddleCells)) {
        out.push_back(QuickAccessMenuItemInfo());
    }
    return out;
}

std::vector<QuickAccessMenuItemInfo> QuickAccessMenu::bottomRowItems() {
    std::vector<QuickAccessMenuItemInfo> out;
    for (const Launcher& l : kBottomRow) {
        if (offered(l)) {
            out.push_back(info(l));
        }
    }
    // The daily comic's place stays, empty, where it is not offered.
    out.push_back(offered(kDailyComic) ? info(kDailyComic) : QuickAccessMenuItemInfo());
    return out;
}

void QuickAccessMenu::createNewMenu() {
    const float w = size_.w;
    const float h = size_.h;
    // Five columns share the width: at w = 1000 a column is 200 wide and the third launcher starts
    // at x 400.
    const float s = w / 5.f;
    // This sprite is only measured for the row height d and is not added to the panel.
    old::LHSprite* rowSprite = sprite("bg_1");
    const float d = rowSprite != nullptr ? rowSprite->contentSize().h : kLauncherHeight;

    if (eng::GradientPlane* shadow =
            eng::GradientPlane::create(eng::RGBA8(0, 0, 0, 255), eng::RGBA8(0, 0, 0, 0), eng::Sz(w, 100.f))) {
        shadow->setAnchorIgnored(false);
        shadow->setAnchor(eng::P2(0.5f, 1.f));
        shadow->setPosition(w * 0.5f, 120.f);
        addChild(shadow);
    }

    // Kept in a member because getDragArea() takes the place to grab from it; z 100 puts it over
    // the plants and dividers, which use 2.
    rope_ = sprite("soga");
    if (rope_) {
        rope_->setAnchor(eng::P2(1.f, 1.f));
        rope_->setPosition(w - 45.f, 120.f);
        addChild(rope_.get(), 100);
    }

    if (old::LHSprite* plants = sprite("plants")) {
        plants->setPosition(w * 0.5f, h - plants->contentSize().h * 0.5f);
        plants->setScaleX(w / plants->contentSize().w);
        addChild(plants, 2);
    }

    launchers_.clear();
    auto addLauncher = [&](const QuickAccessMenuItemInfo& item, const std::string& background, float x,
                           float y) {
        // The sprite passed here serves as a model: loadMenuItem() reads its names and width and
        // adds copies to the launcher.
        eng::ImageBarItem* launcher = loadMenuItem(item.icon, item.tag, item.text, sprite(background));
        if (launcher == nullptr) {
            return;
        }
        launcher->setAnchor(eng::P2(0.f, 1.f));
        launcher->setPosition(x, y);
        // Each bar sits at the origin, so the launcher's top left corner is given in the panel's
        // own coordinates.
        eng::ButtonBar* bar = eng::ButtonBar::create({launcher});
        bar->setPosition(0.f, 0.f);
        addChild(bar);
        launchers_.push_back(launcher);
    };

    const std::vector<QuickAccessMenuItemInfo> top = topRowItems();
    for (size_t i = 0; i < top.size(); ++i) {
        addLauncher(top[i], "bg_1", static_cast<float>(i) * s, h);
    }

    // The nodes are made before the pane is reloaded, since cellCount() and cellAt() answer from
    // this list.
    cellNodes_.clear();
    for (const QuickAccessMenuItemInfo& item : middleRowItems()) {
        eng::GraphNode* node = eng::GraphNode::create();
        if (old::LHSprite* back = sprite("bg_2")) {
            back->setScaleX(s / back->contentSize().w);
            back->setAnchor(eng::P2(0.f, 0.f));
            back->setPosition(0.f, 0.f);
            node->addChild(back);
            node->setContentSize(eng::Sz(s, back->contentSize().h * back->scaleY()));
        } else {
            node->setContentSize(eng::Sz(s, kLauncherHeight));
        }
        if (!item.icon.empty()) {
            if (old::LHSprite* icon = sprite(item.icon)) {
                icon->setPosition(node->contentSize().w * 0.5f, node->contentSize().h * 0.5f);
                node->addChild(icon);
            }
        }
        node->setTag(item.tag);
        cellNodes_.emplace_back(node);
    }
    if (eng::ListPane* row = eng::ListPane::create(this, eng::Sz(w, d))) {
        row->setAxis(eng::ScrollPane::Axis::Horizontal);
        row->setListPaneListener(this);
        row->setPosition(0.f, h * 0.5f - 60.f);
        row->setTag(kMiddleRowTag);
        addChild(row);
        row->reload();
    }

    const std::vector<QuickAccessMenuItemInfo> bottom = bottomRowItems();
    for (size_t i = 0; i < bottom.size(); ++i) {
        // Launchers alternate in background and height: with d = 200 an even one has its top at
        // 300 - 25 = 275, an odd one at 285.
        const bool even = i % 2 == 0;
        addLauncher(bottom[i], even ? "bg_3_1" : "bg_3_2", static_cast<float>(i) * s,
                    1.5f * d - (even ? 25.f : 15.f));
    }

    for (int i = 0; i < 2; ++i) {
        old::LHSprite* divider = sprite("divider_with_shadow");
        if (divider == nullptr) {
            break;
        }
        // The dividers lie one row height apart: with d = 200 and dh = 40 their y is 190 and 390.
        // The second is mirrored.
        const float dh = divider->contentSize().h;
        divider->setScaleX(w / divider->contentSize().w);
        divider->setPosition(w * 0.5f, (i + 1) * d + dh * 0.5f - 30.f);
        divider->setFlipX(i == 1);
        addChild(divider, 2);
    }
}

eng::ImageBarItem* QuickAccessMenu::loadMenuItem(const std::string& icon, int tag, const std::string& text,
                                                 old::LHSprite* background) {
    const float s = size_.w / 5.f;
    const eng::Sz launcher(s, kLauncherHeight);
    // Unstretched width of the model, which sets the caption box: 200 gives a box 195 wide.
    const float backWidth = background != nullptr ? background->contentSize().w : s;
    auto backgroundCopy = [&]() -> old::LHSprite* {
        if (background == nullptr) {
            return nullptr;
        }
        // A node has one parent, so the normal and pressed faces each need a sprite of their own;
        // the same holds for the picture and the caption.
        old::LHSprite* copy = old::LHSprite::spriteWithName(background->spriteName(), background->sheetName(),
                                                            background->spriteDocument());
        if (copy != nullptr) {
            copy->setScaleX(s / copy->contentSize().w);
            copy->setPosition(s * 0.5f, kLauncherHeight * 0.5f);
        }
        return copy;
    };
    const bool catalogue = tag == kTagCatalogue;
    const std::string caption = text.empty() ? text : Localization::getInstance()->getLocalizedText(text);
    auto label = [&](float size, float y) -> eng::TextNode* {
        eng::TextNode* l = UIUtils::labelTTF2(caption, 0, size, UIUtils::kLabelColorBrown, 1.f);
        if (l != nullptr) {
            l->setAnchor(eng::P2(0.5f, 0.f));
            l->setPosition(s * 0.5f, y);
            l->setBox(eng::Sz(backWidth - 5.f, l->contentSize().h));
            l->setAlign(eng::HAlign::Center, eng::VAlign::Center);
        }
        return l;
    };

    eng::GraphNode* normal = eng::GraphNode::create();
    normal->setContentSize(launcher);
    eng::GraphNode* pressed = eng::GraphNode::create();
    pressed->setContentSize(launcher);
    if (old::LHSprite* back = backgroundCopy()) {
        normal->addChild(back);
    }
    if (old::LHSprite* back = backgroundCopy()) {
        pressed->addChild(back);
    }
    if (!icon.empty()) {
        if (old::LHSprite* picture = sprite(icon)) {
            picture->setPosition(s * 0.5f, 113.f + 15.f);
            normal->addChild(picture);
            if (eng::GraphNode* copy = UIUtils::copy(picture, true)) {
                copy->setScale(0.9f);
                // The tilt is drawn once, while the item is built, so it is the same on every
                // press; the caption draws its own.
                copy->setRotation(randomTilt());
                pressed->addChild(copy);
            }
        }
    }
    if (!caption.empty()) {
        // The catalogue's caption is smaller and lower, 26 at y 20 against 28 at y 25. Its pressed
        // face uses 28 like the others, which the scale of 0.9 brings to 25.2.
        if (eng::TextNode* l = label(catalogue ? 26.f : 28.f, catalogue ? 20.f : 25.f)) {
            normal->addChild(l);
        }
        if (eng::TextNode* l = label(28.f, catalogue ? 20.f : 25.f)) {
            l->setScale(0.9f);
            l->setRotation(randomTilt());
            pressed->addChild(l);
        }
    }
    eng::ImageBarItem* item = eng::ImageBarItem::create(normal, pressed);
    if (item == nullptr) {
        return nullptr;
    }
    item->setTag(tag);
    item->setAction([this](eng::BarItem* sender) { onMenuItemSelected(sender); });
    return item;
}

void QuickAccessMenu::onMenuItemSelected(eng::BarItem* item) {
    if (item != nullptr) {
        select(item->tag());
    }
}

void QuickAccessMenu::select(int tag) {
    // Without a delegate, or with kTagNone, a tap does nothing.
    if (menuDelegate_ != nullptr && tag != kTagNone) {
        menuDelegate_->quickAccessMenuOnSelectedItem(this, tag);
    }
}

// --- positions and motions ------------------------------------------------------------------------------

eng::P2 QuickAccessMenu::getOpenPosition() {
    return eng::P2(positionX(), 0.f);
}

eng::P2 QuickAccessMenu::getClosePosition() {
    // The panel's origin at the window's top edge leaves in view only what hangs below local y 0.
    // With size_.h = 768 this is y 768, and the hidden position, 868, lifts it another 100.
    return eng::P2(positionX(), size_.h);
}

eng::P2 QuickAccessMenu::getHiddenPosition() {
    return eng::P2(positionX(), size_.h + 100.f);
}

eng::Box QuickAccessMenu::getDragArea() {
    if (!rope_) {
        return eng::Box();
    }
    const eng::Box local = rope_->bounds();
    // The rope's bounds are in the panel's coordinates, so the origin is converted to world; the
    // size is passed as it is, which holds while the panel is not scaled.
    return eng::Box(toWorld(local.origin), local.size);
}

eng::Motion* QuickAccessMenu::openAction(const eng::P2& target) {
    return eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(0.2f, target), eng::Curve::OutPow, 1.f);
}

// ElasticOut swings past the target and back before it settles, so the panel briefly goes beyond
// its closed position.
eng::Motion* QuickAccessMenu::closeAction(const eng::P2& target) {
    return eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(0.7f, target), eng::Curve::ElasticOut, 1.2f);
}

eng::Motion* QuickAccessMenu::hideAction(const eng::P2& target) {
    return closeAction(target);
}

void QuickAccessMenu::open(bool animated) {
    DraggableLayer::open(animated);
    eng::Prefs* prefs = eng::Prefs::instance();
    // Once the flag is stored the tip is not shown again; it is stored below even if the row was
    // not found.
    if (prefs->getBool(kScrollTipKey, false)) {
        return;
    }
    if (eng::GraphNode* row = childByTag(kMiddleRowTag)) {
        const eng::P2 centre =
            row->position() + eng::P2(row->contentSize().w * 0.5f, row->contentSize().h * 0.5f);
        UIUtils::showScrollTip(this, centre, UIUtils::kScrollTipVertical);
    }
    prefs->setBool(kScrollTipKey, true);
    prefs->flush();
}

bool QuickAccessMenu::onTouchBegan(eng::Pointer* touch, eng::PointerEvent*) {
    if (touch == nullptr || !visible()) {
        return false;
    }
    // The rope belongs to the draggable handling.
    if (getDragArea().contains(touch->location())) {
        return false;
    }
    // In local coordinates the test follows the panel: closed at y 768, a touch at y 700 becomes
    // -68 and is let through, while the open panel claims it.
    const eng::P2 local = fromWorld(touch->location());
    return local.x >= 0.f && local.y >= 0.f && local.x <= size_.w && local.y <= size_.h;
}

// --- middle row -----------------------------------------------------------------------------------------

size_t QuickAccessMenu::cellCount(eng::ListPane*) {
    return cellNodes_.size();
}

eng::Sz QuickAccessMenu::cellSize(eng::ListPane*, size_t) {
    return eng::Sz(size_.w / 5.f, kLauncherHeight);
}

eng::ListCell* QuickAccessMenu::cellAt(eng::ListPane* pane, size_t index) {
    if (index >= cellNodes_.size()) {
        return nullptr;
    }
    eng::GraphNode* node = cellNodes_[index].get();
    // A node already in a cell keeps it, since it cannot be added to a second one.
    if (auto* held = dynamic_cast<eng::ListCell*>(node->parent())) {
        return held;
    }
    eng::ListCell* cell = pane->reuse();
    if (cell != nullptr) {
        // Takes out the node of the cell's former index; cellNodes_ still holds it, so it can be
        // put in a cell again later.
        cell->removeAllChildren();
    } else {
        cell = eng::ListCell::create();
    }
    cell->addChild(node);
    // Set on each reuse, or cellTapped() would report the launcher the cell showed before.
    cell->setTag(node->tag());
    return cell;
}

void QuickAccessMenu::cellTapped(eng::ListPane*, eng::ListCell* cell) {
    if (cell != nullptr) {
        select(cell->tag());
    }
}
