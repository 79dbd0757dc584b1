/*
 * Checks the game menu of a pack: which levels are open, which page is centred, and where taps
 * lead. The tests write scores into the first pack, open the menu, wait for the carousel that
 * appears once the banner load is settled, and then read the pages or tap on them. Most departures
 * first set leavingFor and change the screen about a second later, so tests check both moments.
 * The carousel holds four round pages at positions 0 to 3 and the pyramid at 4. Pack numbers and
 * the autoSwipe flag are static, so they are set before the menu opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "classes/managers/Save.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/screens/game/ScreenPyramidMenu.h"
#include "classes/screens/game/ScreenRoundMenu.h"
#include "classes/vexlo/game/Pyramid.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/nav/BackButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "classes/vexlo/ui/message/SignInPrompt.h"
#include "classes/screens/MenuPhone.h"
#include "support/ContentFolders.h"
#include "support/Files.h"
#include "classes/managers/Size.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/screens/ScreenPack.h"
#include "tesmo/ui/SwiperLoop.h"

namespace {

using Look = ScreenRoundMenu::Look;
using menutest::MenuPhone;

// Short names keep the nine looks of a round readable as one row in the table below.
constexpr Look H = Look::Highlighted, A = Look::Active, I = Look::Inactive;

// Reaches into the first pack, the one openMenu selects.
RoundInstance& round(int r) { return PackManager::packVec[0].getRound(r); }

// Fills whole rounds, the bonus level included. Even a score of 0 would count as played, since an
// unplayed level is marked by having no score.
void playRounds(int rounds, int score = 10) {
    for (int r = 0; r < rounds; ++r)
        for (int l = 0; l < RoundInstance::LEVELS; ++l) round(r).setScore(l, score);
}

// The last position of each layer, for layers of 5, 4, 3, 2 and 1 boxes: 0 to 4, 5 to 8, 9 to 11,
// 12 to 13, and 14. One win in a layer is enough for it to count as climbed.
void winLayers() {
    for (int level : {4, 8, 11, 13, 14}) PackManager::packVec[0].getPyramid().setScore(level, 100);
}

// Opens the first pack's menu and runs frames until its pages stand.
std::shared_ptr<ScreenGameMenu> openMenu(MenuPhone& phone) {
    // The pages are built after the banner has been dealt with, so the carousel is polled for up
    // to 10 steps. The result may be null or still lack a carousel, and callers assert both before
    // using it.
    PackManager::currentPackNum = 0;
    StateManager::state<ScreenGameMenu>();
    auto menu = phone.screen<ScreenGameMenu>();
    for (int i = 0; i < 10 && menu && !menu->carousel(); ++i) phone.frames();
    return menu;
}

// One row of the table: how to prepare the scores and what the menu must then show. progress is a
// plain function pointer, so the lambdas given to it cannot capture anything.
struct UnlockCase {
    const char* name;
    void (*progress)();
    std::vector<Look> round0;
    std::vector<std::string> labels0;
    Look round1Level0;
    bool pyramidOpen;
    int centred;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of UnlockCase.
// Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class UnlockRule : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockRule, OneNewLevelOpensAtATime) {
    MenuPhone phone;
    const auto& c = GetParam();
    // The scores have to be in place before the menu opens, because the looks and labels are
    // checked on the pages it builds from them.
    c.progress();
    auto menu = openMenu(phone);
    ASSERT_TRUE(menu && menu->carousel());
    phone.frames(2);
    ASSERT_EQ(menu->rounds().size(), 4u);
    EXPECT_EQ(menu->rounds()[0]->looks(), c.round0);
    EXPECT_EQ(menu->rounds()[0]->labels(), c.labels0);
    EXPECT_EQ(menu->rounds()[1]->looks()[0], c.round1Level0);
    EXPECT_EQ(menu->pyramidPage()->open(), c.pyramidOpen);
    // The menu opens on the page that holds the next unplayed level, and on the pyramid, position
    // 4, when all rounds are done.
    EXPECT_EQ(menu->carousel()->get_position(), c.centred);
    // Exactly one never-played level is open in the whole pack, or none once all are played.
    int highlighted = 0;
    for (auto& page : menu->rounds())
        for (auto look : page->looks()) highlighted += look == H;
    // The pyramid opens when all 36 levels have been played, and from then on no level is left to
    // highlight.
    EXPECT_EQ(highlighted, c.pyramidOpen ? 0 : 1);
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

// A played level is labelled with its score, an unplayed one with its number, and the unplayed
// ninth with SUPER. Finishing a round moves the highlight to the first level of the next one, and
// the centred page moves with it.
INSTANTIATE_TEST_SUITE_P(
    Table, UnlockRule,
    ::testing::Values(
        UnlockCase{"fresh", [] {}, {H, I, I, I, I, I, I, I, I}, {"1", "2", "3", "4", "5", "6", "7", "8", "SUPER"}, I,
                   false, 0},
        UnlockCase{"fourPlayed",
                   [] {
                       // The second level has a score of 0 on purpose: it must show as played with
                       // the label 0, and must not hold back the fifth level.
                       const int wins[] = {18, 0, 21, 24};
                       for (int l = 0; l < 4; ++l) round(0).setScore(l, wins[l]);
                   },
                   {A, A, A, A, H, I, I, I, I},
                   {"18", "0", "21", "24", "5", "6", "7", "8", "SUPER"},
                   I,
                   false,
                   0},
        UnlockCase{"firstRoundDone", [] { playRounds(1); }, {A, A, A, A, A, A, A, A, A},
                   {"10", "10", "10", "10", "10", "10", "10", "10", "10"}, H, false, 1},
        UnlockCase{"allPlayed", [] { playRounds(4); }, {A, A, A, A, A, A, A, A, A},
                   {"10", "10", "10", "10", "10", "10", "10", "10", "10"}, A, true, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameMenu, InactiveLabelsAreDimmedAndSuperMore) {
    MenuPhone phone;
    auto menu = openMenu(phone);
    ASSERT_TRUE(menu && menu->carousel());
    auto& page = menu->rounds()[0];
    // On a fresh pack only the first level is open, so its label is fully opaque. Index 3 stands
    // for the ordinary inactive levels and index 8 for the bonus level, which is fainter.
    EXPECT_DOUBLE_EQ(page->labelSprites()[0]->alpha(), 1);
    EXPECT_DOUBLE_EQ(page->labelSprites()[3]->alpha(), 0.8);
    EXPECT_DOUBLE_EQ(page->labelSprites()[8]->alpha(), 0.5);
    // The arguments are round, level and look, with round and level counted from 0, so the last
    // line asks for the ninth level of the second round.
    EXPECT_EQ(ScreenRoundMenu::frameOf(0, 0, H), "btn_blue_highlighted");
    EXPECT_EQ(ScreenRoundMenu::frameOf(3, 2, I), "btn_light_blue_inactive");
    EXPECT_EQ(ScreenRoundMenu::frameOf(1, 8, A), "btn_yellow_active");
}

// The tap fixes the target and the level at once, but the screen changes only after the buttons
// have flown out. The two waits bracket that moment: still the menu at 0.9 seconds, the puzzle by
// 1.1.
TEST(GameMenu, TheOpenLevelLeadsToItsPuzzleAfterTheFlyOut) {
    MenuPhone phone;
    round(0).setScore(0, 12);
    auto menu = openMenu(phone);
    ASSERT_TRUE(menu && menu->carousel());
    phone.seconds(1.5);  // the slide-in and the banner have ended
    // An inactive level does nothing.
    phone.tap(*menu->rounds()[0]->buttons()[5]);
    EXPECT_TRUE(menu->leavingFor().empty());
    phone.tap(*menu->rounds()[0]->buttons()[1]);
    EXPECT_EQ(menu->leavingFor(), "ScreenGame");
    EXPECT_EQ(PackManager::currentRoundNum, 0);
    EXPECT_EQ(PackManager::currentLevelNum, 1);
    phone.seconds(0.9);
    EXPECT_EQ(phone.current(), "ScreenGameMenu");
    phone.seconds(0.2);
    EXPECT_EQ(phone.current(), "ScreenGame");
}

// The drag begins in the centre of an open level's button, where a plain tap would open it.
// Waiting 2 seconds covers the roughly one second fly-out, so a late opening would be noticed too.
TEST(GameMenu, ADragThatStartsOnALevelButtonDoesNotOpenIt) {
    MenuPhone phone;
    auto menu = openMenu(phone);
    ASSERT_TRUE(menu && menu->carousel());
    phone.seconds(1.5);
    auto b = menu->rounds()[0]->buttons()[0]->getBounds(phone.stage.get());
    const double x = b.x + b.width / 2, y = b.y + b.height / 2;
    phone.drag(x, y, {x + 10, x + 30, x + 60});
    phone.seconds(2);
    EXPECT_TRUE(menu->leavingFor().empty());
    EXPECT_EQ(phone.current(), "ScreenGameMenu");
}

// An unclimbed pyramid leaves through the fly-out with round 5 and level 0 set. A climbed one
// skips the fly-out, so the end screen is checked with no time passing after the tap.
TEST(GameMenu, ThePyramidOpensTheFinalRoundOrTheEndWhenClimbed) {
    for (bool climbed : {false, true}) {
        SCOPED_TRACE(climbed);
        MenuPhone phone;
        playRounds(4);
        if (climbed) winLayers();
        auto menu = openMenu(phone);
        ASSERT_TRUE(menu && menu->carousel());
        phone.seconds(1.5);
        ASSERT_EQ(menu->carousel()->get_position(), 4);
        phone.tap(*menu->pyramidPage()->pyramid());
        if (climbed) {
            EXPECT_EQ(phone.current(), "ScreenGameEnd");  // at once
        } else {
            EXPECT_EQ(menu->leavingFor(), "ScreenGamePyramid");
            EXPECT_EQ(PackManager::currentRoundNum, 5);
            EXPECT_EQ(PackManager::currentLevelNum, 0);
            phone.seconds(1.1);
            EXPECT_EQ(phone.current(), "ScreenGamePyramid");
        }
    }
}

TEST(GameMenu, AGreyedPyramidTakesNoTaps) {
    MenuPhone phone;
    auto menu = openMenu(phone);
    ASSERT_TRUE(menu && menu->carousel());
    // A fresh pack opens on its first round, so the pyramid page is brought to the centre by hand.
    // Otherwise the tap would miss the pyramid and the test would pass for the wrong reason.
    menu->carousel()->set_position(4);
    phone.frames(2);
    phone.tap(*menu->pyramidPage()->pyramid());
    phone.seconds(1.2);
    EXPECT_EQ(phone.current(), "ScreenGameMenu");
    EXPECT_DOUBLE_EQ(menu->pyramidPage()->pyramid()->inactiveVec[0]->alpha(), 1);
}

// With autoSwipe set, the menu first shows the round just finished and then glides on by itself;
// without it, it opens on the next round directly. The flag works once, since opening the menu
// clears it.
TEST(GameMenu, AfterABonusLevelItGlidesToTheNextRoundOnce) {
    MenuPhone phone;
    playRounds(2);  // the bonus of round index 1 is played: the next round is 2
    ScreenGameMenu::autoSwipe = true;
    auto menu = openMenu(phone);
    ASSERT_TRUE(menu && menu->carousel());
    EXPECT_FALSE(ScreenGameMenu::autoSwipe);
    phone.frames(2);
    EXPECT_EQ(menu->carousel()->get_position(), 1);
    phone.seconds(1 + 0.1);
    // The expression comes to 6.4 seconds. One page of 540 units at 200 a second takes 2.7, so the
    // wait is twice that plus a second to spare.
    phone.seconds(540.0 * 2 / 200 + 1);  // the glide, slow: a page at 200 design units a second
    EXPECT_EQ(menu->carousel()->get_position(), 2);
    // The next visit opens on the new round at once.
    StateManager::state<ScreenGameMenu>();
    auto next = phone.screen<ScreenGameMenu>();
    // Waits for the pages as openMenu does, but on the second visit, where no glide is due and the
    // position must be 2 from the start.
    for (int i = 0; i < 10 && !next->carousel(); ++i) phone.frames();
    phone.frames(2);
    EXPECT_EQ(next->carousel()->get_position(), 2);
}

// Back is pressed in the gap between the screen's opening and the banner's arrival, so the fly-out
// has to work with no pages. The test keeps its pointer to the menu, which lets it look at the
// screen after it has been left.
TEST(GameMenu, BackBeforeThePagesExistLeavesWithoutThem) {
    MenuPhone phone;
    PackManager::currentPackNum = 0;
    StateManager::state<ScreenGameMenu>();
    auto menu = phone.screen<ScreenGameMenu>();
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->carousel());  // the banner is still on its way
    platform::Event click(platform::events::CLICK);
    // The event goes straight to the button, so the test does not depend on where the button
    // stands this early.
    menu->backButton()->dispatchEvent(click);
    EXPECT_EQ(menu->leavingFor(), "ScreenPack");
    phone.seconds(1.1);
    EXPECT_EQ(phone.current(), "ScreenPack");
    // The banner that came after did not build pages on the screen that went.
    EXPECT_FALSE(menu->carousel());
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

// Here the screen is replaced directly, without the fly-out. The load that was under way must then
// put neither banner nor pages on the old menu.
TEST(GameMenu, LeavingBeforeTheBannerDropsItsLoad) {
    MenuPhone phone;
    PackManager::currentPackNum = 0;
    StateManager::state<ScreenGameMenu>();
    auto menu = phone.screen<ScreenGameMenu>();
    StateManager::state<ScreenPack>();
    phone.frames(5);
    EXPECT_FALSE(menu->carousel());
    EXPECT_FALSE(menu->banner());
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

TEST(GameMenu, AMissingBannerStartsThePagesNearTheTop) {
    MenuPhone phone;
    // A pack whose banner is in neither folder: the current pack number names a pack of no id.
    PackManager::currentPackNum = 99;
    StateManager::state<ScreenGameMenu>();
    auto menu = phone.screen<ScreenGameMenu>();
    // Checked without running a frame: with no banner to wait for, the pages are there as soon as
    // the screen opens.
    ASSERT_TRUE(menu && menu->carousel());
    EXPECT_DOUBLE_EQ(menu->banner()->height(), 0);
    // A banner of height 0 takes no room, which leaves just the top margin above the carousel.
    EXPECT_EQ(menu->carousel()->y(), Size::sf(20));
}

// Runs at two screen sizes, so that a margin which is right at one scale and wrong at the other is
// caught.
TEST(GameMenu, EveryLevelButtonSitsInsideTheBubblePanelWithEvenMargins) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        MenuPhone phone(w, h);
        auto menu = openMenu(phone);
        ASSERT_TRUE(menu && menu->carousel()) << w;
        for (auto& page : menu->rounds()) {
            const platform::Rectangle panel = page->panel();
            ASSERT_FALSE(panel.isEmpty()) << w;
            platform::Rectangle grid;
            for (auto& button : page->buttons()) {
                // Measured in the page's own coordinates, the same ones the panel is given in.
                // Stage coordinates would shift with the carousel.
                const platform::Rectangle b = button->getBounds(page.get());
                EXPECT_GE(b.left(), panel.left()) << w << " level " << button->name();
                EXPECT_LE(b.right(), panel.right()) << w << " level " << button->name();
                EXPECT_GE(b.top(), panel.top()) << w << " level " << button->name();
                EXPECT_LE(b.bottom(), panel.bottom()) << w << " level " << button->name();
                // Grows to enclose all the buttons. This counts on an empty rectangle adding
                // nothing to the union; otherwise the origin would pull in the left and top edges.
                grid = grid.united(b);
            }
            EXPECT_NEAR(grid.left() - panel.left(), panel.right() - grid.right(), 1.5) << w;
            // The bottom row keeps at least a spacing off the panel's lower edge.
            EXPECT_GE(panel.bottom() - grid.bottom(), Size::sf(20)) << w;
        }
    }
}

TEST(GameMenu, AShortPackFileStillGivesNineLevelsARoundAndTheirRule) {
    MenuPhone phone;
    // Two games in the first round, none elsewhere, none in the pyramid.
    support::writeFile(phone.storage() / "vexlos/pack_everyday/pack.xml",
                           "<versions><pack><round1><game id=\"ev101\" points=\"25\" time=\"20\" words=\"9\"/>"
                           "<game id=\"ev102\" points=\"25\" time=\"20\" words=\"9\"/></round1></pack></versions>");
    // Starts again so that the pack is read from the file just written. The score is set
    // afterwards, on the newly loaded pack.
    phone.restart();
    round(0).setScore(0, 20);
    auto menu = openMenu(phone);
    ASSERT_TRUE(menu && menu->carousel());
    // The nine buttons a round and the fifteen boxes of the pyramid do not depend on how many
    // games the file lists. The second level, which does have a game, must still open after the
    // first and lead to its puzzle.
    for (auto& page : menu->rounds()) EXPECT_EQ(page->buttons().size(), 9u);
    EXPECT_EQ(menu->rounds()[0]->looks()[1], H);
    EXPECT_EQ(menu->pyramidPage()->pyramid()->activeVec.size(), 15u);
    phone.seconds(1.5);
    phone.tap(*menu->rounds()[0]->buttons()[1]);
    phone.seconds(1.1);
    EXPECT_EQ(phone.current(), "ScreenGame");
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

// The leaderboard button is there exactly when a games service is supported, so the test holds on
// platforms with and without one.
TEST(GameMenu, NoGamesServiceNoLeaderboardButton) {
    MenuPhone phone;
    auto menu = openMenu(phone);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->leaderboardButton() != nullptr, GameManager::isSupported());
    ASSERT_TRUE(menu->shareButton());
    // The share sheet is unavailable here: the tap changes nothing.
    int before = menu->numChildren();
    phone.seconds(1);
    phone.tap(*menu->shareButton());
    EXPECT_EQ(menu->numChildren(), before);
}

// Each placeholder is filled once, at its first occurrence, and a repeated one stays as written.
TEST(GameMenu, ShareTextReplacesTheFirstPlaceholdersOnly) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"I won [x] in [pack]!", "I won 1500 in Fun!"},
        {"[x] and [x] in [pack]", "1500 and [x] in Fun"},
        {"Play [pack] with me", "Play Fun with me"},
        {"[pack] [pack]", "Fun [pack]"},
        {"nothing here", "nothing here"},
    };
    for (auto& c : cases) EXPECT_EQ(ScreenGameMenu::shareText(c.text, "Fun", 1500), c.expected) << c.text;
    // A pack name holding a placeholder is not filled in.
    EXPECT_EQ(ScreenGameMenu::shareText("[pack]: [x]", "A [x] B", 7), "A [x] B: 7");
}

// Opening the prompt is enough to clear the flag, whatever the answer, so it is checked before the
// button event. Closing must also take both button listeners off, since the box is still held here
// after leaving its parent.
TEST(SignIn, ThePromptClearsTheFlagAndNoCloses) {
    MenuPhone phone;
    Save::show_googlegames(true);
    auto owner = platform::make<platform::Sprite>();
    phone.stage->addChild(owner);
    auto box = SignInPrompt::open(*owner);
    EXPECT_EQ(box->parent(), owner.get());
    EXPECT_FALSE(Save::show_googlegames());
    box->dispatchEvent(MessageDisplay::BTN1_CLICKED);
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_FALSE(box->hasEventListener(MessageDisplay::BTN1_CLICKED));
    EXPECT_FALSE(box->hasEventListener(MessageDisplay::BTN2_CLICKED));
}

}  // namespace
