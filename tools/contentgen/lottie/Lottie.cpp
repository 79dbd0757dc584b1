/*
 * Builds Lottie documents as ordered JSON. Property values, still or keyframed, turn into JSON
 * through the same few number helpers, and the shape functions wrap them as items for groups and
 * layers. A composition gathers layers and embedded images, then writes them out in one pass that
 * leaves it unchanged. Layer indices start at 1, so 0 can stand for no parent, and a parent has to
 * be added before the layers that name it.
 */
#include "contentgen/lottie/Lottie.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace contentgen::lottie {

// Rounding comes first, so 12.3456 becomes 12.346 and 2.0001 becomes the integer 2. A tiny
// negative such as -0.0004 rounds to minus zero, which compares equal to 0 and leaves as a plain
// 0. The 1e15 limit keeps the cast well inside the range of a 64-bit integer.
Json num(double v) {
    double r = std::round(v * 1000) / 1000;
    if (r == 0) return 0;  // no "-0"
    if (r == std::floor(r) && std::fabs(r) < 1e15) return static_cast<std::int64_t>(r);
    return r;
}

namespace {

Json nums(const std::vector<double>& v) {
    Json a = Json::array();
    for (double x : v) a.push_back(num(x));
    return a;
}

// A single component is written as a bare number and anything else as an array, so opacity gives
// 100 while scale gives [100, 100].
Json still(const std::vector<double>& v) { return v.size() == 1 ? num(v[0]) : nums(v); }

Json staticProp(Json k) {
    Json j;
    j["a"] = 0;
    j["k"] = std::move(k);
    return j;
}

// Bezier handles of each ease: out of this key, into the next.
struct Handles {
    double ox, oy, ix, iy;
};
// InOut and Hold both leave the switch for the curve at the bottom. Hold never uses it here:
// Prop::json writes a hold flag instead, and progressRange returns before asking for handles.
Handles handles(Ease e) {
    switch (e) {
    case Ease::Linear: return {0, 0, 1, 1};
    case Ease::In: return {0.5, 0, 1, 1};
    case Ease::Out: return {0, 0, 0.5, 1};
    case Ease::Back: return {0.34, 1.56, 0.64, 1};  // overshoots, then settles
    case Ease::InOut:
    case Ease::Hold: break;
    }
    return {0.42, 0, 0.58, 1};
}

Json colourJson(Colour c) { return nums(c.values()); }

// Colour stops come first, four numbers each, and the optional alpha stops follow as pairs. Two
// stops give 8 numbers when opaque and 12 when either is translucent. "p" counts stops rather than
// numbers, which is how a reader finds where the colours end.
Json gradientStops(const Stops& stops) {
    std::vector<double> k;
    for (auto& [at, c] : stops) k.insert(k.end(), {at, c.r, c.g, c.b});
    bool alpha = false;
    // One translucent stop is enough to write alpha for all of them, so both runs cover the same
    // positions.
    for (auto& s : stops) alpha = alpha || s.second.a < 1;
    if (alpha)
        for (auto& [at, c] : stops) k.insert(k.end(), {at, c.a});
    Json g;
    g["p"] = stops.size();
    g["k"] = staticProp(nums(k));
    return g;
}

}  // namespace

// Channels are scaled from 0-255 to 0-1: 0xff8000 becomes red 1, green 128/255 (about 0.502) and
// blue 0.
Colour Colour::hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Colour Colour::parse(std::string_view text) {
    // The length is tested first, so an empty text never reaches text[0].
    if (text.size() != 7 || text[0] != '#') throw std::runtime_error("bad colour \"" + std::string(text) + "\"");
    std::uint32_t v = 0;
    for (char c : text.substr(1)) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) throw std::runtime_error("bad colour \"" + std::string(text) + "\"");
        // Exactly six digits get here, so the value fills at most 24 bits and cannot overflow.
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return hex(v);
}

