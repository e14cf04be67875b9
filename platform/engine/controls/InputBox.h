#pragma once

#include "engine/GraphNode.h"
#include "engine/PointerListener.h"
#include "engine/Ptr.h"
#include "engine/controls/KeyboardTarget.h"
#include "engine/render/TextNode.h"

#include <string>

namespace eng {

class InputBoxListener;

// An edit box: a framed field the user taps to type into through the keyboard. A tap that begins and ends
// inside the box opens the keyboard; typed text arrives through KeyboardCenter (host, desktop runner or
// scenario) and is held to the box's rules: single-line boxes end editing on a line break, the maximum
// length counts characters, and invalid UTF-8 is dropped. Password boxes show one bullet per character.
// The text sits left-aligned and vertically centred inside the box, clipped to it.
class InputBox : public GraphNode, public KeyboardTarget {
public:
    enum class Mode { SingleLine, AnyText };
    enum class ReturnKey { Default, Done, Send, Search, Go };
    static constexpr const char* kBullet = "\u25CF";
    static constexpr float kPadding = 8.f;

    // The background (usually a NinePatchNode) is placed under the text and sized to the box when it can be.
    static InputBox* create(const Sz& size, GraphNode* background = nullptr);
    bool init(const Sz& size, GraphNode* background);
    ~InputBox() override;

    // A font name without a folder or extension is looked for as "fonts/<name>.ttf".
    void setFont(const std::string& name, float size);
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    void setFontColor(const RGB8& c);
    const RGB8& fontColor() const { return fontColor_; }
    void setPlaceholderColor(const RGB8& c);
    const RGB8& placeholderColor() const { return placeholderColor_; }
    void setPlaceholder(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    void setPassword(bool on);
    bool password() const { return password_; }
    void setReturnKey(ReturnKey key) { returnKey_ = key; }
    ReturnKey returnKey() const { return returnKey_; }
    // Characters, not bytes; negative = no limit. Text already longer is cut at once.
    void setMaxLength(int count);
    int maxLength() const { return maxLength_; }

    // Programmatic text follows the same length rule but tells the listener nothing.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    // What the box shows: the placeholder when empty, bullets in password mode, else the text.
    std::string shownText() const;
    GraphNode* background() const { return background_.get(); }
    TextNode* label() const { return label_.get(); }

    // Not owned.
    void setListener(InputBoxListener* listener) { listener_ = listener; }
    void openKeyboard();
    void closeKeyboard();
    bool editing() const { return editing_; }

    // KeyboardTarget: the entry points for injected text.
    void hostInsert(const std::string& utf8) override;
    void hostBackspace() override;
    void hostReturn() override;
    void keyboardLost() override;

    bool pointerBegan(Pointer* pointer, PointerEvent* event);
    void pointerEnded(Pointer* pointer, PointerEvent* event);

    void onEnter() override;
    void onExit() override;
    void visit(RenderQueue& queue, const Xform& parentWorld) override;

protected:
    // Runs after every change of what the box shows; keeps the label in step.
    virtual void shownChanged();

private:
    bool hit(const Pointer* pointer) const;
    std::string limited(const std::string& text) const;

    Ptr<GraphNode> background_;
    Ptr<PointerListener> pointerListener_;
    Ptr<TextNode> label_;
    InputBoxListener* listener_ = nullptr;
    std::string fontName_;
    float fontSize_ = 20.f;
    RGB8 fontColor_;
    RGB8 placeholderColor_{127, 127, 127};
    std::string placeholder_;
    Mode mode_ = Mode::AnyText;
    bool password_ = false;
    ReturnKey returnKey_ = ReturnKey::Default;
    int maxLength_ = -1;
    std::string text_;
    bool editing_ = false;
};

}  // namespace eng
