#pragma once

#include <string>

#include "media/ImageDialog.h"

namespace eng {
class BarItem;
class ButtonBar;
}  // namespace eng

class WallpaperDialogDelegate;

// A wallpaper shown large, with one button below: set it on the device when owned, buy it otherwise.
class WallpaperDialog : public ImageDialog {
public:
    enum Action { kActionApply = 1, kActionBuy = 2 };
    static constexpr const char* kApplyText = "Aplicar fondo";
    static constexpr const char* kBuyText = "Comprar fondo";

    static WallpaperDialog* create(eng::GraphNode* picture, const std::string& fullPicturePath, int action,
                                   WallpaperDialogDelegate* delegate);
    bool init(eng::GraphNode* picture) override;

    int action() const { return action_; }
    const std::string& fullPicturePath() const { return path_; }
    eng::ButtonBar* menu() const { return menu_; }
    // Hands the full picture to the device (the host's setWallpaper).
    bool applyWallpaper();
    void onApplySelected(eng::BarItem* sender);
    void onBuySelected(eng::BarItem* sender);

private:
    WallpaperDialogDelegate* wallpaperDelegate() const;

    std::string path_;
    int action_ = kActionApply;
    WallpaperDialogDelegate* wallpaperDelegate_ = nullptr;
    eng::ButtonBar* menu_ = nullptr;
};
