#pragma once
// The content the play widgets' tests add to the test phone (support/game/Phone.h): the frames
// of the grid, the clock, the tiles and the cover, and the texts they show.
#include <cstdint>
#include <string>
#include <vector>

#include "support/game/Phone.h"

namespace playtest {

using phonetest::Frame;
using phonetest::kBlue;
using phonetest::kGreen;
using phonetest::kRed;
using phonetest::kYellow;
using phonetest::Phone;
using phonetest::solid;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kGrey = 0xFF909090;
constexpr std::uint32_t kPurple = 0xFF800080;

constexpr const char* kTexts =
    "<language><timestamp>0</timestamp><hint_btn>Hint?</hint_btn>"
    "<not_enough_coins_msg>Not enough coins</not_enough_coins_msg><not_enough_coins_no>OK</not_enough_coins_no>"
    "</language>";

// Each bonus tile frame in a colour of its own, row and column from 1.
inline std::uint32_t tileColour(int row, int col) {
    return 0xFF000000u | std::uint32_t(row * 60) << 16 | std::uint32_t(col * 60) << 8 | 0x20u;
}

inline phonetest::Content content() {
    std::vector<Frame> frames = {
        {"btn_next_norm", 40, 40, phonetest::panelPixel},  // red corners, blue edges and centre
        {"btn_next_highlight", 40, 40, solid(kYellow)},
        {"btn_next_down", 40, 40, solid(kWhite)},
        {"btn_hint_norm", 40, 40, solid(kGreen)},
        {"silver_panel", 40, 40, solid(kGrey)},
        {"red_button_norm", 40, 40, solid(kRed)},
        {"red_button_down", 40, 40, solid(kYellow)},
        {"time_background", 100, 10, solid(kBlue)},
        {"time_bar_purple", 20, 10, solid(kPurple)},
        {"time_bar_red", 20, 10, solid(kRed)},
    };
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            frames.push_back({"bonus_tile" + std::to_string(r) + std::to_string(c), 32, 18, solid(tileColour(r, c))});
    for (const char* colour : {"blue", "lilac", "red", "yellow"})
        frames.push_back({std::string("question_mark_") + colour, 20, 30, solid(kYellow)});
    return {.frames = std::move(frames), .texts = kTexts, .files = {}};
}

}  // namespace playtest
