// The puzzle screen played through the real game, headless, by script: from the start of the
// game a level is opened, solved by tapping its answer words, the next one runs out of time and
// is revealed for coins, a third runs out and is replayed and solved, and Next moves on.
// Screenshots go to the build tree (tests/shots/) to be looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/game/RunGame.h"
#include "AndroidMain.h"
#include "classes/Global.h"
#include "classes/managers/Save.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/game/ScreenGame.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "platform/backend/App.h"
#include "platform/backend/ScriptRunner.h"
#include "platform/io/Files.h"
#include "platform/io/KeyValueStore.h"
#include "tesmo/mobile/updates/XMLUpdate.h"
#include "tesmo/strond/StateManager.h"

namespace fs = std::filesystem;

namespace {

const fs::path kApp = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app";
const fs::path kShots = fs::path(TEST_BINARY_DIR) / "shots";
constexpr int kWon = 150;  // an earlier win in round 2, so a reveal can be paid

std::vector<std::string> answerWords(const std::string& pack, const std::string& id) {
    XmlRoot game = XMLUpdate::quickLoadXML("vexlos/" + pack + "/xml/" + id + ".xml");
    std::vector<std::string> out;
    if (!game) return out;
    std::stringstream in(game.node().child_value("answer"));
    for (std::string w; std::getline(in, w, ',');) out.push_back(w);
    return out;
}

// A saved state with play orders and an earlier win, made as the game makes it; the answers of
// round 1's first levels, through those play orders.
std::vector<std::vector<std::string>> prepare(const fs::path& storage) {
    platform::Files::setApplicationRoot(kApp);
    platform::Files::setStorageRoot(storage);
    Save::init();
    PackManager::setProgressStore({[] { return Save::progress(); }, [](const std::string& t) { Save::progress(t); }});
    PackManager::init();
    std::vector<std::vector<std::string>> answers;
    if (!PackManager::packVec.empty()) {
        auto& pack = PackManager::packVec[0];
        pack.getRound(1).setScore(3, kWon);
        PackManager::updateSave();
        for (int level = 0; level < 4; ++level)
            answers.push_back(answerWords(pack.packID(), pack.getRound(0).getLevelVX(level)));
    }
    PackManager::packVec.clear();
    PackManager::setProgressStore({});
    platform::KeyValueStore::closeAll();
    platform::Files::setApplicationRoot({});
    platform::Files::setStorageRoot({});
    return answers;
}

std::string taps(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < words.size(); ++i) out += "tapname " + words[i] + "\n";
    return out;
}

