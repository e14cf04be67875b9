#pragma once

#include "engine/Counted.h"
#include "engine/FrameScheduler.h"
#include "engine/Geometry.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class Motion;
class Pointer;
class RenderQueue;

// A node of the scene graph: transform, children in (z, arrival) order, lifecycle, and node-scoped
// motions, timers and per-frame ticks. Children are retained by their parent.
class GraphNode : public Counted {
public:
    static GraphNode* create();
    GraphNode();
    ~GraphNode() override;
    virtual bool init();

    // --- transform --------------------------------------------------------------------------------
    virtual void setPosition(const P2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(P2(x, y)); }
    const P2& position() const { return position_; }
    void setPositionX(float x) { setPosition(P2(x, position_.y)); }
    void setPositionY(float y) { setPosition(P2(position_.x, y)); }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }

    // Normalised anchor; values outside [0,1] are allowed.
    void setAnchor(const P2& a);
    const P2& anchor() const { return anchor_; }
    P2 anchorInPoints() const { return P2(anchor_.x * size_.w, anchor_.y * size_.h); }
    // When set, the position places the bottom-left corner instead of the anchor (layers and scenes).
    void setAnchorIgnored(bool ignored);
    bool anchorIgnored() const { return anchorIgnored_; }

    virtual void setContentSize(const Sz& s);
    const Sz& contentSize() const { return size_; }

    virtual void setScale(float s);
    virtual void setScale(float sx, float sy);
    virtual void setScaleX(float sx) { setScaleRaw(sx, scaleY_); }
    virtual void setScaleY(float sy) { setScaleRaw(scaleX_, sy); }
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    // Degrees, clockwise positive.
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }

    virtual void setVisible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }

    // --- colour -----------------------------------------------------------------------------------
    virtual void setOpacity(uint8_t o);
    uint8_t opacity() const { return opacity_; }
    // Opacity as drawn: own opacity times the cascaded opacity of ancestors that cascade.
    uint8_t displayedOpacity() const { return displayedOpacity_; }
    void setOpacityCascades(bool on);
    bool opacityCascades() const { return opacityCascades_; }
    virtual void setColor(const RGB8& c);
    const RGB8& color() const { return color_; }
    const RGB8& displayedColor() const { return displayedColor_; }
    void setColorCascades(bool on);
    bool colorCascades() const { return colorCascades_; }
    // Called by the parent when its displayed opacity or colour changes.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const RGB8& parentColor);

    // True when the node's class is known to keep this class's own setters of position, scale, rotation,
    // visibility, opacity and colour, so motions may call those directly instead of through the vtable.
    // Set only by create() functions that make exactly such a class; false (the virtual path) otherwise.
    bool plainSetters() const { return plainSetters_; }
    // Whether T declares none of those setters itself (nor inherits one from a class between).
    template <class T>
    static constexpr bool keepsPlainSetters() {
        using G = GraphNode;
        return decltype(plainPosition(&T::setPosition))::value &&
               std::is_same_v<decltype(&T::setScaleX), void (G::*)(float)> &&
               std::is_same_v<decltype(&T::setScaleY), void (G::*)(float)> &&
               std::is_same_v<decltype(&T::setRotation), void (G::*)(float)> &&
               std::is_same_v<decltype(&T::setVisible), void (G::*)(bool)> &&
               std::is_same_v<decltype(&T::setOpacity), void (G::*)(uint8_t)> &&
               std::is_same_v<decltype(&T::setColor), void (G::*)(const RGB8&)>;
    }

    // --- children ---------------------------------------------------------------------------------
    // Every addChild form funnels into the virtual one.
    virtual void addChild(GraphNode* child, int z, int tag, const std::string& name);
    void addChild(GraphNode* child);
    void addChild(GraphNode* child, int z);
    void addChild(GraphNode* child, int z, int tag);
    void addChild(GraphNode* child, int z, const std::string& name);
    virtual void removeChild(GraphNode* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    GraphNode* childByTag(int tag) const;
    GraphNode* childByName(const std::string& name) const;
    // Children in draw order (z, then arrival). The copy stays valid while the tree changes.
    std::vector<GraphNode*> children() const;
    size_t childCount() const { return children_.size(); }
    GraphNode* parent() const { return parent_; }
    void reorderChild(GraphNode* child, int z);
    void setZ(int z);
    int z() const { return z_; }
    // Order of arrival among siblings: larger = added (or reordered) later.
    unsigned long long arrival() const { return arrival_; }

    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }
    // Retains the new object, releases the old one.
    void setUserObject(Counted* obj);
    Counted* userObject() const { return userObject_; }

    // --- lifecycle --------------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops motions, timers and input listeners of this node and its subtree.
    virtual void cleanup();
    bool running() const { return running_; }

    // --- spaces -----------------------------------------------------------------------------------
    // Node space -> parent space (origin at the bottom-left of the content box).
    Xform localXform() const;
    Xform worldXform() const;
    P2 toWorld(const P2& nodePoint) const;
    P2 fromWorld(const P2& worldPoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    P2 toWorldAR(const P2& nodePoint) const;
    P2 fromWorldAR(const P2& worldPoint) const;
    P2 pointerInNode(const Pointer* pointer) const;
    // The content box in the parent's space.
    Box bounds() const;

    // --- drawing ----------------------------------------------------------------------------------
    // Walks negative-z children, draws this node, then the other children; invisible subtrees are skipped.
    virtual void visit(RenderQueue& queue, const Xform& parentWorld);
    virtual void draw(RenderQueue& queue, const Xform& world);

    // --- motions ----------------------------------------------------------------------------------
    Motion* run(Motion* motion);
    void stop(Motion* motion);
    void stopByTag(int tag);
    void stopAll();
    Motion* motionByTag(int tag) const;
    size_t runningMotions() const;

    // --- scheduling -------------------------------------------------------------------------------
    void scheduleTick(int priority = 0);
    void unscheduleTick();
    virtual void tick(float dt);
    void every(std::function<void(float)> fn, const std::string& key, float interval,
               unsigned repeat = FrameScheduler::kForever, float delay = 0.f);
    void once(std::function<void(float)> fn, const std::string& key, float delay);
    void cancel(const std::string& key);
    bool scheduled(const std::string& key) const;
    // Member-callback forms; the handler is called on this node.
    void every(TickHandler handler, float interval, unsigned repeat = FrameScheduler::kForever,
               float delay = 0.f);
    void cancel(TickHandler handler);
    bool scheduled(TickHandler handler);

protected:
    // What scenes and layers start as: the window's size, placed by their corner (the anchor is ignored).
    void coverWindow();
    // Raw setters for program motions that must bypass overrides.
    void setScaleRaw(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    // For the create() functions of classes that keep this class's value setters (see plainSetters()).
    template <class T>
    static T* notePlainSetters(T* node) {
        static_assert(keepsPlainSetters<T>(), "the class overrides a value setter");
        if (node) {
            node->plainSetters_ = true;
        }
        return node;
    }
    void sortChildren() const;

private:
    // Picks this class's setPosition(const P2&) when `&T::setPosition` names it, any other class's otherwise.
    static std::true_type plainPosition(void (GraphNode::*)(const P2&));
    template <class C>
    static std::false_type plainPosition(void (C::*)(const P2&));

    // Keeps the node alive while one of its callbacks runs.
    std::function<void(float)> guarded(std::function<void(float)> fn);
    void pauseOwnWork();
    void resumeOwnWork();

    P2 position_;
    P2 anchor_;
    bool anchorIgnored_ = false;
    Sz size_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool opacityCascades_ = false;
    RGB8 color_;
    RGB8 displayedColor_;
    bool colorCascades_ = false;

    GraphNode* parent_ = nullptr;
    mutable std::vector<GraphNode*> children_;
    mutable bool childrenDirty_ = false;
    int z_ = 0;
    unsigned long long arrival_ = 0;
    int tag_ = -1;
    std::string name_;
    Counted* userObject_ = nullptr;
    bool running_ = false;
    bool transitionFinished_ = false;
    bool plainSetters_ = false;
};

}  // namespace eng
