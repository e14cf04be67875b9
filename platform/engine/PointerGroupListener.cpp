/*
 * Allocates the multi-touch listener through make(); its four callbacks start out empty.
 */
#include "engine/PointerGroupListener.h"

namespace eng {

PointerGroupListener* PointerGroupListener::create() {
    return make<PointerGroupListener>();
}

}  // namespace eng
