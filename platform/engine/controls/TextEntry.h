#pragma once

#include "engine/GraphNode.h"
#include "engine/controls/KeyboardTarget.h"

#include <string>

namespace eng {

class TextEntryListener;

// A text field typed into through the input method: the program opens the keyboard (for example when a
// touch lands on the field) and closes it; typed text arrives through KeyboardCenter while it is open. Its
// listener may refuse opening or closing, take over insertions and refuse deletions. A line break that
// the listener leaves to the field closes the keyboard instead of being inserted.
class TextEntry : public GraphNode, public KeyboardTarget {
public:
    static TextEntry* create(const std::string& placeholder, const std::string& font, float fontSize);
    bool init(const std::string& placeholder, const std::string& font, float fontSize);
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

    // KeyboardTarget: the entry points for injected text.
    void hostInsert(const std::string& utf8) override;
    void hostBackspace() override;
    // The return key types a line break.
    void hostReturn() override;
    void keyboardLost() override;

    void onExit() override;

protected:
    // Runs after every change of what the entry shows.
    virtual void shownChanged() {}

private:
    TextEntryListener* listener_ = nullptr;
    std::string placeholder_;
    std::string font_;
    float fontSize_ = 20.f;
    std::string text_;
    bool open_ = false;
};

}  // namespace eng
