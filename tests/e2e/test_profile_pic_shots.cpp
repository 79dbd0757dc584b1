// Pictures of profile pictures drawn from the generated content and the local server's picture
// host, written into the build tree (tests/shots/) to be looked at: framed large and plain small
// boxes with their pictures, a temporary id's placeholder and a box still waiting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "classes/Embed.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/multi/ProfilePic.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"
#include "platform/io/KeyValueStore.h"
#include "support/TestServer.h"
#include "platform/tween/DelayedCall.h"
#include "server/ServerHarness.h"
#include "support/TempFolder.h"
#include "tesmo/display/RectSpirte.h"

namespace fs = std::filesystem;

namespace {

// The test runs a local server with a picture host, loads six profile boxes from it and writes the
// rendered stage to a PNG, once for each phone size. It mixes two clocks: the virtual one is moved
// by hand, while the server's answers arrive in real time and are waited for by pumping. The boxes
// and the widgets made from them share their indexes, which all later checks rely on. The test
// changes process-wide roots, timers and stores, and puts them back at its end.
const fs::path kApp = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app";
const fs::path kShots = fs::path(TEST_BINARY_DIR) / "shots";

struct Phone {
    int w, h;
};

class ProfilePicShots : public ::testing::TestWithParam<Phone> {};

TEST_P(ProfilePicShots, BoxesWithPicturesPlaceholderAndSpinner) {
    ASSERT_TRUE(fs::exists(kApp / "embed")) << "no generated content at " << kApp;
    TempFolder storage;
    // Timers and the clock are shared by the whole process, so what an earlier test left is
    // dropped first. The file roots must be set before Embed::init, and Size needs the stage
    // before anything is laid out.
    platform::DelayedCall::killAll();
    platform::runtime().resetClock();
    platform::Files::setApplicationRoot(kApp);
    platform::Files::setStorageRoot(storage.path());
    auto stage = platform::Stage::create(GetParam().w, GetParam().h);
    Size::init(*stage);
    Embed::init();

    auto dir = servertest::makeTempDir("mp-shots");
    mpserver::SqliteStore store((dir / "g.db").string());
    mpserver::ServerSettings settings;
    settings.saltWord = servertest::kWord;
    // The server knows players 100001 and 100002. The boxes below also ask for 100009, which it
    // does not know, and for a temporary id that starts with VX.
    servertest::RunningServer server(
        store, settings, mpserver::SocialFixture{{"100001", "Sam", false}, {{"100002", "Ada", true}}});
    const std::string host = server.base() + "/pictures/";

    const int W = Size::stageWidth(), H = Size::stageHeight();
    stage->addChild(platform::make<RectSpirte>(platform::Rectangle{0, 0, double(W), double(H)}, 0x2a6f97, 1));
    struct Box {
        std::string address;
        double side, x, y;
        bool frame;
    };
    // Whole pixel sides: a width of 540 gives 162 and 67 (67.5 cut), a width of 1080 gives 324 and
    // 135.
    const int large = static_cast<int>(W * 0.3), small = static_cast<int>(W / 8.0);
    // The order matters: 0 to 2 must get pictures, 3 and 5 are the temporary id, and 4 is the
    // unknown one that keeps its spinner.
    const Box boxes[] = {
        {host + "100001/picture?type=large", double(large), W * 0.1, H * 0.1, true},
        {host + "100002/picture?type=large", double(large), W * 0.6, H * 0.1, true},
        {host + "100001/picture?type=small", double(small), W * 0.1, H * 0.4, false},
        {host + "VX123e4567/picture?type=small", double(small), W * 0.3, H * 0.4, false},
        {host + "100009/picture?type=small", double(small), W * 0.5, H * 0.4, false},
        {host + "VX123e4567/picture?type=large", double(large), W * 0.1, H * 0.6, true},
    };
    std::vector<std::shared_ptr<ProfilePic>> pics;
    for (const auto& b : boxes) {
        auto pic = platform::make<ProfilePic>();
        pic->setX(b.x);
        pic->setY(b.y);
        stage->addChild(pic);
        pic->load_pic(b.address, int(b.side), int(b.side), "", b.frame);
        pics.push_back(pic);
    }
    platform::runtime().advanceMs(1100);
    // Real requests to the local server, so this pumps until the answers are in. Only the three
    // boxes of known players are waited for by picture, as the others never get one.
    ASSERT_TRUE(support::pumpUntil([&] { return pics[0]->picture() && pics[1]->picture() && pics[2]->picture(); }));
    // Lets the remaining requests finish, so that box 4 is judged after its answer and not while
    // it is still on the way.
    support::pumpUntil([] { return platform::Http::pendingCount() == 0; });
    EXPECT_FALSE(pics[3]->spinner());
    EXPECT_TRUE(pics[4]->spinner());  // unknown id: placeholder and spinner

    const auto& frame = stage->render();
    // Two players' pictures differ in colour; a picture is not the placeholder.
    auto centre = [&](const Box& b) { return frame.getPixel32(int(b.x + b.side / 2), int(b.y + b.side * 0.15)); };
    // The sample is taken halfway across and 15% down the box. For box 0 on a 540 x 960 stage, at
    // (54, 96) with side 162, that is pixel (135, 120).
    EXPECT_NE(centre(boxes[0]), centre(boxes[1]));
    EXPECT_NE(centre(boxes[0]), centre(boxes[5]));

    fs::create_directories(kShots);
    fs::path file = kShots / ("profile_pics_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png");
    auto png = platform::encodePng(frame);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

    // The boxes and the stage are let go before the timers, stores and roots they may use. The
    // store is closed while its storage root is still set.
    pics.clear();
    stage->removeChildren();
    platform::DelayedCall::killAll();
    platform::KeyValueStore::closeAll();
    platform::Files::setStorageRoot({});
    platform::Files::setApplicationRoot({});
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Phones, ProfilePicShots, ::testing::Values(Phone{540, 960}, Phone{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
