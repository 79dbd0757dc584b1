/*
 * Runs the pack manager against temporary content and storage folders and a progress text held by
 * the fixture. init reads the pack list and the pack files and applies the saved progress to the
 * newly created packs; updateSave writes one piece per pack, each closed by '|', and then asks for
 * a user sync. Pieces are matched to packs by id, not by position, so the list may change between
 * runs. The packs, the current position and the random generator outlive a single call, so tests
 * set the folders and the text before init, and seed where a draw matters.
 */
#include <algorithm>
#include <limits>
#include <set>
#include <span>

#include <gtest/gtest.h>

#include "classes/managers/APIManager.h"
#include "classes/managers/packs/PackFixtures.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/managers/packs/ProgressText.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "support/TempFolder.h"
#include "support/game/Services.h"

namespace {

using namespace pack_fixtures;
using platform::Files;

const std::string FRESH9 = "-1,-1,-1,-1,-1,-1,-1,-1,-1";
// A round is nine scores, a slash, then the play order. This order runs backwards with the bonus
// still last, so it is valid yet easy to tell from file order.
const std::string U9 = FRESH9 + "/7,6,5,4,3,2,1,0,8";
const std::string UP = "-1,-1,-1,-1,-1/4,3,2,1,0,8,7,6,5,11,10,9,13,12,14";

// Seven fields split by ':': id, lock, four rounds, pyramid. round1 follows pyramid in the
// parameters but precedes it in the text; the last two rounds are U9 in every piece.
std::string piece(const std::string& id, const std::string& lock, const std::string& round0 = U9,
                  const std::string& pyramid = UP, const std::string& round1 = U9) {
    return id + ":" + lock + ":" + round0 + ":" + round1 + ":" + U9 + ":" + U9 + ":" + pyramid;
}

// The first round is worth 18 + 0 + 21 = 39, with three levels played.
const std::string ALPHA = piece("alpha", "0", "18,0,21,-1,-1,-1,-1,-1,-1/5,2,7,0,3,6,1,4,8");
// The list prices beta at 2000, so lock 0 here marks it as bought.
const std::string BETA = piece("beta", "0", "40,-1,-1,-1,-1,-1,-1,-1,-1/1,0,2,3,4,5,6,7,8");

std::string price(const std::string& id) {
    if (id == "beta") return "2000";
    if (id == "gamma") return "5000";
    return "0";
}

std::string orderText(std::span<const int> order) { return ProgressText::join(order); }

// The text ends with '|', which leaves an empty last part to skip.
std::vector<std::string> writtenIDs(const std::string& progress) {
    std::vector<std::string> ids;
    for (const auto part : ProgressText::split(progress, '|'))
        if (!part.empty()) ids.emplace_back(part.substr(0, part.find(':')));
    return ids;
}

class PackManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::setApplicationRoot(app.path());
        Files::setStorageRoot(storage.path());
        // The store is a load and a save function. saved stands for the stored progress: a test
        // fills it before init and reads it after updateSave. The save function also notes the
        // sync count, so a test can tell whether the sync was asked for before or after the write.
        PackManager::setProgressStore({[this] { return saved; },
                                       [this](const std::string& text) {
                                           saved = text;
                                           ++writes;
                                           syncsAtWrite = APIManager::userUpdates();
                                       }});
    }
    // Runs before the fixture's members are destroyed, so the roots are cleared while the
    // temporary folders still exist.
    void TearDown() override {
        support::resetGameServices();
        Files::setApplicationRoot({});
        Files::setStorageRoot({});
    }

    void writeList(const std::vector<std::string>& ids) {
        std::vector<ListEntry> entries;
        for (const auto& id : ids) entries.push_back({id, price(id)});
        writeFile(app.path() / "xml/packs2.xml", packListXml(entries));
    }
    void writePack(const std::string& id, std::array<bool, 5> withGames = {true, true, true, true, true}) {
        writeFile(app.path() / "vexlos" / id / "pack.xml", packFileXml(id, withGames));
    }
    // Every level of every pack plays an existing puzzle.
    static void expectPlayableOrders() {
        for (const auto& pack : PackManager::packVec) {
            for (int r = 0; r < 4; ++r) {
                const auto& order = pack.getRound(r).playOrder();
                EXPECT_EQ(order[8], 8) << pack.packID();
                EXPECT_TRUE(ProgressText::permutationOf(std::span(order).first(8), 0)) << pack.packID();
            }
            for (int level = 0; level < 15; ++level) {
                const int index = pack.getPyramid().playOrder()[static_cast<std::size_t>(level)];
                EXPECT_EQ(PyramidInstance::getLayerNum(index), PyramidInstance::getLayerNum(level)) << pack.packID();
            }
        }
    }

    TempFolder app;
    TempFolder storage;
    std::string saved;
    int writes = 0;
    int syncsAtWrite = -1;
};

