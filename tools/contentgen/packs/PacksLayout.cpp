/*
 * Maps a flat slot index to its place in a pack and to the points, seconds and grid size of that
 * place, all taken from constant tables. The first 36 indexes split into round and level by
 * division; the remaining 15 are walked through the pyramid's layers. Callers that list puzzles
 * must use the same order.
 */
#include "contentgen/packs/PacksLayout.h"

#include <stdexcept>

namespace contentgen {

namespace {

constexpr std::array<int, roundCount> levelPoints{25, 50, 75, 100};
constexpr std::array<int, roundCount> bonusPoints{100, 200, 300, 400};
constexpr std::array<int, roundCount> highBonusPoints{300, 400, 500, 600};
constexpr std::array<int, roundCount> roundWords{9, 9, 12, 15};
// The bonus of round 2 already gets the bigger grid, a taste of round 3.
constexpr std::array<int, roundCount> bonusWords{9, 12, 12, 15};
constexpr std::array<int, 5> layerPoints{150, 300, 600, 1200, 2400};
constexpr std::array<int, 5> highLayerPoints{2500, 5000, 10000, 25000, 50000};
constexpr int levelSeconds = 20;
constexpr int pyramidWords = 15;

}  // namespace

PackSlot packSlot(int index, bool highStakes) {
    if (index < 0 || index >= slotsPerPack) throw std::out_of_range("no pack slot " + std::to_string(index));
    if (index < roundCount * levelsPerRound) {
        int round = index / levelsPerRound;
        int level = index % levelsPerRound;
        // The last level of a round is its bonus: index 17 gives round 1, level 8, worth 200
        // points or 400 at high stakes.
        bool bonus = level == levelsPerRound - 1;
        return {round, level, -1, bonus ? (highStakes ? highBonusPoints : bonusPoints)[round] : levelPoints[round], levelSeconds,
                bonus ? bonusWords[round] : roundWords[round]};
    }
    int level = index - roundCount * levelsPerRound;
    int layer = 0;
    // first is the level that opens the current layer. Index 42 is pyramid level 6: 6 >= 5 moves
    // on to layer 1, where 6 < 5 + 4 stops, giving 300 points.
    for (int first = 0; level >= first + pyramidLayerSizes[layer]; ++layer) first += pyramidLayerSizes[layer];
    return {roundCount, level, layer, (highStakes ? highLayerPoints : layerPoints)[layer], 0, pyramidWords};
}

}  // namespace contentgen
