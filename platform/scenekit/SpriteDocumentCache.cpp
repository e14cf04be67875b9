/*
 * Resolves a name to a path, parses that document on the first request and shares the result
 * afterwards.
 */
#include "scenekit/SpriteDocumentCache.h"

#include "engine/Files.h"
#include "scenekit/PlistReader.h"

namespace kit {

SpriteDocumentCache* SpriteDocumentCache::instance() {
    static SpriteDocumentCache cache;
    return &cache;
}

std::shared_ptr<const SpriteDocument> SpriteDocumentCache::get(const std::string& name) {
    std::string path = eng::Files::instance()->resolve(name);
    // The prefix gives each unresolved name its own entry instead of one shared empty key.
    std::string key = path.empty() ? "?" + name : path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = docs_.find(key);
        if (it != docs_.end()) {
            return it->second;
        }
    }
    auto doc =
        std::make_shared<const SpriteDocument>(SpriteDocument::fromValue(PlistReader::parseFile(path)));
    std::lock_guard<std::mutex> lock(mutex_);
    // Parsing ran unlocked, so another thread may have stored this document meanwhile; emplace
    // keeps the first, and both callers share it.
    return docs_.emplace(key, doc).first->second;
}

void SpriteDocumentCache::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    docs_.clear();
}

}  // namespace kit
