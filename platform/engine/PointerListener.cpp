/*
 * Allocates the single-touch listener through make(); its callbacks start out empty.
 */
#include "engine/PointerListener.h"

namespace eng {

PointerListener* PointerListener::create() {
    return make<PointerListener>();
}

}  // namespace eng
