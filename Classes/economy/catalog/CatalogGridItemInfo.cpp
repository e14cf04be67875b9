/*
 * Ties a cell to a copy of its item, so code handed only the cell can recover it.
 */
#include "economy/catalog/CatalogGridItemInfo.h"

CatalogGridItemInfo* CatalogGridItemInfo::create(eng::GraphNode* cell, const CatalogItemDTO& item) {
    return eng::make<CatalogGridItemInfo>(cell, item);
}

bool CatalogGridItemInfo::init(eng::GraphNode* cell, const CatalogItemDTO& item) {
    cell_ = cell;
    item_ = item;
    return true;
}
