#pragma once

#include <string>

#include "service/TarveloRequest.h"

// Buys one catalogue item with gems; the item id is its decimal text.
class BuyCatalogItemRequest : public TarveloRequest {
public:
    bool init(const std::string& token, const std::string& itemId);
};
