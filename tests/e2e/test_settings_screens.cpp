// The settings, home, about and support screens built from the generated content on the
// virtual clock: their toggles, pack cards and buttons, where each leads and where Back leads,
// and pictures of each at two phone sizes for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "classes/Embed.h"
#include "classes/Global.h"
#include "classes/managers/BackManager.h"
#include "classes/managers/BackgroundManager.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/HostRise.h"
#include "classes/screens/ScreenAbout.h"
#include "classes/screens/ScreenIntro.h"
#include "classes/screens/ScreenSupport.h"
#include "classes/screens/settings/PackSettings.h"
#include "classes/screens/settings/ScreenSettings.h"
#include "classes/vexlo/game/Cover.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/CurrencyDisplay.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/InstructionDisplay.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/ButtonSelect.h"
#include "classes/vexlo/ui/buttons/nav/AboutButton.h"
#include "classes/vexlo/ui/buttons/nav/BackButton.h"
#include "classes/vexlo/ui/buttons/nav/CloseButton.h"
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"
#include "platform/io/KeyValueStore.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "tesmo/sound/SoundInstance.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"
#include "tesmo/ui/SwiperLoop.h"

namespace fs = std::filesystem;
using platform::make;

namespace {

// Each test creates a Screens, which starts the game's managers on an empty storage folder and a
// virtual clock, then opens screens by name through StateManager and taps them by stage position.
// Checks read what the screen shows, the pack model and the saved state, and several close the
// store and read it again to prove that a change was really written. The managers are static and
// shared by the whole process, so only one Screens may exist at a time, and its destructor has to
// undo what the constructor did. Errors that nothing caught gather in faults, which most tests
// expect to be empty.
const fs::path kApp = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app";
const fs::path kShots = fs::path(TEST_BINARY_DIR) / "screen-shots";

// The game's start without the content update: saved state, texts, scaling, pictures, sound,
// the pack model and the screens, on a phone of the given size.
class Screens {
public:
    // The order matters: the file roots come before saved state is read, the stage before Size,
    // and the pack model before the screens that show it. Registering the screens comes last.
    Screens(int w = 540, int h = 960) {
        // The process id keeps test programs that run side by side apart. Within one process each
        // Screens uses the same folder, so it is emptied first.
        storage_ = fs::temp_directory_path() / ("settings-screens-" + std::to_string(::getpid()));
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        platform::Files::setApplicationRoot(kApp);
        platform::Files::setStorageRoot(storage_);
        platform::runtime().resetClock();
        platform::Tween::killAll();
        platform::DelayedCall::killAll();
        // The hook holds a bare pointer to this object, so the destructor must take it off again.
        platform::setUncaughtErrorHook(
            [this](const std::string& t, const std::string& m) { faults.push_back(t + ": " + m); });
        BackManager::reset();
        Save::init();
        Lang::language("en");
        stage = platform::Stage::create(w, h);
        Size::init(*stage);
        Embed::init();
        // The volumes are passed as functions, not values, so the sound manager can ask for the
        // current setting after a toggle has changed it.
        SoundManager::useSettings([] { return Save::music_vol(); }, [] { return Save::sound_vol(); });
        SoundManager::init();
        // Goes onto the empty stage before any screen, so the background lies beneath them all.
        auto entry = make<platform::Sprite>();
        stage->addChild(entry);
        BackgroundManager::init(*entry);
        PackManager::packVec.clear();
        // The store must be in place before PackManager::init, which reads the progress through
        // it. The two functions tie the pack model to Save for reading and writing.
        PackManager::setProgressStore(
            {[] { return Save::progress(); }, [](const std::string& text) { Save::progress(text); }});
        PackManager::init();
        Main::registerScreens(stage);
    }
    // Screens go first, while the stage, the sounds and the store still work. The progress store
    // is unhooked before the packs are cleared, and the key-value store is closed before its
    // folder is deleted.
    ~Screens() {
        StateManager::reset();
        BackManager::reset();
        SoundManager::stopAll();
        stage->removeChildren();
        platform::Tween::killAll();
        platform::DelayedCall::killAll();
        PackManager::setProgressStore({});
        PackManager::packVec.clear();
        platform::setUncaughtErrorHook(nullptr);
        platform::KeyValueStore::closeAll();
        platform::Files::setApplicationRoot({});
        platform::Files::setStorageRoot({});
        fs::remove_all(storage_);
    }
    // A copy would share the storage folder and the static managers, and the error hook would
    // still point at the first object.
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    // Opens the screen by its own NAME and returns it typed. The result is null if another screen
    // has become current.
    template <class S>
    std::shared_ptr<S> show() {
        StateManager::state(S::NAME);
        return std::dynamic_pointer_cast<S>(StateManager::currentState());
    }
    // The settings screen with every card loaded.
    std::shared_ptr<ScreenSettings> settings() {
        auto s = show<ScreenSettings>();
        // Cards load one after another over several frames. The limit of 30 makes a card that
        // never loads a failed expectation and not an endless loop.
        for (int i = 0; i < 30 && !allLoaded(*s); ++i) frames(1);
        EXPECT_TRUE(allLoaded(*s));
        return s;
    }
    // An empty list counts as loaded, which the carousel test with no packs depends on.
    static bool allLoaded(const ScreenSettings& s) {
        for (auto& c : s.packVec())
            if (c->side() == PackSettings::Side::Loading) return false;
        return true;
    }

