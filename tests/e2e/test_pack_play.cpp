// A whole pack played through the real game, headless, by script: from the start of the game
// every level of the four rounds is solved by tapping its answer words, the game menu then
// glides to the final round, the pyramid is climbed to the top box, and Finish closes the pack.
// A second start of the game reads the progress and the coins back. Screenshots of the final
// round and the end screen go to the build tree (tests/shots/) to be looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game/RunGame.h"
#include "AndroidMain.h"
#include "classes/Global.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Save.h"
#include "classes/managers/packs/PackManager.h"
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
// The widget boxes climbed, one a layer from the bottom.
constexpr int kClimb[5] = {1, 6, 10, 13, 15};

std::vector<std::string> answerWords(const std::string& pack, const std::string& id) {
    XmlRoot game = XMLUpdate::quickLoadXML("vexlos/" + pack + "/xml/" + id + ".xml");
    std::vector<std::string> out;
    if (!game) return out;
    std::string word;
    for (char c : std::string(game.node().child_value("answer"))) {
        if (c == ',' || c == '.' || c == '|') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

struct Answers {
    std::vector<std::vector<std::string>> levels;   // round * 9 + level
    std::vector<std::vector<std::string>> pyramid;  // by climbed layer
    std::vector<int> layerPoints;
};

// Play orders drawn and saved as the game does on its first start; the answers through them.
Answers prepare(const fs::path& storage, bool roundsWon = false) {
    platform::Files::setApplicationRoot(kApp);
    platform::Files::setStorageRoot(storage);
    Save::init();
    PackManager::setProgressStore({[] { return Save::progress(); }, [](const std::string& t) { Save::progress(t); }});
    PackManager::init();
    Answers a;
    if (!PackManager::packVec.empty()) {
        auto& pack = PackManager::packVec[0];
        if (roundsWon)
            for (int r = 0; r < PackInstance::ROUNDS; ++r)
                for (int l = 0; l < RoundInstance::LEVELS; ++l) pack.getRound(r).setScore(l, pack.getRound(r).levelMaxScore(l));
        PackManager::updateSave();
        for (int r = 0; r < PackInstance::ROUNDS; ++r)
            for (int l = 0; l < RoundInstance::LEVELS; ++l)
                a.levels.push_back(answerWords(pack.packID(), pack.getRound(r).getLevelVX(l)));
        for (int box : kClimb) {
            a.pyramid.push_back(answerWords(pack.packID(), pack.getPyramid().getLevelVX(box - 1)));
            a.layerPoints.push_back(pack.getPyramid().levelMaxScore(box - 1));
        }
    }
    PackManager::packVec.clear();
    PackManager::setProgressStore({});
    platform::KeyValueStore::closeAll();
    platform::Files::setApplicationRoot({});
    platform::Files::setStorageRoot({});
    return a;
}

std::string taps(const std::vector<std::string>& words) {
    std::string out;
    for (auto& w : words) out += "tapname " + w + "\nwait 20\n";  // the word lands before the next tap
    return out;
}

std::string shot(const std::string& name, int w, int h) {
    return "screenshot " + (kShots / (name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string() + "\n";
}

struct Outcome {
    int code = -1;
    std::vector<int> levelScores;  // round * 9 + level
    std::vector<int> layerScores;
    int fund = -1;
    int coins = -1;
};

Outcome runGame(const fs::path& dir, const std::string& script, int w, int h) {
    std::ofstream(dir / "script.txt") << script;
    // A run before this one leaves its last screen behind: "waitfor screen" must see this run's.
    StateManager::reset();
    Outcome out;
    out.code = gametest::runWholeGame(kApp, dir, w, h);
    if (!PackManager::packVec.empty()) {
        auto& pack = PackManager::packVec[0];
        for (int r = 0; r < PackInstance::ROUNDS; ++r)
            for (int l = 0; l < RoundInstance::LEVELS; ++l) out.levelScores.push_back(pack.getRound(r).getScore(l));
        for (int box : kClimb) out.layerScores.push_back(pack.getPyramid().getScore(box - 1));
        out.fund = pack.packScore();
        out.coins = CurrencyManager::currency();
    }
    return out;
}

// One level from its opening: the buzzer lifts the cover, the answer is tapped, and the
// forward button (Next, or Done after the bonus) moves on.
std::string solveLevel(const std::vector<std::string>& words, bool firstSolve) {
    std::string s = "waitfor object buzzer 1500\nwait 15\ntapname buzzer\nwait 15\n" + taps(words);
    if (firstSolve) s += "waitfor object signin_no 600\ntapname signin_no\n";
    s += "waitfor object btn_forward 900\nwait 30\ntapname btn_forward\n";
    return s;
}

std::string climbScript(const Answers& a, int w, int h, bool shots) {
    std::string s =
        // The intro climbs the demo boxes and shows the strips; a tap ends it.
        "waitfor screen ScreenGamePyramid 600\n"
        "wait 150\n" +
        (shots ? shot("pyramid_intro", w, h) : "") + "tap 5 5\nwait 45\n";
    for (int k = 0; k < 5; ++k) {
        s += "waitfor object " + std::to_string(kClimb[k]) + " 300\nwait 5\ntapname " + std::to_string(kClimb[k]) +
             "\n"
             "check screen ScreenGamePyramid\n"
             "waitfor object btn_pass 300\nwaitfor object buzzer 300\nwait 15\ntapname buzzer\nwait 15\n";
        if (shots && k == 1) s += shot("pyramid_puzzle", w, h);
        s += taps(a.pyramid[static_cast<std::size_t>(k)]);
        if (k < 4) {
            s += "wait 80\n";
            if (shots && k == 0) s += shot("pyramid_layer_won", w, h);
            s += "wait 20\n";
        }
    }
    s += "waitfor screen ScreenGameEnd 300\n"
         "waitfor object btn_finish 300\n"
         "wait 90\n" +
         (shots ? shot("pack_end", w, h) : "") +
         "tapname btn_finish\n"
         "waitfor screen ScreenPack 300\n"
         "wait 10\n"
         "quit\n";
    return s;
}

class PackPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kApp / "xml" / "packs2.xml")) << "no generated content at " << kApp;
        fs::create_directories(kShots);
    }
};

