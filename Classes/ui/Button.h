#pragma once

#include <functional>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"

namespace eng {
class Pointer;
class PointerEvent;
class PointerListener;
}  // namespace eng

// A touch button made of a normal and an optional selected image: selected while a finger is on it, its
// callback called when the finger lifts on it. The touch area may reach beyond the images.
class Button : public eng::GraphNode {
public:
    using Callback = std::function<void(Button*)>;

    static Button* create(eng::GraphNode* normal);
    static Button* create(eng::GraphNode* normal, eng::GraphNode* selected);
    Button();
    ~Button() override;

    virtual bool onTouchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    virtual void onTouchMoved(eng::Pointer* touch, eng::PointerEvent* event);
    virtual void onTouchEnded(eng::Pointer* touch, eng::PointerEvent* event);
    virtual void onTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event);
    virtual bool init(eng::GraphNode* normal, eng::GraphNode* selected);
    virtual bool init(eng::GraphNode* normal);

    void setSelected(bool selected);
    // Whether the selected image shows; false for a button without one.
    bool isSelected() const;
    void setCallback(Callback callback) { _callback = std::move(callback); }
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void setConsumeTouch(bool consume);
    void setExtraTouchArea(const eng::Sz& extra) { _extraTouchArea = extra; }
    const eng::Sz& extraTouchArea() const { return _extraTouchArea; }
    // Whether a touch lies on the button, extra area included.
    bool hit(const eng::Pointer* touch) const;

    eng::GraphNode* normalImage() const { return _normal.get(); }
    eng::GraphNode* selectedImage() const { return _selected.get(); }

    void onEnter() override;
    void onExit() override;

protected:
    void fire();

private:
    using GraphNode::init;

    eng::Ptr<eng::GraphNode> _normal;
    eng::Ptr<eng::GraphNode> _selected;
    eng::Sz _extraTouchArea;
    Callback _callback;
    eng::Ptr<eng::PointerListener> _listener;
};
