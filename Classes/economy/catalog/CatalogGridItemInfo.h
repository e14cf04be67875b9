#pragma once

#include "engine/Counted.h"
#include "engine/GraphNode.h"
#include "storage/CatalogItemDTO.h"

// What a catalogue cell carries as its user object: the cell and the item it shows. The cell owns this
// object, so the cell is not retained back.
class CatalogGridItemInfo : public eng::Counted {
public:
    static CatalogGridItemInfo* create(eng::GraphNode* cell, const CatalogItemDTO& item);
    bool init(eng::GraphNode* cell, const CatalogItemDTO& item);

    eng::GraphNode* cell() const { return cell_; }
    const CatalogItemDTO& item() const { return item_; }

private:
    eng::GraphNode* cell_ = nullptr;
    CatalogItemDTO item_;
};
