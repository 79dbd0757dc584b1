#pragma once
#include <array>

namespace contentgen {

// Where a puzzle sits in a pack and what that place is worth. Points, clock and grid size
// belong to the place, not to the puzzle, so the source data never repeats them.
struct PackSlot {
    int round;   // 0 to 3 for the rounds, 4 for the pyramid
    int level;   // 0 to 8 in a round (8 is the bonus), 0 to 14 in the pyramid
    int layer;   // pyramid layer, bottom 0 to top 4; -1 in a round
    int points;
    int seconds; // 0 in the pyramid, which runs on its own clock
    int words;   // grid size: a multiple of 3
};

inline constexpr int roundCount = 4;
inline constexpr int levelsPerRound = 9;
inline constexpr int pyramidLevels = 15;
inline constexpr int slotsPerPack = roundCount * levelsPerRound + pyramidLevels;
inline constexpr std::array<int, 5> pyramidLayerSizes{5, 4, 3, 2, 1};

// A match always deals a 12-word grid, whatever the puzzle's own grid.
inline constexpr int matchGridWords = 12;

// index 0 to slotsPerPack - 1: the rounds' levels in order, then the pyramid bottom layer first.
// A high-stakes pack pays bigger bonuses and a pyramid climbing to a jackpot.
PackSlot packSlot(int index, bool highStakes = false);

}  // namespace contentgen
