/*
 * Steps edits back and forth by swapping a stored snapshot with one of the asset's present state.
 */
#include "comics_creator/UndoHistory.h"

namespace comicscreatorv2 {

bool UndoHistory::add(AssetSnapshot* snapshot) {
    if (snapshot == nullptr || undo_.size() >= capacity_) {
        return false;
    }
    undo_.emplace_back(snapshot);
    // Undone steps no longer follow from the new state.
    redo_.clear();
    return true;
}

bool UndoHistory::move(std::vector<eng::Ptr<AssetSnapshot>>& from, std::vector<eng::Ptr<AssetSnapshot>>& to) {
    if (from.empty()) {
        return false;
    }
    eng::Ptr<AssetSnapshot> top = from.back();
    // Taken before restore overwrites the asset, so the opposite step can return to this state.
    to.emplace_back(AssetSnapshot::create(top->getAsset()));
    top->restore();
    from.pop_back();
    return true;
}

bool UndoHistory::undo() {
    return move(undo_, redo_);
}

bool UndoHistory::redo() {
    return move(redo_, undo_);
}

void UndoHistory::clear() {
    undo_.clear();
    redo_.clear();
}

}  // namespace comicscreatorv2
