/*
 * Lets the user pick a whitelist phrase by walking a tree of entries, and hands its code to the
 * delegate. init reads the whitelist and builds the four areas; a missing placeholder leaves its
 * area out, so later code tests the members first. Touches arrive at the dialog, which routes them
 * to the close button, the submit bar, a category or the scrolling options. Both kinds of item end
 * in handleSelectOption, which opens a branch or pulses the submit button, and records the code of
 * a usable entry. onSelectSubmit then reports that code and dismisses.
 */
#include "social/AddMessageTextDialog.h"

#include <algorithm>

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/Pointer.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/ScrollPane.h"
#include "engine/render/GlyphSheetText.h"
#include "engine/render/TextNode.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "social/AddMessageTextDialogDelegate.h"
#include "social/MessageFormatter.h"
#include "storage/MessageWhitelistDAO.h"
#include "ui/UIUtils.h"

namespace {

constexpr const char* kCategorySheet = "enter_text";
constexpr const char* kSubmitSheet = "common";

old::LHSprite* sprite(const char* name, const char* sheet) {
    return old::LHSprite::spriteWithName(name, sheet, AddMessageTextDialog::kSpriteDocument);
}

// A sprite with a label centred on it.
old::LHSprite* withLabel(old::LHSprite* picture, eng::GraphNode* label) {
    // Either one may be null: the picture then comes back without a label, and a null picture
    // comes back as null.
    if (picture != nullptr && label != nullptr) {
        const eng::Sz s = picture->contentSize();
        label->setAnchor(eng::P2(0.5f, 0.5f));
        label->setPosition(s.w * 0.5f, s.h * 0.5f);
        picture->addChild(label, 1);
    }
    return picture;
}

// Only the width limits the text, since the height passed is the label's own. A picture 200 wide
// leaves 190 for it.
eng::GraphNode* categoryLabel(const std::string& text, int outlineColor, float width) {
    eng::TextNode* label = UIUtils::labelTTF2(text, UIUtils::kLabelFontLondrina, 30.f, outlineColor, 1.f);
    if (label != nullptr) {
        UIUtils::scaleLabelToFit(label, eng::Sz(width - 10.f, label->contentSize().h));
    }
    return label;
}

// Leaves 20 free in each direction: a 300 by 60 picture gives the text 280 by 40.
eng::GraphNode* optionLabel(const std::string& text, const eng::Sz& picture) {
    return UIUtils::labelBM(text, UIUtils::kLabelBMFontLondrina, UIUtils::kLabelBMFontSizeSmall,
                            eng::Sz(picture.w - 20.f, picture.h - 20.f));
}

}  // namespace

MenuItemEntryData* MenuItemEntryData::create(const MessageWhitelistEntryDTO& entry) {
    return eng::make<MenuItemEntryData>(entry);
}

bool MenuItemEntryData::init(const MessageWhitelistEntryDTO& entry) {
    entry_ = entry;
    return true;
}

// Null for a null item, and also for one whose user object is absent or of another type, so
// handlers need just one test.
MenuItemEntryData* MenuItemEntryData::of(const eng::GraphNode* item) {
    return item != nullptr ? dynamic_cast<MenuItemEntryData*>(item->userObject()) : nullptr;
}

SubmitButtonData* SubmitButtonData::create(float scaleX, float scaleY) {
    return eng::make<SubmitButtonData>(scaleX, scaleY);
}

bool SubmitButtonData::init(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    return true;
}

AddMessageTextDialog* AddMessageTextDialog::create(const std::string& recipient) {
    return eng::make<AddMessageTextDialog>(recipient);
}

AddMessageTextDialog::AddMessageTextDialog() {
    // Set in the constructor, so it already holds when Dialog::init runs.
    _closable = true;
}

AddMessageTextDialog::~AddMessageTextDialog() = default;

