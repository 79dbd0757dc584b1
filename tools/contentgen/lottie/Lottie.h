#pragma once
// A small builder for the Lottie artwork inside our clips: shape layers, null layers for rigs,
// image layers with embedded PNGs, and keyframed transforms with easing.
//
// Things this rlottie needs, kept here so no caller has to remember them:
// - member order is kept as written (ordered_json throughout);
// - a layer's rotation is read from "rz" only; groups use "r";
// - in a group's item list the first item is drawn on top, so a fill listed before a stroke
//   covers the stroke's inner half.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace contentgen::lottie {

using Json = nlohmann::ordered_json;

// A number as written: rounded to thousandths, whole numbers without a fraction, so files stay
// small and the same input always gives the same text.
Json num(double v);

struct Vec {
    double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
    static Colour hex(std::uint32_t rgb, double alpha = 1);
    // "#rrggbb"; throws std::runtime_error otherwise.
    static Colour parse(std::string_view text);
    Colour mix(Colour other, double t) const;
    Colour lighter(double t) const { return mix(hex(0xffffff, a), t); }
    Colour darker(double t) const { return mix(hex(0x000000, a), t); }
    // Perceived brightness, 0 (black) to 1 (white).
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
    std::vector<double> values() const { return {r, g, b, a}; }
};

// How a keyframe travels to the next one.
enum class Ease { Linear, In, Out, InOut, Back, Hold };

// An animatable property: a still value or keyframes on Lottie frames (0-based).
class Prop {
public:
    Prop() = default;
    Prop(double v) : still_{v} {}
    Prop(std::initializer_list<double> v) : still_(v) {}
    explicit Prop(std::vector<double> v) : still_(std::move(v)) {}

    // Keys must come in frame order; a key on the frame of the last one replaces it.
    Prop& key(double frame, std::vector<double> v, Ease ease = Ease::InOut);
    Prop& key(double frame, double v, Ease ease = Ease::InOut) { return key(frame, std::vector<double>{v}, ease); }
    bool animated() const;
    // The largest value any component reaches, an ease's overshoot included.
    double peak() const;
    Json json() const;

private:
    struct Key {
        double frame;
        std::vector<double> v;
        Ease ease;
    };
    std::vector<double> still_;
    std::vector<Key> keys_;
};

struct Transform {
    Prop anchor{0, 0};
    Prop position{0, 0};
    Prop scale{100, 100};
    Prop rotation{0};  // degrees, clockwise
    Prop opacity{100};
    Json layerJson() const;
    Json groupJson() const;
};
Transform at(double x, double y);

// A bezier outline; tangents are relative to their vertex.
struct Path {
    std::vector<Vec> v, in, out;
    bool closed = true;
    void add(Vec p, Vec inTangent = {}, Vec outTangent = {});
    // Every vertex mapped through p -> offset + (p.x * sx, p.y * sy).
    Path mapped(double sx, double sy, Vec offset = {}) const;
};
Path polygon(std::initializer_list<Vec> points, bool closed = true);
Path polygon(const std::vector<Vec>& points, bool closed = true);
// A smooth closed curve through the points (Catmull-Rom turned into beziers).
Path smooth(const std::vector<Vec>& points, bool closed = true, double tension = 1.0);

// Shape items.
Json rect(Vec centre, Vec size, double roundness = 0);
Json ellipse(Vec centre, Vec size);
Json path(const Path& p);
Json star(Vec centre, double outer, double inner, int points, double rotation = 0, double roundness = 0);
Json fill(Colour c, double opacity = 100, bool evenOdd = false);
Json fill(Prop colour, Prop opacity);
Json stroke(Colour c, double width, double opacity = 100);
Json stroke(Prop colour, Prop width, Prop opacity);
using Stops = std::vector<std::pair<double, Colour>>;
Json linearGradient(Vec from, Vec to, const Stops& stops, double opacity = 100);
Json radialGradient(Vec centre, double radius, const Stops& stops, double opacity = 100);
Json group(std::string_view name, std::vector<Json> items, const Transform& tr = {});

// A picture for an image layer.
struct Picture {
    std::vector<std::uint8_t> png;
    int width = 0, height = 0;
};
std::string base64(const std::vector<std::uint8_t>& bytes);

struct Layer {
    enum class Kind { Shape, Null, Image };
    Kind kind = Kind::Shape;
    std::string name;
    Transform tr;
    std::vector<Json> shapes;  // Shape
    std::string asset;         // Image
    int parent = 0;            // the parent's index, 0 for none
    int in = 0, out = -1;      // Lottie frames it exists on; out -1 = to the end
};

// One animation: its layers in painting order (the first added is at the bottom).
class Composition {
public:
    Composition(double width, double height, int frames, std::string name = "art");

    double width() const { return width_; }
    double height() const { return height_; }
    int frames() const { return frames_; }

    // Returns the layer's index, for parents.
    int add(Layer layer);
    int shapes(std::string name, std::vector<Json> items, Transform tr = {}, int parent = 0);
    int null(std::string name, Transform tr = {}, int parent = 0);
    // The same picture added twice is stored once. Returns the asset id.
    std::string image(const Picture& picture);
    Layer& layer(int index) { return layers_.at(static_cast<std::size_t>(index - 1)); }

    Json json() const;

private:
    double width_, height_;
    int frames_;
    std::string name_;
    std::vector<Layer> layers_;
    struct Asset {
        std::string id;
        int width, height;
        std::string data;
    };
    std::vector<Asset> assets_;
    std::map<std::string, std::size_t> assetByData_;
};

}  // namespace contentgen::lottie
