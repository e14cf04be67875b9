#pragma once

class DraggableLayer;

// Hears a sliding panel move between its positions. Every operation does nothing by default.
class DraggableLayerDelegate {
public:
    virtual ~DraggableLayerDelegate() = default;
    virtual void onDraggableLayerWillOpen(DraggableLayer*) {}
    virtual void onDraggableLayerWillClose(DraggableLayer*) {}
    virtual void onDraggableLayerWillHide(DraggableLayer*) {}
    virtual void onDraggableLayerDidOpen(DraggableLayer*) {}
    virtual void onDraggableLayerDidClose(DraggableLayer*) {}
    virtual void onDraggableLayerDidHide(DraggableLayer*) {}
};
