/*
 * Turns a clip's JSON into an immutable ClipDocument, or into null plus a message naming the place
 * that failed. The entry points feed each other: a file is read under a size cap, its text is
 * parsed, and the tree goes to a Reader, which builds the document section by section and calls
 * itself for child clips. Anything invalid throws from deep inside the Reader, and one catch at
 * the entry point turns it into the error text. The sections are read in a fixed order, because
 * later ones are checked against the frame count, labels and variables that earlier ones stored.
 */
#include "platform/clip/ClipDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {

// Text counts as true when it is not empty, so the text "0" and the text "false" are both true,
// while the number 0 is false.
bool clipValueTrue(const ClipValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* d = std::get_if<double>(&v)) return *d != 0;
    return !std::get<std::string>(v).empty();
}

// Frames count from 1, which leaves 0 free to mean that no label has this name; target() relies on
// that.
int ClipDocument::frameOf(std::string_view label) const {
    for (auto& l : labels)
        if (l.name == label) return l.frame;
    return 0;
}

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Bundled files only, but a broken one must not take the game down with deep recursion.
constexpr int kMaxChildDepth = 8;
constexpr int kMaxActionDepth = 16;

// Null means either that the key is absent or that the value is not an object at all. A key whose
// value is JSON null still gives a pointer, so it counts as present. The pointer leads into the
// object and lives no longer than it does.
const json* jsonMember(const json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<json> parseOrderedJson(std::string_view text) {
    // Nesting is checked on the raw text, before the parser builds a tree from it.
    if (!jsonDepthWithin(text)) return std::nullopt;
    // With exceptions switched off the parser reports bad input as a discarded value, hence the
    // check that follows.
    auto value = json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets functions such as value() and target() end in a call to it without returning
// anything.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw FormatError(where.empty() ? what : where + ": " + what);
}

// Builds the path shown in messages: "children[0]" and "clip" give "children[0].clip". The root's
// path is empty, so its keys stand without a leading dot.
std::string join(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }

double number(const json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "not a number");
    double v = j.get<double>();
    if (!std::isfinite(v)) fail(where, "not a finite number");
    return v;
}

// The fallback covers only an absent key. A key that is there but holds null, text or a non-finite
// number fails instead.
double numberOr(const json& obj, const char* key, double fallback, const std::string& where) {
    auto* m = jsonMember(obj, key);
    return m ? number(*m, join(where, key)) : fallback;
}

ClipValue value(const json& j, const std::string& where) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number()) return number(j, where);
    if (j.is_string()) return j.get<std::string>();
    fail(where, "a value must be a bool, a number or text");
}

// A Lottie the renderer can take: rlottie refuses some of these silently, others it trips on.
void checkLottie(const json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "the Lottie is not an object");
    // Presence is tested before the value is indexed, since operator[] on a const object requires
    // the key to exist.
    for (const char* key : {"w", "h", "ip", "op"})
        if (!jsonMember(j, key) || !j[key].is_number()) fail(where, std::string("the Lottie has no number \"") + key + "\"");
    // Written as a negated "greater than" so that NaN, which fails every comparison, is refused
    // too.
    if (!(j["w"].get<double>() > 0 && j["h"].get<double>() > 0)) fail(where, "the Lottie has no size");
    if (!(j["op"].get<double>() > j["ip"].get<double>())) fail(where, "the Lottie has no frames");
    auto* layers = jsonMember(j, "layers");
    if (!layers || !layers->is_array()) fail(where, "the Lottie has no layers");
}

std::optional<std::string> readCapped(const fs::path& file, std::string& error) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    if (size > ClipDocument::kMaxFileBytes) {
        error = file.string() + " is too large";
        return std::nullopt;
    }
    auto bytes = readWholeFile(file);
    // The size is tested again on the bytes actually read, since the file can change between the
    // size query and the read.
    if (!bytes || bytes->size() > ClipDocument::kMaxFileBytes) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

// Holds only the folder that relative artwork paths start from. Nested clips are read by the same
// Reader, so their paths start from that folder as well.
class Reader {
public:
    explicit Reader(fs::path folder) : folder_(std::move(folder)) {}