// Alpha is blended along with the colour, which is why lighter and darker pass their own alpha to
// the target. t is not clamped: 0 gives this colour, 1 the other, and values outside that
// extrapolate.
Colour Colour::mix(Colour o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// Frames stay strictly increasing: an earlier frame throws, and an equal one drops the old key
// before the new one is stored. Once a key exists, json() writes the keys and ignores the still
// value.
Prop& Prop::key(double frame, std::vector<double> v, Ease ease) {
    if (!keys_.empty() && frame < keys_.back().frame) throw std::logic_error("keyframes out of order");
    if (!keys_.empty() && frame == keys_.back().frame) keys_.pop_back();
    keys_.push_back({frame, std::move(v), ease});
    return *this;
}

// Keys that all hold the first key's value do not count as animation, so a lone key is written as
// a still value too.
bool Prop::animated() const {
    for (auto& k : keys_)
        if (k.v != keys_.front().v) return true;
    return false;
}

// The furthest an ease's progress goes (0 to 1 without overshoot): the extremes of the cubic
// bezier 0, oy, iy, 1 over its parameter.
std::pair<double, double> progressRange(Ease e) {
    // A held value stays at its start until the next key, and peak() reads that key's own values
    // separately.
    if (e == Ease::Hold) return {0, 0};
    Handles h = handles(e);
    // These are the differences between control values. The curve's slope, divided by 3, is a*t*t
    // + b*t + c, and its roots are the turning points. For Back, a = 2.68, b = -4.24 and c = 1.56,
    // with roots near 0.582 and 1. The first gives a progress of about 1.098, so the value
    // overshoots by nearly a tenth.
    double d0 = h.oy, d1 = h.iy - h.oy, d2 = 1 - h.iy;
    double a = d0 - 2 * d1 + d2, b = 2 * (d1 - d0), c = d0;
    auto at = [&](double t) { return 3 * (1 - t) * (1 - t) * t * h.oy + 3 * (1 - t) * t * t * h.iy + t * t * t; };
    double lo = 0, hi = 1;
    auto consider = [&](double t) {
        if (t > 0 && t < 1) {
            lo = std::min(lo, at(t));
            hi = std::max(hi, at(t));
        }
    };
    // With a near zero the quadratic formula would divide by zero. The slope is then a straight
    // line with one root, or constant with none.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) consider(-c / b);
    } else if (double disc = b * b - 4 * a * c; disc >= 0) {
        consider((-b + std::sqrt(disc)) / (2 * a));
        consider((-b - std::sqrt(disc)) / (2 * a));
    }
    return {lo, hi};
}

// Returns minus infinity when the property holds no values at all.
double Prop::peak() const {
    double best = -std::numeric_limits<double>::infinity();
    for (double v : still_) best = std::max(best, v);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        for (double v : keys_[i].v) best = std::max(best, v);
        if (i + 1 == keys_.size()) continue;
        auto [lo, hi] = progressRange(keys_[i].ease);
        for (std::size_t c = 0; c < keys_[i].v.size() && c < keys_[i + 1].v.size(); ++c) {
            double from = keys_[i].v[c], to = keys_[i + 1].v[c];
            // Both ends of the range are needed: a rising value peaks at hi, a falling one at lo.
            // Going from 10 to 20 with Back reaches about 20.98.
            best = std::max({best, from + (to - from) * lo, from + (to - from) * hi});
        }
    }
    return best;
}

Json Prop::json() const {
    if (keys_.empty()) return staticProp(still(still_));
    if (!animated()) return staticProp(still(keys_.front().v));
    Json list = Json::array();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        auto& k = keys_[i];
        Json j;
        j["t"] = num(k.frame);
        j["s"] = nums(k.v);
        // The last key has no segment after it, so it carries neither a hold flag nor handles.
        if (i + 1 < keys_.size()) {
            if (k.ease == Ease::Hold) {
                j["h"] = 1;
            } else {
                auto h = handles(k.ease);
                // Both handles are stored on the key that starts the segment, so "i" describes the
                // arrival at the next key, not at this one.
                j["i"] = {{"x", {num(h.ix)}}, {"y", {num(h.iy)}}};
                j["o"] = {{"x", {num(h.ox)}}, {"y", {num(h.oy)}}};
            }
        }
        list.push_back(std::move(j));
    }
    Json j;
    j["a"] = 1;
    j["k"] = std::move(list);
    return j;
}

Json Transform::layerJson() const {
    Json j;
    j["o"] = opacity.json();
    j["rz"] = rotation.json();
    j["p"] = position.json();
    j["a"] = anchor.json();
    j["s"] = scale.json();
    return j;
}

// Unlike a layer's transform, this one is itself an item with a "ty", which group() puts into the
// item list.
Json Transform::groupJson() const {
    Json j;
    j["ty"] = "tr";
    j["p"] = position.json();
    j["a"] = anchor.json();
    j["s"] = scale.json();
    j["r"] = rotation.json();
    j["o"] = opacity.json();
    return j;
}

Transform at(double x, double y) {
    Transform t;
    t.position = Prop{x, y};
    return t;
}

void Path::add(Vec p, Vec inTangent, Vec outTangent) {
    v.push_back(p);
    in.push_back(inTangent);
    out.push_back(outTangent);
}

Path Path::mapped(double sx, double sy, Vec offset) const {
    Path p = *this;
    for (std::size_t i = 0; i < p.v.size(); ++i) {
        // Only the vertex takes the offset, because tangents are relative to it. With scale 2 and
        // offset (10, 0), vertex (3, 4) goes to (16, 8) while tangent (1, 0) becomes (2, 0).
        p.v[i] = {offset.x + p.v[i].x * sx, offset.y + p.v[i].y * sy};
        p.in[i] = {p.in[i].x * sx, p.in[i].y * sy};
        p.out[i] = {p.out[i].x * sx, p.out[i].y * sy};
    }
    return p;
}