// Without saved progress the lock follows the price: alpha is free, beta is priced, and nopf has
// no pf attribute, which reads as an empty price and locks the pack. init on its own writes
// nothing.
TEST_F(PackManagerTest, FirstRunStartsEveryPackFreshAndSavesThemAll) {
    writeFile(app.path() / "xml/packs2.xml",
              packListXml({{"alpha", "0"}, {"beta", "2000"}, {"nopf", std::nullopt}}));
    for (const auto* id : {"alpha", "beta", "nopf"}) writePack(id);
    PackManager::init();

    ASSERT_EQ(PackManager::packVec.size(), 3u);
    const std::string locks[] = {"0", "1", "1"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& pack = PackManager::packVec[i];
        EXPECT_EQ(pack.packNum(), static_cast<int>(i));
        EXPECT_EQ(pack.packLocked(), locks[i]);
        EXPECT_EQ(pack.packProgress(), 0);
        EXPECT_EQ(pack.packName(), "Name " + pack.packID());
        EXPECT_EQ(pack.description(), "About " + pack.packID());
    }
    EXPECT_EQ(PackManager::packVec[2].packPrice(), "");
    expectPlayableOrders();
    EXPECT_EQ(writes, 0);

    const int syncs = APIManager::userUpdates();
    PackManager::updateSave();
    EXPECT_EQ(writes, 1);
    // The progress is stored first, then the user sync is asked for, once.
    EXPECT_EQ(syncsAtWrite, syncs);
    EXPECT_EQ(APIManager::userUpdates(), syncs + 1);
    EXPECT_EQ(writtenIDs(saved), (std::vector<std::string>{"alpha", "beta", "nopf"}));
    for (const auto part : ProgressText::split(saved, '|')) {
        if (part.empty()) continue;
        EXPECT_EQ(ProgressText::split(part, ':').size(), 7u) << part;
    }
    EXPECT_EQ(saved.back(), '|');
}

