/*
 * Runs the placeholder app headless from a generated script that taps the button's centre between
 * two screenshots, then compares pixels of the two images to show that the tap changed the button
 * and left a far corner alone.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Placeholder.h"
#include "platform/backend/App.h"

namespace fs = std::filesystem;

namespace {

// A file that fails to load records a test failure and yields 0, so the caller's comparisons still
// run.
unsigned pngPixel(const fs::path& file, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << file;
    unsigned rgb = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // The stride counts bytes and may include padding, so the row is found on the byte pointer
        // before the cast to 32-bit pixels.
        auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        // The mask drops the top byte, so 0xff102030 compares as 0x102030.
        rgb = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
    }
    cairo_surface_destroy(s);
    return rgb;
}

}  // namespace

TEST(Placeholder, HeadlessTapTogglesTheButton) {
    fs::path dir = fs::temp_directory_path() / ("e2e-placeholder-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    platform::Point at = game::Placeholder::buttonCentre(540, 960);
    std::ostringstream script;
    script << "check screen Placeholder\n"
           << "wait 2\n"
           << "screenshot before.png\n"
           << "tap " << at.x << " " << at.y << "\n"
           << "screenshot after.png\n";
    std::ofstream(dir / "script.txt") << script.str();

    std::vector<std::string> args = {"--headless", "--script", (dir / "script.txt").string(), "--storage",
                                     (dir / "storage").string(), "--app", (dir / "app").string()};
    // The views only point into the strings of args, which must stay alive and unchanged while
    // they are parsed.
    std::vector<std::string_view> views(args.begin(), args.end());
    auto parsed = platform::parseLaunchOptions(views);
    ASSERT_TRUE(parsed.options) << parsed.error;
    int code = platform::runApp(*parsed.options, [](platform::Stage& s) { return game::Placeholder::create(s); });
    EXPECT_EQ(code, 0);

    int x = int(at.x), y = int(at.y);
    EXPECT_EQ(pngPixel(dir / "before.png", x, y), game::Placeholder::kButtonOff);
    EXPECT_EQ(pngPixel(dir / "after.png", x, y), game::Placeholder::kButtonOn);
    // Away from the button nothing changed.
    EXPECT_EQ(pngPixel(dir / "before.png", 5, 950), pngPixel(dir / "after.png", 5, 950));
    fs::remove_all(dir);
}
