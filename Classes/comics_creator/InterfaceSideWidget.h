#pragma once

#include <vector>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"

class Button;

namespace comicscreatorv2 {

class InterfaceSideWidgetDelegate;

// The side panel: flip, zoom in, zoom out and the two turns, stacked on its base. Open, only its left
// part shows at the right edge of the screen; closed, it waits just beyond it.
class InterfaceSideWidget : public eng::GraphNode {
public:
    static InterfaceSideWidget* create();
    bool init() override;

    void setDelegate(InterfaceSideWidgetDelegate* delegate) { delegate_ = delegate; }
    void open(bool animated);
    void close(bool animated);
    bool isOpen() const { return open_; }
    const std::vector<Button*>& buttons() const { return buttons_; }

private:
    void moveTo(float x, bool animated);

    InterfaceSideWidgetDelegate* delegate_ = nullptr;
    std::vector<Button*> buttons_;
    bool open_ = false;
};

}  // namespace comicscreatorv2
