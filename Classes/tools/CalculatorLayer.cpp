/*
 * Runs a two-operand calculator as a small state machine over three strings. Key presses fill
 * first_, then symbol_, then second_, and a non-empty symbol_ is what sends further digits to the
 * second number. makeOperation() turns the strings into doubles, empties all three and shows the
 * answer; the next operator press takes that shown answer as its first number, which is how
 * calculations chain. The texts kept by setExpression() and setResult() are therefore state as
 * well as display, and the handlers read them back.
 */
#include "tools/CalculatorLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/controls/BarItem.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/TextNode.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHSprite.h"
#include "tools/ToolDocument.h"
#include "ui/UIUtils.h"

namespace {

constexpr size_t kMaxTypedLength = 5;   // a number takes a digit while it has at most this many characters
constexpr size_t kDeletableLength = 6;  // longer first or second numbers are not shortened by delete

// Chooses which of the three onSelect methods a key's action calls.
enum Handler { kDigit, kOperation, kAction };

// One key: the placeholder it replaces, the tag its handler reads, the two button images, and an
// optional label with its own placeholder.
struct KeyInfo {
    const char* sprite;
    int tag;
    const char* normal;
    const char* pressed;
    const char* labelPlaceholder;  // null: no label
    const char* label;
    int outline;
    Handler handler;
};

// The tags must agree with the Tag enum and, for digits, with the digit itself, because
// onSelectNumericButton() computes the typed character from the tag.
const KeyInfo kKeys[] = {
    {"btn_number_0", 0, "gtool_2_boton_naranja_b_1", "gtool_2_boton_naranja_b_2", "calc_ph_0", "0", 3,
     kDigit},
    {"btn_number_1", 1, "gtool_2_boton_naranja_1", "gtool_2_boton_naranja_2", "calc_ph_1", "1", 3, kDigit},
    {"btn_number_2", 2, "gtool_2_boton_naranja_1", "gtool_2_boton_naranja_2", "calc_ph_2", "2", 3, kDigit},
    {"btn_number_3", 3, "gtool_2_boton_naranja_1", "gtool_2_boton_naranja_2", "calc_ph_3", "3", 3, kDigit},
    {"btn_number_4", 4, "gtool_2_boton_naranja_1", "gtool_2_boton_naranja_2", "calc_ph_4", "4", 3, kDigit},
    {"btn_number_5", 5, "gtool_2_boton_naranja_1", "gtool_2_boton_naranja_2", "calc_ph_5", "5", 3, kDigit},
    {"btn_number_6", 6, "gtool_2_boton_naranja_1", "gtool_2_boton_naranja_2", "calc_ph_6", "6", 3, kDigit},
    {"btn_number_7", 7, "gtool_2_boton_naranja_1", "gtool_2_boton_naranja_2", "calc_ph_7", "7", 3, kDigit},
    {"btn_number_8", 8, "gtool_2_boton_naranja_1", "gtool_2_boton_naranja_2", "calc_ph_8", "8", 3, kDigit},
    {"btn_number_9", 9, "gtool_2_boton_naranja_1", "gtool_2_boton_naranja_2", "calc_ph_9", "9", 3, kDigit},
    {"btn_dot", 10, "gtool_2_boton_amarillo_1", "gtool_2_boton_amarillo_2", "calc_ph_dot", ".", 3, kDigit},
    {"btn_operation_0", 11, "gtool_2_boton_celeste_1", "gtool_2_boton_celeste_2", "calc_ph_operation_0", "+",
     2, kOperation},
    {"btn_operation_1", 12, "gtool_2_boton_celeste_1", "gtool_2_boton_celeste_2", "calc_ph_operation_1", "-",
     2, kOperation},
    {"btn_operation_2", 13, "gtool_2_boton_celeste_1", "gtool_2_boton_celeste_2", "calc_ph_operation_2", "x",
     2, kOperation},
    {"btn_operation_3", 14, "gtool_2_boton_celeste_1", "gtool_2_boton_celeste_2", "calc_ph_operation_3", "/",
     2, kOperation},
    {"btn_result", 15, "gtool_2_boton_verde_1", "gtool_2_boton_verde_2", "calc_ph_equal", "=", 6, kAction},
    {"btn_clear", 16, "gtool_2_boton_celeste_1", "gtool_2_boton_celeste_2", "calc_ph_clear", "C", 2, kAction},
    {"btn_delete", 17, "gtool_2_boton_rojo_1", "gtool_2_boton_rojo_2", nullptr, nullptr, 0, kAction},
};

// The display labels: right-aligned in the placeholder's box (its size times its scale).
eng::TextNode* displayLabel(old::CustomLHLoader* loader, const char* name, float size,
                            const eng::RGBA8& color, eng::GraphNode* parent) {
    old::LHSprite* placeholder = loader ? loader->spriteWithUniqueName(name) : nullptr;
    eng::TextNode* label =
        UIUtils::labelTTF2("0", UIUtils::kLabelFontLondrina, size, UIUtils::kLabelColorNone, 0.f);
    // Callers have to cope with null here; setExpression() and setResult() check for it before
    // touching a label.
    if (label == nullptr) {
        return nullptr;
    }
    label->setTextColor(color);
    label->setAlign(eng::HAlign::Right, eng::VAlign::Center);
    // Without a placeholder the label is still returned, but it gets no box and is not put under
    // the parent.
    if (placeholder != nullptr) {
        const eng::Sz box(placeholder->contentSize().w * placeholder->scaleX(),
                          placeholder->contentSize().h * placeholder->scaleY());
        label->setBox(box);
        UIUtils::replacePlaceholder(placeholder, label, parent, eng::P2(0.5f, 0.5f));
    }
    return label;
}

}  // namespace