bool AddMessageTextDialog::init(const std::string& recipient) {
    // Read before anything is loaded: without a whitelist there is nothing to pick, and create
    // fails.
    if (!MessageWhitelistDAO().readWhitelist(whitelist_)) {
        return false;
    }
    if (!Dialog::init() || !loadFromLevelFile(kDocument)) {
        return false;
    }
    recipient_ = recipient;
    formatter_ = std::make_unique<MessageFormatter>(recipient);
    old::LHLayer* main = loader()->layerWithUniqueName("MAIN_LAYER");
    buildCategories(loader()->spriteWithUniqueName("categories_placeholder"), main);
    buildOptionsView(loader()->spriteWithUniqueName("options_placeholder"), main);
    buildPhraseLabel(loader()->spriteWithUniqueName("text_placeholder"), main);
    buildSubmit(loader()->spriteWithUniqueName("submit_placeholder"), main);
    if (closeButton()) {
        closeButton()->setScale(1.2f);
    }
    return true;
}

void AddMessageTextDialog::setDelegate(AddMessageTextDialogDelegate* delegate) {
    // Kept apart from the delegate of the base class. The liveness is watched along with the
    // pointer, so that get() can answer null once the delegate is gone.
    textDelegate_ = WatchedPtr<AddMessageTextDialogDelegate>(
        delegate, delegate != nullptr ? delegate->dialogDelegateLiveness() : nullptr);
}

void AddMessageTextDialog::buildCategories(eng::GraphNode* placeholder, eng::GraphNode* parent) {
    if (placeholder == nullptr) {
        return;
    }
    categoriesNode_ = eng::GraphNode::create();
    // Last entry at the bottom, each earlier one 5 above: the column reads top to bottom in entry order.
    float y = 0.f;
    float width = 0.f;
    // Walks backwards because y grows upwards. With three items 40 high, the last sits at 0, the
    // middle one at 45 and the first at 90.
    for (auto it = whitelist_.entries.rbegin(); it != whitelist_.entries.rend(); ++it) {
        old::LHSprite* normal = sprite("boton_categ_b1", kCategorySheet);
        old::LHSprite* selected = sprite("boton_categ_a1", kCategorySheet);
        // A missing picture skips the entry without moving y, so it leaves no hole in the column.
        if (normal == nullptr || selected == nullptr) {
            continue;
        }
        const float w = normal->contentSize().w;
        // Each picture needs a label of its own, because the item swaps whole pictures when it is
        // selected.
        withLabel(normal, categoryLabel(it->text, UIUtils::kLabelColorBrown, w));
        withLabel(selected, categoryLabel(it->text, UIUtils::kLabelColorGreen, selected->contentSize().w));
        eng::ImageBarItem* item = eng::ImageBarItem::create(normal, selected);
        item->setAnchor(eng::P2(0.f, 0.f));
        item->setPosition(0.f, y);
        item->setCooldown(0.f);
        item->setUserObject(MenuItemEntryData::create(*it));
        item->setAction([this](eng::BarItem* sender) { onSelectRootCategory(sender); });
        categoriesNode_->addChild(item);
        // Inserting at the front undoes the backward walk, so categories_ is in entry order.
        categories_.insert(categories_.begin(), item);
        y += item->contentSize().h + kItemGap;
        width = std::max(width, item->contentSize().w);
    }
    // Takes off the gap added after the topmost item: 135 becomes 130 in the example above. With
    // no items y is 0, and the max keeps the height from becoming -5.
    categoriesNode_->setContentSize(eng::Sz(width, std::max(0.f, y - kItemGap)));
    UIUtils::replacePlaceholder(placeholder, categoriesNode_.get(), parent, eng::P2(0.5f, 0.5f));
}

void AddMessageTextDialog::buildOptionsView(eng::GraphNode* placeholder, eng::GraphNode* parent) {
    eng::GraphNode* box = social::boxForPlaceholder(placeholder, parent);
    if (box == nullptr) {
        return;
    }
    optionsView_ = eng::ScrollPane::create(box->contentSize());
    optionsView_->setAxis(eng::ScrollPane::Axis::Vertical);
    // The pane takes no pointers by itself; the dialog's touch methods forward them, so one touch
    // can start as a tap on an option and turn into a scroll.
    optionsView_->setPointerEnabled(false);
    optionsView_->setPosition(0.f, 0.f);
    box->addChild(optionsView_.get());
}