// Nothing is played between restore and save, so a differing byte means a field was lost,
// reordered or reformatted.
TEST_F(PackManagerTest, WorkedExampleRoundTripsByteForByte) {
    const std::string example =
        "pack_demo:0:18,0,21,-1,-1,-1,-1,-1,-1/5,2,7,0,3,6,1,4,8:-1,-1,-1,-1,-1,-1,-1,-1,-1/0,6,3,1,7,2,5,4,8:"
        "-1,-1,-1,-1,-1,-1,-1,-1,-1/0,6,3,1,7,2,5,4,8:-1,-1,-1,-1,-1,-1,-1,-1,-1/0,6,3,1,7,2,5,4,8:"
        "-1,-1,-1,-1,-1/3,0,4,1,2,6,8,5,7,11,9,10,13,12,14|";
    writeFile(app.path() / "xml/packs2.xml", packListXml({{"pack_demo", "0"}}));
    writePack("pack_demo");
    saved = example;
    PackManager::init();
    PackManager::updateSave();
    EXPECT_EQ(saved, example);

    const auto& pack = PackManager::packVec.at(0);
    // 18 + 0 + 21 = 39 over three played levels. The bonus is still unplayed, so the current round
    // stays 0.
    EXPECT_EQ(pack.packScore(), 39);
    EXPECT_EQ(pack.packProgress(), 3);
    EXPECT_EQ(pack.getCurrentRound(), 0);
    EXPECT_EQ(pack.getPyramid().getNextLevel(), 0);
    // The saved order starts 5,2,7, so level 0 plays puzzle 5 and level 1 puzzle 2.
    EXPECT_EQ(pack.getRound(0).getLevelVX(0), "pack_demo_r1_5");
    EXPECT_EQ(pack.getRound(0).getLevelVX(1), "pack_demo_r1_2");
    EXPECT_EQ(pack.getRound(0).getLevelVX(8), "pack_demo_r1_8");
    EXPECT_EQ(pack.getPyramid().getLevelVX(0), "pack_demo_p_3");
    // The simple form keeps id, lock and scores and drops each slash with the order behind it.
    EXPECT_EQ(PackManager::simple_progress(),
              "pack_demo:0:18,0,21,-1,-1,-1,-1,-1,-1:" + FRESH9 + ":" + FRESH9 + ":" + FRESH9 + ":-1,-1,-1,-1,-1|");
}

// Rounds 2 and 3 have no fields here; the case that damages the third round shows the result
// through the row's total.
struct Want {
    std::string lock;
    std::string round0Scores;
    std::string round1Scores = FRESH9;
    std::optional<std::string> round0Order;   // nullopt: the order drawn at creation
    std::optional<std::string> pyramidOrder;  // nullopt: the order drawn at creation
};

// written holds the ids expected in the text saved after the restore, and total is compared only
// when given.
struct Row {
    const char* name;
    std::vector<std::string> list;
    std::string saved;
    std::vector<Want> want;  // per listed pack, in list order
    std::vector<std::string> written;
    std::optional<int> total = std::nullopt;
};

