#pragma once

#include "engine/Geometry.h"
#include "engine/Pointer.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {

class GraphNode;
class PointerListener;
class PointerGroupListener;
class RoutedListener;

// Routes touches to listeners. Order for a new touch: fixed-priority listeners below 0 (lowest first), then
// listeners bound to nodes of the running scene, topmost in draw order first, then fixed priorities >= 0;
// multi-touch listeners come after all single-touch ones and only see unswallowed touches. A listener bound
// to a node is skipped while the node is not running or is hidden.
class InputRouter {
public:
    using Phase = PointerEvent::Phase;

    InputRouter();
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // The router retains listeners until detached; nodes are not retained.
    void attach(PointerListener* listener, GraphNode* owner);
    void attachFixed(PointerListener* listener, int priority);
    void attach(PointerGroupListener* listener, GraphNode* owner);
    void attachFixed(PointerGroupListener* listener, int priority);
    void detach(PointerListener* listener);
    void detach(PointerGroupListener* listener);
    void detachAll(GraphNode* owner);
    void clear();

    // Queues a touch (any thread); the stage delivers queued touches once per frame.
    void inject(int id, Phase phase, const P2& windowPoint);
    // Queues several touches that change together (delivered to multi-touch listeners in one call).
    void inject(Phase phase, const std::vector<std::pair<int, P2>>& touches);
    void deliverQueued();
    // Delivers at once (drawing thread).
    void deliver(Phase phase, const std::vector<std::pair<int, P2>>& touches);

    size_t activeTouches() const { return pointers_.size(); }
    // While set, listeners bound to nodes get no new touches (transitions); fixed ones still do.
    void setSceneInputBlocked(bool blocked) { sceneBlocked_ = blocked; }

private:
    // Records the registration on the listener and retains it; false when it cannot be attached.
    bool enlist(RoutedListener* listener, GraphNode* owner, bool fixed, int priority);
    std::vector<PointerListener*> singles_;
    std::vector<PointerGroupListener*> groups_;
    std::map<int, Pointer*> pointers_;
    std::map<int, std::vector<PointerListener*>> claims_;
    std::map<int, bool> swallowed_;
    std::mutex queueMutex_;
    std::vector<std::pair<Phase, std::vector<std::pair<int, P2>>>> queue_;
    unsigned long long order_ = 0;
    bool sceneBlocked_ = false;
};

}  // namespace eng