std::string shot(const std::string& name, int w, int h) {
    return "screenshot " + (kShots / (name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string() + "\n";
}

ScreenGame* puzzleScreen() { return dynamic_cast<ScreenGame*>(StateManager::currentState().get()); }

struct GameRun {
    int code = -1;
    std::string saved;
};

GameRun runGame(const fs::path& dir, const std::string& script, int w, int h) {
    std::ofstream(dir / "script.txt") << script;
    platform::ScriptRunner::addCheck("level", [] { return std::to_string(PackManager::currentLevelNum); });
    platform::ScriptRunner::addCheck("spent", [] { return std::to_string(Save::currency_spent()); });
    // The prize box ends on the pack's prize fund as saved.
    platform::ScriptRunner::addCheck("fund", [] {
        auto* screen = puzzleScreen();
        if (!screen || !screen->prizeTotal() || PackManager::packVec.empty()) return std::string("none");
        std::string expected = CurrencyText::formatAmount(std::to_string(PackManager::packVec[0].packScore()));
        return screen->prizeTotal()->field()->text() == expected ? std::string("saved") : screen->prizeTotal()->field()->text();
    });
    GameRun run;
    run.code = gametest::runWholeGame(kApp, dir, w, h);
    run.saved = PackManager::packVec.empty() ? "" : PackManager::packVec[0].saveStr();
    for (const char* check : {"level", "spent", "fund"}) platform::ScriptRunner::removeCheck(check);
    return run;
}

class PuzzlePlay : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PuzzlePlay, SolveTimeUpRevealReplayAndNext) {
    ASSERT_TRUE(fs::exists(kApp / "xml" / "packs2.xml")) << "no generated content at " << kApp;
    auto [w, h] = GetParam();
    const bool full = w == 540;
    fs::path dir = fs::temp_directory_path() / ("e2e-puzzle-" + std::to_string(::getpid()) + "-" + std::to_string(w));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_directories(kShots);
    auto answers = prepare(dir / "storage");
    ASSERT_EQ(answers.size(), 4u);
    for (auto& a : answers) ASSERT_GE(a.size(), 2u);

    const std::string revealed = [&] {
        std::string s;
        for (auto& word : answers[1]) s += (s.empty() ? "" : " ") + word;
        return s;
    }();
    std::string script =
        "waitfor screen ScreenPack 600\n"
        "do level 0 0 0\n"
        "check screen ScreenGame\n"
        "wait 25\n" +
        shot("puzzle_intro", w, h) +
        // The round intro plays through, the puzzle slides in and the buzzer cover waits.
        "waitfor object buzzer 900\n"
        "wait 15\n"
        "tapname buzzer\n"
        "wait 15\n" +
        taps(answers[0], 0, answers[0].size() - 1) + "wait 10\n" + shot("puzzle_play", w, h) +
        taps(answers[0], answers[0].size() - 1, answers[0].size()) +
        // The first solve asks once to sign in to the games service.
        "waitfor object signin_no 600\n"
        "tapname signin_no\n"
        "waitfor object btn_forward 600\n"
        "wait 20\n"
        "check fund saved\n"
        "checktext answer_text " + [&] {
            std::string s;
            for (auto& word : answers[0]) s += (s.empty() ? "" : " ") + word;
            return s;
        }() + "\n" + shot("puzzle_solved", w, h) +
        "tapname btn_forward\n"
        "waitfor object buzzer 300\n"
        "check level 1\n"
        // Left alone, the clock runs out.
        "waitfor object reveal_bubble 900\n"
        "wait 30\n" +
        shot("puzzle_timeup", w, h) +
        "tapname reveal_bubble\n"
        "wait 60\n"
        "check spent 100\n"
        "checktext answer_text " + revealed + "\n" + shot("puzzle_revealed", w, h);
    if (full) {
        script +=
            "tapname btn_forward\n"
            "waitfor object buzzer 300\n"
            "check level 2\n"
            "waitfor object btn_replay 900\n"
            "wait 30\n"  // risen
            "tapname btn_replay\n"
            "check screen ScreenGame\n"
            "check level 2\n"
            "waitfor object buzzer 300\n"
            "wait 15\n"
            "tapname buzzer\n"
            "wait 15\n" +
            taps(answers[2], 0, answers[2].size()) +
            "waitfor object btn_forward 600\n"
            "wait 30\n"
            "tapname btn_forward\n"
            "wait 20\n"
            "check screen ScreenGame\n"
            "check level 3\n";
    }
    GameRun run = runGame(dir, script, w, h);
    EXPECT_EQ(run.code, 0);
    // The solved level keeps its win, the timed-out one counts as played with 0; round 2's
    // earlier win stays.
    ASSERT_FALSE(run.saved.empty());
    std::vector<std::string> fields;
    std::stringstream in(run.saved);
    for (std::string f; std::getline(in, f, ':');) fields.push_back(f);
    ASSERT_GE(fields.size(), 4u);
    std::string round1 = fields[2].substr(0, fields[2].find('/'));
    std::vector<int> scores;
    std::stringstream r1(round1);
    for (std::string s; std::getline(r1, s, ',');) scores.push_back(std::stoi(s));
    ASSERT_GE(scores.size(), 4u) << run.saved;
    EXPECT_GT(scores[0], 0);
    EXPECT_EQ(scores[1], 0);
    if (full) {
        EXPECT_GT(scores[2], 0);
    }
    EXPECT_NE(fields[3].find(std::to_string(kWon)), std::string::npos);
    for (const char* name : {"puzzle_intro", "puzzle_play", "puzzle_solved", "puzzle_timeup", "puzzle_revealed"})
        EXPECT_TRUE(fs::exists(kShots / (std::string(name) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png")))
            << name;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Phones, PuzzlePlay,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
