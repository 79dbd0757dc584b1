/*
 * Parses a text script into commands and plays them against the running app one by one. Parsing is
 * complete before anything runs, so a syntax error costs no frame. run() then checks the fixed
 * points against the stage and passes each command to execute(), which queues input, advances
 * frames or inspects the app. Checks and actions come from two tables shared by all runners,
 * filled by the app under names the script uses. Objects are found by walking the display tree at
 * the moment the command runs.
 */
#include "platform/backend/ScriptRunner.h"

#include <cairo.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/backend/AppHost.h"
#include "platform/core/DisplayObject.h"
#include "platform/core/Error.h"
#include "platform/core/Stage.h"
#include "platform/text/TextField.h"

namespace platform {

namespace {

std::map<std::string, ScriptRunner::Check>& checks() {
    // A function-local static is created on first use, so registration works even while other
    // statics are still being set up.
    static std::map<std::string, ScriptRunner::Check> table;
    return table;
}

std::map<std::string, ScriptRunner::Action>& actions() {
    static std::map<std::string, ScriptRunner::Action> table;
    return table;
}

// Shown when it and every ancestor is visible.
bool shown(const DisplayObject& o) {
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible()) return false;
    return true;
}

Point centreOf(const DisplayObject& o) {
    // Bounds are taken in the root's coordinates and the centre is floored to a whole pixel: x 10
    // and width 25 give 22.5, so 22.
    Rectangle b = o.getBounds(o.root());
    return {std::floor(b.x + b.width / 2), std::floor(b.y + b.height / 2)};
}

// A tap at the centre lands on the object, on something inside it, or on an ancestor that
// takes its children's touches as its own.
bool touchable(Stage& stage, const DisplayObject& o) {
    if (!shown(o)) return false;
    Point c = centreOf(o);
    // The right and bottom edges are outside: on a stage 540 wide, x may reach 539 but not 540.
    if (c.x < 0 || c.y < 0 || c.x >= stage.stageWidth() || c.y >= stage.stageHeight()) return false;
    const DisplayObject* hit = stage.hitTarget(c.x, c.y);
    // Climbing from the hit object to o covers both a direct hit and a hit on something inside o.
    for (const DisplayObject* t = hit; t; t = t->parent())
        if (t == &o) return true;
    // Nothing was hit, or the hit object does not take touches for its children, so a tap here
    // would not count for o.
    if (!hit || !hit->isContainer() || static_cast<const DisplayObjectContainer*>(hit)->mouseChildren()) return false;
    // The container that took the hit must be an ancestor of o, not just something lying over it.
    // The hit then says nothing about o itself, so an object that is no container must have
    // content at the point; a container passes without that test.
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        if (p == hit) return o.hitContent(o.globalToLocal(c)) || o.isContainer();
    return false;
}

// Depth first, parents before children, children bottom to top: the drawing order. The walk
// keeps its own stack, so a deep tree costs no recursion.
template <class Visit>
DisplayObject* firstInDrawingOrder(DisplayObject& root, Visit visit) {
    // The stack holds plain pointers into the tree, so visit must not add or remove objects.
    std::vector<DisplayObject*> stack{&root};
    while (!stack.empty()) {
        DisplayObject* o = stack.back();
        stack.pop_back();
        if (visit(*o)) return o;
        if (o->isContainer()) {
            auto& kids = static_cast<DisplayObjectContainer*>(o)->children();
            // Pushed in reverse so the bottom child is popped first: children A, B go on as B, A,
            // and A with its whole subtree is visited before B.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
        }
    }
    return nullptr;
}

DisplayObject* touchableNamed(Stage& stage, const std::string& name) {
    // Among objects sharing a name, hidden, covered or off-stage ones are passed over and the
    // first touchable one is taken.
    return firstInDrawingOrder(stage, [&](DisplayObject& o) { return o.name() == name && touchable(stage, o); });
}

std::string_view trim(std::string_view s) {
    // The carriage return is included because lines are split at '\n' alone; without it, files
    // with CRLF line ends would carry '\r' into names and values.
    auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits off the first word; rest keeps what follows it, trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    s = trim(s);
    auto end = s.find_first_of(" \t");
    if (end == std::string_view::npos) {
        rest = {};
        return s;
    }
    rest = trim(s.substr(end));
    return s.substr(0, end);
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    // firstWord() takes its text by value, so rest can be both its input and its output.
    std::string_view rest = s;
    while (!(rest = trim(rest)).empty()) out.push_back(firstWord(rest, rest));
    return out;
}

std::optional<double> coordinate(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole word must be a finite number: "12a" and "inf" are refused.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> frameCount(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Zero is allowed, so "wait 0" is valid and runs no frame.
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

bool writePng(BitmapData& frame, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // A failure to create the folder is not reported here; the write below then fails and supplies
    // the message.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    cairo_status_t status = cairo_surface_write_to_png(frame.surface(), file.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    error = cairo_status_to_string(status);
    return false;
}

}  // namespace

// Adding a name that is already there replaces its check; addAction() does the same for actions.
void ScriptRunner::addCheck(const std::string& name, Check current) { checks()[name] = std::move(current); }
void ScriptRunner::removeCheck(const std::string& name) { checks().erase(name); }
void ScriptRunner::clearChecks() { checks().clear(); }
void ScriptRunner::addAction(const std::string& name, Action action) { actions()[name] = std::move(action); }
void ScriptRunner::removeAction(const std::string& name) { actions().erase(name); }

std::optional<ScriptRunner> ScriptRunner::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the script";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Relative screenshot names are resolved against the script's own folder. A bare file name has
    // no parent path, so "." stands in for it.
    std::filesystem::path base = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return parse(text.str(), file.string(), base, error);
}

std::optional<ScriptRunner> ScriptRunner::parse(std::string_view text, std::string source,
                                                std::filesystem::path baseDir, std::string& error) {
    using Kind = Command::Kind;
    static const std::map<std::string_view, Kind> pointKinds = {
        {"tap", Kind::Tap}, {"press", Kind::Press}, {"move", Kind::Move}, {"release", Kind::Release}};

    ScriptRunner runner(std::move(source), std::move(baseDir));
    int line = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        auto end = text.find('\n', pos);
        // The last line needs no newline. pos then moves past the end of the text, which ends the
        // loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Counted before blank lines and comments are skipped, so messages give the line number
        // seen in an editor.
        ++line;
        if (raw.empty() || raw.front() == '#') continue;

        std::string_view rest;
        std::string_view verb = firstWord(raw, rest);
        auto args = words(rest);
        Command c;
        c.line = line;
        // Sets the caller's error and yields an empty result; the commands parsed so far are
        // dropped with the runner.
        auto fail = [&](const std::string& what) {
            error = runner.source_ + ":" + std::to_string(line) + ": " + what;
            return std::nullopt;
        };
        if (auto pk = pointKinds.find(verb); pk != pointKinds.end()) {
            std::optional<double> x, y;
            // With a wrong number of words x and y stay unset, so that case and a malformed number
            // share one message.
            if (args.size() == 2) x = coordinate(args[0]), y = coordinate(args[1]);
            if (!x || !y) return fail(std::string(verb) + " wants two numbers X Y, got '" + std::string(rest) + "'");
            c.kind = pk->second;
            c.x = *x;
            c.y = *y;
        } else if (verb == "back" || verb == "quit") {
            if (!args.empty()) return fail(std::string(verb) + " takes no arguments");
            c.kind = verb == "back" ? Kind::Back : Kind::Quit;
        } else if (verb == "wait") {
            std::optional<int> n;
            if (args.size() == 1) n = frameCount(args[0]);
            if (!n) return fail("wait wants a whole number of frames, got '" + std::string(rest) + "'");
            c.kind = Kind::Wait;
            c.count = *n;
        } else if (verb == "screenshot") {
            if (rest.empty()) return fail("screenshot wants a file name");
            c.kind = Kind::Screenshot;
            // The whole rest of the line is the name, so a file name may contain spaces.
            c.name = std::string(rest);
        } else if (verb == "check") {
            std::string_view value;
            // The name is one word and the value is all that follows: "check score 10 points"
            // compares score with "10 points".
            std::string_view name = firstWord(rest, value);
            if (name.empty() || value.empty()) return fail("check wants NAME VALUE");
            c.kind = Kind::Check;
            c.name = std::string(name);
            c.value = std::string(value);
        } else if (verb == "tapname") {
            // The whole rest is the name, so objects with spaces in their names can be tapped;
            // checktext and waitfor take a single word.
            if (rest.empty()) return fail("tapname wants a NAME");
            c.kind = Kind::TapName;
            c.name = std::string(rest);
        } else if (verb == "checktext") {
            std::string_view value;
            std::string_view name = firstWord(rest, value);
            if (name.empty() || value.empty()) return fail("checktext wants NAME TEXT");
            c.kind = Kind::CheckText;
            c.name = std::string(name);
            c.value = std::string(value);
        } else if (verb == "waitfor") {
            std::optional<int> n;
            if (args.size() == 3) n = frameCount(args[2]);
            // n is set only when there are exactly three words, so testing it first keeps args[0]
            // from being read in a shorter list.
            if (!n || (args[0] != "object" && args[0] != "screen"))
                return fail("waitfor wants object|screen NAME FRAMES, got '" + std::string(rest) + "'");
            c.kind = args[0] == "object" ? Kind::WaitObject : Kind::WaitScreen;
            c.name = std::string(args[1]);
            c.count = *n;
        } else if (verb == "do") {
            std::string_view value;
            std::string_view name = firstWord(rest, value);
            // Arguments are optional; without them the action is called with an empty string.
            if (name.empty()) return fail("do wants NAME [ARGS]");
            c.kind = Kind::Do;
            c.name = std::string(name);
            c.value = std::string(value);
        } else {
            return fail("unknown command '" + std::string(verb) + "'");
        }
        runner.commands_.push_back(std::move(c));
    }
    return runner;
}

