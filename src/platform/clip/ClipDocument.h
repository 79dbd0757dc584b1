#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Geometry.h"

namespace platform {

// A clip file is our own JSON container around Lottie artwork (drawn by rlottie):
//
// {
//   "format": "clip", "version": 1,          required, exactly these
//   "frames": 150,                           timeline length; frame numbers are 1-based
//   "width": 640, "height": 360,             artwork size in clip pixels (default: the Lottie's w, h)
//   "bounds": {"x": 0, "y": 0, "w": 640, "h": 360}
//                                            authored box for sizing and touches
//                                            (default: 0, 0, width, height)
//   "lottie": {...}  or  "lottieFile": "art/dog.json"
//                                            the artwork, inline or beside the clip file (optional:
//                                            a clip may only hold child clips)
//   "labels": {"swoosh": 12, "scratch": 40}  a label names one exact frame; one label per frame
//   "variables": {"keep_scratching": false}  bool, number or text; scripts and the game use them
//   "scripts": {"100": [actions]}            run when the playhead enters the frame
//   "sounds": {"12": "VX_SFX_Sweep1"}        id or list of ids, played when the playhead enters
//   "children": [{"name": "sparkle", "x": 10, "y": 20, "scale": 1, "clip": {...}}]
//                                            child clips with their own timelines, drawn over the
//                                            artwork in order; also "scaleX", "scaleY", "rotation"
// }
//
// Child "clip" objects are the same container ("format" and "version" may be left out); their
// "lottieFile" paths are relative to the folder of the file they came from too.
//
// Actions are data, never code; each is an object with one verb:
//   {"stop": true}  {"play": true}
//   {"gotoAndPlay": 40}  {"gotoAndPlay": "scratch"}  {"gotoAndStop": ...}   a frame or a label
//   {"set": "keep_scratching", "value": true}        a bool, number or text
//   {"if": "keep_scratching", "then": [actions], "else": [actions]}
//                                                    true, non-zero or non-empty text takes "then"
//   {"sound": "VX_SFX_Scratch"}
//
// The artwork fills (0, 0)-(width, height) of the clip's space. Clip frame n of N shows Lottie
// frame round((n - 1) * (L - 1) / (N - 1)) of the Lottie's L frames, so frame 1 is the Lottie's
// first and frame N its last.

using ClipValue = std::variant<bool, double, std::string>;
bool clipValueTrue(const ClipValue& v);

struct ClipAction {
    enum class Kind { Stop, Play, GotoAndPlay, GotoAndStop, Set, If, Sound };
    Kind kind = Kind::Stop;
    int frame = 0;     // goto target, labels resolved when the file is read
    std::string name;  // the variable of Set and If, the id of Sound
    ClipValue value;   // Set
    std::vector<ClipAction> then, otherwise;  // If
};

struct ClipLabel {
    std::string name;
    int frame = 0;
    bool operator==(const ClipLabel&) const = default;
};

struct ClipDocument;

struct ClipChild {
    std::string name;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    std::shared_ptr<const ClipDocument> clip;
};

// One clip as read from a file: everything a MovieClip is made from. Immutable once read, so
// several clips can share it.
struct ClipDocument {
    static constexpr int kVersion = 1;
    static constexpr int kMaxFrames = 100000;
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    int frames = 1;
    double width = 0, height = 0;
    Rectangle bounds;
    std::shared_ptr<const std::string> lottie;  // Lottie JSON text; null without artwork
    std::string resourcePath;                   // where the Lottie's outside images are
    std::vector<ClipLabel> labels;              // in frame order
    std::map<std::string, ClipValue> variables;
    std::map<int, std::vector<ClipAction>> scripts;
    std::map<int, std::vector<std::string>> sounds;
    std::vector<ClipChild> children;

    // Null when the text is not a valid clip; error says why. folder: where the file lies
    // (lottieFile paths are relative to it). Never throws.
    static std::shared_ptr<const ClipDocument> parse(std::string_view text, const std::filesystem::path& folder,
                                                     std::string& error);
    // Ordered: rlottie reads some Lottie members in the order they are written.
    static std::shared_ptr<const ClipDocument> fromJson(const nlohmann::ordered_json& root,
                                                        const std::filesystem::path& folder, std::string& error);

    // Reads a clip file (at most kMaxFileBytes); its folder is where lottieFile paths start.
    static std::shared_ptr<const ClipDocument> readFile(const std::filesystem::path& file, std::string& error);

    // The frame a label names; 0 when there is no such label.
    int frameOf(std::string_view label) const;
};

}  // namespace platform
