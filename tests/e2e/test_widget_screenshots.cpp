// Pictures of the carousel, the card flip, the how-to-play slides and the pyramid, drawn from
// the generated content at two phone sizes into the build tree, for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/Embed.h"
#include "classes/managers/BackgroundManager.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/game/Pyramid.h"
#include "classes/vexlo/ui/InstructionDisplay.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"
#include "platform/io/KeyValueStore.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "tesmo/bitmap/BitmapFlip.h"
#include "tesmo/ui/SwiperLoop.h"
#include "support/Files.h"
#include "support/game/Phone.h"

namespace fs = std::filesystem;
using platform::make;

namespace {

const fs::path kApp = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app";
const fs::path kShots = fs::path(TEST_BINARY_DIR) / "widget-shots";

// Each run gets its own phone of the parameter's width and height, with a screen sprite on its
// stage. Tests add widgets to that sprite, move time on with frames() and save pictures with
// shot().
class WidgetShots : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        // This check comes before the phone is built, so a failure here skips the test body and
        // leaves phone empty for TearDown.
        ASSERT_TRUE(fs::exists(kApp / "xml" / "packs2.xml")) << "no generated content at " << kApp;
        fs::create_directories(kShots);
        auto [w, h] = GetParam();
        phone.emplace(w, h, phonetest::Content{.application = kApp});
        stage = phone->stage;
        screen = make<platform::Sprite>();
        stage->addChild(screen);
        BackgroundManager::init(*screen);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, when there is no phone or
        // stage to touch.
        if (!phone) return;
        stage->removeChildren();
        // The message after << is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(phone->faults.empty()) << phone->faults.front();
    }

    std::string size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
    // Returns the same frame that was written to disk, so a test can check pixels of the saved
    // picture. The size in the file name keeps the two phone sizes from overwriting each other.
    const platform::BitmapData& shot(const std::string& name) {
        auto& frame = stage->render();
        support::writeBytes(kShots / (name + "_" + size() + ".png"), platform::encodePng(frame));
        return frame;
    }
    std::shared_ptr<platform::BitmapData> picture(const std::string& rel) {
        std::ifstream in(kApp / rel, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        return platform::decodeImage(bytes);
    }
    // A card side: the picture stretched to w x h, its origin at its top centre.
    std::shared_ptr<platform::Sprite> card(const std::string& rel, double w, double h) {
        auto side = make<platform::Sprite>();
        auto bitmap = make<platform::Bitmap>(picture(rel), platform::PixelSnapping::Auto, true);
        bitmap->setWidth(w);
        bitmap->setHeight(h);
        // Half the width to the left puts the origin at the centre: a card 432 wide spans -216 to
        // 216.
        bitmap->setX(-w / 2);
        side->addChild(bitmap);
        return side;
    }
    std::vector<std::string> packIds() const {
        std::vector<std::string> ids;
        for (auto& entry : fs::directory_iterator(kApp / "vexlos" / "cards")) {
            std::string name = entry.path().stem().string();
            // Keeps the fronts and drops names ending in "_back". The length test must come first:
            // for a shorter name, size() - 5 would wrap round and substr would throw.
            if (name.size() < 5 || name.substr(name.size() - 5) != "_back") ids.push_back(name);
        }
        // Directory order is unspecified; sorting gives the same carousel order and the same first
        // card on each run.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void frames(int n) { platform::runtime().advanceFrames(n); }

    std::optional<phonetest::Phone> phone;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::Sprite> screen;
};

TEST_P(WidgetShots, ACarouselOfCardsMidSwipe) {
    const int w = Size::stageWidth(), h = Size::stageHeight();
    // Cards take four fifths of the width at 3:4, so a stage 540 wide gives 432 x 576.
    const double cw = 0.8 * w, ch = cw * 4 / 3;
    auto loop = make<SwiperLoop>(w, h, &Size::sf);
    loop->setY(std::floor(0.12 * h));
    screen->addChild(loop);
    std::vector<std::shared_ptr<platform::Sprite>> cards;
    for (auto& id : packIds()) cards.push_back(card("vexlos/cards/" + id + ".png", cw, ch));
    ASSERT_GE(cards.size(), 3u);
    loop->create(cards);
    shot("carousel_settled");
    // A drag a third of the way to the next card, held.
    double y = loop->y() + ch / 2;
    stage->pointerDown(w / 2.0, y);
    frames(1);
    // Six steps of w / 18 add up to w / 3: on a 540-wide stage, 30 pixels a step and 180 in all. A
    // frame after each step lets code that runs per frame see the drag.
    for (int i = 1; i <= 6; ++i) {
        stage->pointerMove(w / 2.0 - i * w / 18.0, y);
        frames(1);
    }
    auto& mid = shot("carousel_mid_swipe");
    // Compares the centre of the stage with a point two pixels from its right edge at the same
    // height; a blank or single-colour frame would fail.
    EXPECT_NE(mid.getPixel32(w / 2, static_cast<int>(y)), mid.getPixel32(w - 2, static_cast<int>(y)));
    // Released exactly where the last move ended, so letting go adds no distance to the drag.
    stage->pointerUp(w / 2.0 - w / 3.0, y);
    // The carousel gets 45 frames to settle before its position is read.
    frames(45);
    EXPECT_EQ(loop->get_position(), 1);
    shot("carousel_next_card");
    loop->cleanup();
}

TEST_P(WidgetShots, ACardFlippedToItsBack) {
    const int w = Size::stageWidth(), h = Size::stageHeight();
    const double cw = 0.8 * w, ch = cw * 4 / 3;
    auto holder = make<platform::Sprite>();
    holder->setX(std::floor(w / 2.0));
    holder->setY(std::floor(0.12 * h));
    screen->addChild(holder);
    std::string id = packIds().front();
    auto front = card("vexlos/cards/" + id + ".png", cw, ch);
    auto back = card("vexlos/cards/" + id + "_back.png", cw, ch);
    back->setVisible(false);
    holder->addChild(front);
    holder->addChild(back);
    auto flip = make<BitmapFlip>();
    holder->addChild(flip);
    bool done = false;
    // The handler captures locals by reference, which works because it fires while frames() runs
    // inside this test.
    flip->signal.add([&] {
        back->setVisible(true);
        holder->removeChild(flip);
        done = true;
    });
    // The cards' origin is at their top centre, so -cw / 2 is their left edge in the holder.
    flip->flip_movieclip(*front, *back, -cw / 2, 0);
    // Hidden only after the flip has been given both sides. From here until the signal neither
    // card is visible, so the two mid-flip pictures show only what the flip draws.
    front->setVisible(false);
    frames(5);
    shot("card_flip_first_half");
    frames(8);
    shot("card_flip_second_half");
    frames(10);
    // The signal must have fired within the 5 + 8 + 10 = 23 frames run so far.
    EXPECT_TRUE(done);
    shot("card_flipped");
}

TEST_P(WidgetShots, AHowToPlaySlide) {
    auto slides = make<InstructionDisplay>();
    screen->addChild(slides);
    shot("how_to_play_1");
    stage->pointerDown(Size::stageWidth() * 0.7, Size::stageHeight() * 0.5);
    stage->pointerUp(Size::stageWidth() * 0.7, Size::stageHeight() * 0.5);
    // No frame runs between the tap and this check, so the slide index has to change during the
    // pointer calls themselves.
    EXPECT_EQ(slides->current_slide(), 1);
    shot("how_to_play_2");
}

TEST_P(WidgetShots, ThePyramidWithARowOpenAndStripsBelow) {
    const int w = Size::stageWidth(), h = Size::stageHeight();
    // As the pyramid round lays it out under a picture area and a clock.
    double top = w * 360.0 / 640 + Size::sf(40);
    int s = static_cast<int>((h - top - Size::sf(20)) / 5);
    // The height left over is split into five; this cap keeps five cells within the width, at most
    // 108 each when w is 540.
    s = std::min(s, w / 5);
    auto pyramid = make<Pyramid>();
    pyramid->create(s);
    pyramid->create_strips({"150", "300", "600", "1200", "2400"});
    pyramid->setX(std::floor(w / 2.0));
    pyramid->setY(top + Size::sf(10));
    screen->addChild(pyramid);
    pyramid->highlight_btn(1);
    pyramid->highlight_btn(6);
    pyramid->enable_pyramid_layer(3);
    frames(20);
    shot("pyramid_row3");
    // The strips go before the second picture, which therefore shows the pyramid without them.
    pyramid->remove_strips();
    pyramid->enable_pyramid_layer(6);
    frames(20);
    shot("pyramid_closed");
}

INSTANTIATE_TEST_SUITE_P(Phones, WidgetShots, ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)),
                         [](const auto& info) {
                             // Becomes the suffix of the test name, such as 540x960; GoogleTest
                             // needs it to be unique and free of punctuation.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
