#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace eng {

class ImageRegion;

// The shared sprite-frame cache by name. Holds one reference per region; removeUnused() drops the regions
// nothing else holds (run it after the surface clean-up so that frames release their surfaces first).
class RegionCache {
public:
    static RegionCache* instance();

    // Replaces a region of the same name. False for a null region or an empty name.
    bool add(const std::string& name, ImageRegion* region);
    ImageRegion* find(const std::string& name) const;
    bool remove(const std::string& name);
    size_t removeUnused();
    void clear();
    size_t size() const;

private:
    RegionCache() = default;
    mutable std::mutex mutex_;
    std::map<std::string, ImageRegion*> regions_;
};

}  // namespace eng