    std::shared_ptr<const ClipDocument> clip(const json& j, const std::string& where, int depth, bool root) {
        if (!j.is_object()) fail(where, "a clip must be an object");
        // The root has depth 0, so children down to depth 8 are accepted and depth 9 fails.
        if (depth > kMaxChildDepth) fail(where, "child clips nest too deep");
        auto* format = jsonMember(j, "format");
        // A child clip may leave out "format", and its "version" is then not looked at. Once it
        // states a format, it must pass the same checks as a root.
        if (root || format) {
            if (!format || *format != "clip") fail(where, "not a clip file (\"format\" must be \"clip\")");
            auto* version = jsonMember(j, "version");
            if (!version || !version->is_number_integer() || version->get<long long>() != ClipDocument::kVersion)
                fail(join(where, "version"), "unsupported version");
        }

        auto doc = std::make_shared<ClipDocument>();
        auto* frames = jsonMember(j, "frames");
        // Only JSON integers pass: 12 is accepted, while 12.0 is stored as a floating-point number
        // and refused.
        if (!frames || !frames->is_number_integer()) fail(join(where, "frames"), "a whole number of frames is needed");
        auto n = frames->get<long long>();
        if (n < 1 || n > ClipDocument::kMaxFrames) fail(join(where, "frames"), "out of range");
        doc->frames = static_cast<int>(n);

        // Must run before the size is read: it sets width and height from the Lottie, and those
        // become the fallbacks for "width" and "height" below.
        artwork(*doc, j, where);
        doc->width = numberOr(j, "width", doc->width, where);
        doc->height = numberOr(j, "height", doc->height, where);
        if (doc->width < 0 || doc->height < 0) fail(where, "negative size");
        // A clip without artwork may have zero size, for instance one that only holds children.
        if (doc->lottie && (doc->width <= 0 || doc->height <= 0)) fail(where, "artwork needs a size");
        doc->bounds = {0, 0, doc->width, doc->height};
        if (auto* b = jsonMember(j, "bounds")) {
            std::string w = join(where, "bounds");
            if (!b->is_object()) fail(w, "not an object");
            // Given bounds replace the default as a whole. A missing member becomes 0 and does not
            // fall back to the clip's own size, so bounds with only "x" and "y" are empty.
            doc->bounds = {numberOr(*b, "x", 0, w), numberOr(*b, "y", 0, w), numberOr(*b, "w", 0, w),
                           numberOr(*b, "h", 0, w)};
            if (doc->bounds.width < 0 || doc->bounds.height < 0) fail(w, "negative size");
        }

        // Labels and variables have to be stored before scripts, which resolve label names to
        // frames and refuse variables that are not yet in the document.
        labels(*doc, j, where);
        variables(*doc, j, where);
        scripts(*doc, j, where);
        sounds(*doc, j, where);
        children(*doc, j, where, depth);
        return doc;
    }

private:
    void artwork(ClipDocument& doc, const json& j, const std::string& where) {
        auto* inline_ = jsonMember(j, "lottie");
        auto* file = jsonMember(j, "lottieFile");
        if (inline_ && file) fail(where, "both \"lottie\" and \"lottieFile\"");
        const json* lottie = inline_;
        // Declared out here because lottie may point at it until the end of the method.
        json loaded;
        std::string text;
        if (file) {
            std::string w = join(where, "lottieFile");
            if (!file->is_string() || !safeRelativePath(file->get<std::string>()))
                fail(w, "must be a relative path inside the clip's folder");
            std::string readError;
            auto read = readCapped(folder_ / file->get<std::string>(), readError);
            if (!read) fail(w, readError);
            auto parsed = parseOrderedJson(*read);
            if (!parsed) fail(w, "not JSON");
            // Artwork from a file keeps its text exactly as read; the parsed tree serves only for
            // the checks and the size.
            text = std::move(*read);
            loaded = std::move(*parsed);
            lottie = &loaded;
        }
        if (!lottie) return;
        std::string w = join(where, file ? "lottieFile" : "lottie");
        checkLottie(*lottie, w);
        doc.width = (*lottie)["w"].get<double>();
        doc.height = (*lottie)["h"].get<double>();
        // Inline artwork has no text of its own, so it is written out compactly. The replace
        // handler substitutes invalid UTF-8, where the default one would throw.
        if (!file) text = lottie->dump(-1, ' ', false, json::error_handler_t::replace);
        doc.lottie = std::make_shared<const std::string>(std::move(text));
        doc.resourcePath = folder_.string();
    }

