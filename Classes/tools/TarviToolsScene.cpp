/*
 * Builds the tools screen: a menu grid on the left and, beside it, an area that shows one tool at
 * a time. All tools are created in init and kept in tools_, indexed by tag. The same tag marks
 * each menu entry, so a choice travels from the grid through onActivateItem to showTool, which
 * swaps the layer. Which tool is showing is not stored but read from the layers' parents.
 */
#include "tools/TarviToolsScene.h"

#include <algorithm>
#include <string>

#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/FillPlane.h"
#include "engine/render/TextNode.h"
#include "host/Analytics.h"
#include "i18n/Localization.h"
#include "scenekit/LHSprite.h"
#include "tools/CalculatorLayer.h"
#include "tools/ClockLayer.h"
#include "tools/CompassLayer.h"
#include "tools/CompassReader.h"
#include "tools/LanternLayer.h"
#include "tools/NotesLayer.h"
#include "tools/ToolDocument.h"
#include "ui/GridView.h"
#include "ui/UIUtils.h"

namespace {

struct MenuEntry {
    int tag;
    const char* title;
    const char* icon;
    float labelY;
    const char* analyticsLabel;
};

// By tag.
const MenuEntry kEntries[] = {
    {TarviToolsScene::kToolCompass, "Brújula", "btn_icon_1", 25.f, "brujula"},
    {TarviToolsScene::kToolClock, "Reloj", "btn_icon_2", 25.f, "reloj"},
    {TarviToolsScene::kToolCalculator, "Calculadora", "btn_icon_3", 20.f, "calculadora"},
    {TarviToolsScene::kToolNotes, "Bloc de notas", "btn_icon_4", 20.f, "notas"},
    {TarviToolsScene::kToolLantern, "Linterna", "btn_icon_5", 20.f, "linterna"},
};

}  // namespace

eng::SceneRoot* TarviToolsScene::scene() {
    // Null when the layer could not be created.
    TarviToolsScene* layer = create();
    return layer != nullptr ? layer->baseScene() : nullptr;
}

TarviToolsScene* TarviToolsScene::create() {
    return eng::make<TarviToolsScene>();
}

TarviToolsScene::TarviToolsScene() = default;

TarviToolsScene::~TarviToolsScene() = default;

bool TarviToolsScene::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    const eng::Sz window = eng::Stage::instance()->windowSize();
    const float w = window.w;
    const float h = window.h;

    if (old::LHSprite* background = ToolDocument::sprite("fondo")) {
        background->setAnchor(eng::P2(0.5f, 0.5f));
        background->setPosition(w / 2.f, h / 2.f);
        const eng::Sz s = background->contentSize();
        if (s.w > 0.f && s.h > 0.f) {
            // The larger ratio makes the picture cover the window, cropping what sticks out. For a
            // 1000 by 600 window and an 800 by 600 picture, the ratios are 1.25 and 1, so it is
            // drawn at 1000 by 750. The size test above avoids dividing by zero.
            background->setScale(std::max(w / s.w, h / s.h));
        }
        addChild(background, -2);
    }

    if (eng::ImageBarItem* close = UIUtils::closeButtonItem()) {
        close->setAction([this](eng::BarItem*) { closeCallback(); });
        eng::ButtonBar* menu = ToolDocument::menuOf(close);
        menu->setPosition(w - 60.f, h - 60.f);
        addChild(menu, 1);
    }
    eng::FillPlane* band = eng::FillPlane::create(eng::RGBA8(0, 0, 0, 255), eng::Sz(200.f, h));
    band->setPosition(0.f, 0.f);
    addChild(band);
    if (old::LHSprite* shadow = ToolDocument::sprite("menu_shadow")) {
        shadow->setPosition(200.f, h / 2.f);
        addChild(shadow, 1);
    }

    std::vector<eng::GraphNode*> items;
    // This order is the order in the menu and need not follow the tags, because a choice is
    // identified by the entry's tag and not by its place in the grid.
    for (int tag : {kToolClock, kToolCalculator, kToolNotes, kToolLantern}) {
        if (eng::GraphNode* entry = menuEntry(tag)) {
            items.push_back(entry);
        }
    }
    // Only the menu entry depends on a compass being present; the compass layer is created below
    // in either case.
    if (CompassReader::isAvailable()) {
        if (eng::GraphNode* entry = menuEntry(kToolCompass)) {
            items.push_back(entry);
        }
    }
    grid_ = GridView::create(items, eng::Sz(kMenuWidth, h), 1, false, true, false);
    if (grid_ != nullptr) {
        grid_->setAnchor(eng::P2(0.f, 0.f));
        grid_->setPosition(0.f, 0.f);
        grid_->setDelegate(this);
        addChild(grid_, 2);
    }
    if (old::LHSprite* edge = ToolDocument::sprite("menu_left_bg")) {
        edge->setPosition(58.f, h / 2.f);
        addChild(edge, 3);
    }

    toolArea_ = eng::GraphNode::create();
    toolArea_->setContentSize(window);
    addChild(toolArea_.get());
    // One slot per tag. A layer that could not be created leaves its slot null, which the code
    // using tools_ tests for.
    tools_.resize(5);
    tools_[kToolCompass] = CompassLayer::create();
    tools_[kToolClock] = ClockLayer::create();
    tools_[kToolCalculator] = CalculatorLayer::create();
    tools_[kToolNotes] = NotesLayer::create();
    tools_[kToolLantern] = LanternLayer::create();
    for (const eng::Ptr<eng::GraphNode>& tool : tools_) {
        if (tool) {
            tool->setAnchor(eng::P2(0.5f, 0.5f));
            tool->setAnchorIgnored(false);
            // Centres each tool in the space right of the menu. For a window 1000 wide and a menu
            // of 200, x is 200 + 800 / 2 = 600.
            tool->setPosition(kMenuWidth + (w - kMenuWidth) / 2.f, h / 2.f);
        }
    }
    // The clock is the opening tool. It is attached directly and not through showTool, which would
    // record a click nobody made.
    if (tools_[kToolClock]) {
        toolArea_->addChild(tools_[kToolClock].get());
    }
    return true;
}

