/*
 * Supplies the value types for layout and drawing: points, rectangles, affine matrices and
 * colours. Operations return new values and share no state. Matrices chain by multiplication with
 * the outer transform on the left, and applyToRect carries a rectangle through one as the upright
 * box around its four moved corners.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Written as negated tests so that a NaN size counts as empty too.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // The right and bottom edges are outside: x 0 with width 10 holds 0 but not 10, so neighbours
    // don't both claim their shared edge.
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rectangle united(const Rectangle& o) const {
        // Only a box with neither width nor height is left out: a 0 by 5 one at x 20 still
        // stretches a 10-wide box at 0 to width 20.
        if (o.width <= 0 && o.height <= 0) return *this;
        if (width <= 0 && height <= 0) return o;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rectangle&) const = default;
};

// 2-D affine matrix mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // 90 degrees takes (1, 0) to (0, 1), which is clockwise where y points down.
    static Matrix rotationDegrees(double deg) {
        double r = deg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // this applied after m: (this * m)(p) = this(m(p)).
    Matrix operator*(const Matrix& m) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes x 3 to 16, and the swapped
        // product takes it to 26.
        return {a * m.a + c * m.b,       b * m.a + d * m.b,       a * m.c + c * m.d,
                b * m.c + d * m.d,       a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    double determinant() const { return a * d - b * c; }
    bool isFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(tx) && std::isfinite(ty);
    }
    // Drawable: finite and not collapsed to a line or a point.
    bool isInvertible() const { return isFinite() && std::fabs(determinant()) > 1e-12; }
    Matrix inverted() const {
        // The determinant must not be zero, so test isInvertible() first. As an example, scale 2
        // with tx 10 inverts to scale 0.5 with tx -5, which takes 16 back to 3.
        double det = determinant();
        Matrix r{d / det, -b / det, -c / det, a / det, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    Rectangle applyToRect(const Rectangle& r) const {
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                      apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    // A quarter turn also keeps boxes upright but gives false here, since its b is 1.
    bool isAxisAligned() const { return std::fabs(b) < 1e-9 && std::fabs(c) < 1e-9; }
};

// Colours as 0xRRGGBB (fills) or 0xAARRGGBB (pixels).
struct Rgba {
    double r, g, b, a;
    static Rgba fromRgb(unsigned rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
};

}  // namespace platform