// Damage costs only the part it touches: a bad order loses that order but not the scores beside
// it, a round without its slash only that round, and a cut piece only what the cut reached. The
// lock is restored on its own, so a purchase outlasts the loss of the rounds.
TEST_F(PackManagerTest, RestoreSurvivesListChangesAndDamagedPieces) {
    const std::string ALPHA_SCORES = "18,0,21,-1,-1,-1,-1,-1,-1";
    const std::string ALPHA_ORDER = "5,2,7,0,3,6,1,4,8";
    const std::string BETA_SCORES = "40,-1,-1,-1,-1,-1,-1,-1,-1";
    const std::string BETA_ORDER = "1,0,2,3,4,5,6,7,8";
    const std::string UP_ORDER = "4,3,2,1,0,8,7,6,5,11,10,9,13,12,14";
    const std::string MAX = std::to_string(std::numeric_limits<int>::max());
    const Want alpha{"0", ALPHA_SCORES, FRESH9, ALPHA_ORDER, UP_ORDER};
    const Want beta{"0", BETA_SCORES, FRESH9, BETA_ORDER, UP_ORDER};
    auto alphaWithOrder = [](const std::string& order) {
        return piece("alpha", "0", "18,0,21,-1,-1,-1,-1,-1,-1/" + order) + "|";
    };
    // No row lists omega, so its piece has to be carried through to the next save, and written
    // once even when it was saved twice.
    const std::string omega = piece("omega", "0", "9,-1,-1,-1,-1,-1,-1,-1,-1/0,1,2,3,4,5,6,7,8");

    // In the junk score case 99999999999 clamps to the int maximum, 1e400 reads as 0, -7 rises to
    // -1, 2.9 is cut to 2, abc and the empty entry read as 0, and the tenth entry, 77, is ignored.
    // Beta's first score is the maximum too, so the total must clamp as well. In the case cut
    // inside the third round the total is 39 + 40 + 33 = 112: the 12 before the cut does not
    // count.
    const Row rows[] = {
        {"reordered list", {"beta", "alpha"}, ALPHA + "|" + BETA + "|", {beta, alpha}, {"beta", "alpha"}},
        {"pack added", {"alpha", "beta", "gamma"}, ALPHA + "|" + BETA + "|",
         {alpha, beta, {"1", FRESH9, FRESH9, std::nullopt, std::nullopt}}, {"alpha", "beta", "gamma"}},
        {"pack removed: its piece is kept", {"alpha"}, ALPHA + "|" + BETA + "|", {alpha}, {"alpha", "beta"},
         39},
        {"piece cut inside its third round keeps the lock and the rounds before", {"alpha", "beta"},
         ALPHA + "|beta:0:" + BETA_SCORES + "/" + BETA_ORDER + ":33,-1,-1,-1,-1,-1,-1,-1,-1/" + ALPHA_ORDER +
             ":12,-1|",
         {alpha, {"0", BETA_SCORES, "33,-1,-1,-1,-1,-1,-1,-1,-1", BETA_ORDER, std::nullopt}}, {"alpha", "beta"},
         39 + 40 + 33},  // the cut third round has lost its "/" and starts fresh
        {"piece cut after the lock: the bought pack stays open", {"beta", "gamma"}, "beta:0|gamma:0:|",
         {{"0", FRESH9, FRESH9, std::nullopt, std::nullopt}, {"0", FRESH9, FRESH9, std::nullopt, std::nullopt}},
         {"beta", "gamma"}, 0},
        {"piece without its pyramid keeps all four rounds", {"beta"},
         "beta:0:" + BETA_SCORES + "/" + BETA_ORDER + ":" + U9 + ":" + U9 + ":" + U9 + "|",
         {{"0", BETA_SCORES, FRESH9, BETA_ORDER, std::nullopt}}, {"beta"}, 40},
        {"piece cut inside its lock stays locked", {"beta"}, "beta:|",
         {{"1", FRESH9, FRESH9, std::nullopt, std::nullopt}}, {"beta"}},
        {"round without its slash leaves only that round fresh", {"beta"},
         piece("beta", "0", "40,-1,-1", UP, "33,-1,-1,-1,-1,-1,-1,-1,-1/" + BETA_ORDER) + "|",
         {{"0", FRESH9, "33,-1,-1,-1,-1,-1,-1,-1,-1", std::nullopt, UP_ORDER}}, {"beta"}},
        {"order with a repeat", {"alpha"}, alphaWithOrder("1,1,2,3,4,5,6,7,8"),
         {{"0", ALPHA_SCORES, FRESH9, std::nullopt, UP_ORDER}}, {"alpha"}},
        {"order with the bonus moved", {"alpha"}, alphaWithOrder("8,0,1,2,3,4,5,6,7"),
         {{"0", ALPHA_SCORES, FRESH9, std::nullopt, UP_ORDER}}, {"alpha"}},
        {"order out of range", {"alpha"}, alphaWithOrder("0,1,2,3,4,5,6,99999999999,8"),
         {{"0", ALPHA_SCORES, FRESH9, std::nullopt, UP_ORDER}}, {"alpha"}},
        {"order longer than nine", {"alpha"}, alphaWithOrder(ALPHA_ORDER + ",3,3"), {alpha}, {"alpha"}},
        {"pyramid order across layers", {"alpha"},
         piece("alpha", "0", ALPHA_SCORES + "/" + ALPHA_ORDER, "-1,-1,-1,-1,-1/5,3,2,1,0,4,7,6,8,11,10,9,13,12,14") +
             "|",
         {{"0", ALPHA_SCORES, FRESH9, ALPHA_ORDER, std::nullopt}}, {"alpha"}},
        {"huge, low and junk scores", {"alpha", "beta"},
         piece("alpha", "0", "99999999999,1e400,-7,2.9,abc,,-1,0,5,77/" + ALPHA_ORDER) + "|" +
             piece("beta", "0", MAX + ",-1,-1,-1,-1,-1,-1,-1,-1/" + BETA_ORDER) + "|",
         {{"0", MAX + ",0,-1,2,0,0,-1,0,5", FRESH9, ALPHA_ORDER, UP_ORDER}, {"0", MAX + "," + FRESH9.substr(3),
                                                                              FRESH9, BETA_ORDER, UP_ORDER}},
         {"alpha", "beta"}, std::numeric_limits<int>::max()},
        {"junk and unknown pieces", {"alpha"},
         "zzz|../up:0:" + U9 + "|:0:" + U9 + "|" + ALPHA + "|" + omega + "|" + omega + "|", {alpha},
         {"alpha", "omega"}},
        {"empty progress", {"alpha", "gamma"}, "", {{"0", FRESH9, FRESH9, std::nullopt, std::nullopt}, {"1", FRESH9, FRESH9, std::nullopt, std::nullopt}}, {"alpha", "gamma"}},
    };

    for (const auto* id : {"alpha", "beta", "gamma"}) writePack(id);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeList(row.list);
        // First pass without progress, to learn which orders the packs draw from seed 42. saved
        // must be emptied because the previous row's updateSave left its text there.
        platform::runtime().seedRandom(42);
        saved.clear();
        PackManager::init();
        std::vector<std::pair<std::string, std::string>> drawn;
        for (const auto& pack : PackManager::packVec)
            drawn.emplace_back(orderText(pack.getRound(0).playOrder()), orderText(pack.getPyramid().playOrder()));

        // The same seed and list make creation draw the same orders again, so drawn can serve as
        // the expected value. This holds only while restoring a pack takes no numbers from the
        // generator ahead of a later pack's draw.
        platform::runtime().seedRandom(42);
        saved = row.saved;
        PackManager::init();
        ASSERT_EQ(PackManager::packVec.size(), row.want.size());
        for (std::size_t i = 0; i < row.want.size(); ++i) {
            const auto& pack = PackManager::packVec[i];
            const auto& want = row.want[i];
            SCOPED_TRACE(pack.packID());
            EXPECT_EQ(pack.packID(), row.list[i]);
            EXPECT_EQ(pack.packLocked(), want.lock);
            EXPECT_EQ(pack.getRound(0).simpleStr(), want.round0Scores);
            EXPECT_EQ(pack.getRound(1).simpleStr(), want.round1Scores);
            EXPECT_EQ(orderText(pack.getRound(0).playOrder()), want.round0Order.value_or(drawn[i].first));
            EXPECT_EQ(orderText(pack.getPyramid().playOrder()), want.pyramidOrder.value_or(drawn[i].second));
        }
        expectPlayableOrders();
        if (row.total) {
            EXPECT_EQ(PackManager::totalScore(), *row.total);
        }
        PackManager::updateSave();
        // Listed packs come first, in list order, then the kept pieces of unlisted ones. In the
        // junk case zzz, ../up and the empty id are dropped, leaving alpha and omega.
        EXPECT_EQ(writtenIDs(saved), row.written);
    }
}

