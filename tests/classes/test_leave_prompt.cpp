/*
 * Starts the app on its pack screen and checks the prompt that Back opens there: one prompt per
 * press, stacked on the stage and answered by its own two buttons. The fixture launches the app
 * anew for a test and keeps the stage and the entry object. Back goes in through the shared
 * application object, open prompts are found among the stage's children, and their buttons are
 * tapped by stage position.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "AppStart.h"
#include "AndroidMain.h"
#include "Main.h"
#include "classes/Global.h"
#include "classes/managers/BackManager.h"
#include "classes/managers/packs/PackFixtures.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/vexlo/ui/message/BoxContent.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/core/Error.h"
#include "platform/core/Stage.h"
#include "platform/io/Device.h"
#include "support/ContentFolders.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"

namespace {

using platform::NativeApplication;

NativeApplication& app() { return NativeApplication::instance(); }

// The real app started on the pack screen, with the boxes' pictures and texts installed.
class LeavePrompt : public ::testing::Test {
protected:
    // Content and the pack list go in before launch, so the start finds them. A start that does
    // not finish within the wait shows up in the assertion that opens each test.
    void SetUp() override {
        phonetest::installContent(start.folders().application(), boxtest::content());
        start.folders().installed("xml/packs2.xml", pack_fixtures::packListXml({{"p1", "0"}}));
        start.launch();
        start.untilStarted(500);
        stage = start.stage;
        entry = start.entry;
    }

    // The stage is walked from its lowest child up, so the result is in stacking order: with two
    // prompts open, index 0 is the one underneath and index 1 the one above it.
    std::vector<std::shared_ptr<MessageDisplay>> prompts() const {
        std::vector<std::shared_ptr<MessageDisplay>> out;
        for (auto& child : stage->children())
            if (auto box = std::dynamic_pointer_cast<MessageDisplay>(child)) out.push_back(box);
        return out;
    }
    // The press is given to the stage at the button's centre, not to the button itself, so the
    // button has to be on the stage and reachable there.
    void tap(const platform::DisplayObject& button) {
        auto p = phonetest::Phone::centreOf(button);
        stage->pointerDown(p.x, p.y);
        stage->pointerUp(p.x, p.y);
    }

    apptest::Start start;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<AndroidMain> entry;
};

TEST_F(LeavePrompt, EachBackOnThePackScreenStacksAPromptThatAnswersForItselfAlone) {
    ASSERT_TRUE(entry->main() && entry->main()->started());
    ASSERT_EQ(StateManager::currentStateName(), "ScreenPack");
    // False means a listener took the key over, so the platform does not leave the app. Both Back
    // codes count, hence two prompts from two presses.
    EXPECT_FALSE(app().keyDown(platform::keys::BACK));
    EXPECT_FALSE(app().keyDown(platform::keys::BACK_ALT));
    auto open = prompts();
    ASSERT_EQ(open.size(), 2u);
    auto lower = open[0], upper = open[1];
    // Above the current screen, with the prompt's texts.
    EXPECT_GT(stage->getChildIndex(lower.get()), stage->getChildIndex(StateManager::currentState().get()));
    EXPECT_EQ(upper->message()->text(), "Leave the game?");
    ASSERT_TRUE(upper->btn_one() && upper->btn_two());

    tap(*upper->btn_one());  // "no" on the upper one
    EXPECT_EQ(upper->parent(), nullptr);
    EXPECT_FALSE(upper->hasEventListener(MessageDisplay::BTN1_CLICKED));
    EXPECT_FALSE(upper->hasEventListener(MessageDisplay::BTN2_CLICKED));
    EXPECT_EQ(prompts(), std::vector<std::shared_ptr<MessageDisplay>>{lower});
    EXPECT_FALSE(app().exitRequested());
    EXPECT_EQ(StateManager::currentStateName(), "ScreenPack");

    tap(*lower->btn_two());  // "yes" on the lower one
    EXPECT_EQ(lower->parent(), nullptr);
    EXPECT_FALSE(lower->hasEventListener(MessageDisplay::BTN2_CLICKED));
    EXPECT_TRUE(prompts().empty());
    EXPECT_TRUE(app().exitRequested());
}

TEST_F(LeavePrompt, ThePromptStaysOverAScreenSwitchAndBackElsewhereOpensNone) {
    ASSERT_TRUE(entry->main() && entry->main()->started());
    app().keyDown(platform::keys::BACK);
    auto prompt = prompts().at(0);
    StateManager::state("ScreenIntro");  // the next screen goes in beneath the prompt
    EXPECT_GT(stage->getChildIndex(prompt.get()), stage->getChildIndex(StateManager::currentState().get()));
    app().keyDown(platform::keys::BACK);  // the home screen's Back rebuilds it
    // Still the first prompt: a second one opened by this Back would make the count 2.
    EXPECT_EQ(prompts().size(), 1u);
    tap(*prompt->btn_one());
    EXPECT_TRUE(prompts().empty());
    EXPECT_EQ(StateManager::currentStateName(), "ScreenIntro");
}

}  // namespace
