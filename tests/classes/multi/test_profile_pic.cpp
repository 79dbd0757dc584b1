/*
 * Drives ProfilePic through its whole course: a load request arms a one-second timer, the timer
 * starts a download, and the reply becomes a scaled, masked picture or is dropped. Two clocks are
 * involved: the timer runs on the runtime's clock, which the tests advance by hand, while
 * downloads take real time from a small HTTP host on its own threads. The usual order is therefore
 * load_pic, advanceMs past one second, then pump until the picture shows. The host notes the ids
 * it was asked for, which lets a test prove that a request was not made.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/game/Phone.h"
#include "classes/managers/Facebook.h"
#include "classes/vexlo/multi/ProfilePic.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Runtime.h"
#include "platform/image/ImageCodec.h"
#include "support/TestServer.h"
#include "server/ServerHarness.h"
#include "tesmo/display/RectSpirte.h"

namespace {

using support::pumpFor;
using support::pumpUntil;

// A picture host: /<id>/picture answers by id. "wWxH" a PNG of that size, "big" a PNG beyond the
// byte cap, "text" a page that is no picture, "late" a 30 x 30 PNG after a real pause; anything
// else 404.
class PictureHost {
public:
    PictureHost() {
        http_.Get(R"(/([^/]+)/picture)", [this](const httplib::Request& req, httplib::Response& res) {
            std::string id = req.matches[1];
            {
                // Handlers run on the server's threads while the test reads the list. The id is
                // noted before the answer is made, so late and failing requests count too.
                std::lock_guard lock(mutex_);
                seen_.push_back(id);
            }
            int w = 0, h = 0;
            // A result of 2 means that both numbers were read: "w50x100" gives w = 50 and h = 100.
            // The other ids do not begin with w, so they fall through to the names below.
            if (std::sscanf(id.c_str(), "w%dx%d", &w, &h) == 2) {
                res.set_content(png(w, h), "image/png");
            } else if (id == "big") {
                std::string bytes = png(8, 8);
                // A valid small PNG followed by a full cap's worth of zeros, so the bytes begin
                // like a good picture and the total length is over the limit.
                bytes.append(ProfilePic::MAX_PICTURE_BYTES, '\0');
                res.set_content(bytes, "image/png");
            } else if (id == "text") {
                res.set_content("<html>no</html>", "text/html");
            } else if (id == "late") {
                // Real time, not the runtime's clock: advanceMs cannot shorten it.
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                res.set_content(png(30, 30), "image/png");
            } else {
                res.status = 404;
            }
        });
        // Closing a connection after one request leaves no idle one to hold up stop() in the
        // destructor.
        http_.set_keep_alive_max_count(1);
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureHost() {
        http_.stop();
        thread_.join();
    }
    static std::string png(int w, int h) {
        // A single opaque colour, so a rendered pixel can be compared exactly whatever the
        // scaling.
        platform::BitmapData data(w, h, false, 0xFF3366CC);
        auto bytes = platform::encodePng(data);
        return std::string(bytes.begin(), bytes.end());
    }
    std::string address(const std::string& id) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + id + "/picture?type=large";
    }
    std::vector<std::string> seen() {
        // Returns a copy made under the lock, so the caller can compare it while requests still
        // come in.
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> seen_;
};

// A phone with a stage scale of 1 and the frames the box uses.
phonetest::Content content() {
    return {.frames = {
                {"message_popup", 40, 40, phonetest::solid(phonetest::kBlue)},
                {"message_popup_frame", 40, 40, [](int x, int y) {
                     // A border 4 pixels wide with a transparent middle: in a 40 x 40 frame, x or
                     // y of 0 to 3 and 36 to 39 is red. The picture below stays visible through
                     // the opening.
                     return x < 4 || y < 4 || x >= 36 || y >= 36 ? phonetest::kRed : 0u;  // an open frame
                 }},
                {"loading_spinner", 20, 20, phonetest::solid(phonetest::kYellow)},
            }};
}

class ProfilePicTest : public ::testing::Test {
protected:
    ProfilePicTest() : phone(400, 700, content()) {}
    // This body runs before the members are destroyed, so open downloads finish while the host and
    // the phone still exist.
    ~ProfilePicTest() override { pumpUntil([] { return platform::Http::pendingCount() == 0; }); }
    // The box is held twice, by the stage and by the caller, and stays alive until both let go.
    std::shared_ptr<ProfilePic> box() {
        auto pic = platform::make<ProfilePic>();
        phone.stage->addChild(pic);
        return pic;
    }
    bool shown(ProfilePic& pic) {
        return pumpUntil([&] { return pic.picture() != nullptr; });
    }

    phonetest::Phone phone;
    PictureHost host;
};

TEST_F(ProfilePicTest, OnlyTheLastOfABurstIsFetchedOneSecondLater) {
    auto pic = box();
    for (int i = 0; i < 10; ++i) {
        pic->load_pic(host.address("w" + std::to_string(20 + i) + "x20"), 60, 60);
        // Calls come at 0, 200, up to 1800 ms. A timer that was not restarted by later calls would
        // fire at 1000 ms, inside this loop, and loading() would no longer be empty.
        platform::runtime().advanceMs(200);
        EXPECT_TRUE(pic->loading().empty()) << i;
    }
    platform::runtime().advanceMs(700);  // 0.9 s after the tenth
    EXPECT_TRUE(pic->loading().empty());
    EXPECT_TRUE(pic->spinner());
    // Now 1.1 s after the tenth call, whose id is w29x20 since i ends at 9.
    platform::runtime().advanceMs(200);
    // Out by now (or already in, from a quick host).
    EXPECT_TRUE(pic->loading() == host.address("w29x20") || pic->picture());
    ASSERT_TRUE(shown(*pic));
    EXPECT_EQ(host.seen(), std::vector<std::string>{"w29x20"});
    EXPECT_FALSE(pic->spinner());
}

TEST(ProfilePicAddress, UserIdOfAnAddress) {
    struct Case {
        const char* address;
        const char* id;
    };
    // The id is the path segment just before a final "/picture", with or without a query. A
    // missing segment, a longer word such as "pictures" or a path that goes on after it gives an
    // empty text.
    for (const Case& c : {Case{"http://h:1/pictures/42/picture?type=large", "42"}, Case{"http://h/42/picture", "42"},
                          Case{"http://h/pictures/VXab/picture?type=small", "VXab"}, Case{"http://h/pictures/42", ""},
                          Case{"http://h/42/picture/x", ""}, Case{"http://h/42/pictures?type=small", ""}})
        EXPECT_EQ(ProfilePic::userIdOf(c.address), c.id) << c.address;
    EXPECT_EQ(ProfilePic::userIdOf(Facebook::pictureAddress("42", true)), "42");
}

TEST_F(ProfilePicTest, SizeKeptWhenNotGiven) {
    auto pic = box();
    pic->load_pic(host.address("w10x10"), 100, 80);
    // Without a size the box keeps the 100 x 80 of the earlier call. The clock is not advanced, so
    // the sizes below are those of a box with no picture yet.
    pic->load_pic(host.address("w10x10"));
    EXPECT_EQ(pic->the_width, 100);
    EXPECT_EQ(pic->the_height, 80);
    EXPECT_DOUBLE_EQ(pic->width(), 100);  // laid out at once, before any picture
    EXPECT_DOUBLE_EQ(pic->height(), 80);
}

TEST_F(ProfilePicTest, TemporaryOrUnsafeIdsRequestNothing) {
    auto pic = box();
    for (const std::string& address :
         {host.address("VX123e4567-e89b"), host.address("..%2Fx"), std::string("file:///etc/w10x10/picture"),
          std::string("http://127.0.0.1:1/a b/picture?type=small")}) {
        // A good load is armed first, so the refused address must also cancel it. If it were
        // merely ignored, w10x10 would be fetched once the clock moves on.
        pic->load_pic(host.address("w10x10"), 50, 50);
        pic->load_pic(address, 50, 50);
        EXPECT_FALSE(pic->spinner()) << address;
        EXPECT_FALSE(pic->loadPending()) << address;
        EXPECT_DOUBLE_EQ(pic->width(), 50) << address;  // the placeholder alone
    }
    // Twice the one-second delay, so a timer left armed would have fired and its request would be
    // in the host's record.
    platform::runtime().advanceMs(2000);
    pumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(host.seen().empty());
    EXPECT_FALSE(pic->picture());
}

TEST_F(ProfilePicTest, CoverScalingAndMasks) {
    struct Case {
        bool frame;
        platform::Rectangle mask;
    };
    // The 50 x 100 picture must cover a 100 x 100 box, so the larger ratio wins: 100 / 50 = 2
    // against 100 / 100 = 1. It is drawn 100 x 200 and centred, which puts y at (100 - 200) / 2 =
    // -50. With a frame the mask is inset by 5 on each side, leaving 90 x 90.
    for (const Case& c : {Case{true, {5, 5, 90, 90}}, Case{false, {0, 0, 100, 100}}}) {
        auto pic = box();
        pic->load_pic(host.address("w50x100"), 100, 100, "", c.frame);
        platform::runtime().advanceMs(1100);
        ASSERT_TRUE(shown(*pic));
        auto& p = *pic->picture();
        EXPECT_DOUBLE_EQ(p.scaleX(), 2);
        EXPECT_DOUBLE_EQ(p.scaleY(), 2);
        EXPECT_DOUBLE_EQ(p.x(), 0);
        EXPECT_DOUBLE_EQ(p.y(), -50);
        EXPECT_TRUE(p.smoothing());
        ASSERT_TRUE(p.mask());
        auto bounds = p.mask()->getBounds(pic.get());
        EXPECT_DOUBLE_EQ(bounds.x, c.mask.x);
        EXPECT_DOUBLE_EQ(bounds.y, c.mask.y);
        EXPECT_DOUBLE_EQ(bounds.width, c.mask.width);
        EXPECT_DOUBLE_EQ(bounds.height, c.mask.height);
        // The frame, when there is one, is above the picture.
        if (c.frame) {
            EXPECT_GT(pic->getChildIndex(pic->getChildAt(pic->numChildren() - 2).get()), pic->getChildIndex(pic->picture().get()));
        }
        // Rendered: the box shows the picture's colour in its middle.
        auto& frame = phone.render();
        EXPECT_EQ(frame.getPixel32(50, 50), 0xFF3366CCu);
        // Taken off the stage so that the next case renders its own box alone.
        phone.stage->removeChild(pic);
    }
}

TEST_F(ProfilePicTest, ALateReplyOfAReplacedRequestIsDropped) {
    auto pic = box();
    pic->load_pic(host.address("late"), 60, 60);
    platform::runtime().advanceMs(1100);
    // Makes sure the first download is really out; otherwise the second call would just replace a
    // waiting timer.
    ASSERT_EQ(pic->loading(), host.address("late"));
    pic->load_pic(host.address("w40x60"), 60, 60);
    platform::runtime().advanceMs(1100);
    ASSERT_TRUE(shown(*pic));
    pumpUntil([] { return platform::Http::pendingCount() == 0; });
    // Longer than the host's 150 ms pause, so the late reply has had its chance. A width of 30
    // instead of 40 would mean that it replaced the newer picture.
    pumpFor(std::chrono::milliseconds(250));
    EXPECT_EQ(pic->picture()->bitmapData()->width(), 40);
}

TEST_F(ProfilePicTest, FailuresKeepTheSpinnerOverThePlaceholder) {
    // In turn: a 404, a page that is no picture, a reply over the byte cap, a PNG 3000 pixels
    // wide, and a size of zero.
    for (const char* id : {"missing", "text", "big", "w3000x10", "w0x0"}) {
        auto pic = box();
        pic->load_pic(host.address(id), 60, 60);
        platform::runtime().advanceMs(1100);
        ASSERT_TRUE(pumpUntil([&] { return pic->loading().empty() || platform::Http::pendingCount() == 0; })) << id;
        pumpFor(std::chrono::milliseconds(60));
        EXPECT_FALSE(pic->picture()) << id;
        ASSERT_TRUE(pic->spinner()) << id;
        // A parent means that the spinner is still in the display tree, not just held by the box.
        EXPECT_TRUE(pic->spinner()->parent()) << id;
    }
}

TEST_F(ProfilePicTest, TheBoxEndsItsPendingLoadAndDownload) {
    auto loading = box();
    loading->load_pic(host.address("late"), 60, 60);
    platform::runtime().advanceMs(1100);
    // One box's download is out, the other's timer armed; then both boxes go.
    auto pending = box();
    pending->load_pic(host.address("w11x11"), 60, 60);
    ASSERT_FALSE(loading->loading().empty());
    // The stage lets go of both boxes first and the resets drop the test's own references. Only
    // then can their destructors end the download and the timer.
    phone.stage->removeChildren();
    pending.reset();
    loading.reset();
    platform::runtime().advanceMs(2000);
    pumpFor(std::chrono::milliseconds(250));
    // "late" was noted when its request arrived, before the box went. w11x11 is absent, so the
    // armed timer did not fire after its box was gone.
    EXPECT_EQ(host.seen(), std::vector<std::string>{"late"});
}

// The local server's picture host: a generated picture for a fixture id, 404 for any other.
TEST_F(ProfilePicTest, PicturesFromTheLocalServer) {
    auto dir = servertest::makeTempDir("mp-pics");
    mpserver::SqliteStore store((dir / "g.db").string());
    mpserver::ServerSettings settings;
    settings.saltWord = servertest::kWord;
    servertest::RunningServer server(store, settings, mpserver::SocialFixture{{"100001", "Sam", false}, {}});
    auto known = box();
    auto unknown = box();
    known->load_pic(server.base() + "/pictures/100001/picture?type=large", 100, 100, "", true);
    unknown->load_pic(server.base() + "/pictures/100009/picture?type=small", 50, 50);
    // One step takes both timers past their second, so both downloads start here.
    platform::runtime().advanceMs(1100);
    ASSERT_TRUE(shown(*known));
    EXPECT_DOUBLE_EQ(known->picture()->scaleX(), 0.5);  // 200 x 200 into 100 x 100
    pumpUntil([] { return platform::Http::pendingCount() == 0; });
    pumpFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(unknown->picture());
    EXPECT_TRUE(unknown->spinner());
    std::filesystem::remove_all(dir);
}

}  // namespace
