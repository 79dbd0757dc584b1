/*
 * Builds packs in memory from generated pack files, gives them scores, then asks for totals,
 * progress, play orders, current round and lock. A pack hands out four nine-level rounds and a
 * fifteen-level pyramid by reference, and its score and progress are sums over them, so a write
 * through getRound or getPyramid shows at once in the pack. Rounds keep a score per level, the
 * pyramid one per layer. Play orders are drawn from the shared runtime generator, which is seeded
 * before the pack is built where a test depends on the draw.
 */
#include <algorithm>
#include <limits>
#include <span>

#include <gtest/gtest.h>

#include "classes/managers/packs/PackInstance.h"
#include "classes/managers/packs/ProgressText.h"
#include "classes/managers/packs/PackFixtures.h"
#include "platform/core/Runtime.h"

namespace {

using namespace pack_fixtures;

// The reader answers one path, "vexlos/<id>/pack.xml", so create has to build exactly that path
// from the id; any other request gets nullopt.
PackInstance makePack(const std::string& id, const std::string& price, const std::string& file) {
    PackInstance pack;
    pack.create(0, id, "Name", "board", "About", price, memoryReader({{"vexlos/" + id + "/pack.xml", file}}));
    return pack;
}

PackInstance fullPack(const std::string& price = "0") { return makePack("alpha", price, packFileXml("alpha")); }

// A valid order shuffles the eight ordinary puzzles among positions 0 to 7 and leaves the bonus at
// 8.
bool roundOrderValid(const RoundInstance& round) {
    const auto& order = round.playOrder();
    return order[8] == 8 && ProgressText::permutationOf(std::span(order).first(8), 0);
}

// -1 stands for never played and 0 for played without a win, so progress counts scores from 0 up:
// levels 3 and 4 give 2. The writes to 9 and -1 fall outside the nine levels and leave no trace.
TEST(RoundInstanceTest, SetScoreKeepsTheBest) {
    auto pack = fullPack();
    auto& round = pack.getRound(0);
    EXPECT_EQ(round.getScore(3), -1);
    round.setScore(3, 40);
    round.setScore(3, 0);  // time-up after a win
    round.setScore(3, 12);  // a poorer replay
    EXPECT_EQ(round.getScore(3), 40);
    round.setScore(4, 0);  // time-up on a fresh level marks it played
    EXPECT_EQ(round.getScore(4), 0);
    round.setScore(9, 50);
    round.setScore(-1, 50);
    EXPECT_EQ(round.getScore(9), -1);
    EXPECT_EQ(round.progress(), 2);
}

TEST(RoundInstanceTest, TotalsCountWinsAndTheBonusSeparately) {
    auto pack = fullPack();
    auto& round = pack.getRound(1);
    round.setScore(0, 30);
    round.setScore(1, 0);
    round.setScore(7, 45);
    round.setScore(8, 151);
    // The ordinary levels give 30 + 0 + 45 = 75; totalScore adds the bonus's 151 for 226. Progress
    // is 4 because the level scored 0 counts as played.
    EXPECT_EQ(round.totalScore(), 226);
    EXPECT_EQ(round.allRoundsScore(), 75);
    EXPECT_EQ(round.progress(), 4);
}

TEST(RoundInstanceTest, LevelsReadByPositionAndPuzzlesThroughTheOrder) {
    auto pack = fullPack();
    const auto& round = pack.getRound(2);
    EXPECT_TRUE(roundOrderValid(round));
    for (int level = 0; level < 9; ++level) {
        // Round index 2 is round3 in the file, hence the _r3_ ids and 25 * 3 = 75 points.
        // getLevelVX goes through the play order, while getLiteralLevelVX reads by file index.
        EXPECT_EQ(round.getLevelVX(level), "alpha_r3_" + std::to_string(round.playOrder()[static_cast<std::size_t>(level)]));
        EXPECT_EQ(round.levelMaxScore(level), level == 8 ? 300 : 75);
        EXPECT_EQ(round.getLevelTime(level), 20);
        EXPECT_EQ(round.getLevelWordLimit(level), 9);
    }
    EXPECT_EQ(round.getLevelVX(8), "alpha_r3_8");
    EXPECT_EQ(round.getLiteralLevelVX(4), "alpha_r3_4");
}

TEST(RoundInstanceTest, ShortOrMissingPackFilesReadAsEmpty) {
    // Three games, the second without a time: times are a list of their own.
    const std::string shortFile =
        "<versions><pack><round1><group><game id=\"a\" points=\"25\" time=\"15\" words=\"9\"/></group>"
        "<game id=\"b\" points=\"-5\" words=\"12\"/><game id=\"c\" points=\"x\" time=\"30\" words=\"9\"/>"
        "</round1><round5><game id=\"p\" points=\"150\" words=\"15\"/></round5></pack></versions>";
    auto pack = makePack("alpha", "0", shortFile);
    const auto& round = pack.getRound(0);
    EXPECT_EQ(round.puzzleCount(), 3);
    EXPECT_EQ(round.getLiteralLevelVX(0), "a");  // nested games count, in document order
    EXPECT_EQ(round.levelMaxScore(1), 0);         // negative points read as 0
    EXPECT_EQ(round.levelMaxScore(2), 0);
    // Only two times are listed, 15 and 30, so the third game's 30 sits at index 1 and index 2 has
    // none.
    EXPECT_EQ(round.getLevelTime(1), 30);
    EXPECT_EQ(round.getLevelTime(2), 0);
    EXPECT_EQ(round.levelMaxScore(5), 0);
    EXPECT_EQ(round.getLiteralLevelVX(3), "");
    for (int level = 0; level < 9; ++level) {
        // The order still covers nine positions, so a level can map to a puzzle the file lacks; it
        // then reads as an empty id.
        const int index = round.playOrder()[static_cast<std::size_t>(level)];
        EXPECT_EQ(round.getLevelVX(level), index < 3 ? round.getLiteralLevelVX(index) : "");
    }
    EXPECT_EQ(pack.getRound(1).puzzleCount(), 0);
    EXPECT_EQ(pack.getPyramid().getLevelVX(14), "");
    EXPECT_EQ(pack.getPyramid().levelMaxScore(14), 0);

    const auto missing = makePack("gone", "0", "");
    EXPECT_FALSE(missing.hasPuzzles());
    EXPECT_EQ(missing.getRound(3).getLevelVX(0), "");
    EXPECT_EQ(missing.getRound(3).getRandomVX(), "0");
}

// Layers hold 5, 4, 3, 2 and 1 levels, so they end at 4, 8, 11, 13 and 14. getRoundNum answers 0
// for a layer outside 0..4, which no real layer ends at.
TEST(PyramidInstanceTest, LayersAndTheirLastLevels) {
    const std::pair<int, int> layerOf[] = {{0, 0}, {4, 0}, {5, 1}, {8, 1}, {9, 2}, {11, 2}, {12, 3}, {13, 3}, {14, 4}};
    for (const auto& [level, layer] : layerOf) EXPECT_EQ(PyramidInstance::getLayerNum(level), layer) << level;
    const int lastLevel[] = {4, 8, 11, 13, 14};
    for (int layer = 0; layer < 5; ++layer) EXPECT_EQ(PyramidInstance::getRoundNum(layer), lastLevel[layer]);
    EXPECT_EQ(PyramidInstance::getRoundNum(5), 0);
    EXPECT_EQ(PyramidInstance::getRoundNum(-1), 0);
}

TEST(PyramidInstanceTest, OrderShufflesWithinLayersOnly) {
    platform::runtime().seedRandom(5);
    auto pack = fullPack();
    // One draw could keep to its layers by chance, so the order is redrawn twenty times. Level 6,
    // for example, may get puzzle 5, 6, 7 or 8 and no other.
    for (int draw = 0; draw < 20; ++draw) {
        pack.getPyramid().reset();
        const auto& pyramid = pack.getPyramid();
        for (int level = 0; level < 15; ++level) {
            const int index = pyramid.playOrder()[static_cast<std::size_t>(level)];
            EXPECT_EQ(PyramidInstance::getLayerNum(index), PyramidInstance::getLayerNum(level));
            EXPECT_EQ(pyramid.getLevelVX(level), "alpha_p_" + std::to_string(index));
        }
    }
}

// A score belongs to the whole layer: level 2 writes layer 0 and level 7 layer 1, so layer 2 is
// next. Unlike a round, the pyramid takes the latest score even if it is lower. getNextLevel
// returns a layer number, or -1 once all five are scored.
TEST(PyramidInstanceTest, ScoresReplaceAndNextLayerClimbs) {
    auto pack = fullPack();
    auto& pyramid = pack.getPyramid();
    EXPECT_EQ(pyramid.getNextLevel(), 0);
    EXPECT_EQ(pyramid.progress(), 0);
    pyramid.setScore(2, 150);
    pyramid.setScore(7, 300);
    EXPECT_EQ(pyramid.getNextLevel(), 2);
    EXPECT_EQ(pyramid.getScore(0), 150);  // any level of a layer reads its layer
    EXPECT_EQ(pyramid.totalScore(), 450);
    // Two scored layers give 5, and so does a single one in the prize fund test: progress does not
    // grow layer by layer.
    EXPECT_EQ(pyramid.progress(), 5);
    pyramid.setScore(4, 75);  // a repeat climb's half value replaces the full one
    EXPECT_EQ(pyramid.getScore(1), 75);
    for (int level : {9, 12, 14}) pyramid.setScore(level, 10);
    EXPECT_EQ(pyramid.getNextLevel(), -1);
    EXPECT_EQ(pyramid.totalScore(), 75 + 300 + 30);
}

// The current round is one past the furthest round whose bonus, level 8, has been played. Scoring
// round 2's bonus moves it to 3 although round 1 is untouched; after round 3's it is 4, the
// pyramid.
TEST(PackInstanceTest, PrizeFundProgressAndCurrentRound) {
    auto pack = fullPack();
    EXPECT_EQ(pack.packScore(), 0);
    EXPECT_EQ(pack.packProgress(), 0);
    EXPECT_EQ(pack.getCurrentRound(), 0);

    pack.getRound(0).setScore(0, 18);
    pack.getRound(0).setScore(8, 0);
    EXPECT_EQ(pack.getCurrentRound(), 1);
    pack.getRound(2).setScore(8, 250);
    EXPECT_EQ(pack.getCurrentRound(), 3);
    pack.getRound(3).setScore(8, 0);  // played without a win still opens the final round
    EXPECT_EQ(pack.getCurrentRound(), 4);
    pack.getPyramid().setScore(0, 150);
    EXPECT_EQ(pack.packScore(), 18 + 250 + 150);
    EXPECT_EQ(pack.packProgress(), 4 + 5);

    for (int r = 0; r < 4; ++r)
        for (int level = 0; level < 9; ++level) pack.getRound(r).setScore(level, 1);
    EXPECT_EQ(pack.packProgress(), 41);
}

TEST(PackInstanceTest, ScoreSumsSaturateInsteadOfWrapping) {
    auto pack = fullPack();
    // The round's sum would overflow at its second level, and the pack's when the pyramid joins an
    // already full round, so both additions have to clamp.
    for (int level = 0; level < 9; ++level) pack.getRound(0).setScore(level, std::numeric_limits<int>::max());
    pack.getPyramid().setScore(0, std::numeric_limits<int>::max());
    EXPECT_EQ(pack.getRound(0).totalScore(), std::numeric_limits<int>::max());
    EXPECT_EQ(pack.packScore(), std::numeric_limits<int>::max());
}

TEST(PackInstanceTest, ResetClearsScoresAndRedrawsOrdersButKeepsTheLock) {
    platform::runtime().seedRandom(9);
    auto pack = fullPack("2000");
    pack.buyPack();
    pack.getRound(1).setScore(2, 50);
    pack.getPyramid().setScore(14, 2400);
    const auto before = pack.getRound(0).playOrder();
    bool redrawn = false;
    // A redraw can repeat the old order by chance, so up to five resets are allowed to produce one
    // difference.
    for (int attempt = 0; attempt < 5 && !redrawn; ++attempt) {
        pack.reset_pack();
        redrawn = pack.getRound(0).playOrder() != before;
    }
    EXPECT_TRUE(redrawn);
    EXPECT_EQ(pack.packScore(), 0);
    EXPECT_EQ(pack.packProgress(), 0);
    EXPECT_EQ(pack.packLocked(), "0");
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(roundOrderValid(pack.getRound(r)));
}

struct LockCase {
    const char* name;
    std::string price;
    std::string savedLock;  // "" = no saved piece
    std::string expected;
};

// A price of exactly "0", a saved "0" or a purchase each opens the pack. A saved "1" or junk
// neither closes an open pack nor opens a priced one.
TEST(PackInstanceTest, LockComesFromThePriceAndNeverReturns) {
    const LockCase cases[] = {
        {"free", "0", "", "0"},
        {"priced", "2000", "", "1"},
        {"no price", "", "", "1"},
        {"not exactly zero", "00", "", "1"},
        {"bought earlier", "2000", "0", "0"},
        {"price fell to zero", "0", "1", "0"},
        {"still locked", "5000", "1", "1"},
        {"junk lock", "5000", "x", "1"},
    };
    for (const auto& c : cases) {
        auto pack = fullPack(c.price);
        EXPECT_EQ(pack.packPrice(), c.price) << c.name;
        if (!c.savedLock.empty()) {
            // The saved piece starts "alpha:<lock>:", so the character after the first colon is
            // the lock; swapping it gives a save with another lock and everything else intact.
            auto text = pack.saveStr();
            text.replace(text.find(':') + 1, 1, c.savedLock);
            EXPECT_TRUE(pack.restoreStr(text)) << c.name;
        }
        EXPECT_EQ(pack.packLocked(), c.expected) << c.name;
    }

    auto pack = fullPack("2000");
    pack.buyPack();
    auto lockedText = pack.saveStr();
    lockedText.replace(lockedText.find(':') + 1, 1, "1");
    pack.restoreStr(lockedText);
    pack.reset_pack();
    EXPECT_EQ(pack.packLocked(), "0");
}

// Reads that name no round or level answer the empty value and writes through them are dropped:
// the game menu and the puzzle screen leave 4 and 5 as the current round.
TEST(PackInstanceTest, ReadsOutsideTheModelAnswerEmptyAndKeepNothing) {
    auto pack = fullPack();
    pack.getRound(1).setScore(2, 50);
    pack.getPyramid().setScore(0, 150);
    const auto saved = pack.saveStr();
    const auto& constPack = pack;
    for (int index : {4, 5, -1, 100, std::numeric_limits<int>::min()}) {
        const RoundInstance* reads[] = {&pack.getRound(index), &constPack.getRound(index)};
        for (const auto* round : reads) {
            EXPECT_EQ(round->puzzleCount(), 0) << index;
            EXPECT_EQ(round->getScore(0), -1) << index;
            EXPECT_EQ(round->getLevelVX(0), "") << index;
            EXPECT_EQ(round->levelMaxScore(0), 0) << index;
            EXPECT_EQ(round->getLevelTime(0), 0) << index;
            EXPECT_EQ(round->progress(), 0) << index;
            EXPECT_EQ(round->getRandomVX(), "0") << index;
            EXPECT_TRUE(roundOrderValid(*round)) << index;
        }
        // Reads follow the write because whatever object answers for the absent round must not
        // carry 999 over to the next caller.
        pack.getRound(index).setScore(0, 999);
        pack.getRound(index).reset();
        EXPECT_EQ(pack.getRound(index).getScore(0), -1) << index;
        EXPECT_EQ(constPack.getRound(index).getScore(0), -1) << index;
    }
    for (int level : {-1, 15, 1000, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(pack.getPyramid().getScore(level), -1) << level;
        EXPECT_EQ(pack.getPyramid().getLevelVX(level), "") << level;
        EXPECT_EQ(pack.getPyramid().levelMaxScore(level), 0) << level;
        pack.getPyramid().setScore(level, 999);
    }
    EXPECT_EQ(pack.saveStr(), saved);
    EXPECT_EQ(pack.packScore(), 200);
    EXPECT_EQ(pack.getRoundAmount(), 4);
    EXPECT_EQ(pack.getRound(0).getLevelAmount(), 9);
    EXPECT_EQ(pack.getPyramid().getLevelAmount(), 5);
}

}  // namespace
