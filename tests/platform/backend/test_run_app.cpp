/*
 * Runs whole headless sessions through runApp and looks at what is left afterwards: the exit code,
 * the text on stderr, the device and file roots, and values captured inside the factory callback.
 * The fixture gives each test a temporary folder and builds the options through the real parser.
 * The factory receives the stage and returns the entry object, which the run then puts on that
 * stage. The runtime, the device and the script checks are shared by the whole process, so tests
 * measure differences or clean up after themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "support/TempFolder.h"
#include "ToggleButton.h"
#include "platform/backend/App.h"
#include "platform/backend/ScriptRunner.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/io/Device.h"
#include "platform/io/Files.h"

using namespace platform;

namespace {

class RunAppTest : public ::testing::Test {
protected:
    // Creates just the app folder. The storage folder is left for the run to make, which one of
    // the tests checks.
    void SetUp() override { std::filesystem::create_directories(app); }
    void TearDown() override {
        // Checks and the error hook outlive a single run, so they are dropped here to keep one
        // test's callbacks out of the next.
        ScriptRunner::clearChecks();
        setUncaughtErrorHook(nullptr);
    }

    LaunchOptions headless(std::vector<std::string_view> args) {
        // The argument list holds views, and these two point into the fixture's strings, which
        // live as long as the test does.
        args.insert(args.end(), {"--storage", storage, "--app", app});
        auto p = parseLaunchOptions(args);
        // A fatal assertion cannot be used in a function that returns a value, so a bad argument
        // list is recorded as a failure and default options are returned instead.
        EXPECT_TRUE(p.options) << p.error;
        return p.options.value_or(LaunchOptions{});
    }

    std::filesystem::path writeScript(const std::string& text) {
        auto file = folder.path() / "script.txt";
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // a run opens it. Each call overwrites the same script.txt.
        std::ofstream(file) << text;
        return file;
    }

    // Has to stay ahead of storage and app, whose initialisers call folder.path(); members are
    // built in the order they are declared.
    TempFolder folder;
    std::string storage = (folder.path() / "storage").string();
    std::string app = (folder.path() / "app").string();
};

}  // namespace

TEST_F(RunAppTest, HeadlessFramesAreExactlyOneFrameOfVirtualTime) {
    for (int fps : {25, 30, 60}) {
        std::vector<double> steps;
        Runtime::TickerId ticker = 0;
        double startedAt = 0;
        std::string fpsText = std::to_string(fps);
        int code = runApp(headless({"--headless", "--frames", "7", "--fps", fpsText}), [&](Stage&) {
            // The clock belongs to the shared runtime and need not start at zero, so the elapsed
            // time is taken as a difference from this point.
            startedAt = runtime().now();
            ticker = runtime().addTicker(Runtime::Phase::EnterFrame, [&](double dt) { steps.push_back(dt); });
            return make<Sprite>();
        });
        // The ticker holds a reference to steps, which ends with this pass of the loop, so it must
        // be gone before the next run ticks.
        runtime().removeTicker(ticker);
        EXPECT_EQ(code, 0);
        ASSERT_EQ(steps.size(), 7u) << fps;
        // Each step must equal the quotient exactly, for example 40 ms at 25 frames a second. The
        // clock below is a sum of seven steps, so it gets a small tolerance for rounding.
        for (double dt : steps) EXPECT_EQ(dt, 1000.0 / fps);
        EXPECT_NEAR(runtime().now() - startedAt, 7 * 1000.0 / fps, 1e-9);
    }
}

TEST_F(RunAppTest, SetsUpTheDeviceAndPutsTheEntryFirstOnTheStage) {
    std::shared_ptr<DisplayObject> entry;
    Stage* seenStage = nullptr;
    int code = runApp(headless({"--headless", "--frames", "1", "--screen", "320x480", "--dpi", "200"}),
                      [&](Stage& stage) {
                          seenStage = &stage;
                          stage.addChild(make<Sprite>());  // something the app adds before its entry
                          entry = make<Sprite>();
                          return entry;
                      });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(Files::storageRoot(), std::filesystem::path(storage));
    EXPECT_EQ(Files::applicationRoot(), std::filesystem::path(app));
    EXPECT_TRUE(std::filesystem::is_directory(storage));
    EXPECT_EQ(device().screenWidth(), 320);
    EXPECT_EQ(device().screenHeight(), 480);
    EXPECT_DOUBLE_EQ(device().dpi(), 200);
    // Compared with null and not dereferenced, since the stage belonged to a run that has ended.
    ASSERT_NE(seenStage, nullptr);
    EXPECT_EQ(entry->parent(), nullptr);  // the run is over and the stage let it go
    // The local variable is the one owner left, so neither the stage nor the runtime still holds
    // the entry.
    EXPECT_EQ(entry.use_count(), 1);
}

// The game is locked to portrait: a screen given sideways is the same phone held upright.
TEST_F(RunAppTest, ASidewaysScreenIsThePortraitPhone) {
    for (std::string_view screen : {"960x540", "540x960"}) {
        SCOPED_TRACE(screen);
        int stageW = 0, stageH = 0;
        int code = runApp(headless({"--headless", "--frames", "1", "--screen", screen}), [&](Stage& stage) {
            // The sizes are copied out while the run still has its stage.
            stageW = stage.stageWidth();
            stageH = stage.stageHeight();
            return make<Sprite>();
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(stageW, 540);
        EXPECT_EQ(stageH, 960);
        EXPECT_EQ(device().screenWidth(), 540);
        EXPECT_EQ(device().screenHeight(), 960);
        EXPECT_DOUBLE_EQ(device().dpi(), std::round(std::hypot(540.0, 960.0) / 5));
    }
}

TEST_F(RunAppTest, EntryIsChildZeroWhileRunning) {
    std::string where;
    int code = runApp(headless({"--headless", "--frames", "1"}), [&](Stage& stage) {
        stage.addChild(make<Sprite>());
        auto entry = make<Sprite>();
        // The listener takes the entry as a raw pointer. A shared pointer stored in the entry's
        // own listener would keep the entry alive for good.
        entry->addEventListener(events::ENTER_FRAME, [&stage, e = entry.get(), &where](Event&) {
            where = "index " + std::to_string(stage.getChildIndex(e)) + " of " + std::to_string(stage.numChildren());
        });
        return entry;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(where, "index 0 of 2");
}

TEST_F(RunAppTest, SeedMakesTheRandomSourceRepeatAndEveryOtherStartDrawsAfresh) {
    auto firstDraw = [&](std::vector<std::string_view> args) {
        // Stays at -1 if the factory is never called.
        double drawn = -1;
        args.insert(args.begin(), {"--headless", "--frames", "1"});
        runApp(headless(args), [&](Stage&) {
            drawn = runtime().random();
            return make<Sprite>();
        });
        return drawn;
    };
    double a = firstDraw({"--seed", "42"});
    EXPECT_EQ(firstDraw({"--seed", "42"}), a);
    EXPECT_NE(firstDraw({"--seed", "43"}), a);
    // Without --seed each start takes a seed of its own, whatever the source held before.
    runtime().seedRandom(42);
    // The source has just been put back to seed 42, so a start that left it alone would draw the
    // same number as a. The last two comparisons rule that out.
    double unseeded = firstDraw({});
    runtime().seedRandom(42);
    EXPECT_NE(firstDraw({}), unseeded);
    EXPECT_NE(unseeded, a);
}

TEST_F(RunAppTest, ScriptDrivesTheEntryAndItsChecks) {
    auto script = writeScript("check button off\ntap 50 50\ncheck button on\nscreenshot out.png\n");
    int code = runApp(headless({"--headless", "--script", script.string()}), [](Stage&) {
        auto b = ToggleButton::make(30, 30, 40);
        // The check stays registered after the run, so it holds the button weakly; once the button
        // is gone it answers "off".
        ScriptRunner::addCheck("button", [w = std::weak_ptr<ToggleButton>(b)] {
            auto s = w.lock();
            return std::string(s && s->on() ? "on" : "off");
        });
        return b;
    });
    EXPECT_EQ(code, 0);
    // The script names a relative path, and the picture lands in the folder that holds the script.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "out.png"));
}

TEST_F(RunAppTest, FailuresGiveTheirExitCodes) {
    auto entry = [](Stage&) { return make<Sprite>(); };
    testing::internal::CaptureStderr();
    // A script that cannot be parsed or read gives 2. A failed check, a factory that throws and a
    // factory that returns null all give 1.
    EXPECT_EQ(runApp(headless({"--headless", "--script", writeScript("tap 1 1\nfly\n").string()}), entry), 2);
    EXPECT_EQ(runApp(headless({"--headless", "--script", (folder.path() / "none.txt").string()}), entry), 2);
    EXPECT_EQ(runApp(headless({"--headless", "--script", writeScript("check screen Home\n").string()}), entry), 1);
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void.
    EXPECT_EQ(runApp(headless({"--headless", "--frames", "1"}), [](Stage&) -> std::shared_ptr<DisplayObject> {
                  throw std::runtime_error("no content");
              }),
              1);
    EXPECT_EQ(runApp(headless({"--headless", "--frames", "1"}), [](Stage&) { return nullptr; }), 1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("script.txt:2: unknown command 'fly'"), std::string::npos) << said;
    EXPECT_NE(said.find("none.txt: cannot read the script"), std::string::npos) << said;
    EXPECT_NE(said.find("script.txt:1: no check named 'screen'"), std::string::npos) << said;
    EXPECT_NE(said.find("uncaught std::runtime_error: no content"), std::string::npos) << said;
    EXPECT_NE(said.find("no entry object"), std::string::npos) << said;
}

TEST_F(RunAppTest, AnUncaughtErrorIsReportedOnceAndTheLoopGoesOn) {
    int frames = 0;
    testing::internal::CaptureStderr();
    int code = runApp(headless({"--headless", "--frames", "5"}), [&](Stage&) {
        auto s = make<Sprite>();
        s->addEventListener(events::ENTER_FRAME, [&](Event&) {
            ++frames;
            // Frames 1 to 3 throw one text and frames 4 and 5 another, so the test covers both a
            // repeated message and a changed one.
            throw std::logic_error(frames < 4 ? "same every frame" : "another one");
        });
        return s;
    });
    std::string said = testing::internal::GetCapturedStderr();
    // Reported errors do not alter the exit code, and the throwing listener is still called on all
    // five frames.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(frames, 5);
    auto count = [&](const std::string& what) {
        int n = 0;
        for (auto at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("same every frame"), 1) << said;
    EXPECT_NE(said.find("uncaught std::logic_error: same every frame"), std::string::npos) << said;
    EXPECT_NE(said.find("uncaught std::logic_error: another one"), std::string::npos) << said;
}