CalculatorLayer* CalculatorLayer::create() {
    return eng::make<CalculatorLayer>();
}

CalculatorLayer::CalculatorLayer() = default;

CalculatorLayer::~CalculatorLayer() = default;

bool CalculatorLayer::init() {
    if (!eng::Plane::init()) {
        return false;
    }
    setAnchorIgnored(false);
    loader_ = ToolDocument::load(kDocument, this);
    addButtons();
    expressionLabel_ =
        displayLabel(loader_.get(), "calc_ph_operation", 42.f, eng::RGBA8(244, 154, 47, 255), this);
    resultLabel_ = displayLabel(loader_.get(), "calc_ph_result", 60.f, eng::RGBA8(244, 226, 71, 255), this);
    // Comes after the labels are made so that they receive the text, and gives resultShown_ its
    // "0", which an operator pressed before any digit copies into first_.
    resetCalculator();
    return true;
}

void CalculatorLayer::addButtons() {
    if (!loader_) {
        return;
    }
    for (const KeyInfo& key : kKeys) {
        old::LHSprite* normal = ToolDocument::sprite(key.normal);
        old::LHSprite* pressed = ToolDocument::sprite(key.pressed);
        // A key that lacks either image is left out and its placeholder stays; the other keys are
        // still built.
        if (normal == nullptr || pressed == nullptr) {
            continue;
        }
        eng::ImageBarItem* item = eng::ImageBarItem::create(normal, pressed);
        item->setTag(key.tag);
        const Handler handler = key.handler;
        // The action holds a bare pointer to the layer, so it must not run after the layer is
        // gone.
        item->setAction([this, handler](eng::BarItem* sender) {
            if (handler == kDigit) {
                onSelectNumericButton(sender);
            } else if (handler == kOperation) {
                onSelectOperationsButton(sender);
            } else {
                onSelectActionsButton(sender);
            }
        });
        ToolDocument::replace(loader_.get(), key.sprite, ToolDocument::menuOf(item), this);
        if (key.labelPlaceholder != nullptr) {
            if (eng::TextNode* label =
                    UIUtils::labelTTF2(key.label, UIUtils::kLabelFontLondrina, 42.f, key.outline, 1.f)) {
                ToolDocument::replace(loader_.get(), key.labelPlaceholder, label, this);
            }
        }
    }
}

