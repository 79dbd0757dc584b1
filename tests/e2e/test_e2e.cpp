#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/RefusedHost.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/MenuPhone.h"
#include "classes/screens/ScreenPack.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/screens/game/ScreenRoundMenu.h"
#include "classes/vexlo/pack/Pack.h"
#include "classes/vexlo/ui/InstructionDisplay.h"
#include "classes/vexlo/ui/buttons/nav/CloseButton.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "AndroidMain.h"
#include "classes/Embed.h"
#include "classes/Global.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/backend/App.h"
#include "platform/backend/ScriptRunner.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The generated application folder of this build tree when it has been made; otherwise a
// small one holding just what the start reads.
fs::path applicationFolder(const fs::path& scratch) {
    fs::path generated = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app";
    if (fs::exists(generated / "xml" / "packs2.xml")) return generated;
    fs::path app = scratch / "app";
    writeFile(app / "xml/lang_en.xml", "<language><timestamp>0</timestamp></language>");
    writeFile(app / "xml/packs2.xml",
              "<versions><packs><pack id=\"p1\" name=\"One\" desc=\"\" pf=\"0\"/></packs></versions>");
    writeFile(app / "vexlos/p1/pack.xml", "<versions><pack/></versions>");
    return app;
}

// Where the centre of the leave prompt's button 1 falls on a screen of the given size: the same
// box, built here from the same content before the run.
platform::Point leaveNoButton(const fs::path& app, int width, int height) {
    platform::Files::setApplicationRoot(app);
    auto stage = platform::Stage::create(width, height);
    Size::init(*stage);
    Embed::init();
    Lang::language("en");
    auto box = platform::make<MessageDisplay>(Lang::text("leave_msg"), Lang::text("leave_no"), Lang::text("leave_yes"));
    platform::Rectangle b = box->btn_one()->getBounds(box.get());
    platform::Files::setApplicationRoot({});
    return {std::floor(b.x + b.width / 2), std::floor(b.y + b.height / 2)};
}

// How many message boxes lie on the stage of the run.
std::string openBoxes() {
    int n = 0;
    if (auto* stage = platform::Stage::current())
        for (auto& child : stage->children()) n += std::dynamic_pointer_cast<MessageDisplay>(child) != nullptr;
    return std::to_string(n);
}

std::uint32_t pixelAt(const fs::path& png, int x, int y) {
    std::ifstream in(png, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto picture = platform::decodeImage(bytes);
    return picture ? picture->getPixel32(x, y) : 0;
}

int channelSum(std::uint32_t argb) { return int((argb >> 16) & 0xFF) + int((argb >> 8) & 0xFF) + int(argb & 0xFF); }

}  // namespace

