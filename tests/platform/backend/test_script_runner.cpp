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

using namespace platform;

namespace {

// Opaque RGB of a PNG's pixel.
unsigned pngPixel(const std::filesystem::path& file, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << file;
    unsigned rgb = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        rgb = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
    }
    cairo_surface_destroy(s);
    return rgb;
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeApplication::instance().clearExitRequest();
        stage->setColor(0xffffff);
        stage->addChild(button);
    }
    void TearDown() override {
        ScriptRunner::clearChecks();
        NativeApplication::instance().clearExitRequest();
        for (auto id : appListeners) NativeApplication::instance().removeEventListener(id);
    }

    // Runs a script; the exit code, with what it said in said.
    int run(const std::string& text) {
        std::string error;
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
        appListeners.push_back(NativeApplication::instance().addEventListener(type, std::move(fn)));
    }

    TempFolder folder;
    std::shared_ptr<Stage> stage = Stage::create(100, 80);
    std::shared_ptr<ToggleButton> button = ToggleButton::make(20, 20, 40);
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
    ASSERT_EQ(run("tap 30 30\npress 30 30\nmove 70 70\nrelease 70 70\nwait 4\n"), 0) << said;
    const std::vector<std::pair<std::string, std::uint64_t>> expected = {
        {"mouseDown", start + 1}, {"mouseUp", start + 2}, {"click", start + 2}, {"mouseDown", start + 3}};
    EXPECT_EQ(seen, expected);  // released off the button: no click
    EXPECT_EQ(runtime().frameCount(), start + 2 + 3 + 4);
    EXPECT_TRUE(button->on());
}

TEST_F(ScriptRunnerTest, CheckComparesWithTheRegisteredHook) {
    ScriptRunner::addCheck("button", [this] { return std::string(button->on() ? "on" : "off"); });
    ScriptRunner::addCheck("title", [] { return std::string("Picture of the day"); });
    EXPECT_EQ(run("check button off\ncheck title Picture of the day\ntap 40 40\ncheck button on\n"), 0) << said;

    EXPECT_EQ(run("wait 1\n\ncheck button off\ntap 40 40\n"), 1);
    EXPECT_EQ(said, "test.txt:3: check button failed: expected 'off', got 'on'\n");
    EXPECT_TRUE(button->on());  // the run stopped at the failing check

    EXPECT_EQ(run("check screen Home\n"), 1);
    EXPECT_EQ(said, "test.txt:1: no check named 'screen' is registered\n");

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
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(run(text), -1) << text;
        EXPECT_TRUE(said.starts_with(message)) << said;
    }
    EXPECT_EQ(run("tap 10 10\ntap 100 10\n"), 2);
    EXPECT_EQ(said, "test.txt:2: the point (100, 10) is outside the 100x80 screen\n");
    EXPECT_FALSE(button->on());  // nothing ran
}

TEST_F(ScriptRunnerTest, BackReachesTheAppWhichMayKeepItsDefault) {
    std::vector<int> codes;
    bool cancel = true;
    listenApp(events::KEY_DOWN, [&](Event& e) {
        codes.push_back(static_cast<KeyboardEvent&>(e).keyCode);
        if (cancel) e.preventDefault();
    });
    ScriptRunner::addCheck("button", [this] { return std::string(button->on() ? "on" : "off"); });
    EXPECT_EQ(run("back\ncheck button off\n"), 0) << said;
    EXPECT_EQ(codes, std::vector<int>{keys::BACK});
    EXPECT_FALSE(host.finished());

    // Not cancelled: the app leaves and the run ends there, with success.
    cancel = false;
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
    EXPECT_FALSE(button->on());
}

TEST_F(ScriptRunnerTest, ScreenshotThatCannotBeWrittenFails) {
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
    EXPECT_EQ(runner->size(), 2u);
    std::ostringstream err;
    EXPECT_EQ(runner->run(host, 1000.0 / 30, err), 0) << err.str();
    EXPECT_EQ(pngPixel(folder.path() / "run" / "shot.png", 40, 40), ToggleButton::kOn);

    EXPECT_FALSE(ScriptRunner::load(folder.path() / "missing.txt", error));
    EXPECT_NE(error.find("missing.txt: cannot read the script"), std::string::npos) << error;
}
