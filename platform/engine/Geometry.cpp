/*
 * Implements the out-of-line maths for points, boxes and 2D affine transforms. Nothing here keeps
 * state: each function builds a new value from its inputs. Boxes go through a transform corner by
 * corner, and transforms compose by matrix product.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

float P2::length() const {
    return std::sqrt(x * x + y * y);
}

bool Box::contains(const P2& p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

// Rejects only on a strict gap, so boxes that merely share an edge, such as x 0..10 and x 10..15,
// count as intersecting.
bool Box::intersects(const Box& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

Box Box::unite(const Box& o) const {
    float x0 = std::min(minX(), o.minX());
    float y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX());
    float y1 = std::max(maxY(), o.maxY());
    return Box(x0, y0, x1 - x0, y1 - y0);
}

Xform Xform::translation(float x, float y) {
    Xform t;
    t.tx = x;
    t.ty = y;
    return t;
}

Xform Xform::scaling(float sx, float sy) {
    Xform t;
    t.a = sx;
    t.d = sy;
    return t;
}

// With y up, 90 degrees gives a=0, b=-1, c=1, d=0, which sends (1,0) to (0,-1).
Xform Xform::rotationCw(float degrees) {
    float r = degrees * kPi / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    Xform t;
    t.a = cs;
    t.b = -sn;
    t.c = sn;
    t.d = cs;
    return t;
}

// All four corners are needed because rotation can make any of them the extreme one.
Box Xform::apply(const Box& r) const {
    P2 p[4] = {apply(P2(r.minX(), r.minY())), apply(P2(r.maxX(), r.minY())), apply(P2(r.minX(), r.maxY())),
               apply(P2(r.maxX(), r.maxY()))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const P2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Box(x0, y0, x1 - x0, y1 - y0);
}

Xform Xform::multiply(const Xform& o) const {
    Xform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Xform Xform::inverse() const {
    float det = a * d - b * c;
    if (det == 0.f) {
        // A collapsed transform (scale 0) has no inverse; map everything to the origin rather than to NaN.
        Xform z;
        z.a = z.d = 0.f;
        return z;
    }
    // For scale 2 and tx 10, det is 4 and the new tx is -20/4 = -5, which undoes x' = 2x + 10.
    float id = 1.f / det;
    Xform r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    r.tx = (c * ty - d * tx) * id;
    r.ty = (b * tx - a * ty) * id;
    return r;
}

}  // namespace eng
