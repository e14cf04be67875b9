#pragma once

#include "ui/DialogDelegate.h"

class WallpaperDialog;

// Hears the wallpaper dialog's button.
class WallpaperDialogDelegate : public DialogDelegate {
public:
    // The wallpaper was handed to the device.
    virtual void onWallpaperApplied(WallpaperDialog* /*dialog*/) {}
    // The child asks to unlock it with gems.
    virtual void onWallpaperBuy(WallpaperDialog* /*dialog*/) {}
};
