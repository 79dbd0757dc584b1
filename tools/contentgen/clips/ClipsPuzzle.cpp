// Puzzle clips: a rebus picture whose elements arrive one after another and then keep moving
// in a loop that joins up seamlessly, so the player can look at it for as long as they think.
// The last frame has every element in place: with animations off that is all the player sees.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "contentgen/clips/Clips.h"
#include "contentgen/lottie/LottieText.h"

namespace contentgen {

namespace {

using namespace lottie;

constexpr double canvasW = 640, canvasH = 360;
// Every motion's period divides this, so the loop's end runs straight into its start.
constexpr int loopFrames = 120;
constexpr int slideFrames = 16, popFrames = 12, fadeFrames = 15, growFrames = 40;
// A 1080-wide phone draws the 640-wide picture 1.6875 times as large: emoji are drawn from
// pictures that big.
constexpr double widestPhoneScale = 1080.0 / canvasW;
int sharpSide(double w) { return int(std::ceil(w * widestPhoneScale)); }
constexpr int rainDrops = 6, rainPeriod = 60, rainFadeFrames = 10;

struct Element {
    enum class Kind { Emoji, Sign, Shape } kind = Kind::Shape;
    std::string what;  // the emoji, the sign's text or the shape's name
    double x = 0, y = 0, w = 0, h = 0;
    Colour colour;
    std::string enter = "pop", motion = "none";
    int delay = 0;
    double rotate = 0;
    bool flip = false;
};

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

double number(const nlohmann::json& e, const char* key, double fallback) {
    auto it = e.find(key);
    if (it == e.end()) return fallback;
    if (!it->is_number()) fail(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

std::string textOf(const nlohmann::json& e, const char* key, const std::string& fallback) {
    auto it = e.find(key);
    if (it == e.end()) return fallback;
    if (!it->is_string()) fail(std::string("\"") + key + "\" must be text");
    return it->get<std::string>();
}

Element readElement(const nlohmann::json& e) {
    if (!e.is_object()) fail("an element must be an object");
    Element el;
    if (e.contains("emoji")) {
        el.kind = Element::Kind::Emoji;
        el.what = textOf(e, "emoji", "");
        el.w = el.h = number(e, "size", 0);
    } else if (e.contains("sign")) {
        el.kind = Element::Kind::Sign;
        el.what = textOf(e, "sign", "");
        el.w = el.h = number(e, "size", 0);
        el.colour = Colour::parse(textOf(e, "color", "#222222"));
    } else if (e.contains("shape")) {
        el.what = textOf(e, "shape", "");
        el.w = number(e, "w", 0);
        el.h = number(e, "h", 0);
        el.colour = Colour::parse(textOf(e, "color", ""));
    } else {
        fail("an element needs \"emoji\", \"sign\" or \"shape\"");
    }
    if (el.what.empty() || el.w <= 0 || el.h <= 0) fail("an element needs its content and a size");
    el.x = number(e, "x", canvasW / 2);
    el.y = number(e, "y", canvasH / 2);
    el.enter = textOf(e, "enter", "pop");
    el.motion = textOf(e, "motion", "none");
    el.delay = static_cast<int>(number(e, "delay", 0));
    el.rotate = number(e, "rotate", 0);
    el.flip = e.value("flip", false);
    if (el.delay < 0) fail("\"delay\" must not be negative");
    return el;
}

int enterFrames(const std::string& enter) {
    if (enter == "pop") return popFrames;
    if (enter == "fade") return fadeFrames;
    if (enter == "left" || enter == "right" || enter == "top" || enter == "bottom") return slideFrames;
    fail("unknown enter \"" + enter + "\"");
}

// The frame (0-based) from which the element is in place and its motion runs.
// The loop starts once every element is in place and every raindrop has faded in, so the
// loop's frames repeat exactly.
int settled(const Element& e) {
    return e.delay + enterFrames(e.enter) + (e.motion == "grow" ? growFrames : 0) + (e.motion == "rain" ? rainFadeFrames : 0);
}

// --- artwork, centred on the origin

Colour outlineOf(Colour c) { return c.luma() > 0.85 ? c.darker(0.22) : c.darker(0.38); }

Json shaded(Colour c, double h) {
    return linearGradient({0, -h / 2}, {0, h / 2}, {{0, c.lighter(0.18)}, {0.55, c}, {1, c.darker(0.12)}});
}

double lineWidth(const Element& e) { return std::clamp(std::min(e.w, e.h) * 0.06, 2.0, 4.0); }

std::vector<Vec> starPoints(int points, double inner) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) {
        double a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        double r = i % 2 ? inner : 1;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

Path heartPath() {
    Path p;
    p.add({0, -0.5}, {-0.12, -0.5}, {0.12, -0.5});
    p.add({1, -0.28}, {0, -0.62}, {0, 0.42});
    p.add({0, 1}, {0.5, -0.38}, {-0.5, -0.38});
    p.add({-1, -0.28}, {0, 0.42}, {0, -0.62});
    return p;
}

Path dropPath() {
    Path p;
    p.add({0, -1}, {-0.2, 0.35}, {0.2, 0.35});
    p.add({0.7, 0.32}, {0, -0.42}, {0, 0.37});
    p.add({0, 1}, {0.39, 0}, {-0.39, 0});
    p.add({-0.7, 0.32}, {0, 0.37}, {0, -0.42});
    return p;
}

// A band whose top edge follows f(u) for u from 0 to 1 (in the band's own units).
template <class F>
Path band(double w, double h, F top) {
    std::vector<Vec> pts;
    constexpr int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        double u = double(i) / steps;
        pts.push_back({-w / 2 + u * w, top(u)});
    }
    pts.push_back({w / 2, h / 2});
    pts.push_back({-w / 2, h / 2});
    return polygon(pts);
}

std::vector<Json> shapeArt(const Element& e) {
    double w = e.w, h = e.h, lw = lineWidth(e);
    Colour c = e.colour, line = outlineOf(c);
    auto solid = [&](Path p, bool shine) {
        std::vector<Json> items;
        if (shine)
            items.push_back(group("shine", {ellipse({-w * 0.2, -h * 0.22}, {w * 0.28, h * 0.2}),
                                            fill(Colour::hex(0xffffff), 45)}));
        items.push_back(group("body", {path(p), shaded(c, h), stroke(line, lw)}));
        return items;
    };
    const std::string& s = e.what;
    if (s == "circle") {
        Path p;  // an ellipse as a path, so it shares the shading and outline code
        double k = 0.5523;
        p.add({0, -1}, {-k, 0}, {k, 0});
        p.add({1, 0}, {0, -k}, {0, k});
        p.add({0, 1}, {k, 0}, {-k, 0});
        p.add({-1, 0}, {0, k}, {0, -k});
        return solid(p.mapped(w / 2, h / 2), true);
    }
    if (s == "rect") {
        double r = std::min(w, h) * 0.12;
        return {group("body", {rect({0, 0}, {w, h}, r), shaded(c, h), stroke(line, lw)})};
    }
    if (s == "star") return solid(polygon(starPoints(5, 0.46)).mapped(w / 2, h / 2), false);
    if (s == "heart") return solid(heartPath().mapped(w / 2, h / 2), true);
    if (s == "drop") return solid(dropPath().mapped(w / 2, h / 2), true);
    if (s == "bolt")
        return solid(polygon({{0.22, -1}, {-0.62, 0.14}, {-0.04, 0.14}, {-0.3, 1}, {0.64, -0.24}, {0.06, -0.24}, {0.5, -1}})
                         .mapped(w / 2, h / 2),
                     false);
    if (s == "arrow") {
        double head = std::min(w * 0.45, h * 0.95), shaft = h * 0.42;
        Path p = polygon({{-w / 2, -shaft / 2}, {w / 2 - head, -shaft / 2}, {w / 2 - head, -h / 2}, {w / 2, 0},
                          {w / 2 - head, h / 2}, {w / 2 - head, shaft / 2}, {-w / 2, shaft / 2}});
        return solid(p, false);
    }
    if (s == "cloud") {
        // Puffs outlined by a wider stroke underneath, so only the outer edge shows.
        struct Puff {
            double x, y, sx, sy;
        };
        const Puff puffs[] = {{-0.52, 0.28, 0.96, 0.88}, {0.52, 0.3, 0.92, 0.84}, {-0.12, -0.12, 1.2, 1.5},
                              {0.42, -0.05, 0.86, 1.0}, {-0.6, 0.1, 0.7, 0.7}, {0, 0.4, 1.7, 0.96}};
        std::vector<Json> puffShapes;
        for (auto& p : puffs) puffShapes.push_back(ellipse({p.x * w / 2, p.y * h / 2}, {p.sx * w / 2, p.sy * h / 2}));
        std::vector<Json> body = puffShapes, edge = puffShapes;
        body.push_back(linearGradient({0, -h / 2}, {0, h / 2}, {{0, c.lighter(0.1)}, {0.7, c}, {1, c.darker(0.08)}}));
        edge.push_back(stroke(line, lw * 2));
        return {group("puffs", body), group("edge", edge)};
    }
    if (s == "ground") {
        Path p = band(w, h, [&](double u) { return -h / 2 + h * 0.12 * (1 - std::cos(u * 2 * std::numbers::pi * 1.5)) / 2; });
        return {group("ground", {path(p), linearGradient({0, -h / 2}, {0, h / 2}, {{0, c.lighter(0.12)}, {1, c.darker(0.18)}}),
                                 stroke(line, lw)})};
    }
    if (s == "wave") {
        double amp = h * 0.12;
        auto top = [&](double u) { return -h / 2 + amp + amp * std::sin(u * 2 * std::numbers::pi * 4); };
        Path crest = band(w, h, top);
        Path foam;
        foam.closed = false;
        for (int i = 0; i <= 48; ++i) foam.add({-w / 2 + w * i / 48.0, top(i / 48.0) + lw});
        return {group("foam", {path(foam), stroke(c.lighter(0.55), lw * 1.2)}),
                group("water", {path(crest), linearGradient({0, -h / 2}, {0, h / 2}, {{0, c.lighter(0.15)}, {1, c.darker(0.25)}}),
                                stroke(line, lw)})};
    }
    fail("unknown shape \"" + s + "\"");
}

std::vector<Json> signArt(const Element& e) {
    Outline o = centred(outlineText(e.what, Typeface::Symbol, e.h * 1.1));
    std::vector<Json> glyphs;
    for (auto& p : o.paths) glyphs.push_back(path(p));
    std::vector<Json> face = glyphs, shadow = glyphs;
    face.push_back(fill(e.colour));
    face.push_back(stroke(Colour::hex(0xffffff), std::max(3.0, e.h * 0.09)));
    shadow.push_back(fill(Colour::hex(0x000000), 22));
    shadow.push_back(stroke(Colour::hex(0x000000), std::max(3.0, e.h * 0.09), 22));
    return {group("face", face), group("shadow", shadow, at(3, 4))};
}

// --- motion

// The element's size once turned by its own rotation.
Vec turnedSize(const Element& e, Vec size) {
    double a = e.rotate * std::numbers::pi / 180;
    return {std::fabs(size.x * std::cos(a)) + std::fabs(size.y * std::sin(a)),
            std::fabs(size.x * std::sin(a)) + std::fabs(size.y * std::cos(a))};
}

struct Pattern {
    double phase;
    std::vector<double> v;
    Ease ease;
};

// Repeats a pattern of keys (phases within one period, the first at 0) from `from` to past `to`.
void cycle(Prop& prop, int from, int to, int period, const std::vector<Pattern>& pattern) {
    for (int start = from; start <= to; start += period)
        for (auto& k : pattern) prop.key(start + k.phase, k.v, k.ease);
    prop.key(from + ((to - from) / period + 1) * period, pattern.front().v, Ease::Linear);
}

// One element: an entrance layer, a motion layer inside it and the artwork inside that.
// drop >= 0 makes it one of the drops of a "rain" motion, 0 being the element itself.
void addElement(Composition& art, const Element& e, Vec size, int end, int drop) {
    Vec box = turnedSize(e, size);
    int start = e.delay, ready = e.delay + enterFrames(e.enter), settledAt = settled(e);
    double x = e.x;
    if (drop > 0) {
        // The drops share the width evenly, starting from the first one.
        x = std::fmod(e.x + drop * canvasW / rainDrops, canvasW);
        x = std::clamp(x, box.x / 2, canvasW - box.x / 2);
    }

    Transform enter = at(x, e.y);
    Transform content;
    if (drop <= 0) {
        const std::string& how = e.enter;
        Vec from{x, e.y};
        if (how == "left") from.x = -box.x / 2 - 12;
        if (how == "right") from.x = canvasW + box.x / 2 + 12;
        if (how == "top") from.y = -box.y / 2 - 12;
        if (how == "bottom") from.y = canvasH + box.y / 2 + 12;
        if (how == "left" || how == "right" || how == "top" || how == "bottom") {
            enter.position = Prop{};
            enter.position.key(start, {from.x, from.y}, Ease::Back).key(ready, {x, e.y});
        } else if (how == "pop") {
            enter.scale.key(start, {0, 0}, Ease::Back).key(ready, {100, 100});
        } else {
            content.opacity.key(start, 0).key(ready, 100);
            enter.scale.key(start, {86, 86}, Ease::Out).key(ready, {100, 100});
        }
    } else {
        content.opacity.key(settledAt - rainFadeFrames, 0).key(settledAt, 100);
    }

    // The motion layer turns and scales about the centre, or about the foot for motions
    // that land or grow.
    bool foot = e.motion == "bounce" || e.motion == "fall" || e.motion == "grow";
    double pivotY = foot ? box.y / 2 : 0;
    Transform motion;
    motion.anchor = Prop{0, pivotY};
    motion.position = Prop{0, pivotY};
    double amp = std::max(box.x, box.y);
    const std::string& m = e.motion;
    auto move = [&](int period, std::vector<Pattern> pattern) {
        for (auto& k : pattern) k.v[1] += pivotY;
        motion.position = Prop{};
        cycle(motion.position, settledAt, end, period, pattern);
    };
    if (m == "bounce") {
        double up = std::clamp(amp * 0.16, 8.0, 30.0);
        move(30, {{0, {0, 0}, Ease::Out}, {10, {0, -up}, Ease::In}, {20, {0, 0}, Ease::Linear}});
        cycle(motion.scale, settledAt, end, 30,
              {{0, {100, 100}, Ease::Linear}, {20, {100, 100}, Ease::Out}, {23, {114, 86}, Ease::InOut},
               {28, {100, 100}, Ease::Linear}});
    } else if (m == "spin") {
        for (int t = settledAt, turn = 0; t <= end + 60; t += 60, ++turn) motion.rotation.key(t, 360.0 * turn, Ease::Linear);
    } else if (m == "wobble") {
        cycle(motion.rotation, settledAt, end, 40,
              {{0, {0}, Ease::Out}, {10, {10}, Ease::InOut}, {30, {-10}, Ease::In}});
    } else if (m == "pulse") {
        cycle(motion.scale, settledAt, end, 30,
              {{0, {100, 100}, Ease::Out}, {6, {116, 116}, Ease::InOut}, {12, {100, 100}, Ease::Out},
               {17, {109, 109}, Ease::InOut}, {22, {100, 100}, Ease::Linear}});
    } else if (m == "float") {
        double d = std::clamp(amp * 0.08, 5.0, 12.0);
        move(60, {{0, {0, 0}, Ease::Out}, {15, {0, -d}, Ease::InOut}, {45, {0, d}, Ease::In}});
    } else if (m == "shake") {
        double d = std::clamp(amp * 0.04, 3.0, 6.0);
        std::vector<Pattern> jitter{{0, {0, 0}, Ease::Linear}};
        std::vector<Pattern> tilt{{0, {0}, Ease::Linear}};
        for (int i = 1; i <= 7; ++i) {
            double s = i % 2 ? 1 : -1;
            jitter.push_back({double(2 * i), {s * d, 0}, Ease::Linear});
            tilt.push_back({double(2 * i), {s * 3}, Ease::Linear});
        }
        jitter.push_back({16, {0, 0}, Ease::Linear});
        tilt.push_back({16, {0}, Ease::Linear});
        move(30, jitter);
        cycle(motion.rotation, settledAt, end, 30, tilt);
    } else if (m == "fall") {
        double above = -(e.y + box.y / 2 + 12);
        double hop = std::clamp(amp * 0.1, 6.0, 18.0);
        move(60, {{0, {0, 0}, Ease::Linear}, {24, {0, 0}, Ease::Hold}, {25, {0, above}, Ease::In}, {40, {0, 0}, Ease::Out},
                  {46, {0, -hop}, Ease::In}, {52, {0, 0}, Ease::Linear}});
        cycle(motion.scale, settledAt, end, 60,
              {{0, {100, 100}, Ease::Linear}, {40, {100, 100}, Ease::Out}, {42, {116, 86}, Ease::InOut},
               {48, {100, 100}, Ease::Linear}});
    } else if (m == "grow") {
        motion.scale.key(ready, {45, 45}, Ease::Back).key(settledAt, {100, 100});
    } else if (m == "rain") {
        double top = -e.y - box.y / 2 - 12, bottom = canvasH - e.y + box.y / 2 + 12;
        // Where in its fall the drop is when the rain starts; the first drop starts where it stands.
        double first = -top / (bottom - top);
        double phase = std::fmod(first + double(std::max(drop, 0)) / rainDrops, 1.0);
        motion.position = Prop{};
        double fallFrames = rainPeriod - 1;
        double begin = settledAt - phase * rainPeriod;
        motion.position.key(settledAt, {0, top + (bottom - top) * std::min(1.0, phase * rainPeriod / fallFrames)}, Ease::Linear);
        for (double t = begin; t <= end + rainPeriod; t += rainPeriod) {
            if (t > settledAt) motion.position.key(t, {0, top}, Ease::Linear);
            if (t + fallFrames > settledAt) motion.position.key(t + fallFrames, {0, bottom}, Ease::Hold);
        }
    } else if (m != "none") {
        fail("unknown motion \"" + m + "\"");
    }

    // Pulses, squashes and the pop's overshoot draw the element larger than its size for a moment.
    double grown = std::max(1.0, enter.scale.peak() / 100) * std::max(1.0, motion.scale.peak() / 100);
    int entering = art.null("enter", std::move(enter));
    int moving = art.null("motion", std::move(motion), entering);

    content.rotation = Prop(e.rotate);
    double flip = e.flip ? -1 : 1;
    Layer layer;
    layer.name = e.what;
    layer.parent = moving;
    layer.in = drop > 0 ? settledAt - rainFadeFrames : start;
    if (e.kind == Element::Kind::Emoji) {
        Picture pic = emojiPicture(e.what, sharpSide(e.w * grown));
        double k = e.w / std::max(pic.width, pic.height) * 100;
        layer.kind = Layer::Kind::Image;
        layer.asset = art.image(pic);
        content.anchor = Prop{pic.width / 2.0, pic.height / 2.0};
        content.scale = Prop{k * flip, k};
    } else {
        layer.shapes = e.kind == Element::Kind::Sign ? signArt(e) : shapeArt(e);
        content.scale = Prop{100 * flip, 100};
    }
    layer.tr = std::move(content);
    art.add(std::move(layer));
}

// The size an element is drawn at, before its own rotation.
Vec drawnSize(const Element& e) {
    if (e.kind == Element::Kind::Emoji) {
        Picture pic = emojiPicture(e.what, sharpSide(e.w));
        double k = e.w / std::max(pic.width, pic.height);
        return {pic.width * k, pic.height * k};
    }
    if (e.kind == Element::Kind::Sign) {
        Outline o = outlineText(e.what, Typeface::Symbol, e.h * 1.1);
        return {o.width, o.height};
    }
    return {e.w, e.h};
}

}  // namespace

std::string puzzleClip(const nlohmann::json& picture) {
    if (!picture.is_object()) fail("the picture must be an object");
    Colour background = Colour::parse(textOf(picture, "background", ""));
    auto it = picture.find("elements");
    if (it == picture.end() || !it->is_array() || it->empty()) fail("the picture has no elements");
    std::vector<Element> elements;
    for (auto& e : *it) elements.push_back(readElement(e));

    int arrived = 1;
    for (auto& e : elements) arrived = std::max(arrived, settled(e));
    // The return stands on the frame before the last and jumps to the loop's start, which that
    // frame equals, so it is never drawn while the loop runs. The last frame, one loop after
    // the frame after the start, carries no script: a clip frozen there stays still.
    int frames = arrived + loopFrames + 2;
    Composition art(canvasW, canvasH, frames, "picture");
    art.shapes("background", {group("backdrop", {rect({canvasW / 2, canvasH / 2}, {canvasW, canvasH}),
                                                 radialGradient({canvasW / 2, canvasH * 0.42}, canvasW * 0.66,
                                                                {{0, background.lighter(0.2)}, {1, background}})})});
    for (auto& e : elements) {
        Vec size = drawnSize(e);
        addElement(art, e, size, frames, e.motion == "rain" ? 0 : -1);
        if (e.motion == "rain")
            for (int d = 1; d < rainDrops; ++d) addElement(art, e, size, frames, d);
    }

    ClipFile clip(art);
    // Lottie frame `arrived` is clip frame arrived + 1.
    clip.script(frames - 1, act::gotoAndPlay(arrived + 1));
    return clip.text();
}

}  // namespace contentgen