Path polygon(const std::vector<Vec>& points, bool closed) {
    Path p;
    p.closed = closed;
    for (auto& v : points) p.add(v);
    return p;
}

Path polygon(std::initializer_list<Vec> points, bool closed) { return polygon(std::vector<Vec>(points), closed); }

Path smooth(const std::vector<Vec>& points, bool closed, double tension) {
    Path p;
    p.closed = closed;
    std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A closed path wraps round to find its neighbours, and adding n before subtracting 1
        // keeps the unsigned index from going below zero. At the ends of an open path the point
        // stands in for its missing neighbour, which halves the chord or shortens it to one side.
        Vec prev = closed ? points[(i + n - 1) % n] : points[i == 0 ? 0 : i - 1];
        Vec next = closed ? points[(i + 1) % n] : points[i + 1 < n ? i + 1 : i];
        // The tangent follows the line between the neighbours. With neighbours (0, 0) and (6, 6)
        // and tension 1 it is (1, 1), used forwards on the way out and reversed on the way in.
        // Tension 0 gives straight segments.
        Vec t = (next - prev) * (tension / 6);
        p.add(points[i], t * -1, t);
    }
    return p;
}

Json rect(Vec centre, Vec size, double roundness) {
    Json j;
    j["ty"] = "rc";
    j["d"] = 1;
    j["s"] = staticProp(nums({size.x, size.y}));
    j["p"] = staticProp(nums({centre.x, centre.y}));
    j["r"] = staticProp(num(roundness));
    return j;
}

Json ellipse(Vec centre, Vec size) {
    Json j;
    j["ty"] = "el";
    j["d"] = 1;
    j["s"] = staticProp(nums({size.x, size.y}));
    j["p"] = staticProp(nums({centre.x, centre.y}));
    return j;
}

Json path(const Path& p) {
    Json v = Json::array(), i = Json::array(), o = Json::array();
    for (std::size_t k = 0; k < p.v.size(); ++k) {
        v.push_back(nums({p.v[k].x, p.v[k].y}));
        i.push_back(nums({p.in[k].x, p.in[k].y}));
        o.push_back(nums({p.out[k].x, p.out[k].y}));
    }
    Json shape;
    shape["c"] = p.closed;
    shape["v"] = std::move(v);
    shape["i"] = std::move(i);
    shape["o"] = std::move(o);
    Json j;
    j["ty"] = "sh";
    j["ks"] = staticProp(std::move(shape));
    return j;
}

Json star(Vec centre, double outer, double inner, int points, double rotation, double roundness) {
    Json j;
    j["ty"] = "sr";
    j["sy"] = 1;
    j["d"] = 1;
    j["pt"] = staticProp(points);
    j["p"] = staticProp(nums({centre.x, centre.y}));
    j["r"] = staticProp(num(rotation));
    j["ir"] = staticProp(num(inner));
    j["is"] = staticProp(num(roundness));
    j["or"] = staticProp(num(outer));
    j["os"] = staticProp(num(roundness));
    return j;
}

Json fill(Colour c, double opacity, bool evenOdd) {
    Json j;
    j["ty"] = "fl";
    j["c"] = staticProp(colourJson(c));
    // The colour's alpha is folded into the opacity, so opacity 80 with alpha 0.5 is written as
    // 40. The overload taking Props writes its opacity as given, so a caller there has to include
    // the alpha.
    j["o"] = staticProp(num(opacity * c.a));
    j["r"] = evenOdd ? 2 : 1;
    return j;
}

Json fill(Prop colour, Prop opacity) {
    Json j;
    j["ty"] = "fl";
    j["c"] = colour.json();
    j["o"] = opacity.json();
    j["r"] = 1;
    return j;
}

Json stroke(Colour c, double width, double opacity) { return stroke(Prop(c.values()), Prop(width), Prop(opacity * c.a)); }

Json stroke(Prop colour, Prop width, Prop opacity) {
    Json j;
    j["ty"] = "st";
    j["c"] = colour.json();
    j["o"] = opacity.json();
    j["w"] = width.json();
    j["lc"] = 2;  // round caps and joins: the cartoon line
    j["lj"] = 2;
    return j;
}

Json linearGradient(Vec from, Vec to, const Stops& stops, double opacity) {
    Json j;
    j["ty"] = "gf";
    j["o"] = staticProp(num(opacity));
    j["r"] = 1;
    j["g"] = gradientStops(stops);
    j["s"] = staticProp(nums({from.x, from.y}));
    j["e"] = staticProp(nums({to.x, to.y}));
    j["t"] = 1;
    return j;
}