std::string ScriptRunner::where(const Command& c) const { return source_ + ":" + std::to_string(c.line) + ": "; }

int ScriptRunner::run(AppHost& host, double dtMs, std::ostream& err) const {
    const double w = host.stage().stageWidth(), h = host.stage().stageHeight();
    // All fixed points are checked before the first command runs, so a bad one late in the script
    // ends the run with 2 and no frame played. Points for tapname are worked out when it runs,
    // since they depend on the tree at that time.
    for (const auto& c : commands_) {
        bool pointer = c.kind == Command::Kind::Tap || c.kind == Command::Kind::Press ||
                       c.kind == Command::Kind::Move || c.kind == Command::Kind::Release;
        if (pointer && (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h)) {
            err << where(c) << "the point (" << c.x << ", " << c.y << ") is outside the " << w << "x" << h
                << " screen\n";
            return 2;
        }
    }
    for (const auto& c : commands_) {
        // Once the app has left, the remaining commands are skipped, checks included, and the run
        // returns 0.
        if (host.finished()) return 0;
        if (auto code = execute(c, host, dtMs, err)) return *code;
    }
    return 0;
}

// An empty result means go on with the next command; a number ends the run with that exit code.
std::optional<int> ScriptRunner::execute(const Command& c, AppHost& host, double dtMs, std::ostream& err) const {
    using Kind = Command::Kind;
    using Pointer = Stage::PointerKind;
    // Stops early when the app leaves, so no further frame is run after that.
    auto step = [&](int frames) {
        for (int i = 0; i < frames && !host.finished(); ++i) host.frame(dtMs);
    };
    switch (c.kind) {
        case Kind::Tap:
            // Down and Up go into separate frames, so the app runs one whole frame with the
            // pointer held.
            host.queuePointer(Pointer::Down, c.x, c.y);
            step(1);
            host.queuePointer(Pointer::Up, c.x, c.y);
            step(1);
            break;
        case Kind::Press:
            host.queuePointer(Pointer::Down, c.x, c.y);
            step(1);
            break;
        case Kind::Move:
            host.queuePointer(Pointer::Move, c.x, c.y);
            step(1);
            break;
        case Kind::Release:
            host.queuePointer(Pointer::Up, c.x, c.y);
            step(1);
            break;
        case Kind::Back:
            host.queueKey(keys::BACK);
            step(1);
            break;
        case Kind::Wait: step(c.count); break;
        case Kind::Quit:
            // The notice is delivered during a frame, so one must run before the script ends or
            // the app would not hear of it.
            host.queueExiting();
            step(1);
            return 0;
        case Kind::Screenshot: {
            std::filesystem::path file(c.name);
            if (file.is_relative()) file = baseDir_ / file;
            std::string error;
            // Uses the last frame drawn and does not advance time, so a screenshot leaves the
            // app's state as it was, except that a first picture has to be rendered.
            if (!writePng(host.picture(), file, error)) {
                err << where(c) << "cannot write the screenshot " << file.string() << ": " << error << "\n";
                return 1;
            }
            break;
        }
        case Kind::TapName: {
            DisplayObject* target = touchableNamed(host.stage(), c.name);
            if (!target) {
                err << where(c) << "no shown, touchable object named '" << c.name << "'\n";
                return 1;
            }
            // The point is worked out before any frame runs. The first step may move or destroy
            // the target, so the pointer is not used after this, and Up goes to the same place as
            // Down.
            Point p = centreOf(*target);
            host.queuePointer(Pointer::Down, p.x, p.y);
            step(1);
            host.queuePointer(Pointer::Up, p.x, p.y);
            step(1);
            break;
        }
        case Kind::CheckText: {
            auto* field = dynamic_cast<TextField*>(
                firstInDrawingOrder(host.stage(), [&](DisplayObject& o) {
                    // The type is part of the search, so another kind of object with the same name
                    // is passed over. Visibility is not asked for: a hidden field can be checked
                    // too.
                    return o.name() == c.name && dynamic_cast<TextField*>(&o) != nullptr;
                }));
            if (!field) {
                err << where(c) << "no text field named '" << c.name << "'\n";
                return 1;
            }
            if (field->text() != c.value) {
                err << where(c) << "checktext " << c.name << " failed: expected '" << c.value << "', got '"
                    << field->text() << "'\n";
                return 1;
            }
            break;
        }
        case Kind::WaitObject:
        case Kind::WaitScreen: {
            // For a screen, the answer comes from the check registered as "screen". A missing
            // check or a hook that throws counts as not there yet, so waiting goes on until the
            // frames run out.
            auto there = [&] {
                if (c.kind == Kind::WaitObject) return touchableNamed(host.stage(), c.name) != nullptr;
                auto it = checks().find("screen");
                if (it == checks().end()) return false;
                std::optional<std::string> current;
                // Copied, so a hook that changes the table while it runs does not destroy itself.
                auto hook = it->second;
                guarded([&] { current = hook(); });
                return current && *current == c.name;
            };
            int frames = 0;
            while (!there()) {
                if (host.finished()) return 0;
                // The condition is tested before each frame and once after the last: a count of 2
                // allows three looks and two frames, and 0 allows one look and no frame.
                if (frames++ >= c.count) {
                    err << where(c) << "waitfor " << (c.kind == Kind::WaitObject ? "object " : "screen ") << c.name
                        << ": not there after " << c.count << " frames\n";
                    return 1;
                }
                step(1);
            }
            break;
        }
        case Kind::Do: {
            auto it = actions().find(c.name);
            if (it == actions().end()) {
                err << where(c) << "no action named '" << c.name << "' is registered\n";
                return 1;
            }
            // Three outcomes: still unset means the action threw, empty text means success, and
            // other text is the action's own reason for failing.
            std::optional<std::string> error;
            auto action = it->second;
            guarded([&] { error = action(c.value); });
            if (!error) {
                err << where(c) << "do " << c.name << " failed: it threw\n";
                return 1;
            }
            if (!error->empty()) {
                err << where(c) << "do " << c.name << " failed: " << *error << "\n";
                return 1;
            }
            break;
        }
        case Kind::Check: {
            auto it = checks().find(c.name);
            if (it == checks().end()) {
                err << where(c) << "no check named '" << c.name << "' is registered\n";
                return 1;
            }
            // Optional, so a hook that threw can be told from one that returned an empty string.
            std::optional<std::string> current;
            auto hook = it->second;
            guarded([&] { current = hook(); });
            if (!current) {
                err << where(c) << "check " << c.name << " failed: its hook threw\n";
                return 1;
            }
            // Compared as text, exactly: "10" does not match "10.0", and letter case counts.
            if (*current != c.value) {
                err << where(c) << "check " << c.name << " failed: expected '" << c.value << "', got '" << *current
                    << "'\n";
                return 1;
            }
            break;
        }
    }
    return std::nullopt;
}

}  // namespace platform
