#pragma once

#include "scenekit/SpriteDocument.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kit {

// Parsed sprite documents by name: many screens open the same documents on every visit. A document that
// cannot be read is cached as empty too, so a missing file is looked for once.
class SpriteDocumentCache {
public:
    static SpriteDocumentCache* instance();

    // The document of that name, resolved through the engine's search paths; never null.
    std::shared_ptr<const SpriteDocument> get(const std::string& name);
    // Forgets every document (tests, or after the resources change).
    void clear();

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const SpriteDocument>> docs_;
};

}  // namespace kit
