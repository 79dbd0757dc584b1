#pragma once
// Scenery shared by the stand-alone pictures: the studio background, the host, curtains and
// small game-screen mock-ups for the how-to-play slides.
#include <cairo.h>

#include <string>
#include <vector>

#include "contentgen/sheet/SheetPaint.h"

namespace contentgen::scene {

// Deep purple studio with a spotlight burst centred at (cx, cy) and soft bokeh lights.
void studio(cairo_t* cr, double w, double h, double cx, double cy, int seed = 1);
// Red stage curtains down both sides and a pelmet along the top.
void curtains(cairo_t* cr, double w, double h, double depth);
// A row of glowing marquee bulbs from (x0, y) to (x1, y).
void bulbRow(cairo_t* cr, double x0, double x1, double y, int count, double r);

enum class Pose { Wave, Point, Microphone };
// The cartoon host from the waist up, feet line at baseY, about `height` tall, facing us;
// Point raises the arm on the picture's right; a caller mirrors him to point the other way.
void host(cairo_t* cr, double cx, double baseY, double height, Pose pose, bool headset = false);

// A round step badge with a number on it.
void stepBadge(cairo_t* cr, double cx, double cy, double r, int n);
// A caption plate: lettering in the display font, fitted into the box.
void caption(cairo_t* cr, const std::string& line1, const std::string& line2, double cx, double cy, double w,
             double h);
// A pointing hand whose fingertip is at (x, y); turn 0 points straight up.
void tapHand(cairo_t* cr, double x, double y, double size, double turn = -0.35);
// A phone-shaped frame; the screen rectangle is returned through the out parameters.
void phone(cairo_t* cr, double x, double y, double w, double h, double& sx, double& sy, double& sw, double& sh);
// A word button with its word in the game's word font.
void wordButton(cairo_t* cr, double x, double y, double w, double h, const std::string& word, bool lit = false,
                bool pressed = false);
// The "raining cats and dogs" picture the slides use as their puzzle.
void rainPicture(cairo_t* cr, double x, double y, double w, double h);

}  // namespace contentgen::scene
