#include "contentgen/sheet/SheetFrames.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "contentgen/sheet/SheetPaint.h"

namespace contentgen {

const std::vector<FrameArt>& sheetFrames() {
    static const std::vector<FrameArt> all = [] {
        std::vector<FrameArt> v;
        frames::addNavigation(v);
        frames::addPanels(v);
        frames::addPlay(v);
        frames::addMenu(v);
        frames::addMatch(v);
        std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.name < b.name; });
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0 && v[i].name == v[i - 1].name) throw std::logic_error("frame drawn twice: " + v[i].name);
            if (v[i].width <= 0 || v[i].height <= 0 || v[i].width % 4 || v[i].height % 4)
                throw std::logic_error("frame size must be a positive multiple of 4: " + v[i].name);
        }
        return v;
    }();
    return all;
}

namespace {

const FrameArt& frameNamed(const std::string& name) {
    const auto& all = sheetFrames();
    auto it = std::lower_bound(all.begin(), all.end(), name, [](const FrameArt& f, const std::string& n) { return f.name < n; });
    if (it == all.end() || it->name != name) throw std::logic_error("no frame named " + name);
    return *it;
}

// One axis of a nine-slice: picture pixels [src0, src1) onto device pixels [dst0, dst1).
struct Piece {
    int src0, src1;
    double dst0, dst1;
};

// The fixed parts keep the picture's size; the 1-pixel centre line takes up the rest. Ends
// fall on whole pixels so the pieces meet without a seam.
std::vector<Piece> slices(int pixels, double start, double length) {
    int c = pixels / 2 - 1;
    double a = std::round(start), d = std::round(start + length);
    if (c < 1 || pixels > d - a) return {{0, pixels, a, d}};
    double b = a + c, e = d - (pixels - c - 1);
    return {{0, c, a, b}, {c, c + 1, b, e}, {c + 1, pixels, e, d}};
}

}  // namespace

void drawFrameSliced(cairo_t* cr, const std::string& name, double x, double y, double w, double h) {
    const FrameArt& f = frameNamed(name);
    double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    double k = std::min((x1 - x0) / f.width, (y1 - y0) / f.height);
    // The game stretches the frame's pixels, so stretch a picture of it, not the drawing.
    auto picture = paint::render(f.width, f.height, k, f.draw);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    for (const Piece& py : slices(picture->height(), y0, y1 - y0))
        for (const Piece& px : slices(picture->width(), x0, x1 - x0)) {
            cairo_surface_t* part = cairo_surface_create_for_rectangle(picture->surface(), px.src0, py.src0,
                                                                       px.src1 - px.src0, py.src1 - py.src0);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
            cairo_matrix_t map;
            cairo_matrix_init_scale(&map, (px.src1 - px.src0) / (px.dst1 - px.dst0),
                                    (py.src1 - py.src0) / (py.dst1 - py.dst0));
            cairo_matrix_translate(&map, -px.dst0, -py.dst0);
            cairo_pattern_set_matrix(pattern, &map);
            cairo_set_source(cr, pattern);
            cairo_rectangle(cr, px.dst0, py.dst0, px.dst1 - px.dst0, py.dst1 - py.dst0);
            cairo_fill(cr);
            cairo_pattern_destroy(pattern);
            cairo_surface_destroy(part);
        }
    cairo_restore(cr);
}

void drawFrame(cairo_t* cr, const std::string& name, double x, double y, double w, double h) {
    const FrameArt& f = frameNamed(name);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / f.width, h / f.height);
    // A frame may paint its whole surface; here that is only its own rectangle.
    cairo_rectangle(cr, 0, 0, f.width, f.height);
    cairo_clip(cr);
    f.draw(cr);
    cairo_restore(cr);
}

}  // namespace contentgen
