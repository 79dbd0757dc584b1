#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AppHost;

// The headless harness's script: one command a line; blank lines and lines starting with '#'
// are skipped.
//   tap X Y          press at the point in one frame, release there in the next
//   press X Y | move X Y | release X Y    one pointer event, then a frame
//   back             the Back key notice, then a frame
//   wait N           N frames
//   screenshot FILE  the current frame as PNG; a relative FILE is relative to the script's folder
//   check NAME VALUE the named check hook must answer VALUE (the rest of the line)
//   tapname NAME     tap the centre of the first display object named NAME (the rest of the
//                    line), in drawing order, that is shown and that a tap at its centre
//                    reaches (fails when none is)
//   checktext NAME TEXT   the first text field named NAME must show TEXT (the rest of the line)
//   waitfor object NAME N | waitfor screen NAME N
//                    frames until such an object is shown and touchable (as for tapname), or the
//                    named check "screen" answers NAME; fails after N frames
//   do NAME ARGS     runs the action the app registered under NAME with the rest of the line;
//                    the action's error text fails the run
//   quit             as if the window were closed: "exiting", then the run ends
// Coordinates are stage pixels. The run also ends when the app leaves on its own.
class ScriptRunner {
public:
    using Check = std::function<std::string()>;
    // Answers "" when it did what was asked, else why not.
    using Action = std::function<std::string(const std::string& args)>;

    // Hooks the app registers for `check`; a second add under a name replaces the first.
    static void addCheck(const std::string& name, Check current);
    static void removeCheck(const std::string& name);
    static void clearChecks();
    // Actions for `do`, as for checks.
    static void addAction(const std::string& name, Action action);
    static void removeAction(const std::string& name);

    // On failure error reads "<source>:<line>: <what>".
    static std::optional<ScriptRunner> load(const std::filesystem::path& file, std::string& error);
    // source names the script in messages; baseDir anchors relative screenshot paths.
    static std::optional<ScriptRunner> parse(std::string_view text, std::string source,
                                             std::filesystem::path baseDir, std::string& error);

    // Runs every command against the host, one frame per step of dtMs. Returns the exit code:
    // 0 when the script (or the app) ended, 1 when a check or a screenshot failed, 2 when a
    // point lies outside the stage. Why it failed goes to err.
    int run(AppHost& host, double dtMs, std::ostream& err) const;

    std::size_t size() const { return commands_.size(); }

private:
    struct Command {
        enum class Kind {
            Tap,
            Press,
            Move,
            Release,
            Back,
            Wait,
            Screenshot,
            Check,
            TapName,
            CheckText,
            WaitObject,
            WaitScreen,
            Do,
            Quit
        } kind = Kind::Quit;
        int line = 0;
        double x = 0, y = 0;
        int count = 0;
        std::string name;   // check name, or screenshot file
        std::string value;  // check value
    };
    ScriptRunner(std::string source, std::filesystem::path baseDir)
        : source_(std::move(source)), baseDir_(std::move(baseDir)) {}
    std::string where(const Command& c) const;
    // Returns an exit code when the command ends the run.
    std::optional<int> execute(const Command& c, AppHost& host, double dtMs, std::ostream& err) const;

    std::string source_;
    std::filesystem::path baseDir_;
    std::vector<Command> commands_;
};

}  // namespace platform
