#pragma once

class CatalogBuyer;

// Hears how a purchase ends, on the drawing thread; exactly one of these per buy that started.
class CatalogBuyerDelegate {
public:
    virtual ~CatalogBuyerDelegate() = default;
    virtual void onCatalogBuyFinished(CatalogBuyer* buyer) = 0;
    virtual void onCatalogBuyInsufficientGems(CatalogBuyer* buyer, unsigned long missingGems) = 0;
    virtual void onCatalogBuyError(CatalogBuyer* buyer) = 0;
};