// Beta is off the list for one run. Its piece travels byte for byte behind alpha's and is applied
// again when beta returns, now at a different position.
TEST_F(PackManagerTest, PackThatComesBackFindsItsProgress) {
    writePack("alpha");
    writePack("beta");
    writeList({"alpha"});
    saved = ALPHA + "|" + BETA + "|";
    PackManager::init();
    PackManager::packVec[0].getRound(0).setScore(3, 60);
    PackManager::updateSave();
    const std::string alphaNow = PackManager::packVec[0].saveStr();
    EXPECT_EQ(saved, alphaNow + "|" + BETA + "|");

    writeList({"beta", "alpha"});
    PackManager::init();
    EXPECT_EQ(PackManager::packVec[0].saveStr(), BETA);
    // Beta costs 2000, so its open lock can only come from the kept piece.
    EXPECT_EQ(PackManager::packVec[0].packLocked(), "0");
    EXPECT_EQ(PackManager::packVec[1].getRound(0).getScore(3), 60);
    EXPECT_EQ(PackManager::progressString(), BETA + "|" + alphaNow + "|");
}

// An id becomes both a field of the progress text and a folder in a path, so ':', '|', '/', a bare
// ".." and the empty id are refused. Of two equal ids the first stays: good is free and reads lock
// 0, where the second entry's 2000 would give 1. packNum counts the packs kept, not the list's
// entries.
TEST_F(PackManagerTest, PackListRefusesUnusableAndRepeatedIDs) {
    writeFile(app.path() / "xml/packs2.xml",
              packListXml({{"good", "0"}, {"bad:id", "0"}, {"a|b", "0"}, {"..", "0"}, {"dir/x", "0"},
                           {"", "0"}, {"good", "2000"}, {"ok_2-b", "0"}}));
    std::vector<std::string> asked;
    // Notes each path before looking it up, so asked also proves that no pack file was sought for
    // a refused id.
    PackManager::setXmlReader([&asked](const std::string& rel) -> std::optional<pugi::xml_document> {
        asked.push_back(rel);
        const auto file = Files::resolveContent(rel);
        const auto bytes = file ? platform::readWholeFile(*file) : std::nullopt;
        return bytes ? platform::parseXml(std::span<const std::uint8_t>(*bytes)) : std::nullopt;
    });
    PackManager::init();
    ASSERT_EQ(PackManager::packVec.size(), 2u);
    EXPECT_EQ(PackManager::packVec[0].packID(), "good");
    EXPECT_EQ(PackManager::packVec[0].packLocked(), "0");
    EXPECT_EQ(PackManager::packVec[1].packID(), "ok_2-b");
    EXPECT_EQ(PackManager::packVec[1].packNum(), 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"xml/packs2.xml", "vexlos/good/pack.xml", "vexlos/ok_2-b/pack.xml"}));
}

