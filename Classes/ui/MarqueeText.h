#pragma once

#include <string>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/render/TextNode.h"

// One line of text in a box: centred and still when it fits, otherwise two copies scroll left without end,
// `labelsOffset` apart, at `scrollSpeed` units per second. Children are clipped to the node's rectangle.
class MarqueeText : public eng::GraphNode {
public:
    static MarqueeText* create(int font, float size);
    bool init(int font, float size);
    using eng::GraphNode::init;

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setLabelsOffset(float gap) { _gap = gap; }
    float labelsOffset() const { return _gap; }
    void setScrollSpeed(float unitsPerSecond);
    float scrollSpeed() const { return _speed; }
    void setLabelsColor(const eng::RGB8& color);
    void setContentSize(const eng::Sz& size) override;

    eng::TextNode* label1() const { return _label1.get(); }
    eng::TextNode* label2() const { return _label2.get(); }
    bool scrolling() const { return _scrolling; }

    void visit(eng::RenderQueue& queue, const eng::Xform& parentWorld) override;
    void onEnter() override;
    void onExit() override;
    void tick(float dt) override;

private:
    void wrap(eng::TextNode* label, eng::TextNode* other);

    eng::Ptr<eng::TextNode> _label1;
    eng::Ptr<eng::TextNode> _label2;
    std::string _text;
    float _gap = 20.f;
    float _speed = 30.f;
    bool _scrolling = false;
};