void AddMessageTextDialog::buildPhraseLabel(eng::GraphNode* placeholder, eng::GraphNode* parent) {
    if (placeholder == nullptr) {
        return;
    }
    // Kept for setPhrase, which fits every later text into this size.
    phraseBox_ = Placeholder::frameOf(placeholder).size;
    phraseLabel_ = UIUtils::labelTTF2("", UIUtils::kLabelFontLondrina, 30.f, UIUtils::kLabelColorNone, 0.f);
    if (phraseLabel_) {
        phraseLabel_->setTextColor(social::inkColor());
        UIUtils::replacePlaceholder(placeholder, phraseLabel_.get(), parent, eng::P2(0.5f, 0.5f));
    }
}

void AddMessageTextDialog::buildSubmit(eng::GraphNode* placeholder, eng::GraphNode* parent) {
    old::LHSprite* normal = sprite("boton_escribir1", kSubmitSheet);
    old::LHSprite* pressed = sprite("boton_escribir2", kSubmitSheet);
    if (placeholder == nullptr || normal == nullptr) {
        return;
    }
    submitItem_ = eng::ImageBarItem::create(normal, pressed);
    submitBar_ = UIUtils::itemBar(
        submitItem_.get(), [this] { onSelectSubmit(); }, eng::P2(0.5f, 0.5f));
    // The bar keeps the item's unscaled size; the item scales (and pulses) about its centre inside it.
    const eng::Sz size = submitItem_->contentSize();
    submitItem_->setAnchor(eng::P2(0.5f, 0.5f));
    submitItem_->setPosition(size.w * 0.5f, size.h * 0.5f);
    social::fitToPlaceholder(submitBar_.get(), placeholder);
    // Read after the fitting, so that handleSelectOption can return the item to the scale it was
    // placed with.
    submitItem_->setUserObject(SubmitButtonData::create(submitItem_->scaleX(), submitItem_->scaleY()));
    UIUtils::replacePlaceholder(placeholder, submitBar_.get(), parent, eng::P2(0.5f, 0.5f));
}

void AddMessageTextDialog::setPhrase(const std::string& text) {
    if (!phraseLabel_) {
        return;
    }
    // Undoes the fit of the previous phrase; otherwise the shrinking for a long text would carry
    // over to a short one.
    phraseLabel_->setScale(1.f);
    phraseLabel_->setText(text);
    UIUtils::scaleLabelToFit(phraseLabel_.get(), phraseBox_);
}

void AddMessageTextDialog::onSelectRootCategory(eng::BarItem* item) {
    MenuItemEntryData* data = MenuItemEntryData::of(item);
    if (data == nullptr) {
        return;
    }
    // A new category drops the earlier choice, so submitting cannot send a phrase from the
    // category just left. handleSelectOption sets both again if the category itself is usable.
    selectedCode_ = -1;
    setPhrase("");
    // No copy is needed here, unlike in onSelectOption: showing options replaces the option items,
    // not the category that owns this entry.
    handleSelectOption(data->getEntry());
}

void AddMessageTextDialog::onSelectOption(eng::BarItem* item) {
    MenuItemEntryData* data = MenuItemEntryData::of(item);
    if (data != nullptr) {
        // A copy: showing a branch's options replaces the items, this one included.
        const MessageWhitelistEntryDTO entry = data->getEntry();
        handleSelectOption(entry);
    }
}

// Having children and being usable are independent: a usable branch both opens its options and
// becomes the chosen phrase. An entry that is not usable leaves the code and the phrase as they
// were.
void AddMessageTextDialog::handleSelectOption(const MessageWhitelistEntryDTO& entry) {
    if (submitItem_) {
        // Stops a running pulse first, so that choosing a second leaf does not stack another on
        // top, and opening a branch ends it.
        submitItem_->stopAll();
    }
    if (entry.children.empty()) {
        if (submitItem_) {
            // The pulse may have been stopped halfway, and ScaleBy works relative to the current
            // scale. Without this reset, a stop at 1.1 would make the next pulse peak at 1.21, and
            // the button would creep larger.
            if (auto* placed = dynamic_cast<SubmitButtonData*>(submitItem_->userObject())) {
                submitItem_->setScale(placed->scaleX(), placed->scaleY());
            }
            eng::ScaleBy* grow = eng::make<eng::ScaleBy>(0.2f, 1.1f, 1.1f);
            eng::Motion* pulse = eng::make<eng::Forever>(
                eng::make<eng::Chain>(std::vector<eng::Motion*>{grow, grow->reversed()}));
            pulse->setTag(kPulseActionTag);
            submitItem_->run(pulse);
        }
    } else {
        showTextOptions(entry);
    }
    if (entry.usable) {
        selectedCode_ = entry.id;
        setPhrase(formatter_->formatMessageText(entry.text));
    }
}