Json radialGradient(Vec centre, double radius, const Stops& stops, double opacity) {
    Json j;
    j["ty"] = "gf";
    j["o"] = staticProp(num(opacity));
    j["r"] = 1;
    j["g"] = gradientStops(stops);
    j["s"] = staticProp(nums({centre.x, centre.y}));
    // A radial gradient's end point lies on its rim: centre (50, 50) with radius 20 ends at (70,
    // 50).
    j["e"] = staticProp(nums({centre.x + radius, centre.y}));
    j["t"] = 2;
    j["h"] = staticProp(0);
    j["a"] = staticProp(0);
    return j;
}

Json group(std::string_view name, std::vector<Json> items, const Transform& tr) {
    Json it = Json::array();
    for (auto& i : items) it.push_back(std::move(i));
    // The transform goes after the drawn items, as the closing entry of the group's list.
    it.push_back(tr.groupJson());
    Json j;
    j["ty"] = "gr";
    j["nm"] = name;
    j["it"] = std::move(it);
    return j;
}

// Each three bytes form 24 bits, cut into four 6-bit symbols. A short last group is padded with
// "=": the single byte 0x4D gives "TQ==". Empty input gives an empty string.
std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

Composition::Composition(double width, double height, int frames, std::string name)
    : width_(width), height_(height), frames_(frames), name_(std::move(name)) {
    if (frames < 1) throw std::logic_error("a composition needs frames");
}

int Composition::add(Layer layer) {
    // With two layers stored, parents 0, 1 and 2 are accepted and 3 throws. A layer being added
    // can therefore name neither itself nor a later one.
    if (layer.parent < 0 || layer.parent > static_cast<int>(layers_.size()))
        throw std::logic_error("a parent layer must come before its children");
    layers_.push_back(std::move(layer));
    return static_cast<int>(layers_.size());
}

int Composition::shapes(std::string name, std::vector<Json> items, Transform tr, int parent) {
    Layer l;
    l.name = std::move(name);
    l.shapes = std::move(items);
    l.tr = std::move(tr);
    l.parent = parent;
    return add(std::move(l));
}

int Composition::null(std::string name, Transform tr, int parent) {
    Layer l;
    l.kind = Layer::Kind::Null;
    l.name = std::move(name);
    l.tr = std::move(tr);
    l.parent = parent;
    return add(std::move(l));
}

std::string Composition::image(const Picture& picture) {
    std::string data = "data:image/png;base64," + base64(picture.png);
    // Pictures are matched by their encoded bytes alone, so a repeat returns the first one's id
    // and keeps the first one's width and height.
    auto it = assetByData_.find(data);
    if (it != assetByData_.end()) return assets_[it->second].id;
    std::string id = "image_" + std::to_string(assets_.size());
    // The size is read before the push, so it is the new asset's position. The data also has to be
    // copied as the map key before the next line moves it away.
    assetByData_[data] = assets_.size();
    assets_.push_back({id, picture.width, picture.height, std::move(data)});
    return id;
}

Json Composition::json() const {
    Json j;
    j["v"] = "5.5.2";
    j["fr"] = 30;
    j["ip"] = 0;
    j["op"] = frames_;
    j["w"] = num(width_);
    j["h"] = num(height_);
    j["nm"] = name_;
    j["ddd"] = 0;
    Json assets = Json::array();
    for (auto& a : assets_) {
        Json asset;
        asset["id"] = a.id;
        asset["w"] = a.width;
        asset["h"] = a.height;
        asset["u"] = "";
        asset["p"] = a.data;
        asset["e"] = 1;
        assets.push_back(std::move(asset));
    }
    j["assets"] = std::move(assets);
    Json layers = Json::array();
    // Lottie lists the topmost layer first.
    for (std::size_t i = layers_.size(); i-- > 0;) {
        auto& l = layers_[i];
        Json layer;
        layer["ty"] = l.kind == Layer::Kind::Shape ? 4 : l.kind == Layer::Kind::Null ? 3 : 2;
        // This matches the number add() returned, whatever the output order, so parent references
        // hold. Of two layers, the second is written first with index 2.
        layer["ind"] = i + 1;
        layer["nm"] = l.name;
        if (l.parent) layer["parent"] = l.parent;
        if (l.kind == Layer::Kind::Image) layer["refId"] = l.asset;
        layer["ip"] = l.in;
        layer["op"] = l.out < 0 ? frames_ : l.out;
        layer["st"] = 0;
        layer["sr"] = 1;
        layer["ks"] = l.tr.layerJson();
        if (l.kind == Layer::Kind::Shape) {
            Json shapes = Json::array();
            for (auto& s : l.shapes) shapes.push_back(s);
            layer["shapes"] = std::move(shapes);
        }
        layers.push_back(std::move(layer));
    }
    j["layers"] = std::move(layers);
    return j;
}

}  // namespace contentgen::lottie