// Clears the last result too, so an operator pressed afterwards starts from "0" and not from the
// earlier answer.
void CalculatorLayer::resetCalculator() {
    first_.clear();
    second_.clear();
    symbol_.clear();
    a_ = b_ = result_ = 0.0;
    operationTag_ = 0;
    pendingPoint_ = false;
    setExpression("0");
    setResult("0");
}

void CalculatorLayer::pressKey(int tag) {
    // The handlers read nothing but the tag, so a plain node stands in for the button; the Ptr
    // holds it for the length of the call.
    eng::Ptr<eng::GraphNode> key(eng::GraphNode::create());
    key->setTag(tag);
    if (tag >= 0 && tag <= kTagDot) {
        onSelectNumericButton(key.get());
    } else if (tag >= kTagAdd && tag <= kTagDivide) {
        onSelectOperationsButton(key.get());
    } else if (tag >= kTagResult && tag <= kTagDelete) {
        onSelectActionsButton(key.get());
    }
}

void CalculatorLayer::onSelectNumericButton(eng::GraphNode* button) {
    if (button == nullptr) {
        return;
    }
    const int tag = button->tag();
    if (tag == kTagDot) {
        // The point is only remembered here and is written together with the next digit, so the
        // display does not change yet. Any other key handled before that digit drops it.
        pendingPoint_ = true;
        return;
    }
    if (tag < 0 || tag > 9) {
        return;
    }
    std::string* target = nullptr;
    // The length is tested before anything is appended: "12345" has five characters and still
    // takes a digit, while "123456" takes none. A pending point is not counted, so "12345", point,
    // 6 gives "12345.6".
    if (!operatorEntered() && first_.size() <= kMaxTypedLength) {
        target = &first_;
    } else if (operatorEntered() && second_.size() <= kMaxTypedLength) {
        target = &second_;
    }
    if (target != nullptr) {
        // With nothing typed, point and 5 give "0.5". In a number that already has a point the
        // second one is ignored: "1.5", point, 2 gives "1.52".
        if (pendingPoint_) {
            if (target->empty()) {
                *target = "0.";
            } else if (target->find('.') == std::string::npos) {
                *target += ".";
            }
        }
        *target += static_cast<char>('0' + tag);
        showExpression();
    }
    // Cleared even when the number was full, so that the point cannot turn up later in the other
    // number.
    pendingPoint_ = false;
}

void CalculatorLayer::onSelectOperationsButton(eng::GraphNode* button) {
    if (button == nullptr) {
        return;
    }
    const int tag = button->tag();
    const std::string symbol = getButtonSymbolByTag(tag);
    if (symbol.empty()) {
        return;
    }
    pendingPoint_ = false;
    // Continues from the shown result when nothing has been typed since: after 2+3= the display
    // holds "5", and pressing x gives "5x".
    if (first_.empty()) {
        first_ = resultShown_;
    }
    if (operatorEntered()) {
        // A second operator in a row is ignored: "2+" followed by x stays "2+".
        if (second_.empty()) {
            return;
        }
        // Must run before the new operator is stored, because it clears symbol_ and operationTag_.
        // For 2+3 then x it shows "5", and the lines below build "5x" from that text.
        makeOperation(first_, second_, operationTag_);
        symbol_ = symbol;
        operationTag_ = tag;
        first_ = resultShown_;
        setExpression(first_ + symbol_);
        return;
    }
    symbol_ = symbol;
    operationTag_ = tag;
    setExpression(first_ + symbol_);
}

