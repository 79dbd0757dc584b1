// Pictures of the pack screen and the game menu, drawn from the generated content at two phone
// sizes into the build tree, for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "classes/managers/BackgroundManager.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/MenuPhone.h"
#include "classes/managers/Save.h"
#include "classes/screens/ScreenPack.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/vexlo/pack/Pack.h"
#include "platform/core/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "tesmo/ui/SwiperLoop.h"

namespace fs = std::filesystem;

namespace {

// Each test puts saved play into the pack model, opens a screen through StateManager, lets the
// virtual clock run until the screen has settled or is midway through a move, and writes the stage
// to a PNG. The model and settings must be changed before the screen is opened, since it is built
// from them. TearDown also fails a test in which the phone recorded a fault.
const fs::path kShots = fs::path(TEST_BINARY_DIR) / "screen-shots";

class ScreenShots : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(menutest::generatedApp() / "xml" / "packs2.xml"));
        fs::create_directories(kShots);
        phone = std::make_unique<menutest::MenuPhone>(GetParam().first, GetParam().second);
        // The background draws into the stage's first child, so the phone, which makes the stage,
        // has to exist by now.
        BackgroundManager::init(*phone->stage->getChildAt(0)->self<platform::Sprite>());
    }
    void TearDown() override {
        EXPECT_TRUE(phone->faults.empty()) << phone->faults.front();
        phone.reset();
    }
    std::string size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
    const platform::BitmapData& shot(const std::string& name) {
        auto& frame = phone->stage->render();
        auto png = platform::encodePng(frame);
        std::ofstream(kShots / (name + "_" + size() + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return frame;
    }

    std::unique_ptr<menutest::MenuPhone> phone;
};

TEST_P(ScreenShots, TheGameMenuFirstAndPyramidPages) {
    auto& pack = PackManager::packVec[0];
    // A 0 is a level played without a win, which differs from a level not yet played, whose score
    // is -1.
    const int wins[] = {18, 0, 21, 24};
    for (int l = 0; l < 4; ++l) pack.getRound(0).setScore(l, wins[l]);
    // Chosen before the menu is opened, so that it shows the pack whose scores were just set.
    PackManager::currentPackNum = 0;
    StateManager::state<ScreenGameMenu>();
    phone->seconds(2);
    auto menu = phone->screen<ScreenGameMenu>();
    ASSERT_TRUE(menu && menu->carousel());
    shot("game_menu_first_page");
    // Positions count from 0, so this is the fifth page, the one after the four levels scored
    // above. The frames that follow let the carousel redraw there.
    menu->carousel()->set_position(4);
    phone->frames(2);
    shot("game_menu_pyramid_page");
}

TEST_P(ScreenShots, ThePackScreenAndALockedCardTurned) {
    // Some play in the free pack shows its label; the second pack is locked.
    PackManager::packVec[0].getRound(0).setScore(0, 1200);
    // With this on, the instruction slides would lie over the cards, as the last test here shows.
    Save::show_instructions(false);
    StateManager::state<ScreenPack>();
    phone->frames(6);
    auto screen = phone->screen<ScreenPack>();
    ASSERT_TRUE(screen && screen->carousel());
    shot("pack_screen");
    // The locked card is brought to the centre before it is tapped, because the tap goes to where
    // the card is drawn.
    screen->carousel()->set_position(1);
    phone->frames(2);
    auto card = screen->cards()[1];
    phone->tap(*card);
    // Four frames after the tap the card is still turning. The 0.7 s further on completes the
    // turn, which backShowing confirms before the last shot.
    phone->frames(4);
    shot("pack_card_turning");
    phone->seconds(0.7);
    ASSERT_TRUE(card->backShowing());
    shot("pack_card_back");
}

TEST_P(ScreenShots, ThePackScreenUnderTheSlides) {
    Save::show_instructions(true);
    StateManager::state<ScreenPack>();
    phone->frames(6);
    shot("pack_screen_slides");
}

// The name of each run ends in its size, for example 540x960.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenShots, ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
