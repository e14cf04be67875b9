#pragma once

#include <string>

#include "economy/WallpaperAppInventoryItem.h"
#include "engine/Counted.h"

// What a wallpaper's thumbnail on the wall stands for: the inventory item, the full picture and whether
// the child owns it.
class WallpaperInfo : public eng::Counted {
public:
    static WallpaperInfo* create(const std::string& folder, const std::string& id, bool unlocked);

    const WallpaperAppInventoryItem& item() const { return item_; }
    const std::string& id() const { return id_; }
    // The packaged full picture: folder + "/" + id.
    const std::string& fullPicturePath() const { return fullPath_; }
    bool isUnlocked() const { return unlocked_; }

    // The id of a thumbnail's file name: its last ".jpg" becomes ".png".
    static std::string idForThumbnail(const std::string& thumbnail);

private:
    WallpaperInfo(const std::string& folder, const std::string& id, bool unlocked);

    WallpaperAppInventoryItem item_;
    std::string id_;
    std::string fullPath_;
    bool unlocked_;
};
