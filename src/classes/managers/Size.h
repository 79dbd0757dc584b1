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

    // What init measures on a stage of a given size, kept nowhere: for work done before init.
    struct Screen {
        int width = DESIGN_WIDTH;
        int height = DESIGN_HEIGHT;
        double scale = 1;
        // As Size::sf on this screen.
        int sf(int value) const;
    };
    static Screen measure(int stageWidth, int stageHeight);

    // Measures the screen: width is the shorter side, height the longer, whatever the
    // orientation; then no banner pad.
    static void init(const platform::Stage& stage);
    // The banner pad: the height the bottom banner advert takes.
    static void update_borders(int new_pad);

    // A design length in pixels: value x stageScale, the fraction cut toward zero. A fractional
    // length is cut before it is scaled (sf(7.9) is sf(7)).
    static int sf(int value) { return screen_.sf(value); }

    // min(stageWidth / 400, stageHeight / 700); 1 before init.
    static double stageScale() { return screen_.scale; }
    static int stageWidth() { return screen_.width; }
    static int stageHeight() { return screen_.height; }
    // stageHeight less the banner pad. Screens read it when they are built.
    static int stageHeightAd() { return stageHeightAd_; }

private:
    static inline Screen screen_{DESIGN_WIDTH, DESIGN_HEIGHT, 1};
    static inline int stageHeightAd_ = DESIGN_HEIGHT;
};
