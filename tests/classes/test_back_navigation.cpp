/*
 * Checks where the Back key leads from the screens the app registers. The fixture registers them
 * on a stage and hands key events straight to Main's handler, without a running app. pressBack
 * turns the outcome into a name, so a whole walk can be written as two lists: the screens shown
 * and the screens Back then returns to. StateManager and BackManager keep their state between
 * calls, so each walk has to reset both and register the screens again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "support/game/Services.h"
#include "classes/managers/BackManager.h"
#include "platform/core/Stage.h"
#include "tesmo/strond/StateManager.h"

namespace {

using platform::make;

constexpr const char* kScreens[] = {"ScreenIntro",    "ScreenGame",       "ScreenGameMenu",  "ScreenGamePyramid",
                                    "ScreenGameEnd",  "ScreenMultiLogin", "ScreenMultiGame", "ScreenFriendList",
                                    "ScreenMultiEnd", "ScreenGameList",   "ScreenPack",      "ScreenAbout",
                                    "ScreenSupport",  "ScreenSettings"};

class BackNavigation : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGameServices();
        stage = platform::Stage::create(400, 700);
        // Takes index 0 on the stage, so the current screen sits at index 1, where the rebuild
        // test looks for it.
        stage->addChild(make<platform::Sprite>());
        Main::registerScreens(stage);
    }
    // The services are reset before the stage is emptied, and the reset in SetUp covers whatever
    // an earlier test left.
    void TearDown() override {
        support::resetGameServices();
        stage->removeChildren();
    }

    // Back as the key handler takes it: the screen it leads to, or "leave" when it asks to
    // leave the app (the screen then stays).
    std::string pressBack() {
        auto before = StateManager::currentState();
        const std::string name = StateManager::currentStateName();
        platform::KeyboardEvent key(platform::events::KEY_DOWN, platform::keys::BACK);
        main->manual_back(key);
        EXPECT_TRUE(key.isDefaultPrevented());
        // The screen objects are compared, not the names: a rebuilt screen has the same name but
        // is a new object and is returned by name, while "leave" means the very same object
        // stayed. "?" marks a name that changed without a new screen.
        if (StateManager::currentState() == before) return StateManager::currentStateName() == name ? "leave" : "?";
        return StateManager::currentStateName();
    }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<Main> main = make<Main>();  // never on the stage: only its Back handler runs
};

TEST_F(BackNavigation, AllFourteenScreensAreRegistered) {
    for (const char* name : kScreens) EXPECT_TRUE(StateManager::registered(name)) << name;
    EXPECT_THROW(StateManager::state("ScreenNone"), std::runtime_error);
}

TEST_F(BackNavigation, BackTargetsAlongPaths) {
    struct Path {
        std::vector<std::string> shown;  // switched to in turn
        std::vector<std::string> backs;  // where each Back press then leads
    };
    // In the second walk Back goes from About to Settings and not on to About again, then through
    // the game menu to the packs, where it asks to leave each time. A screen listed as its own
    // target, such as ScreenIntro, is rebuilt.
    const std::vector<Path> paths = {
        {{}, {"leave"}},  // before the first switch the pack screen's rule holds
        {{"ScreenPack", "ScreenGameMenu", "ScreenSettings", "ScreenAbout"},
         {"ScreenSettings", "ScreenGameMenu", "ScreenPack", "leave", "leave"}},
        {{"ScreenPack", "ScreenGameMenu", "ScreenGameEnd", "ScreenSettings"}, {"ScreenGameEnd", "ScreenGameMenu"}},
        {{"ScreenPack", "ScreenGameMenu", "ScreenGame"}, {"ScreenGameMenu", "ScreenPack"}},
        {{"ScreenPack", "ScreenGameMenu", "ScreenGamePyramid"}, {"ScreenGameMenu"}},
        {{"ScreenGameMenu", "ScreenSettings", "ScreenSupport", "ScreenSettings", "ScreenAbout"},
         {"ScreenSettings", "ScreenGameMenu"}},
        {{"ScreenPack", "ScreenIntro"}, {"ScreenIntro", "ScreenIntro"}},
        {{"ScreenIntro", "ScreenMultiLogin"}, {"ScreenMultiLogin"}},
        {{"ScreenMultiLogin", "ScreenGameList"}, {"ScreenGameList"}},
        {{"ScreenGameList", "ScreenFriendList"}, {"ScreenFriendList"}},
        {{"ScreenFriendList", "ScreenMultiGame"}, {"ScreenMultiGame"}},
        {{"ScreenMultiGame", "ScreenMultiEnd", "ScreenSettings"}, {"ScreenMultiEnd", "ScreenMultiEnd"}},
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE("path " + std::to_string(i));
        // Without both resets the history of the walk before would decide where Back leads in this
        // one. The registrations are made again after them.
        StateManager::reset();
        BackManager::reset();
        Main::registerScreens(stage);
        for (const auto& name : paths[i].shown) StateManager::state(name);
        std::vector<std::string> got;
        // All presses are made before the comparison, so a failure shows the whole sequence.
        for (std::size_t n = 0; n < paths[i].backs.size(); ++n) got.push_back(pressBack());
        EXPECT_EQ(got, paths[i].backs);
    }
}

TEST_F(BackNavigation, BackOnAScreenWithoutARowRebuildsIt) {
    StateManager::state("ScreenIntro");
    auto first = StateManager::currentState();
    EXPECT_EQ(pressBack(), "ScreenIntro");
    EXPECT_NE(StateManager::currentState(), first);
    // The old screen has to be off the stage, and the new one takes its place at index 1 rather
    // than being added on top.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(stage->getChildAt(1), StateManager::currentState());
}

TEST_F(BackNavigation, OtherKeysAreHeldButNotActedOn) {
    StateManager::state("ScreenSettings");
    auto current = StateManager::currentState();
    // An ordinary key: the handler stops it from spreading but leaves its default action alone.
    // Only the two Back keys have their default prevented.
    platform::KeyboardEvent key(platform::events::KEY_DOWN, 65);
    main->manual_back(key);
    EXPECT_FALSE(key.isDefaultPrevented());
    EXPECT_TRUE(key.propagationStopped());
    EXPECT_EQ(StateManager::currentState(), current);
    platform::KeyboardEvent alt(platform::events::KEY_DOWN, platform::keys::BACK_ALT);
    main->manual_back(alt);
    EXPECT_TRUE(alt.isDefaultPrevented());
}

}  // namespace
