#pragma once
// Bold icon shapes as paths. Each fits the square from (cx - r, cy - r) to (cx + r, cy + r);
// shapes with holes set the even-odd rule on the context they draw into.
#include <cairo.h>

#include "contentgen/sheet/SheetPaint.h"

namespace contentgen::icons {

// A capsule from (x0, y0) to (x1, y1): strokes as fillable shapes.
void bar(cairo_t* cr, double x0, double y0, double x1, double y1, double width);
// A ring segment of radius r (centre of the band) between angles a0 and a1 (radians).
void arcBand(cairo_t* cr, double cx, double cy, double r, double width, double a0, double a1);

void gear(cairo_t* cr, double cx, double cy, double r);
void info(cairo_t* cr, double cx, double cy, double r);
void backArrow(cairo_t* cr, double cx, double cy, double r);
void house(cairo_t* cr, double cx, double cy, double r);
void cross(cairo_t* cr, double cx, double cy, double r);
void share(cairo_t* cr, double cx, double cy, double r);
void podium(cairo_t* cr, double cx, double cy, double r);
void musicNote(cairo_t* cr, double cx, double cy, double r);
void speaker(cairo_t* cr, double cx, double cy, double r, bool waves);
void sparkle(cairo_t* cr, double cx, double cy, double r);
void padlock(cairo_t* cr, double cx, double cy, double r);
void trophy(cairo_t* cr, double cx, double cy, double r);

// Drawn pieces in full colour.
void coin(cairo_t* cr, double cx, double cy, double r);
void trophyGold(cairo_t* cr, double cx, double cy, double r);
// A red "not" slash over an icon of radius r.
void offSlash(cairo_t* cr, double cx, double cy, double r);

}  // namespace contentgen::icons
