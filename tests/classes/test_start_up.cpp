/*
 * Runs the start of the whole app and checks what it leaves behind, from the splash through Main's
 * set-up to the pack screen. A Start object holds the folders, stage and entry; launch begins the
 * sequence, and the tests then move the runtime on by frames or milliseconds, stopping when Main
 * exists or has started. Much of the state checked sits in static services such as Save,
 * StateManager and SoundManager, so anything a start must find is put in place between making the
 * Start and launching it. The last tests call the pure rules for splash names and weak heaps
 * directly, without a start.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppStart.h"
#include "AndroidMain.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "Main.h"
#include "Preloader.h"
#include "classes/Embed.h"
#include "classes/Global.h"
#include "classes/managers/BackManager.h"
#include "classes/managers/adverts/AdvertManager.h"
#include "classes/managers/adverts/core/AdvertCore.h"
#include "classes/managers/BackgroundManager.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/adverts/AdvertManager.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/managers/packs/PackFixtures.h"
#include "classes/managers/packs/PackManager.h"
#include "platform/clip/ClipDocument.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Error.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Device.h"
#include "tesmo/mobile/updates/SwfManager.h"
#include "support/ContentFolders.h"
#include "support/ContentHost.h"
#include "support/game/Phone.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"

namespace {

using apptest::DeviceFacts;
using apptest::Start;
using platform::make;
using platform::NativeApplication;


// Follows one start through its stages in order: splash, Main made but waiting, COMPLETE, then the
// splash gone. The checks between the waits depend on that order, since each describes a state
// that the next wait ends.
TEST(StartUp, ServicesComeUpInOrderAndTheFirstScreenReplacesTheSplash) {
    Start start;
    start.launch();
    ASSERT_NE(start.entry->splash(), nullptr);
    EXPECT_EQ(start.entry->getChildAt(0), start.entry->splash());

    // The first frame shows the splash's black; its picture comes on the next.
    platform::runtime().runFrame();
    EXPECT_EQ(start.entry->splash()->picture(), nullptr);
    EXPECT_EQ(start.stage->render().getPixel32(270, 480), 0xff000000u);
    platform::runtime().runFrame();
    EXPECT_EQ(start.stage->render().getPixel32(270, 480), 0xffcc2200u);

    // The splash picture (100 x 151) fits the 540 x 960 screen by its width and is centred.
    auto picture = start.entry->splash()->picture();
    ASSERT_NE(picture, nullptr);
    // The scale comes from the width, 540 / 100 = 5.4, which makes the picture 151 * 5.4 = 815.4
    // high. Scaling by the height instead, 960 / 151 or about 6.36, would make it some 636 wide
    // and push it over both sides.
    EXPECT_DOUBLE_EQ(picture->scaleX(), 5.4);
    EXPECT_EQ(picture->x(), 0);
    EXPECT_EQ(picture->y(), 72);  // floor((960 - 815.4) / 2)
    // Kept so the pixels can still be asked about after the entry has dropped the splash; the
    // check further down is that they were disposed, not merely let go.
    auto splashPixels = picture->bitmapData();

    // One frame, then a second, before Main is made.
    platform::runtime().advanceMs(900);
    EXPECT_EQ(start.entry->main(), nullptr);
    ASSERT_TRUE(start.untilMain(5));
    auto main = start.entry->main();

    // Made and set up in one go, up to the wait for the device facts.
    EXPECT_EQ(start.entry->getChildAt(0), main);
    // The splash stays above Main, so it goes on covering the screen while Main is still waiting
    // and has no screen to show.
    EXPECT_EQ(start.entry->getChildAt(1), start.entry->splash());
    EXPECT_EQ(Save::language(), "en");
    EXPECT_EQ(Lang::text("leave_msg"), "Leave?");
    EXPECT_EQ(Size::stageWidth(), 540);
    EXPECT_EQ(Size::stageHeight(), 960);
    auto background = BackgroundManager::background();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(main->getChildAt(0), background);
    EXPECT_EQ(background->bitmapData()->width(), 540);
    EXPECT_EQ(background->bitmapData()->height(), 960);
    EXPECT_FALSE(background->bitmapData()->transparent());
    EXPECT_TRUE(Start::app().hasEventListener(platform::events::KEY_DOWN));
    EXPECT_TRUE(Start::app().keepAwake());
    // No screen, packs or music yet: these belong to the part of the start that comes after the
    // wait for the device facts.
    EXPECT_EQ(StateManager::currentState(), nullptr);
    EXPECT_TRUE(PackManager::packVec.empty());
    EXPECT_TRUE(SoundManager::musicVector().empty());

    struct AtComplete {
        std::string screen;
        bool screenIsChildOne = false;
        std::size_t packs = 0;
        bool titlePlaying = false;
        bool keepAwake = true;
    };
    std::vector<AtComplete> completes;
    // The listener goes on while Main is still waiting, so the event cannot be missed. The values
    // are copied inside the handler because they do not last: the title music, for one, is playing
    // at this moment and has given way to the ambient loop by the checks below.
    main->addEventListener(platform::events::COMPLETE, [&](platform::Event&) {
        completes.push_back({StateManager::currentStateName(),
                             start.stage->getChildAt(1) == StateManager::currentState(), PackManager::packVec.size(),
                             SoundManager::getMusic(SoundManager::VX_TITLES_25sec_FINAL) != nullptr,
                             Start::app().keepAwake()});
    });
    ASSERT_TRUE(start.untilStarted());
    // The extra frames give a second COMPLETE time to arrive, so the count of 1 below means it is
    // sent once, and they let the splash go and the title end.
    platform::runtime().advanceFrames(10);

    ASSERT_EQ(completes.size(), 1u);
    EXPECT_EQ(completes[0].screen, "ScreenPack");
    EXPECT_TRUE(completes[0].screenIsChildOne);
    EXPECT_EQ(completes[0].packs, 1u);
    EXPECT_TRUE(completes[0].titlePlaying);
    EXPECT_FALSE(completes[0].keepAwake);  // the update's end sets the normal idle mode

    EXPECT_EQ(start.entry->splash(), nullptr);
    EXPECT_EQ(start.entry->numChildren(), 1);
    EXPECT_TRUE(splashPixels->disposed());
    EXPECT_EQ(start.stage->getChildAt(0), start.entry);
    EXPECT_EQ(start.stage->getChildAt(1), StateManager::currentState());
    // The title has no sound file here, so it ends at once and the ambient loop follows.
    EXPECT_NE(SoundManager::getMusic(SoundManager::VX_AMBIENT), nullptr);
    // The pack model keeps its progress in the saved state.
    PackManager::updateSave();
    EXPECT_FALSE(Save::progress().empty());
    EXPECT_EQ(Save::progress(), PackManager::progressString());
}

// The sheet decode and the noise, the slowest work of Main's set-up, are done on the splash's
// frames after the splash's picture: files gone and a new seed after the picture's frame show
// up in Main's set-up; two frames later they no longer do.
TEST(StartUp, TheSheetAndTheNoiseAreReadWhileTheSplashShows) {
    constexpr std::uint64_t kSeed = 11, kLaterSeed = 12;
    struct Row {
        int frames;  // run before the sheet's files go and the seed changes
        bool ahead;
    };
    // After 2 frames only the splash's picture has come, so Main's set-up has to do both jobs
    // itself: it finds no sheet, giving width 0, and draws its noise from the later seed. After 4
    // frames both were done beforehand, so the marker is 4 wide and the noise is that of the first
    // seed.
    for (const Row row : {Row{2, false}, Row{4, true}}) {
        SCOPED_TRACE(row.frames);
        Start start;
        phonetest::writeSheet(start.folders().application(), "4");
        std::shared_ptr<platform::BitmapData> noise[2];
        // The expected noise for both seeds is made up front with the same function and size as
        // the app's screen. Making it uses up random numbers, so the first seed has to be set
        // again before the launch or the app's noise would not match.
        for (int i = 0; i < 2; ++i) {
            platform::runtime().seedRandom(i == 0 ? kSeed : kLaterSeed);
            noise[i] = BackgroundManager::makeNoise(540, 960);
        }
        platform::runtime().seedRandom(kSeed);
        start.launch();
        platform::runtime().advanceFrames(row.frames);
        std::filesystem::remove(start.folders().application() / "embed/spritesheet_4.png");
        std::filesystem::remove(start.folders().application() / "embed/spritesheet_json_4.json");
        platform::runtime().seedRandom(kLaterSeed);
        ASSERT_TRUE(start.untilMain());

        // Without the files an empty picture stands in for the frame.
        EXPECT_EQ(Embed::getAssetAsBitmap("marker")->bitmapData()->width(), row.ahead ? 4 : 0);
        auto background = BackgroundManager::background();
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(start.entry->main()->getChildAt(0), background);
        const auto& expected = *noise[row.ahead ? 0 : 1];
        const auto& shown = *background->bitmapData();
        ASSERT_EQ(shown.width(), 540);
        ASSERT_EQ(shown.height(), 960);
        // Mismatches are counted and checked once, so a wrong picture gives a single failure
        // instead of up to 540 * 960 = 518400. The sizes are asserted first because both loops
        // rely on them.
        int differing = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) differing += shown.getPixel32(x, y) != expected.getPixel32(x, y);
        EXPECT_EQ(differing, 0);
        ASSERT_TRUE(start.untilStarted());
    }
}

TEST(StartUp, NoiseMadeForAnotherScreenIsNotTaken) {
    auto stage = platform::Stage::create(960, 540);
    Size::init(*stage);
    auto holder = make<platform::Sprite>();
    // The 960 x 540 stage counts as a 540 x 960 screen, so a 320 x 480 picture does not fit and
    // init makes its own. The second call below hands over one of the right size, and the same
    // object must then be in use, not a copy.
    BackgroundManager::init(*holder, BackgroundManager::makeNoise(320, 480));
    ASSERT_NE(BackgroundManager::background(), nullptr);
    EXPECT_EQ(BackgroundManager::background()->bitmapData()->width(), 540);
    EXPECT_EQ(BackgroundManager::background()->bitmapData()->height(), 960);
    // Either way round, a stage gives the portrait screen.
    auto ahead = BackgroundManager::makeNoise(960, 540);
    BackgroundManager::init(*holder, ahead);
    EXPECT_EQ(BackgroundManager::background()->bitmapData(), ahead);
}

// The served list is 100000 tags deep, which would exhaust the call stack of a parser that
// recursed once per level without a limit. Refusing it must not stop the start: the file is
// fetched once and not stored, the saved version stays "1" although the host offers "7", and the
// one pack still loads.
TEST(StartUp, ADeeplyNestedDownloadIsRefusedAndTheStartGoesOnToThePackScreen) {
    Start start;
    support::ContentHost host;
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "<a>";
    for (int i = 0; i < 100000; ++i) nested += "</a>";
    host.serve("/app/version.txt", "7");
    host.serve("/app/xml/update.xml", "<versions><xmls><xml version=\"1\" global=\"" + host.base() +
                                          "app/xml/packs2.xml\" local=\"xml/packs2.xml\"/></xmls></versions>");
    host.serve("/app/xml/packs2.xml", nested);
    Global::asset_url = host.base();
    start.launch();
    // The download runs against a host in real time, so this wait is bounded by 20 seconds of
    // clock time instead of a number of frames.
    ASSERT_TRUE(support::pumpUntil([&] { return start.entry->main() && start.entry->main()->started(); },
                                       std::chrono::seconds(20)));
    EXPECT_EQ(host.count("/app/xml/packs2.xml"), 1);
    EXPECT_EQ(StateManager::currentStateName(), "ScreenPack");
    EXPECT_EQ(PackManager::packVec.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(start.folders().storage() / "xml/packs2.xml"));
    EXPECT_EQ(Save::version(), "1");
}

TEST(StartUp, WeakDevicesStartWithAnimationsOff) {
    struct Row {
        DeviceFacts facts;
        std::optional<bool> savedBefore;
        bool expected;
    };
    // The rows pair a device name and heap text with the setting expected after the start. A heap
    // of 64 is still weak and 65 is not; text that is no number, like "big", counts as not weak.
    // An iPod touch or a first iPad starts with animations off even with a 256m heap, and the name
    // matches in any letter case, as "IPAD1,1" shows.
    const std::vector<Row> rows = {
        {{"Linux", "64m"}, std::nullopt, false},
        {{"Linux", "65m"}, std::nullopt, true},
        {{"Linux", "big"}, std::nullopt, true},
        {{"Linux", "64M"}, std::nullopt, true},  // only a lower-case "m" is taken out
        {{"Linux", "65m"}, false, false},        // the rule never switches them on
        {{"iPod touch", "256m"}, std::nullopt, false},
        {{"IPAD1,1", "256m"}, std::nullopt, false},
        {{"iPad2,1", "256m"}, std::nullopt, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.facts.os + " " + row.facts.heap);
        Start start(row.facts);
        // The saved choice has to exist before launch, because the start applies the rule to it.
        // Save is therefore initialised by hand here. Rows without a value test the default.
        if (row.savedBefore) {
            Save::init();
            Save::play_anim(*row.savedBefore);
        }
        start.launch();
        ASSERT_TRUE(start.untilStarted());
        EXPECT_EQ(Save::readText("play_anim"), row.expected ? "true" : "false");
    }
}

TEST(StartUp, TheBuildsDeviceKindIsOneOfTheThree) {
    EXPECT_EQ(Global::device, GAME_DEVICE);
    const std::vector<std::string> kinds = {Global::DEVICE_ANDROID, Global::DEVICE_IOS, Global::DEVICE_KINDLE};
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), Global::device), kinds.end()) << Global::device;
}

// Every device kind takes its own branches: set here as a build of that kind has it.
TEST(StartUp, EachDeviceKindTakesItsOwnBranches) {
    struct Row {
        const char* kind;
        bool readsHeapSize;   // a 64m heap then switches animations off
        bool keepsClips;      // the clip cache
        int fullAdvertEnds;   // adEndSignal dispatches of one full-screen request
        bool adverts;         // adverts and the games service exist on this kind
    };
    const Row rows[] = {
        {Global::DEVICE_ANDROID, true, false, 1, true},
        {Global::DEVICE_IOS, false, true, 1, true},
        {Global::DEVICE_KINDLE, false, false, 0, false},
    };
    // Start takes the kind for its own lifetime. The check after the loop makes sure the build's
    // kind is back, so that later tests do not run as another device.
    const std::string built = Global::device;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        Start start({"Linux", "64m"}, row.kind);
        start.launch();
        ASSERT_TRUE(start.untilStarted());
        EXPECT_EQ(Save::readText("play_anim"), row.readsHeapSize ? "false" : "true");
        EXPECT_EQ(SwfManager::active(), row.keepsClips);
        EXPECT_EQ(AdvertManager::active(), row.adverts);
        EXPECT_EQ(GameManager::isSupported(), row.adverts);

        int ends = 0;
        // Declared after the counter, so it is destroyed first at the end of each pass: the signal
        // is disconnected before the variable its handler refers to goes away.
        platform::ScopedConnection counting = AdvertManager::adEndSignal.add([&ends] { ++ends; });
        AdvertManager::show_full_advert();
        EXPECT_EQ(ends, row.fullAdvertEnds);
        AdvertManager::show_admob_advert();  // ends at once on every kind
        // The counter runs on from the full-screen request: 1 + 1 = 2 on Android and iOS, 0 + 1 =
        // 1 on Kindle, where that request gave no signal.
        EXPECT_EQ(ends, row.fullAdvertEnds + 1);
    }
    EXPECT_EQ(Global::device, built);
}

TEST(StartUp, BackBeforeMainIsThePlatformsAndAfterItTheApps) {
    Start start;
    start.launch();
    EXPECT_TRUE(Start::app().keyDown(platform::keys::BACK));  // nothing listens: the app would leave
    // The unhandled Back counts as a request to leave. It is cleared so that the later check
    // speaks only for the second Back, which Main handles.
    Start::app().clearExitRequest();
    ASSERT_TRUE(start.untilMain());
    // Before the first screen Back asks to leave, and the app stays.
    EXPECT_FALSE(Start::app().keyDown(platform::keys::BACK));
    EXPECT_FALSE(Start::app().exitRequested());
    ASSERT_TRUE(start.untilStarted());
    EXPECT_EQ(StateManager::currentStateName(), "ScreenPack");
    // The prompt opened over the splash stays on top: the first screen and the banner strip
    // above it go in beneath it.
    ASSERT_EQ(start.stage->numChildren(), 4);
    // Child 0 is the entry object, so the screen follows at 1, the banner strip at 2 and the
    // prompt on top at 3.
    EXPECT_EQ(start.stage->getChildAt(1), StateManager::currentState());
    EXPECT_EQ(start.stage->getChildAt(2), std::static_pointer_cast<platform::DisplayObject>(AdvertManager::admob()));
    EXPECT_NE(std::dynamic_pointer_cast<MessageDisplay>(start.stage->getChildAt(3)), nullptr);
}

TEST(StartUp, AnErrorEscapingAHandlerLeavesTheAppRunning) {
    Start start;
    start.launch();
    ASSERT_TRUE(start.untilStarted());
    auto screen = StateManager::currentState();
    int frames = 0;
    screen->addEventListener(platform::events::ENTER_FRAME, [&](platform::Event&) {
        // Counted before the throw, so 3 means the handler was called again after each error: the
        // listener stays on and the following frames still run.
        ++frames;
        throw std::runtime_error("a broken handler");
    });
    platform::runtime().advanceFrames(3);
    EXPECT_EQ(frames, 3);  // the loop went on every frame
    EXPECT_EQ(StateManager::currentState(), screen);
    EXPECT_FALSE(Start::app().exitRequested());
}

TEST(StartUp, BackgroundSilencesSoundAndForegroundRestoresTheSavedSettings) {
    Start start;
    start.launch();
    ASSERT_TRUE(start.untilStarted());
    // Music is switched off in the saved settings before the app goes to the background. This
    // tells a restore of the settings, which gives sound 1 and music 0, from one that simply turns
    // both up.
    Save::music_vol(0);
    Start::app().deactivate();
    EXPECT_EQ(SoundManager::soundVol(), 0);
    EXPECT_EQ(SoundManager::musicVol(), 0);
    EXPECT_FALSE(Start::app().keepAwake());
    // A clip's frame sound goes through the sound manager too: an effect, silent meanwhile.
    std::string error;
    auto doc = platform::ClipDocument::parse(
        R"({"format":"clip","version":1,"frames":2,"width":10,"height":10,"sounds":{"2":"VX_SFX_Sweep1"}})", ".",
        error);
    ASSERT_TRUE(doc) << error;
    auto clip = platform::MovieClip::create(doc, &error);
    ASSERT_TRUE(clip) << error;
    // Reaching frame 2 starts the sound the clip lists for it. This has to happen while the app is
    // in the background: the sound then exists at volume 0, and activate must raise that same
    // sound to 1, not just the setting for later ones.
    clip->gotoAndStop(2);
    auto sweep = SoundManager::getSound(SoundManager::VX_SFX_Sweep1);
    ASSERT_TRUE(sweep);
    EXPECT_DOUBLE_EQ(sweep->volume(), 0);
    Start::app().activate();
    EXPECT_EQ(SoundManager::soundVol(), 1);
    EXPECT_EQ(SoundManager::musicVol(), 0);  // music off stays off
    EXPECT_DOUBLE_EQ(sweep->volume(), 1);
    EXPECT_TRUE(Start::app().keepAwake());
}

// The application object is a shared instance that outlives a single start, so listeners left on
// it would still be called after the objects behind them had gone.
TEST(StartUp, ExitingDropsTheAppWideListenersAndLeaves) {
    Start start;
    start.launch();
    ASSERT_TRUE(start.untilStarted());
    Start::app().exiting();
    EXPECT_TRUE(Start::app().exitRequested());
    EXPECT_FALSE(Start::app().hasEventListener(platform::events::KEY_DOWN));
    EXPECT_FALSE(Start::app().hasEventListener(platform::events::ACTIVATE));
    EXPECT_FALSE(Start::app().hasEventListener(platform::events::DEACTIVATE));
}

TEST(StartUp, SplashPictureNames) {
    struct Row {
        int w, h;
        const char* name;
    };
    // The rows sit on both limits. A longer side of 512 is still small and 513 is large; a ratio
    // of long to short side of exactly 1.4 (700 / 500, 504 / 360) is not yet long, while 701 / 500
    // is. The 960 x 540 row shows that the sides are compared by length: 960 / 540 is about 1.78,
    // so it is long, although height over width would be below 1.
    const Row rows[] = {
        {384, 512, "default_small"},      {384, 513, "default_large"},        {320, 512, "default_long_small"},
        {500, 700, "default_large"},      {500, 701, "default_long_large"},   {360, 504, "default_small"},
        {960, 540, "default_long_large"}, {1080, 1920, "default_long_large"},
    };
    for (const auto& r : rows) EXPECT_EQ(Preloader::pictureName(r.w, r.h), r.name) << r.w << "x" << r.h;
}

TEST(StartUp, WeakHeapRule) {
    struct Row {
        const char* heap;
        bool weak;
    };
    // An "m" is dropped wherever it stands, so "m64" and "64" both read as 64, which is the last
    // weak value. "64.5m" is above it, so the fraction counts and is not cut off. Text that gives
    // no number, including the empty one and "64M", is not weak, which leaves animations on when
    // the heap is unknown.
    const Row rows[] = {{"64m", true}, {"65m", false}, {"16m", true}, {"64", true},   {"64.5m", false},
                        {"m64", true}, {"64M", false}, {"", false},   {"abc", false}, {"256m", false}};
    for (const auto& r : rows) EXPECT_EQ(Main::weakHeap(r.heap), r.weak) << "'" << r.heap << "'";
    // An empty stack still leaves its label and the space after it, so the text keeps the same
    // shape with or without one.
    EXPECT_EQ(Main::errorText("std::runtime_error", "bad", ""),
              "Error: name: std::runtime_error, message: bad, stack: ");
}

}  // namespace
