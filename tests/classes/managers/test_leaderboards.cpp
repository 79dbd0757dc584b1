/*
 * Follows sign-in, score submission and the leaderboard from GameManager to the desktop
 * GamesService and its overlay, on a simulated phone. A test calls start(), which configures the
 * service before creating GameManager, and then has to advance frames before a sign-in answer can
 * arrive. SignInFlow sits above this: it asks with a message box, and after a successful sign-in
 * shows the board or submits the score. Managers and service are shared static state, so SetUp and
 * TearDown rebuild and clear it around each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/game/Phone.h"
#include "classes/managers/Save.h"
#include "classes/managers/packs/PackFixtures.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/managers/scores/GameCentreManager.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/managers/scores/GoogleGamesManager.h"
#include "classes/managers/scores/SignInFlow.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "platform/io/KeyValueStore.h"
#include "platform/services/GamesService.h"
#include "platform/services/NativeOverlay.h"

using platform::runtime;
using platform::services::GamesService;
using platform::services::GamesSettings;

namespace {

GamesService& service() { return GamesService::instance(); }

// A phone on the Android build with two packs (boards "board_p1" and "board_p2") and the
// desktop games service set as asked.
class Leaderboards : public ::testing::Test {
protected:
    void SetUp() override {
        Save::init();
        using namespace pack_fixtures;
        // The reader and the progress store have to be set before PackManager::init(), so that it
        // works from these in-memory files. The progress store reads as empty and drops what is
        // written, so no progress carries over between tests.
        PackManager::setXmlReader(memoryReader({{"xml/packs2.xml", packListXml({{"p1", "0"}, {"p2", "0"}})},
                                                {"vexlos/p1/pack.xml", packFileXml("p1")},
                                                {"vexlos/p2/pack.xml", packFileXml("p2")}}));
        PackManager::setProgressStore({[] { return std::string(); }, [](const std::string&) {}});
        PackManager::init();
        // Index 0 is pack "p1", so pack scores go to "board_p1" until a test changes the index.
        PackManager::currentPackNum = 0;
        PackManager::currentRoundNum = 0;
        PackManager::currentLevelNum = 0;
        signedIn = GameManager::signedIn.add([this] { ++signedInCount; });
    }
    // These objects outlive the fixture, so what the test gave them is taken back here. One test
    // calls TearDown() and SetUp() in its own loop, so the pair has to stay repeatable on the same
    // phone.
    void TearDown() override {
        GameManager::reset();
        service().configure({});
        platform::services::NativeOverlay::reset();
        PackManager::setXmlReader({});
        PackManager::setProgressStore({});
        PackManager::packVec.clear();
        platform::KeyValueStore::closeAll();
    }
    // Can be called again within a test to stand for the next run of the app: the sign-in is
    // dropped, while scores already stored are read back.
    void start(GamesSettings settings = {}) {
        service().configure(settings);
        GameManager::create(phone.stage);
    }
    static void frames(int n) { runtime().advanceFrames(n); }
    // Sends the box's own button event instead of tapping the screen, so these tests depend on the
    // reaction to an answer and not on where the button lies.
    static void click(const std::shared_ptr<MessageDisplay>& box, const char* button) {
        platform::Event e(button);
        box->dispatchEvent(e);
    }

    phonetest::Phone phone{540, 960};
    platform::ScopedConnection signedIn;
    int signedInCount = 0;
};

}  // namespace

TEST_F(Leaderboards, BoardIdsPerService) {
    // Google boards are looked up, so an unknown pack gives an empty id.
    EXPECT_EQ(GoogleGamesManager::boardOf("p2"), "board_p2");
    EXPECT_EQ(GoogleGamesManager::boardOf("nope"), "");
    // Game Centre ids are built from the name: one leading "pack_" is dropped and "free_" put in
    // front. Only the first is dropped, so "pack_pack_x" becomes "free_pack_x", and an empty name
    // still gives "free_".
    const std::vector<std::pair<std::string, std::string>> centre = {
        {"pack_world_cup", "free_world_cup"}, {"world", "free_world"}, {"pack_pack_x", "free_pack_x"}, {"", "free_"}};
    for (auto& [pack, board] : centre) EXPECT_EQ(GameCentreManager::boardOf(pack), board) << pack;
}

TEST_F(Leaderboards, SignInAnswersOnALaterFrameOnceOnSuccessAndNeverOnFailure) {
    struct Case {
        const char* name;
        bool succeeds;
    };
    for (Case c : {Case{"success", true}, Case{"failure", false}}) {
        SCOPED_TRACE(c.name);
        // Both cases share the fixture's listener, so the count of the first must not leak into
        // the second.
        signedInCount = 0;
        GamesSettings s;
        s.signInSucceeds = c.succeeds;
        start(s);
        EXPECT_TRUE(GameManager::isSupported());
        EXPECT_FALSE(GameManager::isSignedIn());  // never on its own at start
        GameManager::signin();
        // No frame has passed yet. An answer during the call would reach callers before they had
        // finished setting up.
        EXPECT_EQ(signedInCount, 0);
        frames(10);
        EXPECT_EQ(signedInCount, c.succeeds ? 1 : 0);
        EXPECT_EQ(GameManager::isSignedIn(), c.succeeds);
        // Signed in already: nothing more is dispatched.
        GameManager::signin();
        // In the failing case this is a second attempt. It is refused too, and a refusal leaves
        // the count at 0.
        frames(10);
        EXPECT_EQ(signedInCount, c.succeeds ? 1 : 0);
    }
}

TEST_F(Leaderboards, UnsupportedServiceShowsAndKeepsNothing) {
    GamesSettings s;
    s.supported = false;
    start(s);
    EXPECT_FALSE(GameManager::isSupported());
    // These calls are made without asking isSupported() first. On an unsupported service they have
    // no effect, so callers don't need a check of their own.
    GameManager::signin();
    GameManager::show_scoreboard("p1");
    GameManager::submit_pack_score();
    frames(10);
    EXPECT_EQ(signedInCount, 0);
    EXPECT_EQ(service().leaderboardView(), nullptr);
    EXPECT_FALSE(service().bestScore("board_p1"));
}

TEST_F(Leaderboards, ScoresAreKeptPerBoardAcrossRuns) {
    start();
    // Gives the current level of "p1" a score of 50, which submit_pack_score() then reads from
    // PackManager.
    PackManager::currentLevelScore(50);
    GameManager::submit_pack_score();  // signed out: dropped
    EXPECT_FALSE(service().bestScore("board_p1"));
    GameManager::signin();
    frames(10);
    GameManager::submit_pack_score();
    PackManager::currentPackNum = 1;
    PackManager::currentLevelScore(75);
    GameManager::submit_pack_score();
    // The board keeps the higher score: 20 after 75 leaves 75.
    GameManager::submit_score("p2", 20);  // lower than the board's best
    PackManager::currentPackNum = 7;       // names no pack
    // There are two packs, so index 7 is out of range. The call has to be ignored without touching
    // either board.
    GameManager::submit_pack_score();
    frames(10);
    EXPECT_EQ(service().bestScore("board_p1"), 50);
    EXPECT_EQ(service().bestScore("board_p2"), 75);
    // The next run reads them back from the storage folder.
    start();
    EXPECT_EQ(service().bestScore("board_p1"), 50);
    EXPECT_EQ(service().bestScore("board_p2"), 75);
}

TEST_F(Leaderboards, DamagedScoresFileCountsAsNoScores) {
    // In turn: a cut-off object, an array where an object is expected, an object with a text
    // score, a number beyond any integer range and an empty board name, and 300 nested brackets.
    // Each has to read as no scores without stopping the start.
    const std::vector<std::string> damaged = {"{", "[1,2]", "{\"board_p1\": \"x\", \"board_p2\": 1e40, \"\": 3}",
                                              std::string(300, '[')};
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(platform::Files::writeText(GamesService::kScoresFile, text));
        start();
        EXPECT_FALSE(service().bestScore("board_p1"));
        EXPECT_FALSE(service().bestScore("board_p2"));
    }
}

TEST_F(Leaderboards, LeaderboardOverlayListsTheBoardAndClosesOnTapOrBack) {
    start();
    GameManager::signin();
    frames(10);
    GameManager::submit_score("p1", 1234);
    GameManager::show_scoreboard("p1");
    ASSERT_NE(service().leaderboardView(), nullptr);
    EXPECT_EQ(service().leaderboardShown(), "board_p1");
    // Above everything, even what the app adds later.
    phone.stage->addChild(platform::make<platform::Sprite>());
    // The sprite was added above the overlay, and the overlay moves back to the top on the next
    // frame, so the order is right only after a frame has run.
    frames(1);
    EXPECT_EQ(phone.stage->getChildAt(phone.stage->numChildren() - 1), service().leaderboardView());
    // Back closes the view during the key call, without waiting for a frame, which is why the
    // board has to be shown again before the tap is tried.
    EXPECT_FALSE(platform::NativeApplication::instance().keyDown(platform::keys::BACK));
    EXPECT_EQ(service().leaderboardView(), nullptr);
    GameManager::show_scoreboard("p1");
    platform::Event tap(platform::events::CLICK, true);
    service().leaderboardView()->dispatchEvent(tap);
    EXPECT_EQ(service().leaderboardView(), nullptr);
}

TEST_F(Leaderboards, LeaderboardButtonAsksToSignInThenShowsTheBoard) {
    struct Case {
        const char* name;
        bool succeeds;
    };
    for (Case c : {Case{"yes, signed in", true}, Case{"yes, refused", false}}) {
        SCOPED_TRACE(c.name);
        GamesSettings s;
        s.signInSucceeds = c.succeeds;
        start(s);
        // Set to true so that the check below proves that opening the box clears it.
        Save::show_googlegames(true);
        SignInFlow flow;
        flow.leaderboard(*phone.stage);
        ASSERT_NE(flow.box(), nullptr);
        EXPECT_EQ(flow.box()->parent(), phone.stage.get());
        EXPECT_FALSE(Save::show_googlegames());  // cleared when the box opens
        // Keeps the box alive past the click: the flow lets go of it at once, and its parent still
        // has to be checked.
        auto box = flow.box();
        click(box, MessageDisplay::BTN2_CLICKED);
        EXPECT_EQ(flow.box(), nullptr);
        EXPECT_EQ(box->parent(), nullptr);
        frames(10);
        // The flow shows the board by itself once the sign-in succeeds. After a refusal no board
        // is shown, so the id stays empty.
        EXPECT_EQ(service().leaderboardShown(), c.succeeds ? "board_p1" : "");
        // Clears the shown board and the sign-in, so the second case can't pass or fail on what
        // the first one left.
        TearDown();
        SetUp();
    }
    // Signed in: the board at once, no box.
    start();
    GameManager::signin();
    frames(10);
    SignInFlow flow;
    flow.leaderboard(*phone.stage);
    EXPECT_EQ(flow.box(), nullptr);
    EXPECT_EQ(service().leaderboardShown(), "board_p1");
}

TEST_F(Leaderboards, ScreenGoneBeforeTheSignInAnswersHearsNothing) {
    start();
    {
        SignInFlow flow;
        flow.leaderboard(*phone.stage);
        // The sign-in is under way when the flow is destroyed at the end of this block. It still
        // completes and is counted once by the fixture, but no board opens, since the flow that
        // would have shown it is gone.
        click(flow.box(), MessageDisplay::BTN2_CLICKED);
    }
    frames(10);
    EXPECT_TRUE(GameManager::isSignedIn());
    EXPECT_EQ(signedInCount, 1);
    EXPECT_EQ(service().leaderboardView(), nullptr);
    // A box still open when its screen goes is taken away with it.
    {
        SignInFlow flow;
        // The sign-in from the first half would make leaderboard() show the board at once, with no
        // box to test.
        GameManager::reset();
        start();
        flow.leaderboard(*phone.stage);
        ASSERT_NE(flow.box(), nullptr);
    }
    // Looks through the whole stage, because the flow that knew the box no longer exists.
    for (auto& child : phone.stage->children()) EXPECT_EQ(std::dynamic_pointer_cast<MessageDisplay>(child), nullptr);
}

TEST_F(Leaderboards, AfterASolveTheSignInIsAskedOnceAndThenTheScoreSubmitted) {
    start();
    PackManager::currentLevelScore(90);
    Save::show_googlegames(true);
    SignInFlow flow;
    flow.after_solve(*phone.stage);
    ASSERT_NE(flow.box(), nullptr);
    click(flow.box(), MessageDisplay::BTN1_CLICKED);  // not now
    EXPECT_EQ(flow.box(), nullptr);
    // The box cleared show_googlegames when it first opened, so this call asks nothing even though
    // the player isn't signed in.
    flow.after_solve(*phone.stage);
    EXPECT_EQ(flow.box(), nullptr);  // asked once in the app's life
    Save::show_googlegames(true);
    flow.after_solve(*phone.stage);
    // The test never submits a score itself. The flow does it once the sign-in has answered, which
    // is why frames have to pass before the board holds 90.
    click(flow.box(), MessageDisplay::BTN2_CLICKED);
    frames(10);
    EXPECT_EQ(service().bestScore("board_p1"), 90);
}
