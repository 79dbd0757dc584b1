/*
 * Checks how coins are counted, spent and refused, by building packs with chosen prize funds and
 * spending against them. CurrencyManager::spend gives its result through CurrencyManager::signal,
 * and the fixture records what it hears in `heard`. A price the balance covers is answered during
 * the call; a refusal waits for the tap on the box's button, or comes at once when there is no
 * stage. The pack list, the saved values and the signal are static, so SetUp prepares them before
 * each test and the listeners have to disconnect themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Save.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/message/BoxContent.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/core/Signal.h"

namespace {

using phonetest::Phone;

class CoinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Save::init();
        PackManager::packVec.clear();
        answers = CurrencyManager::signal.add([this](bool paid) { heard.push_back(paid); });
    }

    // A pack whose prize fund is the given amount (a single level's win).
    PackInstance& pack(int fund) {
        // The reference points into packVec, so it must not be used once the list has been
        // cleared.
        auto& p = PackManager::packVec.emplace_back();
        // The entry is already in the list here, so the index is the size less one while the id
        // uses the size itself: the first pack gets index 0 and id "p1". The reader answers with
        // no document, so no pack file is needed.
        p.create(int(PackManager::packVec.size()) - 1, "p" + std::to_string(PackManager::packVec.size()), "Pack", "",
                 "", "0", [](const std::string&) { return std::optional<pugi::xml_document>{}; });
        if (fund > 0) p.getRound(0).setScore(0, fund);
        return p;
    }
    // Takes the last child, which is the box opened most recently. The cast gives null when that
    // child is some other object, hence the ASSERT before a box is used. Call it only while the
    // stage has a child.
    std::shared_ptr<MessageDisplay> topBox() const {
        return std::dynamic_pointer_cast<MessageDisplay>(phone.stage->getChildAt(phone.stage->numChildren() - 1));
    }

    Phone phone{360, 640, boxtest::content()};
    // The listener captures the fixture. Being scoped, it leaves the static signal with the
    // fixture, so a spend in a later test can't write into a destroyed `heard`.
    platform::ScopedConnection answers;
    std::vector<bool> heard;
};

TEST_F(CoinsTest, BalanceIsAllPrizeFundsLessTheCoinsSpentNeverBelowZero) {
    struct Case {
        std::vector<int> funds;
        int spent;
        int balance;
    };
    // Funds add up over the packs before the spent coins come off: 1000 + 1400 - 2000 = 400. With
    // 100 in funds and 250 spent the difference is -150, which is reported as 0.
    const Case cases[] = {
        {{}, 0, 0},          {{2400}, 0, 2400},        {{2400}, 2000, 400},
        {{1000, 1400}, 2000, 400}, {{100}, 250, 0},     {{0, 0}, 5, 0},
    };
    for (const auto& c : cases) {
        // Without this the funds of earlier cases would pile up: the third case would see 2400 +
        // 2400 - 2000 = 2800 instead of 400.
        PackManager::packVec.clear();
        for (int f : c.funds) pack(f);
        Save::currency_spent(c.spent);
        EXPECT_EQ(CurrencyManager::currency(), c.balance) << "spent " << c.spent;
    }
    // Resetting the pack that holds the funds: the coins spent stay counted.
    PackManager::packVec.clear();
    pack(2400);
    Save::currency_spent(2000);
    PackManager::packVec[0].reset_pack();
    EXPECT_EQ(CurrencyManager::currency(), 0);
    // A new win is set against the old spending: 2100 - 2000 = 100. Had the reset cleared the
    // spent coins too, the balance would be 2100.
    PackManager::packVec[0].getRound(0).setScore(3, 2100);
    EXPECT_EQ(CurrencyManager::currency(), 100);

    EXPECT_EQ(CurrencyManager::hint_price(false), 25);
    EXPECT_EQ(CurrencyManager::hint_price(true), 250);
    EXPECT_EQ(CurrencyManager::reveal_price(), 100);
}

TEST_F(CoinsTest, ASpendTheBalanceCoversIsPaidBeforeSpendReturns) {
    pack(250);
    // The price equals the balance, the highest one that is still covered. No tap or frame follows
    // before the check, so the answer must have come from inside spend().
    CurrencyManager::spend(250, phone.stage.get());
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(Save::currency_spent(), 250);
    EXPECT_EQ(CurrencyManager::currency(), 0);
    // A price of 0 is paid at any balance; a negative one spends nothing.
    CurrencyManager::spend(0, phone.stage.get());
    // Adding -50 to the 250 spent would leave 200 and hand back 50 coins, so the total has to stay
    // at 250 although the answer is true.
    CurrencyManager::spend(-50, phone.stage.get());
    EXPECT_EQ(heard, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Save::currency_spent(), 250);
    EXPECT_EQ(phone.stage->numChildren(), 0);  // no box
}

TEST_F(CoinsTest, ASpendAboveTheBalanceShowsTheBoxAndAnswersFalseOnlyAfterItsButton) {
    pack(100);
    // One coin more than the balance. Until the button is tapped there is neither an answer nor a
    // deduction.
    CurrencyManager::spend(101, phone.stage.get());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Save::currency_spent(), 0);
    auto box = topBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message()->text(), "Not enough coins");
    ASSERT_TRUE(box->btn_one());
    EXPECT_EQ(box->btn_one()->kind(), MessageButton::CENTRE);
    EXPECT_FALSE(box->btn_two());

    bool goneFirst = false;
    // Reads the box's parent at the moment the answer is delivered, which shows that the box
    // leaves the stage first. The connection is declared after the locals it captures, so it is
    // cut before they are destroyed.
    platform::ScopedConnection order = CurrencyManager::signal.add([&](bool) { goneFirst = box->parent() == nullptr; });
    phone.tap(Phone::centreOf(*box->btn_one()));
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(goneFirst);
    EXPECT_EQ(phone.stage->numChildren(), 0);
    EXPECT_EQ(Save::currency_spent(), 0);
    EXPECT_EQ(CurrencyManager::currency(), 100);
    EXPECT_TRUE(phone.faults.empty());
}

TEST_F(CoinsTest, StackedBoxesEachCloseThemselves) {
    // No pack was added, so the balance is 0 and both prices are refused.
    CurrencyManager::spend(10, phone.stage.get());
    auto lower = topBox();
    CurrencyManager::spend(20, phone.stage.get());
    auto upper = topBox();
    ASSERT_NE(lower, upper);
    // Only the upper box is tapped. One answer and a lower box still on the stage show that a tap
    // settles just the refusal of its own box.
    phone.tap(Phone::centreOf(*upper->btn_one()));
    EXPECT_EQ(upper->parent(), nullptr);
    EXPECT_EQ(lower->parent(), phone.stage.get());
    EXPECT_EQ(heard, std::vector<bool>{false});
    phone.tap(Phone::centreOf(*lower->btn_one()));
    EXPECT_EQ(lower->parent(), nullptr);
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

TEST_F(CoinsTest, TheAnswerReachesNoListenerOfAScreenThatHasGone) {
    // A screen keeps its listeners in scoped connections, or keyed and removed in its cleanup.
    struct Screen {
        platform::ScopedConnection spent;
        int heard = 0;
    };
    auto screen = std::make_unique<Screen>();
    // The listener holds a raw pointer to the screen. The connection is a member of that same
    // screen, so destroying the screen also ends the listener before the pointer can be used
    // again.
    screen->spent = CurrencyManager::signal.add([s = screen.get()](bool) { ++s->heard; });
    const char owner = 0;
    const platform::Signal<bool>::Key key{&owner, 7};
    int keyedHeard = 0;
    CurrencyManager::signal.add(key, [&](bool) { ++keyedHeard; });
    CurrencyManager::signal.add(key, [&](bool) { ++keyedHeard; });  // the same key: no second listener

    CurrencyManager::spend(500, phone.stage.get());
    auto box = topBox();
    screen.reset();  // the screen goes while the box stays over the next one
    // One remove() is enough for the two add() calls above, since the count that follows finds
    // just the fixture's listener.
    EXPECT_TRUE(CurrencyManager::signal.remove(key));
    EXPECT_EQ(CurrencyManager::signal.numListeners(), 1u);  // this test's own
    phone.tap(Phone::centreOf(*box->btn_one()));
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(keyedHeard, 0);
}

TEST_F(CoinsTest, WithoutAStageTheRefusalComesAtOnce) {
    // With nowhere to put a box, no button could ever bring the answer, so it has to be given
    // during the call.
    CurrencyManager::spend(1, nullptr);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(Save::currency_spent(), 0);
}

}  // namespace
