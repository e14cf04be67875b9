/*
 * Makes a two-colour gradient plane the size of the window.
 */
#include "ui/CustomGradient.h"

#include "engine/Stage.h"

CustomGradient* CustomGradient::create(const eng::RGBA8& start, const eng::RGBA8& end) {
    return eng::make<CustomGradient>(start, end, eng::Stage::instance()->windowSize());
}
