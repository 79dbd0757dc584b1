/*
 * Turns a list of poses into a layered, keyframed figure. The upper functions draw each part about
 * its own joint, as shape lists with the topmost item first, and perform hangs them as layers on a
 * tree that starts at a null by the hips. Movement comes from writing one keyframe per pose key
 * into a layer's transform. Interchangeable art, such as mouths and hands, is added in full and
 * switched by opacity. Parents have to be added before their children, because a child is given
 * its parent's layer number.
 */
#include "contentgen/clips/ClipsHostRig.h"

#include <algorithm>
#include <functional>
#include <map>

namespace contentgen::host {

namespace {

using namespace lottie;

// Ink, gold, magenta and white repeat values from the art palette; change both together or the
// host will no longer match his twinkles and lettering.
const Colour ink = Colour::hex(0x1b1030);
const Colour suit = Colour::hex(0x7b2fd6);
const Colour suitDark = Colour::hex(0x4a1591);
const Colour skin = Colour::hex(0xf7c594);
const Colour skinDark = Colour::hex(0xe49a6c);
const Colour hair = Colour::hex(0x2a1745);
const Colour gold = Colour::hex(0xffc61a);
const Colour magenta = Colour::hex(0xe3178c);
const Colour white = Colour::hex(0xffffff);
const Colour mouthDark = Colour::hex(0x7a0c2e);
const Colour tongue = Colour::hex(0xff6f8e);
constexpr double line = 5;

// The neck on the canvas; the body turns and squashes about its hips below it.
constexpr Vec neck{300, 300};
// Measured down from the neck. Together they must equal hipsY, which perform asserts at compile
// time.
constexpr double hips = 250;
constexpr Vec shoulder{122, 46};
constexpr double upperArm = 96, foreArm = 90;

// One paint and one ink stroke serve all the shapes passed in. The paint is listed ahead of the
// stroke and so covers its inner half, which also hides the lines where parts overlap: a glove's
// palm and fingers read as one silhouette.
Json outlined(std::string_view name, std::vector<Json> shapes, Json paint, double width = line) {
    shapes.push_back(std::move(paint));
    shapes.push_back(stroke(ink, width));
    return group(name, std::move(shapes));
}

Json vertical(Colour top, Colour bottom, double y0, double y1) {
    return linearGradient({0, y0}, {0, y1}, {{0, top}, {1, bottom}});
}

Path mirrored(const Path& p) { return p.mapped(-1, 1); }

// --- the body

std::vector<Json> torso() {
    // Drawn from the neck at 0 down to 340, which is 90 below the hips. At rest that edge lands
    // near 550 + 90 times 0.74 = 616.6, just off the 600 high canvas; a higher jump can bring it
    // into the canvas.
    Path body = smooth({{-60, -2}, {60, -2}, {132, 30}, {166, 110}, {178, 200}, {168, 300}, {150, 340}, {-150, 340},
                        {-168, 300}, {-178, 200}, {-166, 110}, {-132, 30}});
    Path lapel = polygon({{-40, -2}, {-84, 16}, {-70, 64}, {-14, 172}, {0, 126}});
    Path pocket = polygon({{-132, 112}, {-88, 112}, {-96, 92}, {-108, 104}, {-120, 90}});
    return {
        group("buttons", {ellipse({0, 206}, {22, 22}), ellipse({0, 262}, {22, 22}), fill(gold), stroke(ink, 3.5)}),
        outlined("pocket", {path(pocket)}, fill(magenta), 3.5),
        outlined("lapel right", {path(mirrored(lapel))}, vertical(suitDark.lighter(0.1), suitDark, 0, 160), 4),
        outlined("lapel left", {path(lapel)}, vertical(suitDark.lighter(0.1), suitDark, 0, 160), 4),
        outlined("shirt", {path(polygon({{-42, -2}, {42, -2}, {0, 126}}))}, fill(white), 4),
        outlined("suit", {path(body)}, vertical(suit.lighter(0.12), suit.darker(0.22), 0, 340)),
        outlined("neck", {rect({0, -14}, {56, 44}, 16)}, fill(skinDark)),
    };
}

std::vector<Json> bowTie() {
    // The knot sits at the origin, so the pose's bow angle spins the tie about its knot.
    Path wing = smooth({{-6, 0}, {-40, -24}, {-54, -6}, {-54, 10}, {-40, 26}}, true, 0.6);
    std::vector<Json> dots;
    for (Vec d : {Vec{-38, -6}, Vec{-34, 12}, Vec{38, -6}, Vec{34, 12}}) dots.push_back(ellipse(d, {9, 9}));
    dots.push_back(fill(magenta));
    return {
        outlined("knot", {rect({0, 1}, {22, 26}, 8)}, fill(gold.darker(0.08))),
        group("dots", dots),
        outlined("wings", {path(wing), path(mirrored(wing))}, vertical(gold.lighter(0.2), gold.darker(0.1), -24, 26)),
    };
}

// Head shapes about the neck: the face's centre is 100 above it.
constexpr double eyeY = -124;

std::vector<Json> head() {
    Path cap = smooth({{-100, -104}, {-96, -152}, {-62, -192}, {0, -205}, {62, -192}, {97, -152}, {101, -104}, {86, -126},
                       {56, -158}, {10, -168}, {-30, -164}, {-64, -148}, {-86, -126}});
    // The top point at -232 is tied to quiffTop in the header: 300 - 232 gives the 68 used there.
    // Move one and the other must follow.
    Path quiff = smooth({{-44, -182}, {-14, -224}, {38, -232}, {72, -210}, {58, -186}, {38, -206}, {6, -198}, {-16, -180}});
    Path moustache = smooth({{0, -70}, {20, -74}, {38, -73}, {48, -80}, {50, -90}, {57, -83}, {54, -70}, {40, -63},
                             {18, -63}});
    Path shine = smooth({{-64, -160}, {-30, -184}, {10, -190}}, false);
    return {
        outlined("moustache", {path(moustache), path(mirrored(moustache))}, fill(hair), 4),
        group("nose shine", {ellipse({-7, -98}, {9, 7}), fill(white, 70)}),
        outlined("nose", {ellipse({0, -90}, {34, 28})}, fill(skinDark), 4),
        group("cheeks", {ellipse({-58, -70}, {34, 20}), ellipse({58, -70}, {34, 20}), fill(Colour::hex(0xff8fa3), 55)}),
        group("hair shine", {path(shine), stroke(Colour::hex(0x8f6bd6), 6)}),
        outlined("quiff", {path(quiff)}, fill(hair)),
        outlined("hair", {path(cap)}, fill(hair)),
        outlined("face", {ellipse({0, -100}, {200, 196})}, vertical(skin.lighter(0.12), skin.darker(0.04), -198, -2)),
        outlined("ears", {ellipse({-98, -94}, {36, 44}), ellipse({98, -94}, {36, 44})}, fill(skinDark)),
    };
}

std::vector<Json> eyeWhites() {
    return {outlined("whites", {ellipse({-34, eyeY}, {44, 54}), ellipse({34, eyeY}, {44, 54})}, fill(white), 4)};
}

std::vector<Json> pupils() {
    // Pupils and glints are shifted the same way in both eyes rather than mirrored: glints sit 5
    // right of each white's centre, at -29 and 39.
    return {group("glints", {ellipse({-29, eyeY - 1}, {7, 7}), ellipse({39, eyeY - 1}, {7, 7}), fill(white)}),
            group("pupils", {ellipse({-32, eyeY + 5}, {20, 22}), ellipse({36, eyeY + 5}, {20, 22}), fill(ink)})};
}

std::vector<Json> happyEyes() {
    // Drawn about the origin, then moved onto the same centres as the eye whites, so switching
    // eyes does not shift them.
    Path arc = smooth({{-19, 6}, {0, -11}, {19, 6}}, false);
    return {group("arcs", {path(arc.mapped(1, 1, {-34, eyeY})), path(arc.mapped(1, 1, {34, eyeY})), stroke(ink, 7)})};
}

std::vector<Json> brow() {
    return {group("brow", {path(smooth({{-17, 3}, {0, -5}, {17, 3}}, false)), stroke(hair, 9)})};
}

std::map<std::string, std::vector<Json>> mouths() {
    // The keys are the names a pose may give as its mouth. A name with no entry here matches no
    // layer and leaves the face without a mouth.
    std::map<std::string, std::vector<Json>> m;
    m["smile"] = {group("smile", {path(smooth({{-32, -6}, {0, 14}, {32, -6}}, false)), stroke(ink, 6)})};
    Path grin;
    // The empty tangents keep the upper lip straight between the two corners; the others round the
    // jaw down to 34.
    grin.add({-38, -8}, {0, 26}, {});
    grin.add({38, -8}, {}, {0, 26});
    grin.add({0, 34}, {24, 0}, {-24, 0});
    m["grin"] = {group("tongue", {ellipse({0, 22}, {34, 16}), fill(tongue)}),
                 group("teeth", {path(polygon({{-32, -6}, {32, -6}, {28, 5}, {-28, 5}})), fill(white)}),
                 outlined("open", {path(grin)}, fill(mouthDark))};
    m["oh"] = {outlined("oh", {ellipse({0, 6}, {26, 32})}, fill(mouthDark))};
    m["wavy"] = {group("wavy", {path(smooth({{-28, 4}, {-14, -4}, {0, 5}, {14, -3}, {28, 4}}, false)), stroke(ink, 6)})};
    m["flat"] = {group("flat", {path(smooth({{-22, 2}, {0, 0}, {22, -2}}, false)), stroke(ink, 6)})};
    return m;
}

// --- arms and hands (a hand points along +y, the wrist at the origin)

std::vector<Json> sleeve(double length, double width) {
    // The rounded bar overshoots each joint by a quarter of its width, so a bent elbow shows no
    // gap. For the forearm, length 90 and width 42 give a bar from -10.5 to 100.5.
    return {outlined("sleeve", {rect({0, length / 2}, {width, length + width * 0.5}, width / 2)},
                     linearGradient({-width / 2, 0}, {width / 2, 0}, {{0, suit.lighter(0.1)}, {1, suit.darker(0.15)}}))};
}

std::vector<Json> foreArmArt() {
    auto s = sleeve(foreArm, 42);
    // Goes in front of the sleeve in the list so that it covers the sleeve's end.
    s.insert(s.begin(), outlined("cuff", {rect({0, foreArm - 4}, {48, 18}, 6)}, fill(white), 4));
    return s;
}

Json glove(std::vector<Json> parts) { return outlined("glove", std::move(parts), fill(white), 4.5); }

std::vector<Json> fist() {
    // Order matters to callers: hands slips the microphone in between these two entries, the
    // knuckles and the glove.
    return {group("knuckles", {path(smooth({{-12, 30}, {-10, 38}}, false)), path(smooth({{2, 32}, {4, 40}}, false)),
                               stroke(ink, 3)}),
            glove({ellipse({0, 22}, {50, 46})})};
}

std::vector<Json> microphone() {
    // Held in the fist, its head out past the knuckles along the forearm.
    std::vector<Json> grid;
    // The wires stop at 56 and 88 to stay inside the ball, which reaches from 53 to 91 at its
    // centre.
    for (double d : {-9.0, 0.0, 9.0}) grid.push_back(path(polygon({{d, 56}, {d, 88}}, false)));
    grid.push_back(stroke(Colour::hex(0x8a8fa0), 2.5));
    return {group("grid", grid),
            outlined("ball", {ellipse({0, 72}, {38, 38})}, vertical(Colour::hex(0xf4f6fb), Colour::hex(0xaab0c0), 54, 90), 4),
            outlined("ring", {rect({0, 50}, {24, 10}, 3)}, fill(gold), 3.5),
            outlined("handle", {rect({0, 30}, {18, 44}, 6)}, fill(Colour::hex(0x30304a)), 4)};
}

std::vector<Json> trophy() {
    // Upright when the hand points up (its +y is then the screen's up).
    Path bowl;
    bowl.add({-34, 0}, {}, {0, 30});
    bowl.add({0, 44}, {-22, 0}, {22, 0});
    bowl.add({34, 0}, {0, 30}, {});
    Path handle = smooth({{-32, 8}, {-50, 12}, {-46, 28}, {-24, 30}}, false);
    Json cup = group("cup",
                     {group("star", {star({0, 18}, 12, 5, 5), fill(white, 85)}),
                      outlined("bowl", {path(bowl)}, vertical(gold.lighter(0.35), gold.darker(0.2), 0, 44)),
                      group("handles", {path(handle), path(mirrored(handle)), stroke(gold.darker(0.3), 7)}),
                      outlined("stem", {rect({0, 52}, {12, 20}, 2)}, fill(gold.darker(0.12)), 4),
                      outlined("base", {rect({0, 66}, {44, 12}, 4)}, fill(gold.darker(0.2)), 4)});
    // The cup is drawn with its rim at 0 and its base at 72, then flipped and shrunk. The rim ends
    // up at 92, furthest from the wrist, and the base at 92 - 0.85 times 72 = 30.8, inside the
    // fist.
    Transform t;
    t.position = Prop{0, 92};
    t.rotation = Prop{180};
    t.scale = Prop{85, 85};
    t.anchor = Prop{0, 0};
    return {group("trophy", {cup}, t)};
}

std::map<std::string, std::vector<Json>> hands() {
    std::map<std::string, std::vector<Json>> h;
    h["open"] = {glove({ellipse({0, 20}, {46, 42}), rect({-14, 40}, {14, 30}, 7), rect({0, 44}, {14, 34}, 7),
                        rect({14, 40}, {14, 30}, 7), rect({-24, 14}, {14, 28}, 7)})};
    h["fist"] = fist();
    auto up = fist();
    up.insert(up.begin(), glove({rect({-8, 50}, {20, 36}, 10)}));
    h["thumb"] = up;
    auto point = fist();
    point.insert(point.begin(), glove({rect({6, 50}, {14, 40}, 7)}));
    h["point"] = point;
    // The result runs knuckles, grid, ball, ring, glove, handle. It relies on fist returning two
    // entries and microphone four with the handle last.
    auto mic = fist();
    auto m = microphone();
    mic.insert(mic.begin() + 1, m.begin(), m.begin() + 3);  // the head over the fist
    mic.push_back(m.back());                               // the handle under it
    h["mic"] = mic;
    // Appended after the fist's own shapes, so the fingers cover the trophy's base.
    auto cup = fist();
    auto t = trophy();
    cup.insert(cup.end(), t.begin(), t.end());
    h["trophy"] = cup;
    return h;
}

// --- animation

// One property of the pose, keyed on every pose key.
void track(Prop& prop, const Performance& perf, const std::function<std::vector<double>(const Pose&)>& value) {
    // Starts from an empty property so that the keys replace any fixed value set earlier.
    prop = Prop{};
    // Pose frames count from 1 and Lottie frames from 0, so clip frame 1 is keyed at 0. Keys are
    // written in the order given, hence the need for frame order.
    for (auto& k : perf.keys) prop.key(k.frame - 1, value(k.pose), k.ease);
}

// Shows a variant layer only while the pose names it.
void variant(Prop& opacity, const Performance& perf, const std::function<bool(const Pose&)>& shown) {
    opacity = Prop{};
    // Hold makes the swap instant: the old drawing stays until the new key's frame, even while the
    // limbs are already moving towards that pose.
    for (auto& k : perf.keys) opacity.key(k.frame - 1, shown(k.pose) ? 100 : 0, Ease::Hold);
}

}  // namespace

Rig perform(Composition& art, const Performance& perf) {
    // Checked before any layer is added, since every tracked property takes its keys from this
    // list.
    if (perf.keys.empty()) throw std::logic_error("a performance needs poses");
    Rig rig;
    Transform root;
    // The art has its origin at the neck, but anchoring at the hips keeps them still while he
    // leans, squashes or is scaled. The neck therefore rests at 550 - 250 times 0.74 = 365 on the
    // canvas, not at 300.
    root.anchor = Prop{0, hips};
    rig.root = art.null("host", root);
    auto& rootTr = art.layer(rig.root).tr;
    // Rise is taken off the position, outside the scale, so it is in true canvas pixels: a rise of
    // 30 puts the hips at 520.
    track(rootTr.position, perf, [](const Pose& p) { return std::vector<double>{neck.x, neck.y + hips - p.rise}; });
    track(rootTr.rotation, perf, [](const Pose& p) { return std::vector<double>{p.lean}; });
    static_assert(neck.y + hips == hipsY);
    track(rootTr.scale, perf, [](const Pose& p) {
        // Width gains what height loses: a squash of 6 gives 78.44 by 69.56 per cent.
        return std::vector<double>{(100 + p.squash) * figureScale, (100 - p.squash) * figureScale};
    });

    art.shapes("body", torso(), {}, rig.root);
    int bow = art.shapes("bow tie", bowTie(), at(0, 4), rig.root);
    track(art.layer(bow).tr.rotation, perf, [](const Pose& p) { return std::vector<double>{p.bow}; });

    rig.head = art.shapes("head", head(), {}, rig.root);
    track(art.layer(rig.head).tr.rotation, perf, [](const Pose& p) { return std::vector<double>{p.head}; });

    Transform eyesTr;
    // An equal anchor and position move nothing, but make a blink close towards the eye line
    // instead of the neck.
    eyesTr.anchor = Prop{0, eyeY};
    eyesTr.position = Prop{0, eyeY};
    int eyes = art.shapes("eyes", eyeWhites(), eyesTr, rig.head);
    // As a child of the whites, the pupils are squeezed by the same blink.
    int looks = art.shapes("pupils", pupils(), {}, eyes);
    track(art.layer(looks).tr.position, perf, [](const Pose& p) { return std::vector<double>{p.gaze.x, p.gaze.y}; });
    auto& eyeScale = art.layer(eyes).tr.scale;
    eyeScale = Prop{};
    eyeScale.key(0, {100, 100}, Ease::Hold);
    // A blink at 24 starts closing on that clip frame, is shut on 26 and 27 and open again by 30.
    // List blinks in order and more than 6 frames apart, or their keys run into each other.
    for (int b : perf.blinks)
        eyeScale.key(b - 1, {100, 100}, Ease::In).key(b + 1, {100, 8}, Ease::Hold).key(b + 2, {100, 8}, Ease::Out).key(b + 5, {100, 100}, Ease::Hold);
    // Opacity does not pass down to child layers: the pupils need the switch too.
    for (int l : {eyes, looks}) variant(art.layer(l).tr.opacity, perf, [](const Pose& p) { return p.eyes == "open"; });
    // Hangs on the head and not on the eyes, so blinks leave the arcs alone.
    int happy = art.shapes("happy eyes", happyEyes(), {}, rig.head);
    variant(art.layer(happy).tr.opacity, perf, [](const Pose& p) { return p.eyes == "happy"; });

    for (int side : {-1, 1}) {
        Transform t = at(34 * side, -164);
        int b = art.shapes(side < 0 ? "brow left" : "brow right", brow(), t, rig.head);
        auto& tr = art.layer(b).tr;
        track(tr.position, perf, [side](const Pose& p) {
            return std::vector<double>{34.0 * side, -164 - (side < 0 ? p.browL : p.browR)};
        });
        // The sign flips with the side so that a positive tilt lowers the inner end of both brows:
        // 12 becomes 12 on the left and -12 on the right.
        track(tr.rotation, perf, [side](const Pose& p) { return std::vector<double>{-side * (side < 0 ? p.tiltL : p.tiltR)}; });
    }
    for (auto& [name, shapes] : mouths()) {
        int m = art.shapes("mouth " + name, shapes, at(0, -36), rig.head);
        variant(art.layer(m).tr.opacity, perf, [n = name](const Pose& p) { return p.mouth == n; });
    }

    auto handArt = hands();
    for (int side : {-1, 1}) {
        bool left = side < 0;
        // Outward is clockwise on the canvas-left arm and anticlockwise on the right one.
        double turn = left ? 1 : -1;
        int upper = art.shapes(left ? "arm left" : "arm right", sleeve(upperArm, 46), at(shoulder.x * side, shoulder.y), rig.root);
        track(art.layer(upper).tr.rotation, perf, [=](const Pose& p) { return std::vector<double>{turn * (left ? p.armL : p.armR)}; });
        // A child of the upper arm, placed at its far end, so the angles add up: an arm at 50 with
        // an elbow at 130 makes 180, a forearm pointing straight up.
        int fore = art.shapes(left ? "forearm left" : "forearm right", foreArmArt(), at(0, upperArm), upper);
        track(art.layer(fore).tr.rotation, perf, [=](const Pose& p) { return std::vector<double>{turn * (left ? p.elbowL : p.elbowR)}; });
        Transform wristTr = at(0, foreArm + 8);
        // The hand art is drawn for the canvas-left side and flipped here for the right. Props
        // that clips hang on the right hand are flipped and scaled with it, so a child's x of -40
        // falls on the opposite side.
        wristTr.scale = Prop{-100.0 * side, 100};
        int wrist = art.null(left ? "hand left" : "hand right", wristTr, fore);
        track(art.layer(wrist).tr.rotation, perf, [=](const Pose& p) { return std::vector<double>{turn * (left ? p.wristL : p.wristR)}; });
        (left ? rig.handL : rig.handR) = wrist;
        // Each hand layer carries its own switch, as opacity set on the wrist would not reach
        // them. Props on the wrist stay visible whichever hand is shown.
        for (auto& [name, shapes] : handArt) {
            int h = art.shapes("hand " + name, shapes, {}, wrist);
            variant(art.layer(h).tr.opacity, perf, [=, n = name](const Pose& p) { return (left ? p.handL : p.handR) == n; });
        }
    }
    return rig;
}

}  // namespace contentgen::host
