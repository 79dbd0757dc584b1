/*
 * Checks the pack cards by themselves and the pack screen as the player uses it. The card tests
 * call Pack's static helpers or build a card with given values and look at its ribbons and label.
 * The screen tests open ScreenPack through openPacks, which waits for the cards to load, and then
 * tap and drag on a MenuPhone. Saved values such as the card position or the coins must be set
 * before the screen is opened or a card is tapped. Time moves only through the phone's frames and
 * seconds, so the waits decide which step of an animation is seen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Save.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/MenuPhone.h"
#include "classes/screens/ScreenIntro.h"
#include "classes/screens/ScreenPack.h"
#include "classes/vexlo/pack/Pack.h"
#include "classes/vexlo/ui/InstructionDisplay.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/nav/CloseButton.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "tesmo/ui/SwiperLoop.h"

namespace {

using menutest::MenuPhone;

// The pack list of the generated content: a free pack, then priced ones.
constexpr int kFree = 0, kLocked = 1;

// With slides set, the cards do not start until the slides close, so the wait below is skipped and
// the caller has to close them first.
std::shared_ptr<ScreenPack> openPacks(MenuPhone& phone, bool slides = false) {
    Save::show_instructions(slides);
    StateManager::state<ScreenPack>();
    auto screen = phone.screen<ScreenPack>();
    phone.frames(6);
    // The cards load one after another, each picture on a later frame.
    auto allLoaded = [&] {
        for (auto& card : screen->cards())
            if (!card->loaded()) return false;
        return true;
    };
    // Stops after 240 frames even if a card never loads. The null check lets the caller's ASSERT
    // report a screen that did not open.
    for (int i = 0; i < 240 && screen && !screen->slides() && !allLoaded(); ++i) phone.frames(1);
    return screen;
}

// Gives the player this many coins, all of them won in the free pack.
void giveCoins(int coins) {
    // One puzzle's score carries the whole sum, and nothing counts as spent, so currency() starts
    // at exactly this number.
    PackManager::packVec[kFree].getRound(0).setScore(0, coins);
    Save::currency_spent(0);
}

// Looks only at the stage's direct children and returns the first box, or null when none is open,
// so it also serves to check that a box has closed.
std::shared_ptr<MessageDisplay> stageBox(MenuPhone& phone) {
    for (auto& child : phone.stage->children())
        if (auto box = std::dynamic_pointer_cast<MessageDisplay>(child)) return box;
    return nullptr;
}

// The count is taken out of 41 and rounded to the nearest whole: 20 / 41 is 48.8, shown as 49, and
// 1 / 41 is 2.4, shown as 2. Counts above 41 stay at 100 and negative ones at 0.
TEST(PackCard, PercentOfTheProgressCount) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {20, 49}, {36, 88}, {41, 100}, {60, 100}, {-3, 0}};
    for (auto [count, shown] : cases) EXPECT_EQ(Pack::percent(count), shown) << count;
}

// The whole text has to be digits: "12x" and " 5" read as 0, not as 12 or 5. A number too large
// for an int becomes INT_MAX, so it cannot wrap round to a small or negative price.
TEST(PackCard, PricesReadWithoutFailingAndNeverBelowZero) {
    const std::pair<const char*, int> cases[] = {{"2000", 2000}, {"0", 0},      {"", 0},  {"abc", 0},
                                                 {"-50", 0},     {"12x", 0},    {" 5", 0}, {"99999999999", INT_MAX}};
    for (auto [text, coins] : cases) EXPECT_EQ(Pack::priceValue(text), coins) << text;
}

// In these rows a price without progress gives both ribbons whatever the lock flag says, any
// progress gives the label instead, and a free pack not yet played has neither.
TEST(PackCard, RibbonsOrLabelByPriceLockAndProgress) {
    MenuPhone phone;
    struct Case {
        const char* name;
        const char* lock;
        const char* price;
        int progress;
        bool newRibbon, lockedRibbon, label;
        const char* percent;
    } cases[] = {
        {"free, new", "0", "0", 0, false, false, false, ""},
        {"priced, locked, new", "1", "2000", 0, true, true, false, ""},
        {"priced, bought, new", "0", "2000", 0, true, true, false, ""},
        {"open, played", "0", "0", 20, false, false, true, "49%"},
        {"bought, played", "0", "2000", 36, false, false, true, "88%"},
    };
    for (auto& c : cases) {
        // A fresh card for each row, so no ribbon or label is left from the row before.
        auto card = platform::make<Pack>();
        card->create(0, "pack_everyday", "Name", "board", "About", c.lock, c.price, 10, c.progress, {0, 0, 400, 500});
        EXPECT_EQ(card->newRibbon() != nullptr, c.newRibbon) << c.name;
        EXPECT_EQ(card->lockedRibbon() != nullptr, c.lockedRibbon) << c.name;
        EXPECT_EQ(card->label() != nullptr, c.label) << c.name;
        EXPECT_EQ(card->percentText(), c.percent) << c.name;
    }
}

TEST(PackCard, PrizeAndProgressEachKeepToTheirHalfOfTheLabel) {
    MenuPhone phone;
    const std::pair<int, int> cases[] = {{0, 1}, {1200, 1}, {999999, 41}, {45, 20}};
    // The second width is twice the first, to show that the fit does not depend on the size of the
    // card.
    for (double cardW : {432.0, 864.0}) {
        for (auto [prize, progress] : cases) {
            auto card = platform::make<Pack>();
            card->create(0, "pack_everyday", "Name", "board", "About", "0", "0", prize, progress,
                         {0, 0, cardW, 1.3 * cardW});
            ASSERT_TRUE(card->label()) << prize;
            auto& label = *card->label();
            // Child 0 of the label sets the width that is halved. All bounds are taken in the
            // label's own coordinates, so they can be compared directly.
            const double middle = label.getChildAt(0)->getBounds(&label).width / 2;
            for (const char* name : {"prize_title", "prize_amount"}) {
                auto part = label.getChildByName(name);
                ASSERT_TRUE(part) << name;
                EXPECT_LE(part->getBounds(&label).right(), middle) << name << " " << prize << " " << cardW;
            }
            for (const char* name : {"progress_title", "progress_amount"}) {
                auto part = label.getChildByName(name);
                ASSERT_TRUE(part) << name;
                EXPECT_GE(part->getBounds(&label).left(), middle) << name << " " << progress << " " << cardW;
            }
            // The percentage wears the amount's scale.
            EXPECT_DOUBLE_EQ(label.getChildByName("progress_amount")->scaleX(),
                             label.getChildByName("prize_amount")->scaleX());
        }
    }
}

TEST(PackScreen, WithoutAdvertsItBuildsAtOnceAndTheFirstRunFlagStays) {
    MenuPhone phone;
    // The flag is checked before and after: the first check makes sure that it was set to begin
    // with.
    ASSERT_TRUE(Save::showOguryEula());
    auto screen = openPacks(phone);
    ASSERT_TRUE(screen && screen->carousel());
    EXPECT_TRUE(Save::showOguryEula());
    EXPECT_EQ(screen->cards().size(), PackManager::packVec.size());
    EXPECT_TRUE(screen->carousel()->visible());
    for (auto& card : screen->cards()) EXPECT_TRUE(card->loaded());
}

TEST(PackScreen, TheSlidesComeFirstAndTheCardsLoadOnceTheyClose) {
    MenuPhone phone;
    auto screen = openPacks(phone, true);
    ASSERT_TRUE(screen && screen->slides());
    // Ten more frames prove that the cards are really held back by the slides and not just slow to
    // start.
    phone.frames(10);
    EXPECT_EQ(screen->cardsStarted(), 0);
    EXPECT_FALSE(screen->carousel()->visible());
    phone.tap(*screen->slides()->close_button());
    phone.frames(6);
    for (int i = 0; i < 240 && !screen->cards().back()->loaded(); ++i) phone.frames(1);
    // Closing the slides also saves that they were seen, so the next opening goes straight to the
    // cards.
    EXPECT_FALSE(Save::show_instructions());
    EXPECT_TRUE(screen->carousel()->visible());
    EXPECT_EQ(screen->cardsStarted(), static_cast<int>(screen->cards().size()));
    for (auto& card : screen->cards()) EXPECT_TRUE(card->loaded());
}

TEST(PackScreen, TheRatingRequestIsClearedOnceTheCardsHaveLoaded) {
    for (bool saved : {false, true}) {
        MenuPhone phone;
        Save::rate(saved);
        // The request is a static member and outlives any screen, so it is set anew for each pass.
        ScreenPack::rate = true;
        auto screen = openPacks(phone);
        EXPECT_FALSE(ScreenPack::rate);
        // No rating prompt on this device: the saved flag is left for one that has it.
        EXPECT_EQ(Save::rate(), saved);
    }
}

TEST(PackScreen, OpensOnTheSavedCardClampedToTheList) {
    for (auto [saved, last] : {std::pair{2, false}, {1, false}, {99, true}, {-4, false}}) {
        MenuPhone phone;
        // The expected position: 99 becomes the last index, -4 becomes 0, and 2 and 1 stay as
        // saved.
        const int centred = last ? static_cast<int>(PackManager::packVec.size()) - 1 : std::max(saved, 0);
        Save::pack_y(saved);
        auto screen = openPacks(phone);
        ASSERT_TRUE(screen && screen->carousel());
        EXPECT_EQ(screen->carousel()->get_position(), centred) << saved;
    }
}

TEST(PackScreen, LeavingStoresTheCentredCardForTheNextStart) {
    MenuPhone phone;
    auto screen = openPacks(phone);
    screen->carousel()->set_position(2);
    phone.frames(2);
    // Switching to another screen is what stores the position; set_position alone is not checked
    // to do so.
    StateManager::state<ScreenIntro>();
    EXPECT_EQ(Save::pack_y(), 2);
    // The restart makes the second opening depend on the saved value, not on the screen that was
    // left.
    phone.restart();
    auto again = openPacks(phone);
    EXPECT_EQ(again->carousel()->get_position(), 2);
}

TEST(PackScreen, AnOpenCardFliesOutToItsGameMenu) {
    MenuPhone phone;
    Save::pack_y(kFree);
    auto screen = openPacks(phone);
    phone.tap(*screen->cards()[kFree]);
    EXPECT_EQ(PackManager::currentPackNum, kFree);
    EXPECT_TRUE(screen->leaving());
    // The two checks bracket the flight: after 0.9 seconds the pack screen still shows, and at 1.1
    // in all the game menu has taken over.
    phone.seconds(0.9);
    EXPECT_EQ(phone.current(), "ScreenPack");
    phone.seconds(0.2);
    EXPECT_EQ(phone.current(), "ScreenGameMenu");
}

TEST(PackScreen, ALockedCardWithTooFewCoinsStaysOnItsBack) {
    MenuPhone phone;
    giveCoins(500);
    Save::pack_y(kLocked);
    auto screen = openPacks(phone);
    // 500 coins do not reach this pack's price; the paid test below ends with 0 coins from 2000.
    auto card = screen->cards()[kLocked];
    ASSERT_EQ(card->packLocked(), "1");
    phone.tap(*card);
    EXPECT_TRUE(card->flipBlocked());
    phone.tap(*card);  // taps during the turn do nothing
    phone.seconds(0.7);
    ASSERT_TRUE(card->backShowing());
    EXPECT_FALSE(card->flipBlocked());
    phone.tap(*card->unlockButton());
    auto box = stageBox(phone);
    ASSERT_TRUE(box);
    // Under the box the carousel holds still.
    const auto b = card->getBounds(phone.stage.get());
    const double midY = b.y + b.height / 2;
    phone.drag(400, midY, {380, 300, 150});
    phone.seconds(1.5);
    EXPECT_EQ(screen->carousel()->get_position(), kLocked);
    phone.tap(*box->btn_one());
    EXPECT_FALSE(stageBox(phone));
    EXPECT_TRUE(card->backShowing());
    // The card and the pack list each hold a lock flag, so both are checked, along with the coins,
    // to show that the refused purchase changed nothing.
    EXPECT_EQ(card->packLocked(), "1");
    EXPECT_EQ(PackManager::packVec[kLocked].packLocked(), "1");
    EXPECT_EQ(CurrencyManager::currency(), 500);
    // A tap beside the button turns it back.
    phone.tap(b.x + b.width / 2, b.y + b.height * 0.1);
    phone.seconds(0.7);
    EXPECT_FALSE(card->backShowing());
    EXPECT_EQ(phone.current(), "ScreenPack");
    // Then it moves again.
    phone.drag(400, midY, {380, 300, 150});
    phone.seconds(1.5);
    EXPECT_NE(screen->carousel()->get_position(), kLocked);
}

TEST(PackScreen, ALockedCardPaidOpensItsPackOnce) {
    MenuPhone phone;
    giveCoins(2000);
    Save::pack_y(kLocked);
    auto screen = openPacks(phone);
    auto card = screen->cards()[kLocked];
    // Turned over and back, then over again: the listener is still one.
    for (int i = 0; i < 3; ++i) {
        // Each pass turns the card once, and 0.7 seconds lets the turn finish, since taps during
        // it are ignored. Three turns, an odd number, end on the back.
        phone.tap(*card);
        phone.seconds(0.7);
    }
    ASSERT_TRUE(card->backShowing());
    // Every turn to the back could add another listener, and a second one would handle a single
    // unlock twice.
    EXPECT_EQ(card->signal_select.numListeners(), 1u);
    phone.tap(*card->unlockButton());
    EXPECT_EQ(CurrencyManager::currency(), 0);
    EXPECT_EQ(card->packLocked(), "0");
    EXPECT_EQ(PackManager::packVec[kLocked].packLocked(), "0");
    // The unlock is also written to the saved progress, as an entry that starts with the pack's id
    // followed by ":0:".
    EXPECT_NE(Save::progress().find(PackManager::packVec[kLocked].packID() + ":0:"), std::string::npos);
    EXPECT_EQ(PackManager::currentPackNum, kLocked);
    // Further taps do nothing; the pack opens a second after the unlock, then flies out.
    phone.tap(*card);
    EXPECT_TRUE(card->backShowing());
    phone.seconds(1.1);
    EXPECT_TRUE(screen->leaving());
    // The first 1.1 seconds cover the pause after the unlock, these the flight to the game menu.
    phone.seconds(1.1);
    EXPECT_EQ(phone.current(), "ScreenGameMenu");
}

}  // namespace
