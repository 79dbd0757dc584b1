#pragma once
// Mr Zibbo, the show's host: a round, purple-suited fellow with a big gold bow tie, a curled
// moustache and a shiny quiff, built from simple shapes on a rig of Lottie layers (body,
// head, eyes, brows, mouths, two-part arms with swappable hands). Clips describe him as
// poses on frames; the rig turns them into keyframes.
#include <string>
#include <vector>

#include "contentgen/lottie/Lottie.h"

namespace contentgen::host {

// The host's canvas. He stands in its upper part: the game lets only the top 65 to 80 per
// cent of a host clip rise into view.
inline constexpr double canvasW = 600, canvasH = 600;
// He is drawn at this size about his hips (550 down the canvas), so that arms flung out, a
// jump and a trophy held high all stay inside the canvas; his quiff's top then stands here.
inline constexpr double figureScale = 0.74, hipsY = 550;
inline constexpr double quiffTop = hipsY - (hipsY - 68) * figureScale;

struct Pose {
    double rise = 0;             // body up (negative y) in pixels
    double lean = 0;             // body tilt, degrees clockwise
    double squash = 0;           // > 0 wider and lower, < 0 taller
    double head = 0;             // head tilt, degrees clockwise
    double armL = 14, elbowL = -12, wristL = 0;  // canvas-left arm: outward angles from hanging
    double armR = 14, elbowR = -12, wristR = 0;  // canvas-right arm, mirrored
    double browL = 0, browR = 0;                 // raised, pixels
    double tiltL = 0, tiltR = 0;                 // brow tilt, degrees (positive: inner end down)
    lottie::Vec gaze;                            // pupils' offset
    double bow = 0;                              // bow tie turn
    std::string mouth = "smile";  // smile, grin, oh, wavy, flat
    std::string eyes = "open";    // open, happy
    std::string handL = "open";   // open, fist, thumb, point, mic, trophy
    std::string handR = "open";
};

// A pose reached on a clip frame (1-based); ease shapes the way to the next key.
struct Key {
    int frame;
    Pose pose;
    lottie::Ease ease = lottie::Ease::InOut;
};

struct Performance {
    std::vector<Key> keys;    // in frame order
    std::vector<int> blinks;  // clip frames where a blink starts
};

// Layers the clips hang their own props on.
struct Rig {
    int root = 0, head = 0, handL = 0, handR = 0;
};

// Draws the host into the composition, posed and animated as the performance says.
Rig perform(lottie::Composition& art, const Performance& performance);

}  // namespace contentgen::host
