#pragma once

class ButtonBase;

// Where a nav button sits: its screen corner, reached by its enlarged touch area.
enum class NavCorner { TopLeft, TopRight };

// Moves the button to its corner and draws its invisible touch area, btn_scale times the
// button's size (image and label) and centred on it, in the button's own drawing so that it
// takes touches and counts in the button's size. The area's outer corner meets the screen's.
void placeNavButton(ButtonBase& button, double btn_scale, NavCorner corner);
