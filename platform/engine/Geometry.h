#pragma once

#include <cstdint>

namespace eng {

// A point or vector in design units (origin bottom-left, y up).
struct P2 {
    float x = 0.f;
    float y = 0.f;
    P2() = default;
    P2(float px, float py) : x(px), y(py) {}
    P2 operator+(const P2& o) const { return {x + o.x, y + o.y}; }
    P2 operator-(const P2& o) const { return {x - o.x, y - o.y}; }
    P2 operator*(float s) const { return {x * s, y * s}; }
    P2 operator-() const { return {-x, -y}; }
    bool operator==(const P2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const P2& o) const { return !(*this == o); }
    float length() const;
    float distance(const P2& o) const { return (*this - o).length(); }
};

struct Sz {
    float w = 0.f;
    float h = 0.f;
    Sz() = default;
    Sz(float pw, float ph) : w(pw), h(ph) {}
    bool operator==(const Sz& o) const { return w == o.w && h == o.h; }
    bool operator!=(const Sz& o) const { return !(*this == o); }
};

// Axis-aligned rectangle: origin is the bottom-left corner.
struct Box {
    P2 origin;
    Sz size;
    Box() = default;
    Box(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Box(P2 o, Sz s) : origin(o), size(s) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.w; }
    float maxY() const { return origin.y + size.h; }
    float midX() const { return origin.x + size.w * 0.5f; }
    float midY() const { return origin.y + size.h * 0.5f; }
    // Edges are inclusive, matching how hit tests treat a touch exactly on a border.
    bool contains(const P2& p) const;
    bool intersects(const Box& o) const;
    Box unite(const Box& o) const;
    bool operator==(const Box& o) const { return origin == o.origin && size == o.size; }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Xform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static Xform identity() { return {}; }
    static Xform translation(float x, float y);
    static Xform scaling(float sx, float sy);
    // Clockwise rotation in degrees (the engine's convention for node rotation).
    static Xform rotationCw(float degrees);

    P2 apply(const P2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Bounding box of the transformed rectangle.
    Box apply(const Box& r) const;
    // this * o: applies o first, then this.
    Xform multiply(const Xform& o) const;
    Xform operator*(const Xform& o) const { return multiply(o); }
    Xform inverse() const;
};

struct RGB8 {
    uint8_t r = 255, g = 255, b = 255;
    RGB8() = default;
    RGB8(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    bool operator==(const RGB8& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const RGB8& o) const { return !(*this == o); }
};

struct RGBA8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    RGBA8() = default;
    RGBA8(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    bool operator==(const RGBA8& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const RGBA8& o) const { return !(*this == o); }
    RGB8 rgb() const { return {r, g, b}; }
};

struct RGBAf {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    RGBAf() = default;
    RGBAf(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
};

}  // namespace eng
