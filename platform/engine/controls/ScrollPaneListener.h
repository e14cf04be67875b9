#pragma once

namespace eng {

class ScrollPane;

// Told about every change of a scroll pane's offset (and zoom, which the panes do not do yet).
class ScrollPaneListener {
public:
    virtual ~ScrollPaneListener() = default;
    virtual void didScroll(ScrollPane*) {}
    virtual void didZoom(ScrollPane*) {}
};

}  // namespace eng
