#pragma once

#include <vector>

#include "comics_creator/AssetSnapshot.h"
#include "comics_creator/Constants.h"
#include "engine/Ptr.h"

namespace comicscreatorv2 {

// The creator's undo and redo stacks of snapshots. A full undo stack refuses new actions instead of
// forgetting the oldest, so the child can always undo back to where the history began.
class UndoHistory {
public:
    explicit UndoHistory(size_t capacity = Constants::kMaxUndoSteps) : capacity_(capacity) {}

    // False, changing nothing, when the undo stack is full; otherwise the redo stack is cleared.
    bool add(AssetSnapshot* snapshot);
    // False when there is nothing to undo (redo).
    bool undo();
    bool redo();
    size_t undoCount() const { return undo_.size(); }
    size_t redoCount() const { return redo_.size(); }
    void clear();

private:
    static bool move(std::vector<eng::Ptr<AssetSnapshot>>& from, std::vector<eng::Ptr<AssetSnapshot>>& to);

    size_t capacity_;
    std::vector<eng::Ptr<AssetSnapshot>> undo_;
    std::vector<eng::Ptr<AssetSnapshot>> redo_;
};

}  // namespace comicscreatorv2