TEST_F(PackPlay, EveryRoundThenThePyramidThenFinishAndTheProgressStaysAfterARestart) {
    const int w = 540, h = 960;
    fs::path dir = fs::temp_directory_path() / ("e2e-pack-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Answers a = prepare(dir / "storage");
    ASSERT_EQ(a.levels.size(), 36u);
    ASSERT_EQ(a.pyramid.size(), 5u);
    for (auto& words : a.levels) ASSERT_FALSE(words.empty());
    for (auto& words : a.pyramid) ASSERT_FALSE(words.empty());

    std::string script = "waitfor screen ScreenPack 600\n";
    for (int r = 0; r < PackInstance::ROUNDS; ++r) {
        script += "do level 0 " + std::to_string(r) + " 0\n";
        for (int l = 0; l < RoundInstance::LEVELS; ++l)
            script += solveLevel(a.levels[static_cast<std::size_t>(r * 9 + l)], r == 0 && l == 0);
        script += "waitfor screen ScreenGameMenu 300\n";
    }
    // After the last bonus the menu glides to the final round's page.
    script += "wait 90\ntapname btn_pyramid\n" + climbScript(a, w, h, true);

    Outcome first = runGame(dir, script, w, h);
    ASSERT_EQ(first.code, 0);

    // A new start reads everything back.
    Outcome again = runGame(dir, "waitfor screen ScreenPack 600\nwait 10\nquit\n", w, h);
    ASSERT_EQ(again.code, 0);
    ASSERT_EQ(again.levelScores.size(), 36u);
    for (std::size_t i = 0; i < again.levelScores.size(); ++i) EXPECT_GT(again.levelScores[i], 0) << "level " << i;
    int levels = 0;
    for (int v : again.levelScores) levels += v;
    int layers = 0;
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(again.layerScores[static_cast<std::size_t>(k)], a.layerPoints[static_cast<std::size_t>(k)]) << "layer " << k + 1;
        layers += a.layerPoints[static_cast<std::size_t>(k)];
    }
    EXPECT_EQ(again.fund, levels + layers);
    EXPECT_EQ(again.coins, again.fund);  // nothing spent
    EXPECT_EQ(again.fund, first.fund);
    fs::remove_all(dir);
}

// The big phone: the four rounds already won, the bonus of the last one played again, and on
// from the game menu up the pyramid to the end of the pack.
TEST_F(PackPlay, FromTheLastBonusUpThePyramidOnTheBigPhone) {
    const int w = 1080, h = 1920;
    fs::path dir = fs::temp_directory_path() / ("e2e-pack-big-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Answers a = prepare(dir / "storage", true);
    ASSERT_EQ(a.levels.size(), 36u);
    std::string script = "waitfor screen ScreenPack 600\ndo level 0 3 8\n" + solveLevel(a.levels[35], true) +
                         "waitfor screen ScreenGameMenu 300\nwait 90\ntapname btn_pyramid\n" + climbScript(a, w, h, true);
    Outcome run = runGame(dir, script, w, h);
    ASSERT_EQ(run.code, 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(run.layerScores[static_cast<std::size_t>(k)], a.layerPoints[static_cast<std::size_t>(k)]);
    for (const char* name : {"pyramid_intro", "pyramid_puzzle", "pyramid_layer_won", "pack_end"})
        EXPECT_TRUE(fs::exists(kShots / (std::string(name) + "_1080x1920.png"))) << name;
    fs::remove_all(dir);
}

}  // namespace
