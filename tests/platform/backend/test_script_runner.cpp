/*
 * Feeds short script texts to ScriptRunner and checks their effect on a small stage with one
 * toggle button. The fixture's run parses the text, plays it against an AppHost at thirty frames a
 * second and keeps the message for the test to compare. Frame numbers, screenshots and button
 * states show what each command did. Checks, actions and application listeners are registered
 * globally, so the fixture removes them after each test.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "ToggleButton.h"
#include "platform/backend/AppHost.h"
#include "platform/backend/ScriptRunner.h"
#include "platform/core/Runtime.h"
#include "platform/text/TextField.h"
#include "platform/tween/DelayedCall.h"

using namespace platform;

namespace {

// Opaque RGB of a PNG's pixel.
unsigned pngPixel(const std::filesystem::path& file, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    // When the file cannot be read, cairo still returns a surface object, one that carries an
    // error status. The status is therefore tested before the pixels are touched, and the function
    // gives 0 on failure.
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << file;
    unsigned rgb = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // The stride is in bytes and may include padding, so the row is found by byte offset
        // before x counts 32-bit pixels. Neither x nor y is checked against the picture's size.
        auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        // The mask drops the top byte, which holds alpha or is unused, leaving 0xRRGGBB.
        rgb = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
    }
    cairo_surface_destroy(s);
    return rgb;
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object is a singleton, so an exit requested by an earlier test would
        // otherwise still be set here.
        NativeApplication::instance().clearExitRequest();
        stage->setColor(0xffffff);
        stage->addChild(button);
    }
    void TearDown() override {
        ScriptRunner::clearChecks();
        ScriptRunner::removeAction("open");
        NativeApplication::instance().clearExitRequest();
        // The listeners capture locals of the test body by reference, and those are already gone
        // by now, so they must not stay attached.
        for (auto id : appListeners) NativeApplication::instance().removeEventListener(id);
    }

    // Runs a script; the exit code, with what it said in said.
    int run(const std::string& text) {
        std::string error;
        // The folder passed here is where relative screenshot names are resolved.
        auto runner = ScriptRunner::parse(text, "test.txt", folder.path(), error);
        if (!runner) {
            said = error;
            return -1;
        }
        std::ostringstream err;
        int code = runner->run(host, 1000.0 / 30, err);
        said = err.str();
        return code;
    }

    void listenApp(const char* type, EventDispatcher::Listener fn) {
        // The id is kept because the application outlives the test and TearDown needs it to detach
        // the listener.
        appListeners.push_back(NativeApplication::instance().addEventListener(type, std::move(fn)));
    }

    TempFolder folder;
    std::shared_ptr<Stage> stage = Stage::create(100, 80);
    // Covers 20 to 60 on both axes, so (40, 40) is its middle and (10, 10) misses it.
    std::shared_ptr<ToggleButton> button = ToggleButton::make(20, 20, 40);
    // Built from stage, so it has to be declared after it.
    AppHost host{stage};
    std::string said;
    std::vector<ListenerId> appListeners;
};

}  // namespace

TEST_F(ScriptRunnerTest, TapChangesTheScreenshotAtTheButtonOnly) {
    ASSERT_EQ(run("# a tap toggles the button\n"
                  "screenshot before.png\n"
                  "\n"
                  "tap 40 40\n"
                  "screenshot shots/after.png\n"
                  "tap 10 10\n"
                  "screenshot shots/missed.png\n"),
              0)
        << said;
    auto dir = folder.path();
    EXPECT_EQ(pngPixel(dir / "before.png", 40, 40), ToggleButton::kOff);
    EXPECT_EQ(pngPixel(dir / "shots/after.png", 40, 40), ToggleButton::kOn);
    EXPECT_EQ(pngPixel(dir / "shots/after.png", 10, 10), 0xffffffu);
    // A tap beside the button leaves it as it was.
    EXPECT_EQ(pngPixel(dir / "shots/missed.png", 40, 40), ToggleButton::kOn);
}

TEST_F(ScriptRunnerTest, TapPressesAndReleasesInSeparateFrames) {
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    for (const char* type : {events::MOUSE_DOWN, events::MOUSE_UP, events::CLICK})
        button->addEventListener(type, [&seen, type](Event&) { seen.emplace_back(type, runtime().frameCount()); });
    auto start = runtime().frameCount();
    // A tap takes two frames; press, move and release take one each. The release at (70, 70) lies
    // outside the button.
    ASSERT_EQ(run("tap 30 30\npress 30 30\nmove 70 70\nrelease 70 70\nwait 4\n"), 0) << said;
    // The tap presses in frame 1 and releases in frame 2, where the click follows in the same
    // frame. The separate press comes in frame 3, and its release in frame 5 does not reach the
    // button.
    const std::vector<std::pair<std::string, std::uint64_t>> expected = {
        {"mouseDown", start + 1}, {"mouseUp", start + 2}, {"click", start + 2}, {"mouseDown", start + 3}};
    EXPECT_EQ(seen, expected);  // released off the button: no click
    EXPECT_EQ(runtime().frameCount(), start + 2 + 3 + 4);
    // Turned on once by the tap; the second press brought no click to turn it off again.
    EXPECT_TRUE(button->on());
}

TEST_F(ScriptRunnerTest, CheckComparesWithTheRegisteredHook) {
    ScriptRunner::addCheck("button", [this] { return std::string(button->on() ? "on" : "off"); });
    ScriptRunner::addCheck("title", [] { return std::string("Picture of the day"); });
    // The expected value is the rest of the line, so it may contain spaces.
    EXPECT_EQ(run("check button off\ncheck title Picture of the day\ntap 40 40\ncheck button on\n"), 0) << said;

    EXPECT_EQ(run("wait 1\n\ncheck button off\ntap 40 40\n"), 1);
    EXPECT_EQ(said, "test.txt:3: check button failed: expected 'off', got 'on'\n");
    EXPECT_TRUE(button->on());  // the run stopped at the failing check

    EXPECT_EQ(run("check screen Home\n"), 1);
    EXPECT_EQ(said, "test.txt:1: no check named 'screen' is registered\n");

    // A check that throws ends the run as a failed check with code 1; the exception does not
    // escape to the caller.
    ScriptRunner::addCheck("broken", []() -> std::string { throw std::runtime_error("no screen yet"); });
    EXPECT_EQ(run("check broken x\n"), 1);
    EXPECT_NE(said.find("test.txt:1: check broken failed"), std::string::npos) << said;
}

TEST_F(ScriptRunnerTest, BadLinesFailWithTheirLineNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait 1\njump 3 4\n", "test.txt:2: unknown command 'jump'"},
        {"tap 10\n", "test.txt:1: tap wants two numbers X Y, got '10'"},
        {"# x\npress 1 2 3\n", "test.txt:2: press wants two numbers"},
        {"move a b\n", "test.txt:1: move wants two numbers"},
        {"wait -2\n", "test.txt:1: wait wants a whole number of frames, got '-2'"},
        {"wait\n", "test.txt:1: wait wants a whole number"},
        {"back now\n", "test.txt:1: back takes no arguments"},
        {"\n\nscreenshot\n", "test.txt:3: screenshot wants a file name"},
        {"check screen\n", "test.txt:1: check wants NAME VALUE"},
        {"tapname\n", "test.txt:1: tapname wants a NAME"},
        {"checktext title\n", "test.txt:1: checktext wants NAME TEXT"},
        {"waitfor object word\n", "test.txt:1: waitfor wants object|screen NAME FRAMES"},
        {"waitfor picture word 3\n", "test.txt:1: waitfor wants object|screen NAME FRAMES"},
        {"waitfor screen Home -1\n", "test.txt:1: waitfor wants object|screen NAME FRAMES"},
        {"do\n", "test.txt:1: do wants NAME [ARGS]"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(run(text), -1) << text;
        EXPECT_TRUE(said.starts_with(message)) << said;
    }
    // This text parses, so the result is 2 and not -1: the point is judged against the host's
    // stage when the run begins. Pixels are numbered from 0, so on a stage 100 wide x = 100 is
    // already outside.
    EXPECT_EQ(run("tap 10 10\ntap 100 10\n"), 2);
    EXPECT_EQ(said, "test.txt:2: the point (100, 10) is outside the 100x80 screen\n");
    EXPECT_FALSE(button->on());  // nothing ran
}

TEST_F(ScriptRunnerTest, BackReachesTheAppWhichMayKeepItsDefault) {
    std::vector<int> codes;
    bool cancel = true;
    listenApp(events::KEY_DOWN, [&](Event& e) {
        // The cast relies on key events being delivered as KeyboardEvent objects.
        codes.push_back(static_cast<KeyboardEvent&>(e).keyCode);
        if (cancel) e.preventDefault();
    });
    ScriptRunner::addCheck("button", [this] { return std::string(button->on() ? "on" : "off"); });
    EXPECT_EQ(run("back\ncheck button off\n"), 0) << said;
    EXPECT_EQ(codes, std::vector<int>{keys::BACK});
    EXPECT_FALSE(host.finished());

    // Not cancelled: the app leaves and the run ends there, with success.
    cancel = false;
    // The button is off, so the check would fail with 1 if it were reached. Getting 0 shows that
    // the run ended at the back command.
    EXPECT_EQ(run("back\ncheck button on\n"), 0) << said;
    EXPECT_EQ(codes, (std::vector<int>{keys::BACK, keys::BACK}));
    EXPECT_TRUE(host.finished());
}

TEST_F(ScriptRunnerTest, QuitIsClosingTheWindow) {
    int exiting = 0;
    listenApp(events::EXITING, [&](Event&) { ++exiting; });
    EXPECT_EQ(run("quit\ntap 40 40\n"), 0);
    EXPECT_EQ(exiting, 1);
    EXPECT_TRUE(host.finished());
    // The tap after quit would have switched the button on, so it was not carried out.
    EXPECT_FALSE(button->on());
}

TEST_F(ScriptRunnerTest, ScreenshotThatCannotBeWrittenFails) {
    // A folder that already has the picture's name makes the write fail.
    std::filesystem::create_directories(folder.path() / "taken.png");
    EXPECT_EQ(run("wait 1\nscreenshot taken.png\n"), 1);
    EXPECT_NE(said.find("test.txt:2: cannot write the screenshot"), std::string::npos) << said;
}

TEST_F(ScriptRunnerTest, LoadReadsTheFileAndAnchorsShotsBesideIt) {
    auto scriptFile = folder.path() / "run" / "script.txt";
    std::filesystem::create_directories(scriptFile.parent_path());
    {
        std::ofstream(scriptFile) << "tap 40 40\nscreenshot shot.png\n";
    }
    std::string error;
    auto runner = ScriptRunner::load(scriptFile, error);
    ASSERT_TRUE(runner) << error;
    // Counts the commands in the script, here the tap and the screenshot.
    EXPECT_EQ(runner->size(), 2u);
    std::ostringstream err;
    EXPECT_EQ(runner->run(host, 1000.0 / 30, err), 0) << err.str();
    EXPECT_EQ(pngPixel(folder.path() / "run" / "shot.png", 40, 40), ToggleButton::kOn);

    EXPECT_FALSE(ScriptRunner::load(folder.path() / "missing.txt", error));
    EXPECT_NE(error.find("missing.txt: cannot read the script"), std::string::npos) << error;
}

TEST_F(ScriptRunnerTest, TapNameTapsTheFirstShownTouchableOneInDrawingOrder) {
    // Four buttons of one name: hidden, under a cover, reachable, and reachable but later.
    std::vector<std::shared_ptr<ToggleButton>> words;
    for (int i = 0; i < 4; ++i) {
        // The buttons start at x = 5, 27, 49 and 71 and are 20 wide, which leaves a gap of 2
        // between neighbours.
        words.push_back(ToggleButton::make(5 + 22 * i, 50, 20));
        words.back()->setName("EYE");
        stage->addChild(words.back());
    }
    words[0]->setVisible(false);
    // Sits exactly over words[1] and is added later, so it is drawn above it and takes its
    // touches.
    auto cover = ToggleButton::make(27, 50, 20);
    stage->addChild(cover);
    ASSERT_EQ(run("tapname EYE\n"), 0) << said;
    EXPECT_FALSE(words[0]->on());
    EXPECT_FALSE(words[1]->on());
    EXPECT_TRUE(words[2]->on());
    EXPECT_FALSE(words[3]->on());
    // Once the first reachable one has moved over the others, the next tap finds the later one.
    words[2]->setVisible(false);
    // With words[2] hidden as well, the search goes past the covered words[1] and ends at
    // words[3].
    ASSERT_EQ(run("tapname EYE\n"), 0) << said;
    EXPECT_TRUE(words[3]->on());
    // A name with spaces is the rest of the line; a name nobody has fails.
    button->setName("two words");
    ASSERT_EQ(run("tapname two words\n"), 0) << said;
    EXPECT_TRUE(button->on());
    EXPECT_EQ(run("tapname NOSE\n"), 1);
    EXPECT_EQ(said, "test.txt:1: no shown, touchable object named 'NOSE'\n");
    // Off the screen is not touchable either.
    words[3]->setX(200);
    // No candidate is left: two are hidden, one is covered, and x = 200 lies beyond the stage's
    // width of 100.
    EXPECT_EQ(run("tapname EYE\n"), 1);
}

TEST_F(ScriptRunnerTest, CheckTextReadsTheFirstFieldOfThatName) {
    auto field = std::make_shared<TextField>();
    field->setName("answer");
    field->setText("COLD FEET");
    stage->addChild(field);
    auto later = std::make_shared<TextField>();
    later->setName("answer");
    later->setText("HOT HANDS");
    stage->addChild(later);
    EXPECT_EQ(run("checktext answer COLD FEET\n"), 0) << said;
    // The second field does hold this text, but it is not consulted: the field added first decides
    // the result.
    EXPECT_EQ(run("checktext answer HOT HANDS\n"), 1);
    EXPECT_EQ(said, "test.txt:1: checktext answer failed: expected 'HOT HANDS', got 'COLD FEET'\n");
    EXPECT_EQ(run("checktext title x\n"), 1);
    EXPECT_EQ(said, "test.txt:1: no text field named 'title'\n");
}

TEST_F(ScriptRunnerTest, WaitForRunsFramesUntilThereOrFailsAtItsLimit) {
    auto late = ToggleButton::make(60, 10, 20);
    late->setName("next");
    late->setVisible(false);
    stage->addChild(late);
    auto show = DelayedCall::call(0.2, [late] { late->setVisible(true); });
    auto start = runtime().frameCount();
    ASSERT_EQ(run("waitfor object next 30\ntapname next\n"), 0) << said;
    EXPECT_TRUE(late->on());
    // A delay of 0.2 seconds is 6 frames at thirty a second. The bounds allow up to 2 frames more
    // for the wait, and the tap adds its own 2.
    EXPECT_GE(runtime().frameCount() - start, 6u + 2);
    EXPECT_LE(runtime().frameCount() - start, 8u + 2);

    late->setVisible(false);
    start = runtime().frameCount();
    EXPECT_EQ(run("waitfor object next 5\ntapname next\n"), 1);
    EXPECT_EQ(said, "test.txt:1: waitfor object next: not there after 5 frames\n");
    // Exactly 5 frames, so the tapname line after the failed wait used none.
    EXPECT_EQ(runtime().frameCount() - start, 5u);

    std::string screen = "Splash";
    // Waiting for a screen asks the check registered as "screen" until it gives the wanted name.
    ScriptRunner::addCheck("screen", [&screen] { return screen; });
    // About 3 frames, well within the limit of 10 below.
    auto later = DelayedCall::call(0.1, [&screen] { screen = "Home"; });
    EXPECT_EQ(run("waitfor screen Home 10\ncheck screen Home\n"), 0) << said;
    EXPECT_EQ(run("waitfor screen Menu 3\n"), 1);
    EXPECT_EQ(said, "test.txt:1: waitfor screen Menu: not there after 3 frames\n");
}

TEST_F(ScriptRunnerTest, DoRunsTheRegisteredActionWithTheRestOfTheLine) {
    std::vector<std::string> heard;
    // An action reports success with an empty string; any other text becomes the reason in the
    // failure message.
    ScriptRunner::addAction("open", [&heard](const std::string& args) {
        heard.push_back(args);
        return args == "0 0 9" ? std::string("no such level") : std::string();
    });
    EXPECT_EQ(run("do open 0 1 2\ndo open\n"), 0) << said;
    // The action gets everything after its name as one string, and an empty string when nothing
    // follows.
    EXPECT_EQ(heard, (std::vector<std::string>{"0 1 2", ""}));
    EXPECT_EQ(run("do open 0 0 9\nwait 1\n"), 1);
    EXPECT_EQ(said, "test.txt:1: do open failed: no such level\n");
    EXPECT_EQ(run("do fly\n"), 1);
    EXPECT_EQ(said, "test.txt:1: no action named 'fly' is registered\n");
}