TEST(EndToEnd, StartsOnThePackScreenAndBackThereDoesNotLeave) {
    fs::path dir = fs::temp_directory_path() / ("e2e-start-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path app = applicationFolder(dir);
    const fs::path promptShot = fs::path(TEST_BINARY_DIR) / "leave_prompt.png";
    fs::remove(promptShot);
    platform::Point no = leaveNoButton(app, 360, 640);
    // Splash, a second, then the update (the host refuses; at worst its 5 s wait ends it).
    // Back opens the leave prompt over the pack screen; its button 1 closes it.
    std::ofstream(dir / "script.txt") << "wait 240\n"
                                         "check screen ScreenPack\n"
                                         "check boxes 0\n"
                                         "screenshot before-back.png\n"
                                         "back\n"
                                         "wait 2\n"
                                         "check screen ScreenPack\n"
                                         "check boxes 1\n"
                                         "screenshot " << promptShot.string() << "\n"
                                         "tap " << no.x << " " << no.y << "\n"
                                         "wait 2\n"
                                         "check boxes 0\n"
                                         "check screen ScreenPack\n"
                                         "screenshot after-back.png\n";
    platform::ScriptRunner::addCheck("boxes", openBoxes);
    const std::string savedHost = Global::asset_url;
    Global::asset_url = refusedHost();

    std::vector<std::string> args = {"--headless",
                                     "--screen",
                                     "360x640",
                                     "--script",
                                     (dir / "script.txt").string(),
                                     "--storage",
                                     (dir / "storage").string(),
                                     "--app",
                                     app.string()};
    std::vector<std::string_view> views(args.begin(), args.end());
    auto parsed = platform::parseLaunchOptions(views);
    ASSERT_TRUE(parsed.options) << parsed.error;
    int code = platform::runApp(*parsed.options, [](platform::Stage&) { return platform::make<AndroidMain>(); });
    Global::asset_url = savedHost;
    platform::ScriptRunner::removeCheck("boxes");

    EXPECT_EQ(code, 0);
    // Back on the pack screen asks before leaving, and "no" stays: the script ran to its end.
    ASSERT_TRUE(fs::exists(dir / "after-back.png"));
    ASSERT_TRUE(fs::exists(promptShot));
    // The prompt's backdrop dims the screen to 0.4; once it is closed the screen is as before.
    std::uint32_t before = pixelAt(dir / "before-back.png", 5, 5);
    EXPECT_NEAR(channelSum(pixelAt(promptShot, 5, 5)), 0.4 * channelSum(before), 4);
    EXPECT_EQ(pixelAt(dir / "after-back.png", 5, 5), before);
    EXPECT_NE(pixelAt(promptShot, 180, 320), pixelAt(dir / "before-back.png", 180, 320));
    fs::remove_all(dir);
}

namespace {

platform::Point centreOn(const platform::DisplayObject& object, const platform::Stage& stage) {
    auto b = object.getBounds(&stage);
    return {std::floor(b.x + b.width / 2), std::floor(b.y + b.height / 2)};
}

// Where the slides' close button, the first pack's card and the first level button fall on a
// first run at this size: the same screens, built here from the same content before the run.
struct Taps {
    platform::Point close, card, level;
};

Taps firstRunTaps(int width, int height) {
    Taps taps;
    menutest::MenuPhone phone(width, height);
    StateManager::state<ScreenPack>();
    phone.frames(6);
    auto packs = phone.screen<ScreenPack>();
    taps.close = centreOn(*packs->slides()->close_button(), *phone.stage);
    taps.card = centreOn(*packs->cards()[0], *phone.stage);
    PackManager::currentPackNum = 0;
    StateManager::state<ScreenGameMenu>();
    phone.seconds(2);
    auto menu = phone.screen<ScreenGameMenu>();
    taps.level = centreOn(*menu->rounds()[0]->buttons()[0], *phone.stage);
    return taps;
}

}  // namespace

TEST(EndToEnd, FromThePackScreenThroughTheGameMenuToAPuzzle) {
    fs::path dir = fs::temp_directory_path() / ("e2e-play-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path app = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app";
    ASSERT_TRUE(fs::exists(app / "xml" / "packs2.xml"));
    const Taps taps = firstRunTaps(540, 960);
    // The first run opens the slides over the pack screen; closed, the cards load, the first
    // pack's card flies out to its game menu, whose next level opens the puzzle screen.
    std::ofstream(dir / "script.txt") << "wait 240\n"
                                         "check screen ScreenPack\n"
                                         "tap " << taps.close.x << " " << taps.close.y << "\n"
                                         "wait 10\n"
                                         "screenshot packs.png\n"
                                         "tap " << taps.card.x << " " << taps.card.y << "\n"
                                         "wait 20\n"
                                         "check screen ScreenPack\n"
                                         "wait 25\n"
                                         "check screen ScreenGameMenu\n"
                                         "wait 60\n"
                                         "screenshot menu.png\n"
                                         "tap " << taps.level.x << " " << taps.level.y << "\n"
                                         "wait 40\n"
                                         "check screen ScreenGame\n"
                                         "screenshot puzzle.png\n";
    const std::string savedHost = Global::asset_url;
    Global::asset_url = refusedHost();
    std::vector<std::string> args = {"--headless", "--screen", "540x960", "--script", (dir / "script.txt").string(),
                                     "--storage", (dir / "storage").string(), "--app", app.string()};
    std::vector<std::string_view> views(args.begin(), args.end());
    auto parsed = platform::parseLaunchOptions(views);
    ASSERT_TRUE(parsed.options) << parsed.error;
    int code = platform::runApp(*parsed.options, [](platform::Stage&) { return platform::make<AndroidMain>(); });
    Global::asset_url = savedHost;
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(dir / "menu.png"));
    EXPECT_TRUE(fs::exists(dir / "puzzle.png"));
    fs::copy_file(dir / "menu.png", fs::path(TEST_BINARY_DIR) / "e2e_menu.png", fs::copy_options::overwrite_existing);
    fs::remove_all(dir);
}
