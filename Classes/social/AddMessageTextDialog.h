#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Counted.h"
#include "engine/Ptr.h"
#include "social/SocialLayout.h"
#include "storage/MessageWhitelistDTO.h"
#include "ui/Dialog.h"
#include "ui/Liveness.h"

namespace eng {
class BarItem;
class ButtonBar;
class GraphNode;
class ImageBarItem;
class ScrollPane;
class TextNode;
}  // namespace eng
class AddMessageTextDialogDelegate;
class MessageFormatter;

// A copy of one whitelist entry as the user object of a picker item.
class MenuItemEntryData : public eng::Counted {
public:
    static MenuItemEntryData* create(const MessageWhitelistEntryDTO& entry);
    bool init(const MessageWhitelistEntryDTO& entry);
    const MessageWhitelistEntryDTO& getEntry() const { return entry_; }
    static MenuItemEntryData* of(const eng::GraphNode* item);

private:
    MessageWhitelistEntryDTO entry_;
};

// The scale the picker's submit button was placed with, as its user object, so that a pulse can start
// again from it.
class SubmitButtonData : public eng::Counted {
public:
    static SubmitButtonData* create(float scaleX, float scaleY);
    bool init(float scaleX, float scaleY);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

private:
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
};

// The phrase picker (levels/message_text.plhs): the whitelist's top-level entries as categories on the
// left, the chosen entry's phrases on the right (deleted ones left out; a phrase with phrases of its own
// opens them), the chosen phrase on top, and the button that adds it to the message. "[USERNAME]" shows
// as the recipient's name. Closable; every dismissal tells the delegate.
class AddMessageTextDialog : public Dialog {
public:
    static constexpr const char* kDocument = "levels/message_text.plhs";
    static constexpr const char* kSpriteDocument = "messages.pshs";
    static constexpr float kItemGap = 5.f;
    static constexpr float kTapSlop = 20.f;
    static constexpr int kPulseActionTag = 1;
    static constexpr float kOptionsSlideSeconds = 0.6f;

    // Null when the stored whitelist cannot be read.
    static AddMessageTextDialog* create(const std::string& recipient);
    bool init(const std::string& recipient);
    using Dialog::init;
    AddMessageTextDialog();
    ~AddMessageTextDialog() override;

    void setDelegate(AddMessageTextDialogDelegate* delegate);
    using Dialog::setDelegate;

    // The item handlers (touches call them; so may tests).
    void onSelectRootCategory(eng::BarItem* item);
    void onSelectOption(eng::BarItem* item);
    void onSelectSubmit();

    // Shows the entry's children that are not deleted as options, sliding in from the right.
    void showTextOptions(const MessageWhitelistEntryDTO& entry);

    // The chosen phrase's code, -1 while none is chosen.
    long selectedCode() const { return selectedCode_; }
    eng::TextNode* phraseLabel() const { return phraseLabel_.get(); }
    const std::vector<eng::ImageBarItem*>& categoryItems() const { return categories_; }
    const std::vector<eng::ImageBarItem*>& optionItems() const { return options_; }
    eng::ImageBarItem* submitItem() const { return submitItem_.get(); }
    eng::ScrollPane* optionsView() const { return optionsView_.get(); }
    const std::string& recipient() const { return recipient_; }

    bool onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDismiss() override;

private:
    void buildCategories(eng::GraphNode* placeholder, eng::GraphNode* parent);
    void buildOptionsView(eng::GraphNode* placeholder, eng::GraphNode* parent);
    void buildPhraseLabel(eng::GraphNode* placeholder, eng::GraphNode* parent);
    void buildSubmit(eng::GraphNode* placeholder, eng::GraphNode* parent);
    void handleSelectOption(const MessageWhitelistEntryDTO& entry);
    void setPhrase(const std::string& text);
    static eng::ImageBarItem* itemAt(const std::vector<eng::ImageBarItem*>& items, const eng::Pointer* touch);

    std::string recipient_;
    std::unique_ptr<MessageFormatter> formatter_;
    MessageWhitelistDTO whitelist_;
    WatchedPtr<AddMessageTextDialogDelegate> textDelegate_;

    eng::Ptr<eng::GraphNode> categoriesNode_;
    std::vector<eng::ImageBarItem*> categories_;
    eng::Ptr<eng::ImageBarItem> touchedCategory_;
    eng::Ptr<eng::ScrollPane> optionsView_;
    eng::Ptr<eng::GraphNode> optionsColumn_;
    std::vector<eng::ImageBarItem*> options_;
    eng::Ptr<eng::ImageBarItem> pendingOption_;
    eng::Ptr<eng::TextNode> phraseLabel_;
    eng::Sz phraseBox_;
    eng::Ptr<eng::ButtonBar> submitBar_;
    eng::Ptr<eng::ImageBarItem> submitItem_;
    social::BarTouchRouter bars_;
    bool touchOnBars_ = false;
    bool touchOnClose_ = false;

    long selectedCode_ = -1;
};
