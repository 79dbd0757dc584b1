#pragma once
#include <array>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "classes/managers/packs/RoundGameEntries.h"

// A pack's final round: fifteen pyramid levels in five layers (0 bottom .. 4 top, of 5, 4, 3, 2
// and 1 levels), one score per layer and a play order that shuffles within each layer.
class PyramidInstance {
public:
    static constexpr int LEVELS = 15;
    static constexpr int LAYERS = 5;

    // All layer scores -1 and a freshly drawn play order.
    PyramidInstance();

    // Reads the `round5` element's game elements (none when round is null).
    void setRoundVXs(pugi::xml_node round);

    // Puzzle id played at a pyramid level, through the play order; "" when there is none.
    std::string getLevelVX(int level) const;
    std::string getLiteralLevelVX(int index) const;
    // By position: listed points and grid size (0 when missing).
    int levelMaxScore(int level) const;
    int getLevelWordLimit(int level) const;

    // The layer of a pyramid level: below 5: 0, below 9: 1, below 12: 2, below 14: 3, else 4.
    static int getLayerNum(int level);
    // The last pyramid level of a layer (4, 8, 11, 13, 14); 0 for any other value.
    static int getRoundNum(int layer);

    // The level's layer takes amount, replacing what it held (a repeat climb's half value
    // replaces a full one). A level outside 0..14 stores nothing.
    void setScore(int level, int amount);
    // The score of the level's layer; -1 for a level outside 0..14.
    int getScore(int level) const;
    int getLevelAmount() const { return LAYERS; }
    // Sum of the layer scores above -1.
    int totalScore() const;
    // 5 when any layer is won, else 0.
    int progress() const;
    // The lowest layer not won, -1 when all are.
    int getNextLevel() const;
    void reset();
    // A random puzzle index 0 .. (game elements - 1), as decimal text.
    std::string getRandomVX() const;
    int puzzleCount() const { return games_.size(); }

    std::string saveStr() const;
    std::string simpleStr() const;
    // Restores a pyramid text. A won layer comes back at its listed points (of its last level),
    // or at the saved amount when the pack file has no such level. An order is taken only when
    // every layer's slice is a permutation of that layer's levels. A text without its "/"
    // leaves the pyramid as it is; false then.
    bool restoreStr(std::string_view text);

    const std::array<int, LEVELS>& playOrder() const { return order_; }

private:
    void drawOrder();

    std::array<int, LAYERS> scores_{};
    std::array<int, LEVELS> order_{};
    RoundGameEntries games_;
};