    int frameKey(const ClipDocument& doc, const std::string& key, const std::string& where) {
        int f = 0;
        // The whole key must be used up: "12" gives 12, "12a" stops early and fails, and a number
        // too large for int sets ec. "-1" does parse, but the range check then refuses it.
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), f);
        if (key.empty() || ec != std::errc() || end != key.data() + key.size()) fail(where, "not a frame number");
        checkFrame(doc, f, where);
        return f;
    }

    // Takes a long long so that JSON integers are checked before they are narrowed: 4294967297 is
    // refused here, whereas a 32-bit int would turn it into 1.
    void checkFrame(const ClipDocument& doc, long long f, const std::string& where) {
        if (f < 1 || f > doc.frames) fail(where, "frame " + std::to_string(f) + " is outside 1.." + std::to_string(doc.frames));
    }

    void labels(ClipDocument& doc, const json& j, const std::string& where) {
        auto* labels = jsonMember(j, "labels");
        if (!labels) return;
        if (!labels->is_object()) fail(join(where, "labels"), "not an object");
        for (auto& [name, frame] : labels->items()) {
            std::string w = join(join(where, "labels"), name);
            if (name.empty()) fail(w, "empty label");
            if (!frame.is_number_integer()) fail(w, "not a frame number");
            checkFrame(doc, frame.get<long long>(), w);
            int f = frame.get<int>();
            // A frame carries at most one label, so the sort below has no ties and the order by
            // frame is unambiguous.
            for (auto& l : doc.labels)
                if (l.frame == f) fail(w, "frame " + std::to_string(f) + " already has the label " + l.name);
            doc.labels.push_back({name, f});
        }
        std::sort(doc.labels.begin(), doc.labels.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    }

    void variables(ClipDocument& doc, const json& j, const std::string& where) {
        auto* vars = jsonMember(j, "variables");
        if (!vars) return;
        if (!vars->is_object()) fail(join(where, "variables"), "not an object");
        for (auto& [name, v] : vars->items()) doc.variables[name] = value(v, join(join(where, "variables"), name));
    }

    // Labels are resolved while loading, so an action stores a plain frame number and a missing
    // label fails here.
    int target(const ClipDocument& doc, const json& t, const std::string& where) {
        if (t.is_number_integer()) {
            checkFrame(doc, t.get<long long>(), where);
            return t.get<int>();
        }
        if (t.is_string()) {
            int f = doc.frameOf(t.get<std::string>());
            if (!f) fail(where, "no label \"" + t.get<std::string>() + "\"");
            return f;
        }
        fail(where, "a frame number or a label is needed");
    }

    std::string variableName(const ClipDocument& doc, const json& n, const std::string& where) {
        if (!n.is_string()) fail(where, "a variable name is needed");
        auto name = n.get<std::string>();
        // Scripts name only declared variables, so a misspelt one is caught here, not in play.
        if (!doc.variables.count(name)) fail(where, "undeclared variable \"" + name + "\"");
        return name;
    }

    std::vector<ClipAction> actions(const ClipDocument& doc, const json& list, const std::string& where, int depth) {
        // A script's own list has depth 0, and each "then" or "else" adds one; a list at depth 17
        // fails.
        if (depth > kMaxActionDepth) fail(where, "actions nest too deep");
        if (!list.is_array()) fail(where, "a list of actions is needed");
        std::vector<ClipAction> out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string w = where + "[" + std::to_string(i) + "]";
            const json& a = list[i];
            if (!a.is_object()) fail(w, "an action must be an object");
            auto has = [&](const char* key) { return jsonMember(a, key) != nullptr; };
            // Refuses keys that do not belong to the chosen action. This also settles mixed
            // actions: with both "stop" and "play", the first branch takes "stop" as its verb and
            // then rejects "play".
            auto only = [&](std::initializer_list<const char*> allowed) {
                // The inner lambda captures through "&key = key" because C++17 does not allow a
                // structured binding to be captured directly.
                for (auto& [key, v] : a.items())
                    if (std::none_of(allowed.begin(), allowed.end(), [&key = key](const char* k) { return key == k; }))
                        fail(w, "unexpected \"" + key + "\"");
            };
            ClipAction act;
            if (has("stop") || has("play")) {
                const char* verb = has("stop") ? "stop" : "play";
                only({verb});
                // The comparison also checks the type, so 1 or "true" is refused just as false is.
                if (a[verb] != true) fail(w, std::string("\"") + verb + "\" must be true");
                act.kind = has("stop") ? ClipAction::Kind::Stop : ClipAction::Kind::Play;
            } else if (has("gotoAndPlay") || has("gotoAndStop")) {
                const char* verb = has("gotoAndPlay") ? "gotoAndPlay" : "gotoAndStop";
                only({verb});
                act.kind = has("gotoAndPlay") ? ClipAction::Kind::GotoAndPlay : ClipAction::Kind::GotoAndStop;
                act.frame = target(doc, a[verb], w);
            } else if (has("set")) {
                only({"set", "value"});
                act.kind = ClipAction::Kind::Set;
                act.name = variableName(doc, a["set"], w);
                if (!has("value")) fail(w, "\"set\" needs a \"value\"");
                act.value = value(a["value"], w);
            } else if (has("if")) {
                // Both branches are optional, and a missing one leaves an empty list.
                only({"if", "then", "else"});
                act.kind = ClipAction::Kind::If;
                act.name = variableName(doc, a["if"], w);
                if (has("then")) act.then = actions(doc, a["then"], w + ".then", depth + 1);
                if (has("else")) act.otherwise = actions(doc, a["else"], w + ".else", depth + 1);
            } else if (has("sound")) {
                only({"sound"});
                act.kind = ClipAction::Kind::Sound;
                // Only the form of the id is checked; it is not compared with the clip's "sounds"
                // section.
                if (!a["sound"].is_string() || a["sound"].get<std::string>().empty()) fail(w, "a sound id is needed");
                act.name = a["sound"].get<std::string>();
            } else {
                fail(w, "unknown action");
            }
            out.push_back(std::move(act));
        }
        return out;
    }

    void scripts(ClipDocument& doc, const json& j, const std::string& where) {
        auto* scripts = jsonMember(j, "scripts");
        if (!scripts) return;
        if (!scripts->is_object()) fail(join(where, "scripts"), "not an object");
        for (auto& [key, list] : scripts->items()) {
            std::string w = join(join(where, "scripts"), key);
            doc.scripts[frameKey(doc, key, w)] = actions(doc, list, w, 0);
        }
    }

    void sounds(ClipDocument& doc, const json& j, const std::string& where) {
        auto* sounds = jsonMember(j, "sounds");
        if (!sounds) return;
        if (!sounds->is_object()) fail(join(where, "sounds"), "not an object");
        for (auto& [key, ids] : sounds->items()) {
            std::string w = join(join(where, "sounds"), key);
            std::vector<std::string> list;
            auto add = [&](const json& id) {
                if (!id.is_string() || id.get<std::string>().empty()) fail(w, "a sound id is needed");
                list.push_back(id.get<std::string>());
            };
            // A frame takes either one id or a list of them, and both end up as a list. An empty
            // array is accepted and stores an empty list for its frame.
            if (ids.is_array())
                for (auto& id : ids) add(id);
            else
                add(ids);
            doc.sounds[frameKey(doc, key, w)] = std::move(list);
        }
    }

    void children(ClipDocument& doc, const json& j, const std::string& where, int depth) {
        auto* children = jsonMember(j, "children");
        if (!children) return;
        if (!children->is_array()) fail(join(where, "children"), "not a list");
        for (std::size_t i = 0; i < children->size(); ++i) {
            std::string w = join(where, "children") + "[" + std::to_string(i) + "]";
            const json& c = (*children)[i];
            if (!c.is_object()) fail(w, "a child must be an object");
            ClipChild child;
            if (auto* name = jsonMember(c, "name")) {
                if (!name->is_string()) fail(join(w, "name"), "not text");
                child.name = name->get<std::string>();
            }
            child.x = numberOr(c, "x", 0, w);
            child.y = numberOr(c, "y", 0, w);
            // "scale" is only the fallback for the two axes: scale 2 with scaleX 3 gives 3 across
            // and 2 down.
            double scale = numberOr(c, "scale", 1, w);
            child.scaleX = numberOr(c, "scaleX", scale, w);
            child.scaleY = numberOr(c, "scaleY", scale, w);
            child.rotation = numberOr(c, "rotation", 0, w);
            auto* clipJson = jsonMember(c, "clip");
            if (!clipJson) fail(w, "no \"clip\"");
            // The child is read in full before it joins the list, and a failure inside it fails
            // the whole document.
            child.clip = clip(*clipJson, join(w, "clip"), depth + 1, false);
            doc.children.push_back(std::move(child));
        }
    }

    fs::path folder_;
};

}  // namespace

std::shared_ptr<const ClipDocument> ClipDocument::fromJson(const nlohmann::ordered_json& root, const fs::path& folder,
                                                           std::string& error) {
    try {
        return Reader(folder).clip(root, "", 0, true);
    } catch (const std::exception& e) {
        error = e.what();
    }
    return nullptr;
}

std::shared_ptr<const ClipDocument> ClipDocument::parse(std::string_view text, const fs::path& folder,
                                                        std::string& error) {
    auto root = parseOrderedJson(text);
    if (!root) {
        error = "not JSON";
        return nullptr;
    }
    return fromJson(*root, folder, error);
}

std::shared_ptr<const ClipDocument> ClipDocument::readFile(const fs::path& file, std::string& error) {
    auto bytes = readCapped(file, error);
    if (!bytes) return nullptr;
    // The file's own folder becomes the base for "lottieFile" paths.
    return parse(*bytes, file.parent_path(), error);
}

}  // namespace platform
