// The host clips: Mr Zibbo greeting (bonus and round intros, home), cheering a solve, puzzled
// at a time-up, and celebrating the end of a pack. Frame 1 of each is the pose he rises in;
// loops join up seamlessly and last frames are good stills (frozen clips show them).
#include <functional>

#include "contentgen/clips/Clips.h"
#include "contentgen/clips/ClipsArt.h"
#include "contentgen/clips/ClipsHostRig.h"

namespace contentgen {

namespace {

using namespace lottie;
using host::Key;
using host::Pose;
namespace palette = art::palette;

// --- poses

Pose idle() { return {}; }

Pose withMic(Pose p) {
    p.armL = 15;
    p.elbowL = -160;
    p.handL = "mic";
    return p;
}

Pose waving(double elbow) {
    Pose p = withMic({});
    p.armR = 110;
    p.elbowR = elbow;
    p.mouth = "grin";
    p.browL = p.browR = 6;
    return p;
}

Pose cheering() {
    Pose p;
    p.armL = p.armR = 150;
    p.elbowL = p.elbowR = 15;
    p.eyes = "happy";
    p.mouth = "grin";
    p.browL = p.browR = 14;
    return p;
}

Pose thumbsUp() {
    Pose p;
    p.armR = 50;
    p.elbowR = 130;
    p.handR = "thumb";
    p.armL = 40;
    p.elbowL = -100;
    p.handL = "fist";
    p.mouth = "grin";
    p.browL = 6;
    p.head = -5;
    return p;
}

Pose scratching(double elbow, double wrist) {
    Pose p;
    p.armR = 180;
    p.elbowR = elbow;
    p.wristR = wrist;
    p.armL = 40;
    p.elbowL = -100;
    p.handL = "fist";
    p.head = 8;
    p.mouth = "wavy";
    p.gaze = {8, -8};
    p.browL = 12;
    p.tiltR = 12;
    return p;
}

Pose shrugging() {
    Pose p;
    p.armL = p.armR = 20;
    p.elbowL = p.elbowR = 110;
    p.wristL = p.wristR = 20;
    p.rise = 6;
    p.head = -6;
    p.mouth = "smile";
    p.browL = p.browR = 10;
    p.tiltL = p.tiltR = -8;
    return p;
}

Pose trophyHigh(double pump) {
    Pose p;
    p.armR = 170;
    p.elbowR = 10;
    p.handR = "trophy";
    p.armL = 140 + pump;
    p.elbowL = 30 - pump;
    p.eyes = "happy";
    p.mouth = "grin";
    p.browL = p.browR = 14;
    return p;
}

// Keys a loop: `make(step)` gives the pose at each step of one period, the first pose again one
// period after the start, and one step more. A script on the frame one period after the start
// jumps back to the start, which that frame equals, so it is never drawn while looping and the
// loop runs on seamlessly; the clip's last frame comes after it, carries no script and holds
// still when the clip is frozen there.
void loop(std::vector<Key>& keys, int start, int period, int steps, const std::function<Pose(int)>& make) {
    for (int i = 0; i <= steps + 1; ++i) keys.push_back({start + period * i / steps, make(i % steps)});
}

struct Made {
    Composition art;
    host::Rig rig;
};

Made perform(const char* name, int frames, const host::Performance& perf) {
    Made m{Composition(host::canvasW, host::canvasH, frames, name), {}};
    m.rig = host::perform(m.art, perf);
    return m;
}

// A gold question mark over the host's head: pops in, bobs, and leaves on cue.
void questionMark(Made& m, int in, int loopStart, int period, int out) {
    Outline o = centred(outlineText("?", Typeface::Title, 120));
    art::LetterStyle style;
    style.edgeWidth = 5;
    Transform t = at(-150, -190);
    t.scale = Prop{};
    t.scale.key(in - 1, {0, 0}, Ease::Back).key(in + 9, {100, 100}, Ease::Hold).key(out - 1, {100, 100}, Ease::In).key(out + 7, {0, 0});
    t.rotation = Prop{};
    t.rotation.key(in - 1, -30, Ease::Back).key(in + 9, -8);
    for (int f = loopStart; f < out + period; f += period)
        t.rotation.key(f - 1, -8, Ease::InOut).key(f - 1 + period / 2, 8, Ease::InOut);
    int layer = m.art.shapes("question", art::lettering(o, style), std::move(t), m.rig.root);
    m.art.layer(layer).in = in - 1;
}

GeneratedClip bonus() {
    // Greets the audience with a wave and a word into the microphone, then stands by.
    constexpr int frames = 107, loopStart = 46;
    host::Performance perf;
    auto& k = perf.keys;
    k.push_back({1, withMic(idle()), Ease::Hold});
    k.push_back({2, withMic(idle())});
    Pose crouch = withMic(idle());
    crouch.squash = 4;
    crouch.rise = -6;
    k.push_back({7, crouch, Ease::Back});
    Pose up = waving(60);
    up.rise = 10;
    k.push_back({13, up});
    for (int f = 17, i = 0; f <= 37; f += 4, ++i) {
        Pose w = waving(i % 2 ? 75 : 35);
        w.rise = 10 - i;
        w.mouth = i % 2 ? "oh" : "grin";
        k.push_back({f, w});
    }
    Pose present = withMic(idle());
    present.armR = 40;
    present.elbowR = 30;
    present.wristR = 20;
    present.elbowL = -140;
    present.mouth = "grin";
    present.browL = present.browR = 4;
    loop(k, loopStart, 60, 4, [&](int step) {
        Pose p = present;
        p.rise = step % 2 ? 5 : 0;
        p.head = step == 1 ? 3 : step == 3 ? -3 : 0;
        p.lean = step == 1 ? 1.5 : step == 3 ? -1.5 : 0;
        p.mouth = step == 2 ? "smile" : "grin";
        return p;
    });
    perf.blinks = {24, 66, 96};
    Made m = perform("MrZibboBonus", frames, perf);
    for (int i = 0; i < 3; ++i)
        art::twinkle(m.art, {140.0 + 160 * i, 90.0 + 40 * (i % 2)}, 48, palette::gold, loopStart - 1 + 20 * i, 60, frames);
    ClipFile clip(m.art);
    clip.script(frames - 1, act::gotoAndPlay(loopStart));
    return {"anim/MrZibboBonus.clip", clip.text()};
}

GeneratedClip correct() {
    // Jumps for joy twice, then gives a thumbs up, bobbing under twinkles.
    constexpr int frames = 102, loopStart = 41;
    host::Performance perf;
    auto& k = perf.keys;
    Pose ready = idle();
    ready.browL = ready.browR = 6;
    k.push_back({1, ready, Ease::Hold});
    k.push_back({2, ready});
    Pose crouch = ready;
    crouch.squash = 6;
    crouch.rise = -8;
    crouch.armL = crouch.armR = 28;
    crouch.elbowL = crouch.elbowR = -30;
    crouch.mouth = "grin";
    k.push_back({6, crouch, Ease::Out});
    Pose jump = cheering();
    jump.rise = 30;
    jump.squash = -5;
    k.push_back({12, jump, Ease::In});
    Pose land = cheering();
    land.squash = 7;
    k.push_back({18, land, Ease::Out});
    Pose hop = cheering();
    hop.rise = 18;
    hop.squash = -3;
    hop.armL = hop.armR = 162;
    k.push_back({23, hop, Ease::In});
    land.squash = 5;
    k.push_back({29, land, Ease::Out});
    k.push_back({35, thumbsUp(), Ease::Back});
    loop(k, loopStart, 60, 4, [](int step) {
        Pose p = thumbsUp();
        p.rise = step % 2 ? 6 : 0;
        p.elbowR = step % 2 ? 125 : 130;
        p.head = step == 3 ? -9 : -5;
        return p;
    });
    perf.blinks = {62, 92};
    Made m = perform("MrZibboCorrect", frames, perf);
    const Vec spots[] = {{120, 110}, {480, 100}, {90, 250}, {510, 240}, {300, 40}};
    for (int i = 0; i < 5; ++i)
        art::twinkle(m.art, spots[i], 56 - 6 * (i % 3), i % 2 ? palette::white : palette::gold, 10 + 6 * i, 30, frames);
    ClipFile clip(m.art);
    clip.script(frames - 1, act::gotoAndPlay(loopStart));
    return {"anim/MrZibboCorrect.clip", clip.text()};
}

GeneratedClip wrong() {
    // Startled by the time-up, then scratches his head for as long as keep_scratching holds;
    // once it is cleared he shrugs and smiles, and stops on frame 150.
    constexpr int frames = 150, scratch = 40, loopEnd = 100;
    host::Performance perf;
    auto& k = perf.keys;
    Pose worried = idle();
    worried.mouth = "flat";
    worried.tiltL = worried.tiltR = -10;
    worried.browL = worried.browR = 4;
    k.push_back({1, worried, Ease::Hold});
    k.push_back({2, worried});
    Pose startled = idle();
    startled.rise = 14;
    startled.squash = -4;
    startled.armL = startled.armR = 30;
    startled.elbowL = startled.elbowR = 25;
    startled.mouth = "oh";
    startled.browL = startled.browR = 14;
    startled.gaze = {0, -4};
    k.push_back({7, startled, Ease::Out});
    Pose settle = startled;
    settle.rise = 0;
    settle.squash = 2;
    settle.armL = settle.armR = 24;
    settle.elbowL = settle.elbowR = 10;
    k.push_back({15, settle});
    k.push_back({23, worried});
    Pose reach = worried;
    reach.armR = 150;
    reach.elbowR = 50;
    reach.head = 4;
    k.push_back({33, reach, Ease::Out});
    // Entering frame 100 jumps to "scratch", so 100 is drawn as "scratch" again: one period.
    loop(k, scratch, loopEnd - scratch, 12, [](int step) {
        Pose p = scratching(step % 2 ? 10 : 2, step % 2 ? 46 : 26);
        p.head = step < 6 ? 8 + step * 0.4 : 8 + (12 - step) * 0.4;
        p.lean = step < 6 ? step * 0.3 : (12 - step) * 0.3;
        return p;
    });
    Pose lower = worried;
    lower.armR = 45;
    lower.elbowR = 30;
    lower.mouth = "smile";
    k.push_back({108, lower});
    k.push_back({116, shrugging(), Ease::Hold});
    k.push_back({128, shrugging()});
    Pose end = idle();
    end.mouth = "smile";
    end.browL = end.browR = 6;
    end.tiltL = end.tiltR = -6;
    end.head = -3;
    k.push_back({142, end, Ease::Hold});
    k.push_back({150, end});
    perf.blinks = {26, 72, 120, 144};
    Made m = perform("MrZibboWrong", frames, perf);
    questionMark(m, 30, scratch, 30, 104);

    ClipFile clip(m.art);
    clip.variable("keep_scratching", false);
    clip.label("scratch", scratch);
    clip.script(1, act::set("keep_scratching", true));
    clip.script(loopEnd, act::whenTrue("keep_scratching", {act::gotoAndPlay("scratch")}));
    clip.script(frames, act::stop());
    return {"anim/MrZibboWrong.clip", clip.text()};
}

GeneratedClip finish() {
    // Hoists the winner's trophy and bounces with it; played from frame 1 while he rises.
    constexpr int frames = 122, loopStart = 61;
    host::Performance perf;
    auto& k = perf.keys;
    Pose ready = idle();
    ready.mouth = "grin";
    ready.eyes = "happy";
    ready.browL = ready.browR = 14;
    k.push_back({1, ready});
    Pose crouch = ready;
    crouch.squash = 5;
    crouch.rise = -6;
    k.push_back({8, crouch, Ease::Out});
    Pose raise = trophyHigh(0);
    raise.rise = 26;
    raise.squash = -4;
    k.push_back({16, raise, Ease::Out});
    for (int f = 24, i = 0; f < loopStart; f += 9, ++i) {
        Pose p = trophyHigh(i % 2 ? 15 : 0);
        p.rise = i % 2 ? 18 : 0;
        p.squash = i % 2 ? -3 : 4;
        k.push_back({f, p, i % 2 ? Ease::In : Ease::Out});
    }
    loop(k, loopStart, 60, 4, [](int step) {
        Pose p = trophyHigh(step % 2 ? 15 : 0);
        p.rise = step % 2 ? 14 : 0;
        p.squash = step % 2 ? -2 : 3;
        p.wristR = step == 1 ? 8 : step == 3 ? -8 : 0;
        p.bow = step == 1 ? 10 : step == 3 ? -10 : 0;
        return p;
    });
    Made m = perform("MrZibboFinish", frames, perf);
    // Twinkles ride on the trophy.
    const Vec onCup[] = {{-40, 150}, {44, 132}, {0, 196}};
    for (int i = 0; i < 3; ++i)
        art::twinkle(m.art, onCup[i], 48, i == 1 ? palette::white : palette::paleGold, 15 + 10 * i, 30, frames, m.rig.handR);
    const Vec around[] = {{90, 130}, {520, 150}, {60, 290}, {550, 320}};
    for (int i = 0; i < 4; ++i)
        art::twinkle(m.art, around[i], 56, i % 2 ? palette::magenta : palette::gold, 20 + 7 * i, 30, frames);
    ClipFile clip(m.art);
    clip.script(frames - 1, act::gotoAndPlay(loopStart));
    return {"anim/MrZibboFinish.clip", clip.text()};
}

}  // namespace

std::vector<GeneratedClip> hostClips() { return {bonus(), correct(), wrong(), finish()}; }

}  // namespace contentgen
