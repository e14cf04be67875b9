/*
 * Describes a wallpaper to the inventory: its id is the inventory key, the price is the same for
 * each, and AppInventory::registerItem refuses a second copy.
 */
#pragma once

#include <string>

#include "economy/AppInventoryItem.h"

// A wallpaper unlocked with gems; owned at most once.
class WallpaperAppInventoryItem : public AppInventoryItem {
public:
    static constexpr int kEconomyWallpapersGemsValue = 500;

    explicit WallpaperAppInventoryItem(const std::string& wallpaperId) : id_(wallpaperId) {}

    std::string itemId() const override { return id_; }
    int gemsValue() const override { return kEconomyWallpapersGemsValue; }
    bool isStackable() const override { return false; }

private:
    std::string id_;
};
