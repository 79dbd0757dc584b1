#pragma once
// The content the tests of the boxes and the balance pill add to the test phone
// (support/game/Phone.h): the frames of the boxes, the spinner and the pill, a spinner clip and
// the texts of the stage boxes.
#include <string>
#include <vector>

#include "support/game/Phone.h"

namespace boxtest {

using phonetest::Frame;
using phonetest::kBlue;
using phonetest::kGreen;
using phonetest::kRed;
using phonetest::kYellow;
using phonetest::solid;

constexpr const char* kTexts =
    "<language><timestamp>0</timestamp>"
    "<leave_msg>Leave the game?</leave_msg><leave_no>No</leave_no><leave_yes>Yes</leave_yes>"
    "<not_enough_coins_msg>Not enough coins</not_enough_coins_msg><not_enough_coins_no>OK</not_enough_coins_no>"
    "</language>";

// A clip without artwork, 40 x 40 about its origin.
constexpr const char* kSpinnerClip =
    R"({"format": "clip", "version": 1, "frames": 12, "width": 40, "height": 40,
        "bounds": {"x": -20, "y": -20, "w": 40, "h": 40}})";

inline phonetest::Content content() {
    return {
        .frames =
            {
                // Left half green, right half blue: a mirrored copy shows blue on its left.
                {"btn_message_popup_norm", 40, 40, [](int x, int) { return x < 20 ? kGreen : kBlue; }},
                {"btn_message_popup_down", 40, 40, solid(kYellow)},
                {"btn_message_popup_full_norm", 40, 40, solid(kGreen)},
                {"btn_message_popup_full_down", 40, 40, solid(kYellow)},
                {"message_popup", 40, 40, phonetest::panelPixel},
                {"loading_spinner", 20, 20, solid(kBlue)},
                {"btn_store_norm", 120, 44, solid(kRed)},
            },
        .texts = kTexts,
        .files = {{"embed/LoaderMC.clip", kSpinnerClip}},
    };
}

}  // namespace boxtest
