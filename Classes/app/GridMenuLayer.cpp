/*
 * Builds a screen from a level document by swapping its named placeholder sprites for live nodes:
 * a title, a close button and a container for the grid. init() calls getTitle() and
 * getGridItems(), so a subclass must have its data ready before calling it. reloadGrid() can later
 * rebuild the grid alone, inside the same container.
 */
#include "app/GridMenuLayer.h"

#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/TextNode.h"
#include "events/ScaleFutureAction.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "ui/GridView.h"
#include "ui/UIUtils.h"

// Constructor and destructor are defined here, where CustomLHLoader is a complete type, as
// unique_ptr needs that to delete it.
GridMenuLayer::GridMenuLayer() = default;

GridMenuLayer::~GridMenuLayer() = default;

bool GridMenuLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    _loader = std::make_unique<old::CustomLHLoader>(kDocument);
    _loader->addObjectsToWorld(nullptr, this);
    UIUtils::rearrangeLevel(_loader->layerWithUniqueName("MAIN_LAYER"), UIUtils::kRearrangeProportional);

    // Widths are stretched relative to 1024: a design width of 1280 gives 1.25, so an unscaled
    // grid area 800 wide becomes 1000 wide, while its height stays.
    const float widthRatio = UIUtils::designWidth() / 1024.f;
    if (old::LHSprite* background = _loader->spriteWithUniqueName("background")) {
        background->setScaleX(background->scaleX() * widthRatio);
    }

    if (old::LHSprite* title = _loader->spriteWithUniqueName("title_placeholder")) {
        if (eng::TextNode* label = UIUtils::labelTTF2(getTitle(), UIUtils::kLabelFontLondrina, 100.f,
                                                      UIUtils::kLabelColorBlue, 2.f)) {
            UIUtils::replacePlaceholder(title, label, this, eng::P2(0.f, 0.5f));
        }
    }

    if (old::LHSprite* close = _loader->spriteWithUniqueName("close_placeholder")) {
        if (eng::ImageBarItem* item = UIUtils::closeButtonItem()) {
            item->setAction([](eng::BarItem*) { eng::Stage::instance()->pop(); });
            item->setAnchor(eng::P2(0.f, 0.f));
            item->setPosition(0.f, 0.f);
            eng::ButtonBar* menu = eng::ButtonBar::create({item});
            menu->setContentSize(item->contentSize());
            UIUtils::replacePlaceholder(close, menu, this);
        }
    }

    if (old::LHSprite* area = _loader->spriteWithUniqueName("grid_placeholder")) {
        const eng::Sz size(area->contentSize().w * area->scaleX() * widthRatio,
                           area->contentSize().h * area->scaleY());
        _gridContainer = eng::GraphNode::create();
        _gridContainer->setContentSize(size);
        UIUtils::replacePlaceholder(area, _gridContainer, this);
    }
    reloadGrid();
    return true;
}

void GridMenuLayer::reloadGrid() {
    if (!_gridContainer) {
        return;
    }
    _gridContainer->removeAllChildren();
    // The old grid has just been removed from the container, so the pointer is cleared at once;
    // the early returns below then leave gridView() null.
    _grid = nullptr;
    std::vector<eng::GraphNode*> items = getGridItems();
    if (items.empty()) {
        return;
    }
    _grid = GridView::create(items, _gridContainer->contentSize(), getGridColumns(), false, true, false);
    if (!_grid) {
        return;
    }
    _grid->setAnchor(eng::P2(0.f, 0.f));
    _grid->setPosition(0.f, 0.f);
    _grid->setDelegate(this);
    _gridContainer->addChild(_grid);
    // From init() the scale action waits until the screen enters; on a reload of a running screen
    // it starts at once.
    for (eng::GraphNode* item : items) {
        if (item) {
            prepareEnterAction(item, ScaleFutureAction::create());
        }
    }
}
