/*
 * Checks that decoding an image reports its result through a callback on a later frame, once, and
 * not at all after a cancel. A test encodes a generated picture, starts a decode, then drives the
 * shared runtime by hand with runFrame or advanceFrames and looks at a Delivery that noted what
 * arrived and when. Expected frame numbers are absolute, so the fixture resets the runtime's clock
 * around each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Pictures.h"
#include "platform/core/Runtime.h"
#include "platform/image/ImageDecoder.h"

using namespace platform;

namespace {

// What one callback was given, and on which frame.
struct Delivery {
    int calls = 0;
    std::uint64_t frame = 0;
    std::shared_ptr<BitmapData> bitmap;
    std::string error;

    // The lambda holds this Delivery by address, so the object must stay where it is and outlive
    // any load that can still call back.
    ImageDone callback() {
        return [this](std::shared_ptr<BitmapData> b, const std::string& e) {
            ++calls;
            frame = runtime().frameCount();
            bitmap = std::move(b);
            error = e;
        };
    }
};

class ImageDecoderTest : public ::testing::Test {
protected:
    // After the reset the first frame a test runs has number 1, which the frame checks below count
    // on.
    void SetUp() override { runtime().resetClock(); }
    void TearDown() override { runtime().resetClock(); }
};

}  // namespace

TEST_F(ImageDecoderTest, DeliversOnALaterFrameOnce) {
    auto source = pictures::noise(30, 20, true);
    Delivery good, broken;
    auto load = ImageDecoder::decode(encodePng(*source), good.callback());
    // The returned load is dropped at once, yet the failure must still be delivered: letting go of
    // the handle is not a cancel.
    ImageDecoder::decode({0xff, 0xd8, 0xff, 0x00}, broken.callback());
    EXPECT_EQ(good.calls, 0);
    EXPECT_EQ(broken.calls, 0);
    EXPECT_TRUE(load.pending());

    // One frame is enough for delivery; the other two would expose a repeated callback as calls
    // above 1.
    runtime().advanceFrames(3);
    ASSERT_EQ(good.calls, 1);
    EXPECT_EQ(good.frame, 1u);
    ASSERT_TRUE(good.bitmap) << good.error;
    EXPECT_EQ(pictures::pixels(*good.bitmap), pictures::pixels(*source));
    EXPECT_FALSE(load.pending());
    EXPECT_EQ(broken.calls, 1);
    EXPECT_EQ(broken.bitmap, nullptr);
    EXPECT_NE(broken.error, "");
}

TEST_F(ImageDecoderTest, StartedInsideAFrameDeliversOnTheNext) {
    Delivery delivery;
    auto png = encodePng(*pictures::noise(4, 4, true));
    // The posted job runs within frame 1, so its decode may not deliver until frame 2.
    runtime().post([&] { ImageDecoder::decode(png, delivery.callback()); });
    runtime().runFrame();
    EXPECT_EQ(delivery.calls, 0);
    runtime().runFrame();
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_EQ(delivery.frame, 2u);
}

TEST_F(ImageDecoderTest, CancelledLoadNeverCallsBack) {
    Delivery delivery;
    auto load = ImageDecoder::decode(encodePng(*pictures::noise(4, 4, true)), delivery.callback());
    // Copies stand for the same load, so a cancel through one also ends pending() on the other.
    ImageLoad copy = load;
    copy.cancel();
    EXPECT_FALSE(load.pending());
    runtime().advanceFrames(3);
    EXPECT_EQ(delivery.calls, 0);
}

TEST_F(ImageDecoderTest, FilesAreDecodedByContentNotName) {
    pictures::TempFolder temp;
    auto source = pictures::gradient(24, 16);
    support::writeBytes(temp.path() / "png-inside.jpg", encodePng(*source));
    support::writeBytes(temp.path() / "jpeg-inside.png", encodeJpeg(*source));
    support::writeBytes(temp.path() / "broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
    struct Case {
        const char* name;
        bool decodes;
    };
    const Case cases[] = {
        {"png-inside.jpg", true},
        {"jpeg-inside.png", true},
        {"broken.png", false},
        {"missing.png", false},
        {"", false},  // the folder itself
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Delivery delivery;
        loadImageFile(temp.path() / c.name, delivery.callback());
        EXPECT_EQ(delivery.calls, 0);
        runtime().runFrame();
        ASSERT_EQ(delivery.calls, 1);
        EXPECT_EQ(delivery.bitmap != nullptr, c.decodes) << delivery.error;
        EXPECT_EQ(delivery.error.empty(), c.decodes) << delivery.error;
        if (delivery.bitmap) {
            EXPECT_EQ(delivery.bitmap->width(), 24);
        }
    }
}

TEST_F(ImageDecoderTest, OversizeFileIsRefusedBeforeReading) {
    pictures::TempFolder temp;
    auto png = encodePng(*pictures::noise(16, 16, true));
    support::writeBytes(temp.path() / "big.png", png);
    ImageLimits limits;
    // One byte below the file's length, the smallest excess that has to be refused.
    limits.maxBytes = png.size() - 1;
    Delivery delivery;
    loadImageFile(temp.path() / "big.png", delivery.callback(), limits);
    runtime().runFrame();
    ASSERT_EQ(delivery.calls, 1);
    EXPECT_EQ(delivery.bitmap, nullptr);
    EXPECT_NE(delivery.error.find("too large"), std::string::npos) << delivery.error;
}