TEST_F(PackManagerTest, UpdatedListInStorageWinsAndMissingListGivesNoPacks) {
    PackManager::init();
    EXPECT_TRUE(PackManager::packVec.empty());
    EXPECT_EQ(PackManager::randomVexlo(), "");
    EXPECT_EQ(PackManager::totalScore(), 0);
    PackManager::updateSave();
    EXPECT_EQ(saved, "");

    writeList({"alpha"});
    // The same relative path under storage, with one pack more, so the pack count tells which list
    // was read.
    writeFile(storage.path() / "xml/packs2.xml", packListXml({{"alpha", "0"}, {"gamma", "5000"}}));
    PackManager::init();
    ASSERT_EQ(PackManager::packVec.size(), 2u);
    EXPECT_EQ(PackManager::packVec[1].packID(), "gamma");
}

// Within a session a layer holds its last score, so 75 replaces 150. At the next init a played
// layer returns to the points its pack file lists: alpha's goes back to 150, while its unplayed
// layer 1 stays -1. Beta has no listed points and keeps 75, which makes the total 150 + 75 = 225.
TEST_F(PackManagerTest, HalfValueLayerHoldsUntilTheNextStart) {
    writeList({"alpha", "beta"});
    writePack("alpha");  // beta has no pack file: no listed points to restore to
    PackManager::init();
    for (auto& pack : PackManager::packVec) {
        pack.getPyramid().setScore(0, 150);
        pack.getPyramid().setScore(3, 75);
        EXPECT_EQ(pack.getPyramid().getScore(0), 75);
    }
    EXPECT_EQ(PackManager::totalScore(), 150);
    PackManager::updateSave();

    PackManager::init();
    EXPECT_EQ(PackManager::packVec[0].getPyramid().getScore(0), 150);
    EXPECT_EQ(PackManager::packVec[0].getPyramid().getScore(5), -1);
    EXPECT_EQ(PackManager::packVec[1].getPyramid().getScore(0), 75);
    EXPECT_EQ(PackManager::totalScore(), 225);
}

