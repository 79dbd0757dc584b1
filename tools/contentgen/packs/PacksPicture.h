#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace contentgen {

// The rebus behind a puzzle clip, on a 640 x 360 canvas with the origin top-left:
//   {"background": "#rrggbb", "elements": [ 2 to 6 of
//     {"emoji": "🐱", "x", "y", "size"}                 one emoji, optional VS16
//     {"sign": "+", "x", "y", "size", "color"?}          a short symbol or number
//     {"shape": "cloud", "x", "y", "w", "h", "color"}
//   each with optional "enter", "delay" (frames, 0-60), "motion", "rotate", "flip"]}
// x and y are the element's centre.
inline constexpr double pictureWidth = 640;
inline constexpr double pictureHeight = 360;

// Throws std::runtime_error saying what is wrong. A sign may not spell out a word of the answer.
void checkPicture(const nlohmann::json& picture, const std::vector<std::string>& answer);

}  // namespace contentgen
