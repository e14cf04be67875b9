#pragma once

#include <memory>
#include <string>

#include "engine/Plane.h"
#include "engine/Ptr.h"

namespace eng {
class BarItem;
class GraphNode;
class TextNode;
}  // namespace eng
namespace old {
class CustomLHLoader;
}

// The pocket calculator of the tools screen: one binary operation at a time, left to right, executed as
// soon as the next operator or equals comes (no precedence). Typed numbers hold at most six digits; the
// result shows in exponent notation above ten million. The layer keeps its texts and last result for as
// long as it lives, also while another tool is shown.
class CalculatorLayer : public eng::Plane {
public:
    static constexpr const char* kDocument = "levels/tools_calc.plhs";
    enum Tag {
        kTagDot = 10,
        kTagAdd = 11,
        kTagSubtract = 12,
        kTagMultiply = 13,
        kTagDivide = 14,
        kTagResult = 15,
        kTagClear = 16,
        kTagDelete = 17,
    };
    static constexpr double kScientificAbove = 10000000.0;

    static CalculatorLayer* create();
    CalculatorLayer();
    ~CalculatorLayer() override;
    bool init() override;

    void resetCalculator();
    // Digits 0-9 and the point (tag 10).
    void onSelectNumericButton(eng::GraphNode* button);
    // + - x / (tags 11-14).
    void onSelectOperationsButton(eng::GraphNode* button);
    // =, C and delete (tags 15-17).
    void onSelectActionsButton(eng::GraphNode* button);
    // What a press of the key with `tag` does (the handlers above by tag); unknown tags do nothing.
    void pressKey(int tag);
    void makeOperation(const std::string& first, const std::string& second, int operationTag);

    // Exponent notation with 4 decimals, or the shortest fixed notation of at most 9 decimals. Values
    // that are not finite or do not fit a 32-bit integer always take the decimal path, so infinity and
    // NaN come out as printed text rather than a converted integer.
    static std::string stringify(double number, bool scientific);
    static std::string getButtonSymbolByTag(int tag);

    const std::string& expressionText() const { return expressionShown_; }
    const std::string& resultText() const { return resultShown_; }
    const std::string& firstNumber() const { return first_; }
    const std::string& secondNumber() const { return second_; }
    const std::string& operatorSymbol() const { return symbol_; }
    old::CustomLHLoader* loader() const { return loader_.get(); }

private:
    void addButtons();
    void showExpression();
    void setExpression(const std::string& text);
    void setResult(const std::string& text);
    bool operatorEntered() const { return !symbol_.empty(); }

    std::unique_ptr<old::CustomLHLoader> loader_;
    eng::Ptr<eng::TextNode> expressionLabel_;
    eng::Ptr<eng::TextNode> resultLabel_;
    double a_ = 0.0;
    double b_ = 0.0;
    double result_ = 0.0;
    int operationTag_ = 0;
    bool pendingPoint_ = false;
    std::string first_;
    std::string second_;
    std::string symbol_;
    // What the two displays show; the labels mirror them (a label may be missing without fonts).
    std::string expressionShown_;
    std::string resultShown_;
};
