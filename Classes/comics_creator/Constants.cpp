/*
 * Chooses the picture folder from the current resource setting on each call; the trailing slash
 * lets a relative picture path be appended directly.
 */
#include "comics_creator/Constants.h"

#include "ui/UIUtils.h"

namespace comicscreatorv2 {

std::string Constants::getAssetsRootPath() {
    return UIUtils::sharedUtils()->useRetinaResources() ? "comics_creator/assets/hd/"
                                                        : "comics_creator/assets/sd/";
}

}  // namespace comicscreatorv2