void AddMessageTextDialog::showTextOptions(const MessageWhitelistEntryDTO& entry) {
    if (!optionsView_) {
        return;
    }
    // options_ holds plain pointers, so it is emptied before the column they belong to is
    // replaced, and a pending tap on an old item is dropped with them.
    pendingOption_.reset();
    options_.clear();
    eng::GraphNode* column = eng::GraphNode::create();
    float y = 0.f;
    float width = 0.f;
    // Stacked from the bottom up as in buildCategories; deleted children take no space.
    for (auto it = entry.children.rbegin(); it != entry.children.rend(); ++it) {
        if (it->deleted) {
            continue;
        }
        // Leaves and branches have different pictures, so the user can tell a phrase that ends the
        // walk from one that opens more.
        const bool leaf = it->children.empty();
        old::LHSprite* normal = sprite(leaf ? "text_opcion_c1" : "text_opcion_b1", kCategorySheet);
        old::LHSprite* selected = sprite(leaf ? "text_opcion_c2" : "text_opcion_b2", kCategorySheet);
        if (normal == nullptr || selected == nullptr) {
            continue;
        }
        const std::string text = formatter_->formatMessageText(it->text);
        withLabel(normal, optionLabel(text, normal->contentSize()));
        withLabel(selected, optionLabel(text, selected->contentSize()));
        eng::ImageBarItem* item = eng::ImageBarItem::create(normal, selected);
        item->setAnchor(eng::P2(0.f, 0.f));
        item->setPosition(0.f, y);
        item->setCooldown(0.f);
        // The item owns a copy of the child with its own children, so a branch can be opened later
        // without going back to the whitelist.
        item->setUserObject(MenuItemEntryData::create(*it));
        item->setAction([this](eng::BarItem* sender) { onSelectOption(sender); });
        column->addChild(item);
        options_.insert(options_.begin(), item);
        y += item->contentSize().h + kItemGap;
        width = std::max(width, item->contentSize().w);
    }
    const eng::Sz view = optionsView_->viewSize();
    const eng::Sz columnSize(width, std::max(0.f, y - kItemGap));
    column->setContentSize(columnSize);

    // The scroll content spans the view's width; the column slides into its middle from the right.
    eng::GraphNode* content = eng::GraphNode::create();
    content->setContentSize(eng::Sz(view.w, columnSize.h));
    // Starts just past the right edge. With a view 400 wide and a column 300 wide, it slides from
    // x 400 to x 50.
    column->setPosition(view.w, 0.f);
    content->addChild(column);
    optionsView_->setContent(content);
    // Lines up the top of the column with the top of the view. A view 300 high with a column of
    // 500 gives -200, so the first option shows and the rest are scrolled to; a column of 100
    // gives 200.
    optionsView_->setOffset(eng::P2(0.f, view.h - columnSize.h));
    optionsColumn_ = column;
    // BackOut runs a little past the target and then settles on it.
    column->run(eng::make<eng::EasedMotion>(
        eng::make<eng::MoveTo>(kOptionsSlideSeconds, eng::P2((view.w - columnSize.w) * 0.5f, 0.f)),
        eng::Curve::BackOut, -1.f));
}

void AddMessageTextDialog::onSelectSubmit() {
    // The delegate's callback or the dismissal may release the last outside reference, so the
    // dialog holds itself until the method ends.
    eng::Ptr<AddMessageTextDialog> keep(this);
    AddMessageTextDialogDelegate* delegate = textDelegate_.get();
    // A delegate that returns false keeps the picker open with its choice intact. With no phrase
    // chosen (-1) or no delegate, nothing is reported and the picker just closes.
    if (delegate != nullptr && selectedCode_ >= 0 &&
        !delegate->onAddMessageTextDialogFinish(this, static_cast<std::int16_t>(selectedCode_))) {
        return;
    }
    dismiss(true);
}

