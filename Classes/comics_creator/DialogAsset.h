#pragma once

#include <memory>
#include <string>

#include "comics_creator/Asset.h"
#include "engine/Ptr.h"
#include "ui/KeyboardInputListener.h"

class KeyboardInput;

namespace eng {
class TextNode;
}

namespace comicscreatorv2 {

class DialogPresenter;

// A speech bubble: a picture with the child's text in it. The bubble stretches up to twice its size
// to make room for the text and refuses text that would need more. Its keyboard input lives as long
// as the bubble.
class DialogAsset : public Asset, public KeyboardInputListener {
public:
    static constexpr float kFontSize = 35.f;
    static constexpr float kMaxLineWidth = 300.f;
    // The part of the picture that is not room for text (the tail and the rim).
    static constexpr float kTextMarginW = 50.f;
    static constexpr float kTextMarginH = 75.f;

    static DialogAsset* create(const std::string& imagePath, AssetCategory* category);
    ~DialogAsset() override;

    bool init(const std::string& imagePath, AssetCategory* category) override;
    int getBaseZOrder() const override { return 2; }
    bool supportsGesture() const override { return true; }
    void onInsert() override;
    void onAssetDropBegin(eng::Pointer* touch, bool fromCanvas) override;
    void onBeforeRemove() override;
    void onDoubleTap() override;
    std::string buildExtraData() const override;
    void restoreWithExtraData(const std::string& extra) override;

    void onKeyboardInputTextChanged(KeyboardInput* input) override;
    void onKeyboardInputDone(KeyboardInput* input) override;

    // False, keeping the previous text, when the text would stretch the bubble to twice its size.
    bool setDialogText(const std::string& text);
    // Shows the keyboard and brings the bubble to the middle of the screen over a dimming layer.
    void presentInput();
    // Ends the editing: the keyboard goes and the bubble returns to its panel (at once when not
    // animated).
    void finishInput(bool animated = true);
    bool isEditing() const;
    // The asset's content size follows the stretched picture.
    void adjustContentSize();
    const std::string& text() const;
    eng::TextNode* label() const { return label_.get(); }
    KeyboardInput* keyboardInput() const { return keyboard_.get(); }

private:
    eng::Ptr<eng::TextNode> label_;
    eng::Ptr<DialogPresenter> presenter_;
    std::unique_ptr<KeyboardInput> keyboard_;
};

}  // namespace comicscreatorv2
