#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/Files.h"
#include "support/ContentHost.h"
#include "support/RefusedHost.h"
#include "support/TempFolder.h"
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
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/confetti/Confetti.h"
#include "classes/vexlo/confetti/ConfettiManager.h"
#include "platform/core/Graphics.h"
#include "platform/core/Runtime.h"
#include "platform/io/KeyValueStore.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/backend/App.h"
#include "platform/backend/ScriptRunner.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"
#include "platform/services/AdvertNetwork.h"
#include "platform/services/GamesService.h"
#include "platform/text/Fonts.h"
#include "platform/services/Reachability.h"

namespace fs = std::filesystem;

namespace {

using support::writeFile;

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

// Runs the game headless on a 360 x 640 phone with its saved state in storage.
int runGame(const fs::path& script, const fs::path& storage, const fs::path& app) {
    std::vector<std::string> args = {"--headless", "--screen", "360x640", "--script", script.string(),
                                     "--storage", storage.string(), "--app", app.string()};
    std::vector<std::string_view> views(args.begin(), args.end());
    auto parsed = platform::parseLaunchOptions(views);
    EXPECT_TRUE(parsed.options) << parsed.error;
    if (!parsed.options) return -1;
    return platform::runApp(*parsed.options, [](platform::Stage&) { return platform::make<AndroidMain>(); });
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
    TempFolder temp;
    const fs::path& dir = temp.path();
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

    int code = runGame(dir / "script.txt", dir / "storage", app);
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
}

TEST(EndToEnd, TakesTheContentUpdateFromASlowHostHeadless) {
    fs::path dir = fs::temp_directory_path() / ("e2e-slow-host-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path app = applicationFolder(dir);
    // The version reply comes 2 s after the request: inside the update's 5 s wait on a phone,
    // though back-to-back headless frames would pass 5 s of the game's clock well before it.
    support::ContentHost host;
    using Reply = support::ContentHost::Reply;
    host.serve("/app/version.txt", Reply{200, "2", false, 2000});
    host.serve("/app/xml/update.xml", "<versions><xmls>"
                                      "<xml version=\"0\" global=\"" + host.base() + "app/xml/packs2.xml\" "
                                      "local=\"xml/packs2.xml\"/>"
                                      "<xml version=\"1\" global=\"" + host.base() + "app/xml/lang_en.xml\" "
                                      "local=\"xml/lang_en.xml\"/>"
                                      "</xmls></versions>");
    host.serve("/app/xml/lang_en.xml", "<language><timestamp>2</timestamp><leave_msg>Off so soon?</leave_msg></language>");
    std::ofstream(dir / "script.txt") << "wait 240\n"
                                         "check screen ScreenPack\n"
                                         "check version 2\n";
    platform::ScriptRunner::addCheck("version", [] { return Save::version(); });
    const std::string savedHost = Global::asset_url;
    Global::asset_url = host.base();
    int code = runGame(dir / "script.txt", dir / "storage", app);
    Global::asset_url = savedHost;
    platform::ScriptRunner::removeCheck("version");

    EXPECT_EQ(code, 0);
    EXPECT_EQ(host.requested(), (std::vector<std::string>{"/app/version.txt", "/app/xml/update.xml",
                                                          "/app/xml/lang_en.xml"}));
    std::ifstream stored(dir / "storage" / "xml" / "lang_en.xml");
    std::string text((std::istreambuf_iterator<char>(stored)), {});
    EXPECT_NE(text.find("Off so soon?"), std::string::npos) << text;
    fs::remove_all(dir);
}

// The game is locked to portrait: a phone held sideways (--screen 960x540) shows the very same
// upright screen as 540x960, not a cut-off stage.
TEST(EndToEnd, ASidewaysPhoneShowsThePortraitLayout) {
    fs::path dir = fs::temp_directory_path() / ("e2e-sideways-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path app = applicationFolder(dir);
    const std::string savedHost = Global::asset_url;
    Global::asset_url = refusedHost();

    std::vector<std::vector<std::uint8_t>> shots;
    for (const char* screen : {"540x960", "960x540"}) {
        SCOPED_TRACE(screen);
        const fs::path run = dir / screen;
        const fs::path shot = fs::path(TEST_BINARY_DIR) / ("screen_" + std::string(screen) + ".png");
        fs::remove(shot);
        writeFile(run / "script.txt", "wait 240\ncheck screen ScreenPack\nscreenshot " + shot.string() + "\n");
        std::vector<std::string> args = {"--headless", "--screen", screen, "--seed", "5",
                                         "--script", (run / "script.txt").string(), "--storage",
                                         (run / "storage").string(), "--app", app.string()};
        std::vector<std::string_view> views(args.begin(), args.end());
        auto parsed = platform::parseLaunchOptions(views);
        ASSERT_TRUE(parsed.options) << parsed.error;
        // Each phone in a process of its own, as each start of the game is: the screens' static
        // services begin afresh.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(platform::runApp(*parsed.options, [](platform::Stage&) { return platform::make<AndroidMain>(); }));
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::ifstream in(shot, std::ios::binary);
        shots.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Global::asset_url = savedHost;

    auto upright = platform::decodeImage(shots[0]);
    auto sideways = platform::decodeImage(shots[1]);
    ASSERT_TRUE(upright && sideways);
    EXPECT_EQ(sideways->width(), 540);
    EXPECT_EQ(sideways->height(), 960);
    int differing = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) differing += sideways->getPixel32(x, y) != upright->getPixel32(x, y);
    EXPECT_EQ(differing, 0);
    fs::remove_all(dir);
}

namespace {

// Runs the whole game headless on a screen of that size with the script's lines; 0 when the
// script ran to its end.
int runGame(const fs::path& dir, const std::string& screen, const std::vector<std::string>& extra,
            const std::string& script) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path app = applicationFolder(dir);
    std::ofstream(dir / "script.txt") << script;
    const std::string savedHost = Global::asset_url;
    Global::asset_url = refusedHost();
    std::vector<std::string> args = {"--headless", "--screen",  screen, "--script", (dir / "script.txt").string(),
                                     "--storage",  (dir / "storage").string(), "--app", app.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string_view> views(args.begin(), args.end());
    auto parsed = platform::parseLaunchOptions(views);
    if (!parsed.options) return -1;
    int code = platform::runApp(*parsed.options, [](platform::Stage&) { return platform::make<AndroidMain>(); });
    Global::asset_url = savedHost;
    return code;
}

std::shared_ptr<platform::BitmapData> readPng(const fs::path& png) {
    std::ifstream in(png, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return platform::decodeImage(bytes);
}

}  // namespace

// With no advert network the game's own banner fills the strip under the first screen.
TEST(EndToEnd, HouseBannerUnderTheFirstScreen) {
    fs::path generated = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app" / "adverts" / "1.jpg";
    if (!fs::exists(generated)) GTEST_SKIP() << "no generated content in this build tree";
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        fs::path shot = fs::path(TEST_BINARY_DIR) / ("house_banner_" + size + ".png");
        fs::remove(shot);
        fs::path dir = fs::temp_directory_path() / ("e2e-banner-" + std::to_string(::getpid()));
        int code = runGame(dir, size, {}, "wait 240\ncheck screen ScreenPack\nscreenshot " + shot.string() + "\n");
        EXPECT_EQ(code, 0);
        auto picture = readPng(shot);
        ASSERT_TRUE(picture);
        // The strip is sf(45) high; beside the fitted picture it is the strip's own dark grey.
        int strip = int(45 * std::min(w / 400.0, h / 700.0));
        EXPECT_EQ(picture->getPixel32(1, h - 2), 0xff111111u);
        EXPECT_EQ(picture->getPixel32(1, h - strip + 1), 0xff111111u);
        EXPECT_NE(picture->getPixel32(1, h - strip - 2), 0xff111111u);
        // The picture itself, bottom-centred: not the strip's colour across its middle.
        int differing = 0;
        for (int x = w / 4; x < 3 * w / 4; x += 4) differing += picture->getPixel32(x, h - strip / 2) != 0xff111111u;
        EXPECT_GT(differing, w / 16);
        fs::remove_all(dir);
    }
}

// With an advert network the first run opens a full-screen advert over the pack screen and the
// service's banner sits at the bottom.
TEST(EndToEnd, FirstRunAdvertOverThePackScreen) {
    fs::path generated = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app" / "adverts" / "1.jpg";
    if (!fs::exists(generated)) GTEST_SKIP() << "no generated content in this build tree";
    fs::path dir = fs::temp_directory_path() / ("e2e-advert-" + std::to_string(::getpid()));
    fs::path shot = fs::path(TEST_BINARY_DIR) / "first_run_advert_540x960.png";
    fs::path after = fs::path(TEST_BINARY_DIR) / "service_banner_540x960.png";
    fs::remove(shot);
    fs::remove(after);
    // The probe page answers: no page is served here, so its answer is scripted.
    platform::services::UrlProbe::script(platform::services::ProbeScript{{true}, 2});
    int code = runGame(dir, "540x960", {"--adverts", "fill"},
                       "wait 240\ncheck screen ScreenPack\nscreenshot " + shot.string() +
                           "\ntap 270 480\nwait 10\nscreenshot " + after.string() + "\n");
    platform::services::UrlProbe::script(std::nullopt);
    platform::services::configureAdverts({});
    EXPECT_EQ(code, 0);
    auto open = readPng(shot), closed = readPng(after);
    ASSERT_TRUE(open && closed);
    // The advert covers the whole window, banner included, until its time-out (well after
    // frame 240, however long the start took); a tap takes it away.
    EXPECT_EQ(open->getPixel32(5, 5), 0xff1c2a3au);
    EXPECT_EQ(open->getPixel32(270, 955), 0xff1c2a3au);
    EXPECT_NE(closed->getPixel32(5, 5), 0xff1c2a3au);
    // The service's banner, centred on the dark backdrop the game puts under it.
    EXPECT_EQ(closed->getPixel32(270, 955), 0xff2d6cdfu);
    EXPECT_EQ(closed->getPixel32(2, 955), 0xff111111u);
    fs::remove_all(dir);
}

// Confetti over a whole phone screen in the shipped pictures, some way into its fall.
TEST(EndToEnd, ConfettiFalling) {
    fs::path dir = fs::temp_directory_path() / ("e2e-confetti-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "storage");
    const fs::path app = applicationFolder(dir);
    if (!fs::exists(app / "embed" / "spritesheet_json_2.json")) GTEST_SKIP() << "no generated sprite sheet";
    platform::Files::setStorageRoot(dir / "storage");
    platform::Files::setApplicationRoot(app);
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        auto stage = platform::Stage::create(w, h);
        Size::init(*stage);
        Embed::init();
        Save::init();
        auto backdrop = platform::make<platform::Sprite>();
        backdrop->graphics().beginFill(0x0a0a8a);
        backdrop->graphics().drawRect(0, 0, w, h);
        backdrop->graphics().endFill();
        stage->addChild(backdrop);
        auto confetti = platform::make<ConfettiManager>();
        stage->addChild(confetti);
        confetti->create({0, 0, double(w), double(h)});
        confetti->start();
        platform::runtime().advanceFrames(200);
        auto& frame = stage->render();
        fs::path shot = fs::path(TEST_BINARY_DIR) / ("confetti_" + size + ".png");
        auto png = platform::encodePng(frame);
        std::ofstream(shot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // Every piece shows over the backdrop at its own place.
        int shown = 0;
        for (auto& piece : confetti->confetti_vec) {
            int x = int(piece->x()), y = int(piece->y());
            if (x >= 0 && x < w && y >= 0 && y < h) shown += frame.getPixel32(x, y) != 0xff0a0a8au;
        }
        EXPECT_GE(shown, 25);
        stage->removeChildren();
        platform::KeyValueStore::closeAll();
    }
    platform::Files::setStorageRoot({});
    platform::Files::setApplicationRoot({});
    fs::remove_all(dir);
}

// The desktop games service's leaderboard over a phone screen, in the shipped fonts.
TEST(EndToEnd, LeaderboardOverlay) {
    fs::path dir = fs::temp_directory_path() / ("e2e-board-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "storage");
    const fs::path app = applicationFolder(dir);
    platform::Files::setStorageRoot(dir / "storage");
    platform::Files::setApplicationRoot(app);
    if (fs::is_directory(app / "fonts")) platform::Fonts::registerBundled(app / "fonts");
    auto& games = platform::services::GamesService::instance();
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        auto stage = platform::Stage::create(w, h);
        stage->setColor(0x0a0a8a);
        games.configure({});
        games.signIn();
        platform::runtime().advanceFrames(5);
        games.submitScore("board_p1", 123450);
        games.showLeaderboard("board_p1");
        platform::runtime().advanceFrames(1);
        auto& frame = stage->render();
        fs::path shot = fs::path(TEST_BINARY_DIR) / ("leaderboard_" + size + ".png");
        auto png = platform::encodePng(frame);
        std::ofstream(shot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        EXPECT_NE(frame.getPixel32(5, 5), 0xff0a0a8au);
        games.configure({});
        stage->removeChildren();
    }
    platform::Files::setStorageRoot({});
    platform::Files::setApplicationRoot({});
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