void AddMessageTextDialog::onDismiss() {
    // Runs after a successful submit too, so the delegate may hear Finish and then Cancel for the
    // same picker.
    if (AddMessageTextDialogDelegate* delegate = textDelegate_.get()) {
        delegate->onAddMessageTextDialogCancel(this);
    }
}

eng::ImageBarItem* AddMessageTextDialog::itemAt(const std::vector<eng::ImageBarItem*>& items,
                                                const eng::Pointer* touch) {
    for (eng::ImageBarItem* item : items) {
        // The touch is converted to the parent's space, where the hit rectangle lies, so scrolled
        // or sliding options are hit where they are drawn. An item without a parent is skipped,
        // and the first hit wins.
        if (item->parent() != nullptr &&
            item->hitRect().contains(item->parent()->fromWorld(touch->location()))) {
            return item;
        }
    }
    return nullptr;
}

// The order sets the priority: close button, submit bar, category, option. Categories act on touch
// down, while an option is only marked here and acts on release, because its touch may still
// become a scroll.
bool AddMessageTextDialog::onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    touchOnBars_ = false;
    touchOnClose_ = touchOnCloseButton(touch);
    if (touchOnClose_) {
        return Dialog::onDialogTouchBegan(touch, event);
    }
    if (bars_.begin({submitBar_.get()}, touch, event)) {
        touchOnBars_ = true;
        return true;
    }
    eng::Ptr<AddMessageTextDialog> keep(this);
    if (eng::ImageBarItem* category = itemAt(categories_, touch)) {
        // The touched category stays selected after release to show which one is open, so the
        // previous one is unselected here. Touching the open category again runs it again.
        if (touchedCategory_ && touchedCategory_.get() != category) {
            touchedCategory_->unselect();
        }
        touchedCategory_ = category;
        category->select();
        category->activate();
    } else if (optionsView_ && optionsView_->inView(touch)) {
        if (eng::ImageBarItem* option = itemAt(options_, touch)) {
            pendingOption_ = option;
            option->select();
        }
    }
    if (optionsView_) {
        optionsView_->pointerBegan(touch, event);
    }
    return true;
}

void AddMessageTextDialog::onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    if (touchOnClose_) {
        Dialog::onDialogTouchMoved(touch, event);
        return;
    }
    if (bars_.moved(touch, event)) {
        return;
    }
    // Measured from where the touch began: 15 away is still a tap, 25 is a scroll. Once dropped,
    // the option does not come back in this touch, even if the finger returns.
    if (pendingOption_ && touch->location().distance(touch->start()) > kTapSlop) {
        pendingOption_->unselect();
        pendingOption_.reset();
    }
    if (optionsView_) {
        optionsView_->pointerMoved(touch, event);
    }
}

void AddMessageTextDialog::onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    if (touchOnClose_) {
        touchOnClose_ = false;
        Dialog::onDialogTouchEnded(touch, event);
        return;
    }
    // Submitting can dismiss the dialog from inside these calls.
    eng::Ptr<AddMessageTextDialog> keep(this);
    if (bars_.ended(touch, event)) {
        return;
    }
    if (optionsView_) {
        // The pane finishes the touch before the option is activated, because opening a branch
        // replaces the pane's content.
        optionsView_->pointerEnded(touch, event);
    }
    if (pendingOption_) {
        // The local reference keeps the item alive while its own action runs: a branch replaces
        // all options, this one included.
        eng::Ptr<eng::ImageBarItem> option = pendingOption_;
        pendingOption_.reset();
        option->unselect();
        option->activate();
    }
}

void AddMessageTextDialog::onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) {
    if (touchOnClose_) {
        touchOnClose_ = false;
        Dialog::onDialogTouchCancelled(touch, event);
        return;
    }
    if (bars_.cancelled(touch, event)) {
        return;
    }
    // A cancelled touch only removes the highlight and never activates the option. A category has
    // already acted on touch down and stays chosen.
    if (pendingOption_) {
        pendingOption_->unselect();
        pendingOption_.reset();
    }
    if (optionsView_) {
        optionsView_->pointerCancelled(touch, event);
    }
}
