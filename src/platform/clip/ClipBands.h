#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// A Lottie cut, in stacking order, into bands of whole layers, so the still artwork of a
// playing clip is rasterised once and only what moves is rasterised every frame.
//
// A band holds a run of the top-level layers (a track matte stays with the layer it mattes)
// plus, as nulls, the parents its layers hang from. A band is still from the first Lottie
// frame after which nothing in it changes to the end: no keyframe in its layers, their
// parents, masks or precomps, no expression or time remap, and no layer coming or going.
// Drawn one over the other, the bands show what the whole Lottie shows.
struct ClipBand {
    nlohmann::ordered_json lottie;  // w, h, fr, ip, op as in the whole; only the assets it uses
    int stillFrom = 0;              // the Lottie frame (0-based) it stops changing at; kNever when it never does
    static constexpr int kNever = 1 << 30;
};

// Up to three bands, bottom first: the artwork that stops changing early (in the first half of
// the timeline) under what keeps moving, that, and such artwork over it. One band when nothing is to be gained. Never throws on any JSON.
std::vector<ClipBand> splitLottie(const nlohmann::ordered_json& lottie);

}  // namespace platform
