/*
 * Records vector drawing calls as groups of path items, then replays them through cairo to paint,
 * measure and hit-test. A group is one fill, or a run of lines outside a fill, and each item
 * carries the stroke style in force when it was started. Shapes arrive as closed items through
 * addClosedItem, while lineTo and curveTo extend an open item from the pen position. Adding a
 * shape or segment calls changed(), which drops the cached bounds and invalidates the owner.
 */
#include "platform/core/Graphics.h"

#include <cairo.h>

#include <cmath>

#include "platform/core/Bitmap.h"

namespace platform {

namespace {
// A tiny surface for geometry queries (hit tests, extents).
cairo_t* scratch() {
    // Created once and shared by every Graphics, so each query must leave it with an empty path
    // and its state restored.
    static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(s);
    return cr;
}
}  // namespace

void Graphics::changed() {
    boundsCache_.reset();
    if (owner_) owner_->invalidate();
}

// The pen position survives a clear, so a lineTo straight after it starts from the old point.
void Graphics::clear() {
    groups_.clear();
    fillOpen_ = false;
    penOpen_ = false;
    stroke_ = {};
    changed();
}

void Graphics::beginFill(unsigned rgb, double alpha) {
    // Closes the previous group and the open line, so the next lineTo starts an item inside the
    // new group. There is no changed() call here because a group without items draws nothing.
    endFill();
    Fill f;
    f.hasFill = true;
    f.rgb = rgb;
    f.alpha = std::clamp(alpha, 0.0, 1.0);
    groups_.push_back(std::move(f));
    fillOpen_ = true;
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, Matrix m, bool repeat, bool smooth) {
    endFill();
    Fill f;
    f.hasFill = true;
    f.bitmap = std::move(bitmap);
    f.bitmapMatrix = m;
    f.repeat = repeat;
    f.smooth = smooth;
    groups_.push_back(std::move(f));
    fillOpen_ = true;
}

void Graphics::endFill() {
    fillOpen_ = false;
    penOpen_ = false;
}

void Graphics::lineStyle(double thickness, unsigned rgb, double alpha) {
    stroke_ = {thickness, rgb, std::clamp(alpha, 0.0, 1.0)};
    // An item has a single stroke, so a new style must start a new item. The pen stays put: after
    // moveTo(0, 0) and lineTo(10, 0), a style change and lineTo(10, 10) give a second item
    // starting at (10, 0).
    penOpen_ = false;
}

// Lines drawn after a filled group get a new group behind it in the list, which keeps the painting
// order; later lines reuse that group. The reference holds only until groups_ grows.
Graphics::Fill& Graphics::currentGroup() {
    if (!fillOpen_) {
        // Lines outside a fill still need a group to live in.
        if (groups_.empty() || groups_.back().hasFill) groups_.push_back(Fill{});
    }
    return groups_.back();
}

void Graphics::addClosedItem(std::vector<Segment> segs) {
    // Without this a later lineTo would extend the closed shape instead of starting its own item
    // from the pen position.
    penOpen_ = false;
    Item it;
    it.segments = std::move(segs);
    it.stroke = stroke_;
    currentGroup().items.push_back(std::move(it));
    changed();
}

Graphics::Item& Graphics::openItem() {
    auto& g = currentGroup();
    if (!penOpen_ || g.items.empty()) {
        Item it;
        it.stroke = stroke_;
        // The item starts at the pen, so callers move penX_ and penY_ only after openItem() has
        // returned.
        it.segments.push_back({Segment::Move, penX_, penY_});
        g.items.push_back(std::move(it));
        penOpen_ = true;
    }
    return g.items.back();
}

void Graphics::drawRect(double x, double y, double w, double h) {
    addClosedItem({{Segment::Move, x, y},
                   {Segment::Line, x + w, y},
                   {Segment::Line, x + w, y + h},
                   {Segment::Line, x, y + h},
                   {Segment::Close}});
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (eh < 0) eh = ew;
    // Radii are capped at half the side so that opposite corners can't overlap: a 100 by 20 box
    // with a 40 by 40 corner ellipse gets rx 20 and ry 10.
    double rx = std::min(std::fabs(ew) / 2, std::fabs(w) / 2);
    double ry = std::min(std::fabs(eh) / 2, std::fabs(h) / 2);
    if (rx <= 0 || ry <= 0) return drawRect(x, y, w, h);
    std::vector<Segment> s;
    auto corner = [&](double cx, double cy, double a0) {
        // Four quadratic pieces per quarter keep the corner within a hair of a true ellipse.
        const int n = 4;
        for (int i = 1; i <= n; ++i) {
            double t0 = a0 + (i - 1) * (M_PI / 2) / n, t1 = a0 + i * (M_PI / 2) / n;
            // The control point lies where the tangents at both ends meet, which is 1 / cos(half
            // the step) times the radius out along the middle angle. A step of 22.5 degrees gives
            // f of about 1.02.
            double tm = (t0 + t1) / 2, f = 1 / std::cos((t1 - t0) / 2);
            s.push_back({Segment::Curve, cx + rx * f * std::cos(tm), cy + ry * f * std::sin(tm),
                         cx + rx * std::cos(t1), cy + ry * std::sin(t1)});
        }
    };
    // The outline runs clockwise on a y-down screen from the top edge. Each corner starts at the
    // angle where the preceding side ends, and the last one finishes back at this point.
    s.push_back({Segment::Move, x + rx, y});
    s.push_back({Segment::Line, x + w - rx, y});
    corner(x + w - rx, y + ry, -M_PI / 2);
    s.push_back({Segment::Line, x + w, y + h - ry});
    corner(x + w - rx, y + h - ry, 0);
    s.push_back({Segment::Line, x + rx, y + h});
    corner(x + rx, y + h - ry, M_PI / 2);
    s.push_back({Segment::Line, x, y + ry});
    corner(x + rx, y + ry, M_PI);
    s.push_back({Segment::Close});
    addClosedItem(std::move(s));
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    std::vector<Segment> s;
    // Sixteen pieces make the same 22.5 degree step as the round corners, with control points
    // found the same way.
    const int n = 16;
    s.push_back({Segment::Move, cx + rx, cy});
    for (int i = 1; i <= n; ++i) {
        double t0 = (i - 1) * 2 * M_PI / n, t1 = i * 2 * M_PI / n;
        double tm = (t0 + t1) / 2, f = 1 / std::cos((t1 - t0) / 2);
        s.push_back({Segment::Curve, cx + rx * f * std::cos(tm), cy + ry * f * std::sin(tm), cx + rx * std::cos(t1),
                     cy + ry * std::sin(t1)});
    }
    s.push_back({Segment::Close});
    addClosedItem(std::move(s));
}

void Graphics::drawCircle(double cx, double cy, double r) { drawEllipse(cx - r, cy - r, 2 * r, 2 * r); }

// Only the pen moves; no item exists until a lineTo or curveTo follows, so a lone moveTo leaves no
// trace in the bounds.
void Graphics::moveTo(double x, double y) {
    penX_ = x;
    penY_ = y;
    penOpen_ = false;
}

void Graphics::lineTo(double x, double y) {
    openItem().segments.push_back({Segment::Line, x, y});
    penX_ = x;
    penY_ = y;
    changed();
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    openItem().segments.push_back({Segment::Curve, cx, cy, x, y});
    penX_ = x;
    penY_ = y;
    changed();
}

void Graphics::appendItem(cairo_t* cr, const Item& item) {
    // The current point is tracked by hand because a curve segment stores only its control and end
    // points. Close needs no update, as it is the last segment of the items that have one.
    double lx = 0, ly = 0;
    for (auto& s : item.segments) {
        switch (s.kind) {
            case Segment::Move:
                cairo_move_to(cr, s.x1, s.y1);
                lx = s.x1, ly = s.y1;
                break;
            case Segment::Line:
                cairo_line_to(cr, s.x1, s.y1);
                lx = s.x1, ly = s.y1;
                break;
            // Each cubic control point lies two thirds of the way from an end to the quadratic
            // one. From (0, 0) by (3, 3) to (6, 0), they are (2, 2) and (4, 2).
            case Segment::Curve: {
                // Quadratic to cubic.
                double c1x = lx + 2.0 / 3 * (s.x1 - lx), c1y = ly + 2.0 / 3 * (s.y1 - ly);
                double c2x = s.x2 + 2.0 / 3 * (s.x1 - s.x2), c2y = s.y2 + 2.0 / 3 * (s.y1 - s.y2);
                cairo_curve_to(cr, c1x, c1y, c2x, c2y, s.x2, s.y2);
                lx = s.x2, ly = s.y2;
                break;
            }
            case Segment::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

// Adds to whatever path cr already holds, so the caller starts a new path first and sets the fill
// rule afterwards.
void Graphics::appendFillPath(cairo_t* cr) const {
    for (auto& g : groups_) {
        if (!g.hasFill) continue;
        for (auto& it : g.items) appendItem(cr, it);
    }
}

Rectangle Graphics::bounds() const {
    if (boundsCache_) return *boundsCache_;
    cairo_t* cr = scratch();
    cairo_save(cr);
    // With the identity matrix the extents come back in the object's own units.
    cairo_identity_matrix(cr);
    Rectangle r;
    for (auto& g : groups_)
        for (auto& it : g.items) {
            cairo_new_path(cr);
            appendItem(cr, it);
            double x1, y1, x2, y2;
            cairo_path_extents(cr, &x1, &y1, &x2, &y2);
            // Written so that NaN extents fail the test and the item is skipped.
            if (!(x2 >= x1 && y2 >= y1)) continue;
            if ((x2 - x1) == 0 && (y2 - y1) == 0 && it.segments.size() < 2) continue;
            // Half the stroke lies outside the path, and thin lines count as one unit wide:
            // thickness 4 grows a 10-wide shape to 14.
            double hw = it.stroke.thickness >= 0 ? std::max(it.stroke.thickness, 1.0) / 2 : 0;
            Rectangle b{x1 - hw, y1 - hw, x2 - x1 + 2 * hw, y2 - y1 + 2 * hw};
            // The first box replaces the default rectangle, which would otherwise pull (0, 0) into
            // the result.
            if (r.width <= 0 && r.height <= 0 && r.x == 0 && r.y == 0) r = b;
            else {
                double l = std::min(r.x, b.x), t = std::min(r.y, b.y);
                double rr = std::max(r.right(), b.right()), bb = std::max(r.bottom(), b.bottom());
                r = {l, t, rr - l, bb - t};
            }
        }
    // cairo_restore doesn't bring back the path, so it is cleared by hand.
    cairo_new_path(cr);
    cairo_restore(cr);
    boundsCache_ = r;
    return r;
}

bool Graphics::hit(Point p) const {
    // Geometry, not pixels: a fill with alpha 0 still takes touches.
    cairo_t* cr = scratch();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    bool hit = false;
    for (auto& g : groups_) {
        if (g.hasFill) {
            cairo_new_path(cr);
            // All items of the group go into one path so that even-odd holes, such as the middle
            // of a ring, are missed here as they are when drawn.
            for (auto& it : g.items) appendItem(cr, it);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            if (cairo_in_fill(cr, p.x, p.y)) hit = true;
        }
        for (auto& it : g.items) {
            if (hit) break;
            if (it.stroke.thickness < 0) continue;
            cairo_new_path(cr);
            appendItem(cr, it);
            // Hairlines have no width of their own to hit, so they are tested as one unit wide.
            cairo_set_line_width(cr, std::max(it.stroke.thickness, 1.0));
            if (cairo_in_stroke(cr, p.x, p.y)) hit = true;
        }
        if (hit) break;
    }
    cairo_new_path(cr);
    cairo_restore(cr);
    return hit;
}

void Graphics::draw(RenderContext& ctx) const {
    cairo_t* cr = ctx.cr;
    // Each group paints its fill and then its strokes, so outlines lie over their own fill but
    // under later groups.
    for (auto& g : groups_) {
        if (g.hasFill && !g.items.empty()) {
            cairo_new_path(cr);
            for (auto& it : g.items) appendItem(cr, it);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            if (ctx.asMask) {
                // Only coverage matters in a mask, so colour, bitmap and alpha give way to opaque
                // black; strokes are left out further down.
                cairo_set_source_rgba(cr, 0, 0, 0, 1);
                cairo_fill(cr);
            } else if (g.bitmap) {
                if (cairo_surface_t* pixels = g.bitmap->disposed() ? nullptr : g.bitmap->surface()) {
                    cairo_pattern_t* pat = cairo_pattern_create_for_surface(pixels);
                    cairo_matrix_t pm;
                    // A cairo pattern matrix maps from the shape to the picture, hence the
                    // inverse: with a bitmap matrix of scale 2, shape x 10 reads pixel x 5. One
                    // that can't be inverted falls back to identity.
                    Matrix inv = g.bitmapMatrix.isInvertible() ? g.bitmapMatrix.inverted() : Matrix{};
                    cairo_matrix_init(&pm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
                    cairo_pattern_set_matrix(pat, &pm);
                    cairo_pattern_set_extend(pat, g.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
                    cairo_pattern_set_filter(pat, g.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
                    cairo_set_source(cr, pat);
                    // cairo_fill takes no alpha, so the path becomes a clip and the picture is
                    // painted through it; the save and restore keep that clip from outliving this
                    // fill.
                    if (ctx.alpha < 1) {
                        cairo_save(cr);
                        cairo_clip(cr);
                        cairo_paint_with_alpha(cr, ctx.alpha);
                        cairo_restore(cr);
                    } else {
                        cairo_fill(cr);
                    }
                    cairo_pattern_destroy(pat);
                }
            } else if (g.alpha * ctx.alpha > 0) {
                Rgba c = Rgba::fromRgb(g.rgb, g.alpha * ctx.alpha);
                cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
                cairo_fill(cr);
            }
            cairo_new_path(cr);
        }
        if (ctx.asMask) continue;
        for (auto& it : g.items) {
            if (it.stroke.thickness < 0 || it.stroke.alpha * ctx.alpha <= 0) continue;
            cairo_new_path(cr);
            appendItem(cr, it);
            Rgba c = Rgba::fromRgb(it.stroke.rgb, it.stroke.alpha * ctx.alpha);
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
            cairo_set_line_width(cr, it.stroke.thickness);
            if (it.stroke.thickness == 0) {
                // A hairline is one device pixel whatever the scale.
                double ux = 1, uy = 1;
                // At a scale of 2, one device pixel is 0.5 user units; the larger axis is used
                // when the scales differ.
                cairo_device_to_user_distance(cr, &ux, &uy);
                cairo_set_line_width(cr, std::max(std::fabs(ux), std::fabs(uy)));
            }
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
}

}  // namespace platform