    void frames(int n) { platform::runtime().advanceFrames(n); }
    // Press and release at one point with no frame between them, so nothing can move under the
    // finger.
    void tap(double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    // The tap goes through the stage at the middle of the object's bounds and is not sent to the
    // object itself. What lies on top at that point therefore matters, as it does for a player.
    void tap(const platform::DisplayObject& obj) {
        auto b = obj.getBounds(stage.get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Back as the key handler takes it.
    std::string pressBack() {
        platform::KeyboardEvent key(platform::events::KEY_DOWN, platform::keys::BACK);
        main->manual_back(key);
        return StateManager::currentStateName();
    }
    // A tap on the card at index i, centred first.
    void tapCard(ScreenSettings& s, int i) {
        // A card away from the centre may be partly or wholly off the stage, where a tap would
        // miss it. The frame lets the carousel move before the bounds are read.
        s.swiper()->set_position(i);
        frames(1);
        tap(*s.packVec()[std::size_t(i)]->front());
    }
    // A card's back shown: tapped, then turned over.
    void toBack(ScreenSettings& s, int i) {
        tapCard(s, i);
        // Twenty frames are enough for the turn to finish. The check after them stops this helper
        // if the card is not on its back.
        frames(20);
        ASSERT_EQ(s.packVec()[std::size_t(i)]->side(), PackSettings::Side::Back);
    }
    void tapBuyButton(ScreenSettings& s, int i) { tap(*s.packVec()[std::size_t(i)]->buy_button()); }
    // Looks only at the stage's direct children, where the box for too few coins appears; the
    // reset question is reached through the settings screen instead. The pointer is not owning and
    // must not be used once the box is closed.
    MessageDisplay* stageBox() const {
        for (auto& child : stage->children())
            if (auto* box = dynamic_cast<MessageDisplay*>(child.get())) return box;
        return nullptr;
    }
    // Reads the text on the screen, not the model behind it, so a display that was not refreshed
    // is caught.
    static std::string shownAmount(const CurrencyDisplay& pill) { return pill.amount()->field()->text(); }

    void shot(const std::string& name) {
        fs::create_directories(kShots);
        auto& frame = stage->render();
        auto png = platform::encodePng(frame);
        std::ofstream(kShots / (name + "_" + std::to_string(Size::stageWidth()) + "x" +
                                std::to_string(Size::stageHeight()) + ".png"),
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<Main> main = make<Main>();  // never on the stage: only its Back handler runs
    // One entry for each uncaught error, as its type, a colon and its message.
    std::vector<std::string> faults;

private:
    fs::path storage_;
};

class SettingsScreens : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps gtest from running the test body, so no Screens is built
    // without content.
    void SetUp() override { ASSERT_TRUE(fs::exists(kApp / "xml" / "packs2.xml")) << "no generated content at " << kApp; }
};

TEST_F(SettingsScreens, TogglesSaveAndApplyAtOnce) {
    // The toggle is fetched through a function that takes the screen, because the screen is built
    // a second time within each case and its buttons are then new objects. Lambdas without
    // captures turn into these plain pointers.
    struct Case {
        const char* name;
        std::shared_ptr<ButtonSelect> (*toggle)(ScreenSettings&);
        bool (*saved)();
    };
    const Case cases[] = {
        {"music", [](ScreenSettings& s) { return s.music_btn(); }, [] { return Save::music_vol() > 0; }},
        {"sound", [](ScreenSettings& s) { return s.sound_btn(); }, [] { return Save::sound_vol() > 0; }},
        {"animation", [](ScreenSettings& s) { return s.anim_btn(); }, [] { return Save::play_anim(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new phone for each case starts from an empty store, so all three settings are on again
        // whatever the case before did.
        Screens phone;
        // Both sounds are started before the tap, so the checks see the volume of sounds already
        // playing change, and not only that of later ones.
        auto music = SoundManager::playMusic(SoundManager::VX_AMBIENT, true);
        auto effect = SoundManager::playSFX(SoundManager::money, true);
        ASSERT_TRUE(music && effect);
        auto s = phone.settings();
        ASSERT_TRUE(c.saved());
        phone.tap(*c.toggle(*s));
        EXPECT_FALSE(c.saved());
        // What plays follows at once; music and effects keep running while silent.
        const bool isMusic = std::string(c.name) == "music", isSound = std::string(c.name) == "sound";
        // Only the toggled kind goes silent: the music case expects 0 and 1, the sound case 1 and
        // 0, and the animation case 1 for both.
        EXPECT_EQ(music->volume(), isMusic ? 0 : 1);
        EXPECT_EQ(effect->volume(), isSound ? 0 : 1);
        EXPECT_TRUE(music->playing());
        EXPECT_TRUE(effect->playing());
        // The cover of the next puzzle follows the animation setting.
        auto cover = make<Cover>();
        // The setting is read when a cover is made, so a new one is needed after each change. In
        // the music and sound cases it keeps its wobbles.
        cover->create_cover({0, 0, 300, 160});
        EXPECT_EQ(cover->wobbles().empty(), !Save::play_anim());
        // The store itself holds the change: a new build of the screen shows it off.
        platform::KeyValueStore::closeAll();
        auto again = phone.show<ScreenSettings>();
        EXPECT_FALSE(c.saved());
        // The second tap must land on the rebuilt screen's button. If that button had come up as
        // on, the tap would save off again and the next check would fail.
        phone.tap(*c.toggle(*again));
        EXPECT_TRUE(c.saved());
        EXPECT_EQ(music->volume(), 1);
        EXPECT_EQ(effect->volume(), 1);
        auto cover2 = make<Cover>();
        cover2->create_cover({0, 0, 300, 160});
        EXPECT_FALSE(cover2->wobbles().empty());
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
}

TEST_F(SettingsScreens, ResetAsksFirstAndResetsThatPackOnlyOnConfirm) {
    // Cancel and confirm run the same steps up to the answer, so the two results differ only by
    // the button tapped.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        Screens phone;
        ASSERT_GE(PackManager::packVec.size(), 2u);
        PackManager::packVec[0].getRound(0).setScore(0, 1000);
        PackManager::packVec[1].buyPack();
        PackManager::packVec[1].getRound(0).setScore(0, 300);
        // Writes the scores set in the model into the saved progress, so that the copy taken below
        // already holds both packs.
        PackManager::updateSave();
        Save::currency_spent(700);  // balance 600
        const std::string before = Save::progress();
        auto s = phone.settings();
        EXPECT_EQ(Screens::shownAmount(*s->currency()), "600");
        phone.toBack(*s, 0);
        // On a pack that is already open this same button asks about a reset; on a locked one, in
        // the next test, it buys.
        phone.tapBuyButton(*s, 0);
        ASSERT_TRUE(s->reset_message());
        // While the question is up the rest of the screen is switched off, and nothing may have
        // been written yet.
        EXPECT_FALSE(s->controlsEnabled());
        EXPECT_FALSE(s->music_btn()->buttonMode());
        EXPECT_EQ(Save::progress(), before);
        // The first button cancels, the second confirms.
        phone.tap(confirm ? *s->reset_message()->btn_two() : *s->reset_message()->btn_one());
        EXPECT_FALSE(s->reset_message());
        EXPECT_TRUE(s->controlsEnabled());
        EXPECT_TRUE(s->music_btn()->buttonMode());
        EXPECT_TRUE(s->share_btn()->buttonMode());
        phone.frames(20);
        auto& card = *s->packVec()[0];
        if (confirm) {
            // A reset puts the score back to -1, not played, and not to 0, which would count as
            // played without a win.
            EXPECT_EQ(PackManager::packVec[0].getRound(0).getScore(0), -1);
            EXPECT_EQ(PackManager::packVec[1].getRound(0).getScore(0), 300);  // only that pack
            EXPECT_NE(Save::progress(), before);
            // 1,300 in prize funds less 700 spent, now 300 - 700: never below 0.
            EXPECT_EQ(Screens::shownAmount(*s->currency()), "0");
            EXPECT_EQ(card.fundTxt()->field()->text(), "0");
            // Confirming turns the card to its front again, while cancelling leaves it on its
            // back.
            EXPECT_EQ(card.side(), PackSettings::Side::Front);
            // Kept over a restart.
            platform::KeyValueStore::closeAll();
            // With the store closed and the model emptied, init has to build the packs from what
            // was written.
            PackManager::packVec.clear();
            PackManager::init();
            EXPECT_EQ(PackManager::packVec[0].getRound(0).getScore(0), -1);
            EXPECT_EQ(PackManager::packVec[1].getRound(0).getScore(0), 300);
        } else {
            EXPECT_EQ(PackManager::packVec[0].getRound(0).getScore(0), 1000);
            EXPECT_EQ(Save::progress(), before);
            EXPECT_EQ(Screens::shownAmount(*s->currency()), "600");
            EXPECT_EQ(card.side(), PackSettings::Side::Back);
        }
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
}

TEST_F(SettingsScreens, BuyingFromACardBackWithAndWithoutCoins) {
    for (bool enough : {false, true}) {
        SCOPED_TRACE(enough ? "enough coins" : "too few coins");
        Screens phone;
        ASSERT_GE(PackManager::packVec.size(), 2u);
        // A reference into packVec, valid only until the vector is cleared further down. After
        // that the pack is looked up again.
        auto& locked = PackManager::packVec[1];
        // The lock is kept as text: "1" is locked and "0" is open.
        ASSERT_EQ(locked.packLocked(), "1");
        const int price = std::stoi(locked.packPrice());
        // The two edges of the balance: one coin short of the price must be refused, and 50 above
        // it must leave exactly 50. The other packs add nothing, as the storage is new.
        PackManager::packVec[0].getRound(0).setScore(0, enough ? price + 50 : price - 1);
        PackManager::updateSave();
        auto s = phone.settings();
        auto& card = *s->packVec()[1];
        EXPECT_TRUE(card.showsPrice());
        phone.toBack(*s, 1);
        phone.tapBuyButton(*s, 1);
        if (!enough) {
            // The card may not turn over while the message box is up; closing the box lifts the
            // block.
            EXPECT_TRUE(card.flip_block());
            EXPECT_FALSE(s->controlsEnabled());  // the carousel stays still under the box
            MessageDisplay* box = phone.stageBox();
            ASSERT_TRUE(box);
            phone.tap(*box->btn_one());
            EXPECT_FALSE(phone.stageBox());
            EXPECT_FALSE(card.flip_block());
            EXPECT_TRUE(s->controlsEnabled());
            // A refused purchase must change nothing: the lock, the price label, the amount spent
            // and the side of the card all stay.
            EXPECT_EQ(locked.packLocked(), "1");
            EXPECT_TRUE(card.showsPrice());
            EXPECT_EQ(Save::currency_spent(), 0);
            EXPECT_EQ(card.side(), PackSettings::Side::Back);
        } else {
            // With enough coins the purchase goes through at once, with no box and the controls
            // still on.
            EXPECT_FALSE(phone.stageBox());
            EXPECT_TRUE(s->controlsEnabled());
            EXPECT_EQ(locked.packLocked(), "0");
            EXPECT_EQ(card.packLocked(), "0");
            EXPECT_FALSE(card.showsPrice());
            EXPECT_EQ(Save::currency_spent(), price);
            EXPECT_EQ(Screens::shownAmount(*s->currency()), "50");
            phone.frames(20);
            EXPECT_EQ(card.side(), PackSettings::Side::Front);
            // The lock is saved: the pack model read afresh has it open.
            platform::KeyValueStore::closeAll();
            PackManager::packVec.clear();
            PackManager::init();
            EXPECT_EQ(PackManager::packVec[1].packLocked(), "0");
        }
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
}

TEST_F(SettingsScreens, ATapOnACardStillLoadingDoesNothing) {
    Screens phone;
    // Opened with show, because settings() would wait until no card was loading any more.
    auto s = phone.show<ScreenSettings>();
    auto& card = *s->packVec()[0];
    ASSERT_EQ(card.side(), PackSettings::Side::Loading);
    // Calls the card's own handler, so the tap reaches it whatever the stage would have hit.
    card.click(270, 400);
    EXPECT_EQ(card.side(), PackSettings::Side::Loading);
    // Only the first card has been taken up at this point. The count reaches the number of packs
    // once each has had its turn.
    EXPECT_EQ(s->packCount(), 1);  // the others wait their turn
    for (int i = 0; i < 30 && !Screens::allLoaded(*s); ++i) phone.frames(1);
    EXPECT_TRUE(Screens::allLoaded(*s));
    EXPECT_EQ(s->packCount(), int(s->packVec().size()));
}

TEST_F(SettingsScreens, ACardWithoutPicturesStillLoadsWithItsLabelAndButton) {
    Screens phone;
    auto holder = make<platform::Sprite>();
    phone.stage->addChild(holder);
    auto card = make<PackSettings>();
    // A pack id with no content behind it, locked at a price of 300 and with a fund of 40; the
    // label checked below must show that 40.
    card->create(0, "no_such_pack", "Nowhere", "", "1", "300", 40, 0, {0, 0, 270, 288});
    holder->addChild(card);
    // Counted, not just flagged, so that a card which reports COMPLETE twice fails as well as one
    // which never does.
    int completes = 0;
    card->addEventListener(platform::events::COMPLETE, [&](platform::Event&) { ++completes; });
    card->load();
    phone.frames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(card->side(), PackSettings::Side::Front);
    ASSERT_TRUE(card->buy_button());
    EXPECT_TRUE(card->showsPrice());
    EXPECT_EQ(card->fundTxt()->field()->text(), "40");
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

TEST_F(SettingsScreens, TheCarouselTakesAnyNumberOfPacksAndAnySavedPosition) {
    // A saved position is used only if such a card exists: 2 of 3 is the last card, while 3 of 3,
    // -1 and any position among no cards fall back to 0.
    EXPECT_EQ(ScreenSettings::startCard(2, 3), 2);
    EXPECT_EQ(ScreenSettings::startCard(3, 3), 0);
    EXPECT_EQ(ScreenSettings::startCard(-1, 3), 0);
    EXPECT_EQ(ScreenSettings::startCard(5, 0), 0);
    for (std::size_t packs : {0u, 1u, 2u, 3u}) {
        for (int saved : {-4, 0, 1, 99}) {
            SCOPED_TRACE(std::to_string(packs) + " packs, saved " + std::to_string(saved));
            Screens phone;
            // The erase below starts at begin plus this count, which is valid only if there are
            // that many packs.
            ASSERT_GE(PackManager::packVec.size(), packs);
            // Cuts the model down to its first packs before the screen is opened, so the carousel
            // is built with 0, 1, 2 or 3 cards.
            PackManager::packVec.erase(PackManager::packVec.begin() + long(packs), PackManager::packVec.end());
            Save::pack_y(saved);
            auto s = phone.settings();
            ASSERT_EQ(s->packVec().size(), packs);
            phone.frames(2);
            // With no cards there is no position to compare; the case only has to build and run
            // without a fault.
            if (packs > 0) {
                EXPECT_EQ(s->swiper()->get_position(), ScreenSettings::startCard(saved, int(packs)));
            }
            EXPECT_EQ(Save::pack_y(), saved);  // only the pack screen stores it
            EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
        }
    }
}

TEST_F(SettingsScreens, HowToPlayDisablesTheScreenUntilItCloses) {
    Screens phone;
    auto s = phone.settings();
    phone.tap(*s->howto_btn());
    ASSERT_TRUE(s->instructions());
    // The slides are a child of the settings screen itself, so they go when the screen goes.
    EXPECT_EQ(s->instructions()->parent(), s.get());
    EXPECT_FALSE(s->controlsEnabled());
    for (auto* b : {s->music_btn().get(), s->sound_btn().get(), s->anim_btn().get()}) EXPECT_FALSE(b->buttonMode());
    for (auto* b : {s->share_btn().get(), s->howto_btn().get(), s->support_btn().get()}) EXPECT_FALSE(b->buttonMode());
    // The carousel does not follow a drag meanwhile.
    const double x0 = s->packVec()[0]->x();
    // A drag of 300 to the left, far enough to move a live carousel. The 30 frames after the
    // release give any late glide time to show before the position is compared exactly.
    phone.stage->pointerDown(400, 600);
    phone.stage->pointerMove(100, 600);
    phone.frames(2);
    phone.stage->pointerUp(100, 600);
    phone.frames(30);
    EXPECT_EQ(s->packVec()[0]->x(), x0);
    ASSERT_TRUE(s->instructions());
    phone.tap(*s->instructions()->close_button());
    EXPECT_FALSE(s->instructions());
    EXPECT_TRUE(s->controlsEnabled());
    for (auto* b : {s->music_btn().get(), s->sound_btn().get(), s->anim_btn().get()}) EXPECT_TRUE(b->buttonMode());
    for (auto* b : {s->share_btn().get(), s->howto_btn().get(), s->support_btn().get()}) EXPECT_TRUE(b->buttonMode());
    // Closing the slides must return to this screen and not lead anywhere else.
    EXPECT_EQ(StateManager::currentStateName(), "ScreenSettings");
}

TEST_F(SettingsScreens, ShareAndRateAreLeftOutWhereTheDeviceHasNeither) {
    Screens phone;
    auto s = phone.settings();
    // The rate button is not made at all here. The share button does exist, but a tap on it must
    // add nothing to the screen, which the child count shows.
    EXPECT_FALSE(s->rate_btn());
    const auto children = s->numChildren();
    phone.tap(*s->share_btn());
    phone.frames(3);
    EXPECT_FALSE(s->bg_sprite());
    EXPECT_EQ(s->numChildren(), children);
    EXPECT_TRUE(s->controlsEnabled());
}

TEST_F(SettingsScreens, EachButtonLeadsWhereItSaysAndBackFollowsTheTable) {
    struct Step {
        const char* from;                      // screen shown before (recorded by the back table)
        const char* screen;                    // the screen under test
        const char* button;                    // which control is tapped
        const char* to;                        // where it leads
    };
    const Step steps[] = {
        {"ScreenGameMenu", "ScreenSettings", "back", "ScreenGameMenu"},
        {"ScreenPack", "ScreenSettings", "about", "ScreenAbout"},
        {"ScreenPack", "ScreenSettings", "support", "ScreenSupport"},
        {"ScreenPack", "ScreenAbout", "back", "ScreenSettings"},
        {"ScreenPack", "ScreenSupport", "back", "ScreenSettings"},
        {"ScreenPack", "ScreenIntro", "settings", "ScreenSettings"},
        {"ScreenPack", "ScreenIntro", "single", "ScreenPack"},
        {"ScreenPack", "ScreenIntro", "multi", "ScreenMultiLogin"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.screen) + " " + step.button);
        // Back depends on the screens visited, so each step starts with an empty history.
        Screens phone;
        // This screen is shown only so that the back table records it. With ScreenGameMenu here,
        // Back from settings leads there and not to the pack screen.
        StateManager::state(step.from);
        StateManager::state(step.screen);
        auto current = StateManager::currentState();
        std::shared_ptr<platform::DisplayObject> control;
        if (auto s = std::dynamic_pointer_cast<ScreenSettings>(current)) {
            std::string b = step.button;
            // The buttons are of different classes and both branches of a conditional need one
            // type, so each is turned into a pointer to the common base.
            control = b == "back" ? std::shared_ptr<platform::DisplayObject>(s->back_btn())
                      : b == "about" ? std::shared_ptr<platform::DisplayObject>(s->about_btn())
                                     : std::shared_ptr<platform::DisplayObject>(s->support_btn());
        } else if (auto a = std::dynamic_pointer_cast<ScreenAbout>(current)) {
            control = a->back_btn();
        } else if (auto u = std::dynamic_pointer_cast<ScreenSupport>(current)) {
            control = u->back_btn();
        } else if (auto h = std::dynamic_pointer_cast<ScreenIntro>(current)) {
            std::string b = step.button;
            control = b == "settings" ? std::shared_ptr<platform::DisplayObject>(h->settings_btn())
                      : b == "single" ? std::shared_ptr<platform::DisplayObject>(h->single_btn())
                                      : std::shared_ptr<platform::DisplayObject>(h->multi_btn());
        }
        // Null here means that the screen is none of the four handled above, or that it did not
        // make the button.
        ASSERT_TRUE(control);
        phone.tap(*control);
        EXPECT_EQ(StateManager::currentStateName(), step.to);
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
    // The Back key: settings goes to the last main screen, about and support to settings, and
    // the home screen builds itself afresh.
    const std::vector<std::pair<std::vector<std::string>, std::string>> backs = {
        {{"ScreenGameMenu", "ScreenSettings"}, "ScreenGameMenu"},
        {{"ScreenIntro", "ScreenSettings"}, "ScreenIntro"},
        {{"ScreenPack", "ScreenSettings", "ScreenAbout"}, "ScreenSettings"},
        {{"ScreenPack", "ScreenSettings", "ScreenSupport"}, "ScreenSettings"},
        {{"ScreenPack", "ScreenIntro"}, "ScreenIntro"},
    };
    for (const auto& [path, target] : backs) {
        SCOPED_TRACE(path.back() + " after " + path.front());
        Screens phone;
        for (auto& name : path) StateManager::state(name);
        // Holding the old screen keeps its memory in use, so the new one cannot get the same
        // address and the comparison below is sound.
        auto before = StateManager::currentState();
        EXPECT_EQ(phone.pressBack(), target);
        // Back must build a new screen even where the name stays the same, as it does from
        // ScreenIntro to ScreenIntro.
        EXPECT_NE(StateManager::currentState(), before);
    }
}

TEST_F(SettingsScreens, ASecondTapOnSupportDoesNothing) {
    Screens phone;
    StateManager::state("ScreenPack");
    auto s = phone.show<ScreenSettings>();
    auto support = s->support_btn();
    phone.tap(*support);
    ASSERT_EQ(StateManager::currentStateName(), "ScreenSupport");
    auto now = StateManager::currentState();
    // The old button has left the stage with its screen, so a pointer tap could no longer reach
    // it. The event is sent to it directly, and the support screen must remain the very same
    // object.
    support->dispatchEvent(platform::events::CLICK);
    EXPECT_EQ(StateManager::currentState(), now);
}

TEST_F(SettingsScreens, TheHostRisesFrozenOnItsLastFrameWithAnimationsOff) {
    for (bool anim : {true, false}) {
        for (const char* screen : {"ScreenIntro", "ScreenAbout"}) {
            SCOPED_TRACE(std::string(screen) + (anim ? " animated" : " frozen"));
            Screens phone;
            // Set before the screen is opened, as the host decides while it is being built whether
            // to play.
            Save::play_anim(anim);
            StateManager::state(screen);
            auto current = StateManager::currentState();
            // The host belongs to the screen, so this reference is good only as long as current
            // holds that screen.
            const HostRise& host = screen == std::string("ScreenIntro")
                                       ? std::dynamic_pointer_cast<ScreenIntro>(current)->host()
                                       : std::dynamic_pointer_cast<ScreenAbout>(current)->host();
            // The clip arrives some frames after the screen opens. Ten frames are allowed, and a
            // clip that is still missing ends the test.
            for (int i = 0; i < 10 && !host.clip(); ++i) phone.frames(1);
            ASSERT_TRUE(host.clip());
            auto clip = host.clip();
            EXPECT_EQ(current->getChildIndex(clip.get()), 0);  // behind everything
            // The rise starts with the clip's y at the ad line and ends 0.8 of its own height
            // above it: a clip 500 high moves up by 400.
            EXPECT_EQ(clip->y(), Size::stageHeightAd());
            EXPECT_FALSE(clip->mouseChildren());
            if (screen == std::string("ScreenIntro")) {
                // The home screen fits the host within the full width and 90% of the height, while
                // the about screen sets it to 80% of the height. The half pixel allows for
                // rounding.
                EXPECT_LE(clip->width(), Size::stageWidth() + 0.5);
                EXPECT_LE(clip->height(), 0.9 * Size::stageHeight() + 0.5);
            } else {
                EXPECT_NEAR(clip->height(), 0.8 * Size::stageHeight(), 0.5);
            }
            // Frozen, the host holds one pose: the last frame, whose own script sends the
            // timeline back to the start of its loop.
            const int pose = clip->currentFrame();
            EXPECT_EQ(clip->isPlaying(), anim);
            // 0.75 s at 30 frames a second is 22.5 frames, so after 25 the rise is over. With
            // animations off the clip still rises but must not leave its pose.
            phone.frames(25);  // 0.75 s at 30 fps, and a little more
            EXPECT_NEAR(clip->y(), Size::stageHeightAd() - 0.8 * clip->height(), 0.5);
            if (anim) {
                EXPECT_NE(clip->currentFrame(), pose);
            } else {
                EXPECT_EQ(clip->currentFrame(), pose);
                EXPECT_FALSE(clip->isPlaying());
            }
            // Leaving takes the clip with the screen.
            StateManager::state("ScreenPack");
            // The local pointer keeps the clip alive, so it can still be asked whether it is on a
            // stage after its screen has gone.
            EXPECT_FALSE(clip->stage());
            EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
        }
    }
}

TEST_F(SettingsScreens, SupportShowsTheLineOfTheDeviceKind) {
    // The device kind is a global of the whole process, so it is put back after the loop for the
    // tests that follow.
    const std::string saved = Global::device;
    const std::pair<const char*, const char*> kinds[] = {{Global::DEVICE_ANDROID, "support_android"},
                                                         {Global::DEVICE_IOS, "support_ios"},
                                                         {Global::DEVICE_KINDLE, "support_amazon"}};
    for (auto& [kind, key] : kinds) {
        SCOPED_TRACE(kind);
        // Must be set before the support screen is built, because the screen picks its line then.
        Global::device = kind;
        Screens phone;
        auto s = phone.show<ScreenSupport>();
        EXPECT_EQ(ScreenSupport::deviceKey(kind), key);
        EXPECT_FALSE(Lang::text(key).empty());
        // The expected line goes through a BasicText too, so any change that class makes to its
        // text applies to both sides.
        EXPECT_EQ(s->device_text()->text(), BasicText(Lang::text(key)).text());
        // The device line must start at least a scaled 30 below the end of the main text, with one
        // pixel allowed for rounding.
        EXPECT_GE(s->device_text()->y(), s->text()->y() + s->text()->height() + Size::sf(30) - 1);
    }
    Global::device = saved;
}

// Sheet frames (the only bitmaps drawn with pixel snapping always on) shown on a screen larger
// than their pixels, as "name WxH pixels shown at WxH".
void enlargedFrames(const platform::DisplayObject& o, const platform::Stage& stage, std::vector<std::string>& out,
                    int& frames) {
    // A hidden object hides its children too, so the whole branch is left out.
    if (!o.visible()) return;
    if (auto* b = dynamic_cast<const platform::Bitmap*>(&o);
        b && b->pixelSnapping() == platform::PixelSnapping::Always && b->bitmapData()) {
        // Counts the frames looked at as well as the bad ones, so the caller can tell a clean
        // screen from one where nothing was found.
        ++frames;
        // Bounds measured on the stage include the scale of every parent, which the bitmap's own
        // scale would not show.
        auto shown = b->getBounds(&stage);
        int w = b->bitmapData()->width(), h = b->bitmapData()->height();
        // One pixel of slack for rounding: a frame 100 wide may show at 101, but at 102 it is
        // reported.
        if (shown.width > w + 1 || shown.height > h + 1)
            out.push_back(std::to_string(w) + "x" + std::to_string(h) + " pixels shown at " +
                          std::to_string(int(shown.width)) + "x" + std::to_string(int(shown.height)));
    }
    if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) enlargedFrames(*child, stage, out, frames);
}

// On a 1080 x 1920 phone no screen of the single-player game shows a sheet frame larger than
// its pixels.
TEST_F(SettingsScreens, NoScreenShowsASheetFrameLargerThanItsPixelsOnA1080By1920Phone) {
    Screens phone(1080, 1920);
    // Some winnings in the first pack, so the screens are drawn with an amount to show.
    PackManager::packVec[0].getRound(0).setScore(0, 1250);
    for (const char* name : {"ScreenPack", "ScreenSettings", "ScreenIntro", "ScreenAbout", "ScreenSupport",
                             "ScreenGameMenu", "ScreenGame", "ScreenGamePyramid", "ScreenGameEnd"}) {
        SCOPED_TRACE(name);
        StateManager::state(name);
        ASSERT_EQ(StateManager::currentStateName(), name);
        // Four seconds at 30 frames a second, so that pictures which load late or slide in are on
        // the stage when it is searched.
        phone.frames(120);
        std::vector<std::string> enlarged;
        int frames = 0;
        enlargedFrames(*phone.stage, *phone.stage, enlarged, frames);
        // An empty list of enlarged frames proves something only if at least one frame was
        // examined.
        EXPECT_GE(frames, 1);
        EXPECT_TRUE(enlarged.empty()) << ::testing::PrintToString(enlarged);
    }
}

class SettingsScreenShots : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SettingsScreenShots, SettingsHomeAboutAndSupport) {
    ASSERT_TRUE(fs::exists(kApp / "xml" / "packs2.xml"));
    auto [w, h] = GetParam();
    Screens phone(w, h);
    PackManager::packVec[0].getRound(0).setScore(0, 1250);
    StateManager::state("ScreenPack");
    // Called for its wait: the cards are loaded when it returns, so the picture shows none of them
    // still loading.
    phone.settings();
    phone.frames(5);
    phone.shot("settings");
    auto s = std::dynamic_pointer_cast<ScreenSettings>(StateManager::currentState());
    // The second pack is still locked in a new store, so its back is pictured with the offer to
    // buy.
    phone.toBack(*s, 1);
    phone.shot("settings_card_back");
    phone.show<ScreenIntro>();
    // A full second at 30 frames a second, which is longer than the host's rise of 0.75 s, so the
    // host stands in place in the picture.
    phone.frames(30);
    phone.shot("home");
    phone.show<ScreenAbout>();
    phone.frames(30);
    phone.shot("about");
    phone.show<ScreenSupport>();
    phone.frames(2);
    phone.shot("support");
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

INSTANTIATE_TEST_SUITE_P(Phones, SettingsScreenShots, ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
