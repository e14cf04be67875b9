/*
 * Builds ready-to-place nodes from sprites and labels: a price tag, a list of randomly picked
 * boxes, and friend entries in two layouts. Sprites come from uiSprite and texts from the label
 * helpers, and a null from either means that part is left out. The list builders skip an entry
 * whose box sprite is missing, so a result can be shorter than the count or list passed in. No
 * state is kept between calls.
 */
#include "ui/UIUtils.h"

#include "engine/Rand.h"
#include "engine/render/GlyphSheetText.h"
#include "engine/render/StrokeTextNode.h"
#include "scenekit/LHSprite.h"
#include "storage/FriendDTO.h"

eng::GraphNode* UIUtils::priceNode(int amount) {
    eng::GraphNode* node = eng::GraphNode::create();
    old::LHSprite* gem = uiSprite("gema_grande");
    eng::StrokeTextNode* label =
        labelTTF(std::to_string(amount), kLabelFontLondrina, 45.f, kLabelColorGreen, 1.f);
    const eng::Sz gs = gem ? gem->contentSize() : eng::Sz();
    const float lw = label ? label->contentSize().w : 0.f;
    // With a gem 40 wide and a label 60 wide the node is 60 + 6 + 40 = 106 wide, and the label
    // starts at x = 46. Without a gem gs stays zero, so the height is 0 and the label starts at x
    // = 6.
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

std::vector<eng::GraphNode*> UIUtils::boxItems(int count) {
    std::vector<eng::GraphNode*> items;
    for (int i = 0; i < count; ++i) {
        // A non-negative draw gives 0 to 2, hence caja_1 to caja_3. Draws are independent, so the
        // same box can come up several times.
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
        // The caller's height replaces the box's own and the box is centred in it: a box 200 wide
        // with height 300 sits at (100, 150). The 1.7 scale comes on top, so the entry covers 1.7
        // times this size in its parent.
        node->setContentSize(eng::Sz(bs.w, height));
        node->setScale(1.7f);
        box->setAnchor(eng::P2(0.5f, 0.5f));
        box->setPosition(bs.w * 0.5f, height * 0.5f);
        node->addChild(box);
        // The labels are centred, so 40 less in width leaves 20 free on each side.
        const eng::Sz fit(bs.w - 40.f, bs.h);
        if (eng::GlyphSheetText* name =
                labelBM2(f.username, kLabelBMFontLondrina, kLabelBMFontSizeSmall, fit)) {
            // The name hangs by its top edge 15 below the box's top, while the world stands on its
            // bottom edge 15 above the box's bottom. Both are children of the box, so these are
            // box coordinates.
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
        // Unlike in friendsItems, height is added to the box's own: a box 100 high with height 20
        // gives a node of 120 with the box centred at 60.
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
