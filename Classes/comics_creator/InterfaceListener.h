#pragma once

namespace comicscreatorv2 {

class Asset;

// What the creator's controls report; every operation does nothing unless overridden.
class InterfaceListener {
public:
    virtual ~InterfaceListener() = default;
    virtual void onSaveComic() {}
    virtual void onCancelComic() {}
    virtual void onScaleUp() {}
    virtual void onScaleDown() {}
    virtual void onFlip() {}
    virtual void onRotateCW() {}
    virtual void onRotateCCW() {}
    virtual void onUndo() {}
    virtual void onRedo() {}
    virtual void onDelete() {}
    virtual void onAssetDropBegin(Asset* /*asset*/) {}
    virtual void onAssetDropEnd(Asset* /*asset*/) {}
};

}  // namespace comicscreatorv2