void CalculatorLayer::onSelectActionsButton(eng::GraphNode* button) {
    if (button == nullptr) {
        return;
    }
    switch (button->tag()) {
        case kTagResult:
            pendingPoint_ = false;
            // An unfinished expression such as "2+" is left as it is, and equals shows nothing
            // new.
            if (!first_.empty() && !second_.empty()) {
                makeOperation(first_, second_, operationTag_);
            }
            break;
        case kTagClear:
            resetCalculator();
            break;
        case kTagDelete:
            pendingPoint_ = false;
            // The expression is empty once the last typed digit has been deleted; a further delete
            // then does nothing and leaves the result alone.
            if (expressionShown_.empty()) {
                return;
            }
            // Applies the length limit to the number being edited. A carried result such as
            // "0.333333333" is longer than six characters, so it cannot be shortened once its
            // operator has been deleted.
            if (operatorEntered() || first_.size() > kDeletableLength) {
                if (second_.size() > kDeletableLength || !operatorEntered()) {
                    return;
                }
                if (!second_.empty()) {
                    second_.pop_back();
                    showExpression();
                } else {
                    // With no second number left, delete removes the operator, and typing goes to
                    // the first number again.
                    symbol_.clear();
                    operationTag_ = 0;
                    showExpression();
                }
                return;
            }
            // Nothing is typed but "0" is on display, as after equals or clear, so delete acts
            // like clear and resets the result as well.
            if (first_.empty()) {
                resetCalculator();
                return;
            }
            first_.pop_back();
            showExpression();
            break;
        default:
            break;
    }
}

void CalculatorLayer::makeOperation(const std::string& first, const std::string& second, int operationTag) {
    // The parameters may be references to first_ and second_ themselves, so both must be parsed
    // before those strings are cleared below.
    a_ = std::strtod(first.c_str(), nullptr);
    b_ = std::strtod(second.c_str(), nullptr);
    switch (operationTag) {
        case kTagAdd:
            result_ = a_ + b_;
            break;
        case kTagSubtract:
            result_ = a_ - b_;
            break;
        case kTagMultiply:
            result_ = a_ * b_;
            break;
        case kTagDivide:
            // Dividing by zero keeps the last result on display.
            if (b_ > 0.0) {
                result_ = a_ / b_;
            }
            break;
        default:
            break;
    }
    // Leaving first_ empty is what lets the next digit start a new number and the next operator
    // pick up the result.
    first_.clear();
    second_.clear();
    symbol_.clear();
    a_ = b_ = 0.0;
    operationTag_ = 0;
    setExpression("0");
    // Exactly 10000000 still prints in full; 500000x40 is above the limit and prints as
    // "2.0000e+07".
    setResult(stringify(result_, result_ > kScientificAbove));
}

std::string CalculatorLayer::stringify(double number, bool scientific) {
    // Large enough for the longest fixed form of a double: about 309 digits, a sign, the point and
    // nine decimals.
    char buffer[512];
    if (scientific) {
        std::snprintf(buffer, sizeof buffer, "%.4e", number);
        return buffer;
    }
    // The range is checked before the cast below, since converting a double that does not fit the
    // integer type is undefined.
    const bool fitsInt = std::isfinite(number) && number >= std::numeric_limits<int32_t>::min() &&
                         number <= std::numeric_limits<int32_t>::max();
    if (fitsInt && number == static_cast<double>(static_cast<int32_t>(number))) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(static_cast<int32_t>(number)));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.9f", number);
    std::string text(buffer);
    // Trailing zeros go first, then a bare point: "2.500000000" becomes "2.5", and
    // "3000000000.000000000" becomes "3000000000" because the loop stops at the point. Text
    // without a point, such as "inf", is not touched.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

// Each operator needs a non-empty symbol, since operatorEntered() tests the symbol and
// onSelectOperationsButton() rejects a tag that yields an empty one.
std::string CalculatorLayer::getButtonSymbolByTag(int tag) {
    switch (tag) {
        case kTagAdd:
            return "+";
        case kTagSubtract:
            return "-";
        case kTagMultiply:
            return "x";
        case kTagDivide:
            return "/";
        default:
            return "";
    }
}

void CalculatorLayer::showExpression() {
    setExpression(operatorEntered() ? first_ + symbol_ + second_ : first_);
}

void CalculatorLayer::setExpression(const std::string& text) {
    expressionShown_ = text;
    if (expressionLabel_) {
        expressionLabel_->setText(text);
    }
}

// The text is also input: an operator press copies it into first_, so the next calculation works
// with the digits shown, not with the full value in result_.
void CalculatorLayer::setResult(const std::string& text) {
    resultShown_ = text;
    if (resultLabel_) {
        resultLabel_->setText(text);
    }
}
