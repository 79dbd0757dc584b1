#pragma once

namespace platform {
class Stage;
}

// Maps the 400 x 700 portrait design stage onto the screen. Layout lengths that are not
// fractions of the screen are design lengths, turned into pixels by sf().
class Size {
public:
    static constexpr int DESIGN_WIDTH = 400;
    static constexpr int DESIGN_HEIGHT = 700;

    // Measures the screen: width is the shorter side, height the longer, whatever the
    // orientation; then no banner pad.
    static void init(const platform::Stage& stage);
    // The banner pad: the height the bottom banner advert takes.
    static void update_borders(int new_pad);

    // A design length in pixels: value x stageScale, the fraction cut toward zero. A fractional
    // length is cut before it is scaled (sf(7.9) is sf(7)).
    static int sf(int value);

    // min(stageWidth / 400, stageHeight / 700); 1 before init.
    static double stageScale() { return stageScale_; }
    static int stageWidth() { return stageWidth_; }
    static int stageHeight() { return stageHeight_; }
    // stageHeight less the banner pad. Screens read it when they are built.
    static int stageHeightAd() { return stageHeightAd_; }

private:
    static inline double stageScale_ = 1;
    static inline int stageWidth_ = DESIGN_WIDTH;
    static inline int stageHeight_ = DESIGN_HEIGHT;
    static inline int stageHeightAd_ = DESIGN_HEIGHT;
};
