/*
 * Builds animation clips as JSON and writes them under the output folder. A ClipFile gathers its
 * parts through chainable calls, and json() assembles them into one object, leaving out the
 * optional parts that were not set. generateClips joins the fixed clips with one clip per puzzle
 * found through packs.json, and starts writing only when both lists are complete, so a puzzle that
 * fails to draw throws before any clip is written.
 */
#include "contentgen/clips/Clips.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace contentgen {

using lottie::Json;

ClipFile::ClipFile(const lottie::Composition& art)
    : frames_(art.frames()), width_(art.width()), height_(art.height()), lottie_(art.json()) {}

// Leaves lottie_ null, which makes json() omit the "lottie" member.
ClipFile::ClipFile(int frames, double width, double height) : frames_(frames), width_(width), height_(height) {}

// Frames count from 1: with 30 frames, 1 and 30 pass while 0 and 31 throw. A name or a frame can
// be used by one label only; a second use throws.
ClipFile& ClipFile::label(const std::string& name, int frame) {
    if (frame < 1 || frame > frames_) throw std::logic_error("label " + name + " is off the timeline");
    for (auto& [n, f] : labels_)
        if (n == name || f == frame) throw std::logic_error("label " + name + " clashes");
    labels_.emplace_back(name, frame);
    std::sort(labels_.begin(), labels_.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return *this;
}

ClipFile& ClipFile::script(int frame, Json action) {
    if (frame < 1 || frame > frames_) throw std::logic_error("script off the timeline");
    auto it = std::find_if(scripts_.begin(), scripts_.end(), [&](auto& s) { return s.first == frame; });
    if (it == scripts_.end()) {
        scripts_.push_back({frame, {}});
        std::sort(scripts_.begin(), scripts_.end(), [](auto& a, auto& b) { return a.first < b.first; });
        // The sort may have moved the new entry, so it is looked up again. With scripts on frames
        // 1 and 20, adding frame 10 puts it in the middle, not at the end.
        it = std::find_if(scripts_.begin(), scripts_.end(), [&](auto& s) { return s.first == frame; });
    }
    it->second.push_back(std::move(action));
    return *this;
}

// Names are not checked for repeats: both entries are kept, and json() lets the later value win.
ClipFile& ClipFile::variable(const std::string& name, Json value) {
    variables_.emplace_back(name, std::move(value));
    return *this;
}

ClipFile& ClipFile::bounds(double x, double y, double width, double height) {
    bounds_ = {{"x", lottie::num(x)}, {"y", lottie::num(y)}, {"w", lottie::num(width)}, {"h", lottie::num(height)}};
    return *this;
}

// Stores a snapshot of the clip, so finish the child before adding it; later changes to it do not
// reach this parent.
ClipFile& ClipFile::child(const std::string& name, double x, double y, double scale, const ClipFile& clip) {
    Json c;
    c["name"] = name;
    c["x"] = lottie::num(x);
    c["y"] = lottie::num(y);
    c["scale"] = lottie::num(scale);
    c["clip"] = clip.json(false);
    children_.push_back(std::move(c));
    return *this;
}

Json ClipFile::json(bool file) const {
    Json j;
    if (file) {
        j["format"] = "clip";
        j["version"] = 1;
    }
    j["frames"] = frames_;
    j["width"] = lottie::num(width_);
    j["height"] = lottie::num(height_);
    if (!bounds_.is_null()) j["bounds"] = bounds_;
    if (!labels_.empty()) {
        Json labels = Json::object();
        for (auto& [n, f] : labels_) labels[n] = f;
        j["labels"] = std::move(labels);
    }
    if (!variables_.empty()) {
        Json vars = Json::object();
        for (auto& [n, v] : variables_) vars[n] = v;
        j["variables"] = std::move(vars);
    }
    if (!scripts_.empty()) {
        Json scripts = Json::object();
        // JSON keys are strings, so frame 12 becomes "12", holding its actions as an array in the
        // order added.
        for (auto& [f, actions] : scripts_) scripts[std::to_string(f)] = actions;
        j["scripts"] = std::move(scripts);
    }
    if (!children_.empty()) j["children"] = children_;
    if (!lottie_.is_null()) j["lottie"] = lottie_;
    return j;
}

namespace act {
// Each inner pair that starts with a string becomes a member, so this yields the object {"stop":
// true}, not an array.
Json stop() { return {{"stop", true}}; }
Json gotoAndPlay(int frame) { return {{"gotoAndPlay", frame}}; }
Json gotoAndPlay(const std::string& label) { return {{"gotoAndPlay", label}}; }
Json set(const std::string& variable, Json value) { return {{"set", variable}, {"value", std::move(value)}}; }
Json whenTrue(const std::string& variable, std::vector<Json> then) { return {{"if", variable}, {"then", then}}; }
}  // namespace act

std::vector<GeneratedClip> fixedClips() {
    std::vector<GeneratedClip> out = hostClips();
    for (auto& list : {introClips(), messageClips()}) out.insert(out.end(), list.begin(), list.end());
    out.push_back(loaderClip());
    return out;
}

namespace {

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.filename().string() + ": " + e.what());
    }
}

// The puzzles of a pack file: its rounds, then its pyramid's layers.
void collectPuzzles(const nlohmann::json& groups, std::vector<const nlohmann::json*>& out) {
    // Expects an array of arrays and skips other shapes silently: [[a, b], [c]] adds a, b, c. The
    // pointers refer into groups, so the parsed document must outlive them unchanged.
    if (!groups.is_array()) return;
    for (auto& group : groups)
        if (group.is_array())
            for (auto& puzzle : group)
                if (puzzle.is_object()) out.push_back(&puzzle);
}

}  // namespace

std::vector<GeneratedClip> puzzleClips(const std::filesystem::path& packsDir) {
    auto list = readJson(packsDir / "packs.json");
    if (!list.contains("packs") || !list["packs"].is_array()) throw std::runtime_error("packs.json lists no packs");
    std::vector<GeneratedClip> out;
    for (auto& entry : list["packs"]) {
        std::string pack = entry.value("id", "");
        if (pack.empty()) throw std::runtime_error("packs.json: a pack without an id");
        auto file = readJson(packsDir / (pack + ".json"));
        std::vector<const nlohmann::json*> puzzles;
        // The contains check also keeps file[part] from inserting a missing key, which could
        // invalidate pointers already collected.
        for (const char* part : {"rounds", "pyramid"})
            if (file.contains(part)) collectPuzzles(file[part], puzzles);
        for (auto* puzzle : puzzles) {
            // A missing id reads as "", so one test rejects both missing and empty ids.
            std::string id = puzzle->value("id", "");
            if (id.empty() || !puzzle->contains("picture"))
                throw std::runtime_error(pack + ".json: a puzzle without an id or a picture");
            try {
                out.push_back({"vexlos/" + pack + "/swf/" + id + ".clip", puzzleClip((*puzzle)["picture"])});
            } catch (const std::exception& e) {
                // Puts the pack and puzzle in front of the message, since the drawing code
                // receives only the picture.
                throw std::runtime_error(pack + ".json: puzzle " + id + ": " + e.what());
            }
        }
    }
    return out;
}

void generateClips(const Context& ctx) {
    auto clips = fixedClips();
    auto puzzles = puzzleClips(ctx.content / "packs");
    clips.insert(clips.end(), puzzles.begin(), puzzles.end());
    for (auto& c : clips) writeText(ctx, c.path, c.text);
}

}  // namespace contentgen
