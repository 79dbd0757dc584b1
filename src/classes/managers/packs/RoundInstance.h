#pragma once
#include <array>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "classes/managers/packs/RoundGameEntries.h"

// One of a pack's four rounds: nine levels (level 8 is the bonus), their best scores and the
// play order that maps each level to the puzzle index played there.
class RoundInstance {
public:
    static constexpr int LEVELS = 9;
    static constexpr int BONUS_LEVEL = 8;

    // All scores -1 and a freshly drawn play order.
    RoundInstance();

    // A round that does not exist: no game elements, never played, the unshuffled order. What a
    // read of a round index outside 0..3 answers.
    static const RoundInstance& empty();

    // Reads the round element's game elements (none when round is null).
    void setLevelVXs(pugi::xml_node round);

    // Puzzle id played at a level, through the play order; "" when there is none.
    std::string getLevelVX(int level) const;
    // Puzzle id at a puzzle index, without the play order.
    std::string getLiteralLevelVX(int index) const;
    // By level position: listed points, grid size and seconds (0 when missing).
    int levelMaxScore(int level) const;
    int getLevelWordLimit(int level) const;
    int getLevelTime(int level) const;

    // Keeps the best: stores score only when it is above the stored one.
    void setScore(int level, int score);
    // -1 never played (also for a level outside 0..8), 0 played without a win, else the best win.
    int getScore(int level) const;
    int getLevelAmount() const { return LEVELS; }
    // Sum of the scores above 0.
    int totalScore() const;
    // Sum of the scores above 0 of levels 0..7: what the bonus level adds.
    int allRoundsScore() const;
    // Levels played: 0..9.
    int progress() const;
    void reset();
    // A random puzzle index 0 .. (game elements - 1), as decimal text.
    std::string getRandomVX() const;
    int puzzleCount() const { return games_.size(); }

    std::string saveStr() const;
    std::string simpleStr() const;
    // Restores a round text; a text without its "/" leaves the round as it is. An order is
    // taken only when it is a permutation of 0..7 followed by 8. False when nothing was taken.
    bool restoreStr(std::string_view text);

    const std::array<int, LEVELS>& playOrder() const { return order_; }

private:
    struct Unshuffled {};
    explicit RoundInstance(Unshuffled);
    void drawOrder();

    std::array<int, LEVELS> scores_{};
    std::array<int, LEVELS> order_{};
    RoundGameEntries games_;
};
