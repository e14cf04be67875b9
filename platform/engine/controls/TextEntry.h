#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/controls/KeyboardTarget.h"
#include "engine/render/TextNode.h"

#include <string>

namespace eng {

class TextEntryListener;

// A text field typed into through the input method: the program opens the keyboard (for example when a
// touch lands on the field) and closes it; typed text arrives through KeyboardCenter while it is open. Its
// listener may refuse opening or closing, take over insertions and refuse deletions. A line break that
// the listener leaves to the field closes the keyboard instead of being inserted. The entry is as big as its
// label: a box of zero height grows with the text, so content height / font size counts the lines.
class TextEntry : public GraphNode, public KeyboardTarget {
public:
    static TextEntry* create(const std::string& placeholder, const std::string& font, float fontSize,
                             const Sz& box = Sz(), HAlign align = HAlign::Left);
    bool init(const std::string& placeholder, const std::string& font, float fontSize, const Sz& box,
              HAlign align);
    ~TextEntry() override;

    // Not owned.
    void setListener(TextEntryListener* listener) { listener_ = listener; }
    TextEntryListener* listener() const { return listener_; }

    // True when the entry holds the keyboard afterwards.
    bool openKeyboard();
    // True when the entry no longer holds the keyboard afterwards.
    bool closeKeyboard();
    bool keyboardOpen() const { return open_; }

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setPlaceholder(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    // The placeholder while the text is empty, else the text.
    const std::string& shownText() const { return text_.empty() ? placeholder_ : text_; }
    const std::string& font() const { return font_; }
    float fontSize() const { return fontSize_; }
    void setTextColor(const RGBA8& c);
    const RGBA8& textColor() const { return textColor_; }
    void setPlaceholderColor(const RGBA8& c);
    const RGBA8& placeholderColor() const { return placeholderColor_; }
    TextNode* label() const { return label_.get(); }

    // KeyboardTarget: the entry points for injected text.
    void hostInsert(const std::string& utf8) override;
    void hostBackspace() override;
    // The return key types a line break.
    void hostReturn() override;
    void keyboardLost() override;

    void onExit() override;

protected:
    // Runs after every change of what the entry shows; keeps the label and the size in step.
    virtual void shownChanged();

private:
    TextEntryListener* listener_ = nullptr;
    std::string placeholder_;
    std::string font_;
    float fontSize_ = 20.f;
    std::string text_;
    bool open_ = false;
    RGBA8 textColor_;
    RGBA8 placeholderColor_{127, 127, 127, 255};
    Ptr<TextNode> label_;
};

}  // namespace eng
