/*
 * Keeps one touch's start, previous and current locations. init() sets all three alike, so delta()
 * is zero until moveTo() shifts them.
 */
#include "engine/Pointer.h"

namespace eng {

Pointer* Pointer::create(int id, const P2& location) {
    return make<Pointer>(id, location);
}

bool Pointer::init(int id, const P2& location) {
    id_ = id;
    location_ = previous_ = start_ = location;
    return true;
}

void Pointer::moveTo(const P2& location) {
    previous_ = location_;
    location_ = location;
}

}  // namespace eng