// Returns null without the background sprite, and init then leaves the entry out; a missing icon
// or title only leaves that part off. The tag is not checked, so it must be a valid index into
// kEntries.
eng::GraphNode* TarviToolsScene::menuEntry(int tag) {
    const MenuEntry& info = kEntries[tag];
    old::LHSprite* background = ToolDocument::sprite("menu_btn_bg_2");
    if (background == nullptr) {
        return nullptr;
    }
    background->setTag(tag);
    const eng::Sz size = background->contentSize();
    if (old::LHSprite* icon = ToolDocument::sprite(info.icon)) {
        icon->setPosition(size.w / 2.f, size.h / 2.f);
        background->addChild(icon);
    }
    if (eng::TextNode* title =
            UIUtils::labelTTF2(Localization::getInstance()->getLocalizedText(info.title),
                               UIUtils::kLabelFontLondrina, 30.f, UIUtils::kLabelColorBrown, 1.f)) {
        title->setPosition(size.w / 2.f, info.labelY);
        background->addChild(title, 1);
    }
    return background;
}

void TarviToolsScene::onEnter() {
    BaseLayer::onEnter();
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenTarviTools);
}

void TarviToolsScene::onActivateItem(GridView*, eng::GraphNode* item) {
    if (item != nullptr) {
        showTool(item->tag());
    }
}

void TarviToolsScene::showTool(int tag) {
    // This range test also guards the kEntries lookup below. A tool that was never created is
    // ignored, leaving the current one on screen.
    if (tag < 0 || tag >= static_cast<int>(tools_.size()) || !tools_[tag]) {
        return;
    }
    for (const eng::Ptr<eng::GraphNode>& tool : tools_) {
        if (tool && tool->parent() == toolArea_.get()) {
            // tools_ still holds the removed layer, so it can come back later as the same object.
            // Choosing the tool already shown takes it off and adds it again, and counts as
            // another click.
            toolArea_->removeChild(tool.get(), false);
        }
    }
    toolArea_->addChild(tools_[tag].get());
    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryTarviTools, Analytics::kActionClick,
                                             kEntries[tag].analyticsLabel);
}

void TarviToolsScene::closeCallback() {
    eng::Stage::instance()->pop();
}

eng::GraphNode* TarviToolsScene::toolLayer(int tag) const {
    return tag >= 0 && tag < static_cast<int>(tools_.size()) ? tools_[tag].get() : nullptr;
}

// Gives -1 when no tool is attached, as when the clock layer could not be created and nothing has
// been chosen yet.
int TarviToolsScene::shownTool() const {
    for (size_t i = 0; i < tools_.size(); ++i) {
        if (tools_[i] && tools_[i]->parent() == toolArea_.get()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