TEST_F(PackManagerTest, CurrentPositionReadsAndWritesTheCurrentLevel) {
    writeList({"alpha", "beta"});
    writePack("alpha");
    writePack("beta");
    PackManager::init();
    EXPECT_EQ(PackManager::currentPackName(), "alpha");

    PackManager::currentPackNum = 1;
    PackManager::currentRoundNum = 2;
    PackManager::currentLevelNum = 3;
    EXPECT_EQ(PackManager::currentPackName(), "beta");
    EXPECT_EQ(PackManager::currentLevelScore(), -1);
    // Each call saves, even the 12 that loses to the 40 already there: hence two writes and a
    // score of 40.
    PackManager::currentLevelScore(40);
    PackManager::currentLevelScore(12);
    EXPECT_EQ(PackManager::currentLevelScore(), 40);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(PackManager::packVec[1].getRound(2).getScore(3), 40);
    EXPECT_NE(saved.find("beta:1:" + FRESH9 + "/"), std::string::npos);
    EXPECT_EQ(PackManager::totalScore(), 40);

    // Positions that name no round are never read as one.
    for (int round : {4, 5, -1}) {
        PackManager::currentRoundNum = round;
        EXPECT_EQ(PackManager::currentLevelScore(), -1);
        // The 99 must reach neither a round nor the store; writes is still 2 afterwards.
        PackManager::currentLevelScore(99);
    }
    PackManager::currentPackNum = 7;
    EXPECT_EQ(PackManager::currentPackName(), "");
    EXPECT_EQ(writes, 2);

    EXPECT_EQ(PackManager::androidByID("beta"), "board_beta");
    EXPECT_EQ(PackManager::androidByID("nope"), "");
}

TEST_F(PackManagerTest, RandomVexloDrawsOnlyPlayablePuzzles) {
    writeList({"alpha", "beta", "gamma"});
    writePack("alpha");
    writePack("gamma", {false, true, false, false, true});  // beta has no pack file at all
    PackManager::init();
    // Seeded after init, because creating the packs draws from the same generator.
    platform::runtime().seedRandom(77);

    std::set<std::pair<int, int>> rounds;
    for (int draw = 0; draw < 2000; ++draw) {
        const auto reference = PackManager::randomVexlo();
        // A reference reads pack:round:puzzle. Round 4 means the pyramid, and the puzzle is an
        // index in the pack file, not a position in the play order, hence the literal lookups.
        const auto parts = ProgressText::split(reference, ':');
        ASSERT_EQ(parts.size(), 3u) << reference;
        const int pack = std::stoi(std::string(parts[0]));
        const int round = std::stoi(std::string(parts[1]));
        const int puzzle = std::stoi(std::string(parts[2]));
        ASSERT_TRUE(pack >= 0 && pack < 3) << reference;
        ASSERT_TRUE(round >= 0 && round <= 4) << reference;
        const auto& model = PackManager::packVec[static_cast<std::size_t>(pack)];
        const auto id = round < 4 ? model.getRound(round).getLiteralLevelVX(puzzle)
                                  : model.getPyramid().getLiteralLevelVX(puzzle);
        EXPECT_FALSE(id.empty()) << reference;
        rounds.insert({pack, round});
    }
    // The match is exact both ways: no round without puzzles was drawn, and 2000 draws reached all
    // seven that have some. Gamma contributes only its second round and its pyramid, and beta
    // nothing.
    EXPECT_EQ(rounds, (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {2, 1}, {2, 4}}));
}

}  // namespace
