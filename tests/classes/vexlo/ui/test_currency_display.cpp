/*
 * Checks the pill that shows the player's balance next to the settings button: where it sits, when
 * its number changes and what it releases on removal. The fixture gives a single pack a score of
 * 2400, which is the balance the tests start from. The pill reads the balance when it draws
 * itself, so a test that changes the balance has to cause a redraw before the new number shows.
 * Positions are compared after converting both objects to the same coordinate space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/vexlo/ui/CurrencyDisplay.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"
#include "classes/vexlo/ui/message/BoxContent.h"
#include "platform/core/Bitmap.h"

namespace {

class PillTest : public ::testing::Test {
protected:
    // Packs live in a static list shared between tests, so it is cleared before one is added. The
    // pack's file loader returns nothing, so no puzzle file is involved. The score has to be set
    // before a pill is made, because the pill draws the balance of that moment.
    void SetUp() override {
        Save::init();
        PackManager::packVec.clear();
        auto& p = PackManager::packVec.emplace_back();
        p.create(0, "p1", "Pack", "", "", "0", [](const std::string&) { return std::optional<pugi::xml_document>{}; });
        p.getRound(0).setScore(0, 2400);
        phone.stage->addChild(settings);
    }

    static std::string shown(const CurrencyDisplay& pill) { return pill.amount()->field()->text(); }

    // Declared before the button, so the phone is set up first and is destroyed after it. Swapping
    // these members would build the button without a phone.
    phonetest::Phone phone{768, 1024, boxtest::content()};
    std::shared_ptr<SettingsButton> settings = platform::make<SettingsButton>();
};

TEST_F(PillTest, SitsLeftOfTheSettingsButtonAsTallAsItsIcon) {
    auto pill = platform::make<CurrencyDisplay>(*settings);
    phone.stage->addChild(pill);
    auto box = pill->getBounds(phone.stage.get());
    auto button = settings->getBounds(phone.stage.get());
    EXPECT_NEAR(box.height, settings->heightWithoutAlpha(), 1e-9);
    EXPECT_NEAR(box.right(), button.x, 1e-9);
    EXPECT_NEAR(box.y + box.height / 2, settings->y(), 1);

    // The amount: left edge sf(5) left of the picture's centre, fitted in 45% x 80% of it,
    // centred across its height.
    auto& picture = *pill->picture();
    // Taken in the picture's own space, as are the amount's bounds, so the fractions below do not
    // depend on where the pill stands or how it is scaled.
    auto pic = picture.getChildAt(0)->getBounds(&picture);
    auto amount = pill->amount()->getBounds(&picture);
    EXPECT_NEAR(amount.x, pic.x + pic.width / 2 - Size::sf(5), 1);
    EXPECT_LE(amount.width, 0.45 * pic.width + 1e-9);
    EXPECT_LE(amount.height, 0.8 * pic.height + 1e-9);
    EXPECT_NEAR(amount.y + amount.height / 2, pic.y + pic.height / 2, 1);
    EXPECT_TRUE(phone.faults.empty());
}

TEST_F(PillTest, ShowsTheBalanceOfTheMomentItWasDrawn) {
    auto pill = platform::make<CurrencyDisplay>(*settings);
    phone.stage->addChild(pill);
    EXPECT_EQ(shown(*pill), "2,400");
    CurrencyManager::spend(400, phone.stage.get());
    EXPECT_EQ(shown(*pill), "2,400");  // it does not follow the balance
    double x = pill->x();
    pill->createDisplay();
    EXPECT_EQ(shown(*pill), "2,000");
    // This sets the total spent and does not add to it: 2400 earned less 2400 spent leaves 0.
    Save::currency_spent(2400);
    // The argument is not taken off the number on show, which would give 2,000 - 400 = 1,600. The
    // call redraws from the saved balance, hence "0".
    pill->reduce_currency(400);
    EXPECT_EQ(shown(*pill), "0");
    EXPECT_EQ(pill->numChildren(), 1);  // one drawing at a time
    EXPECT_EQ(pill->x(), x);
}

TEST_F(PillTest, LeavingTheDisplayItLetsGoOfEverything) {
    auto signalListeners = CurrencyManager::signal.numListeners();
    auto pill = platform::make<CurrencyDisplay>(*settings);
    phone.stage->addChild(pill);
    EXPECT_EQ(CurrencyManager::signal.numListeners(), signalListeners);
    // The inner bitmap is held before the removal, since the pill has no children afterwards
    // through which to reach it.
    auto pillPicture = std::dynamic_pointer_cast<platform::Sprite>(pill->picture()->getChildAt(0));
    auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(pillPicture->getChildAt(0));
    ASSERT_TRUE(bitmap);

    phone.stage->removeChild(pill);
    EXPECT_FALSE(pill->hasEventListener(platform::events::REMOVED_FROM_STAGE));
    EXPECT_EQ(pill->numChildren(), 0);
    EXPECT_EQ(bitmap->bitmapData(), nullptr);
    EXPECT_EQ(CurrencyManager::signal.numListeners(), signalListeners);
}

}  // namespace
