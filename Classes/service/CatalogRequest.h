#pragma once

#include <string>

#include "service/TarveloRequest.h"

// Downloads the exclusive catalogue; unsigned and without a token.
class CatalogRequest : public TarveloRequest {
public:
    bool init();
};
