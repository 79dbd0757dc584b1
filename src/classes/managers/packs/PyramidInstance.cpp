/*
 * Keeps a pyramid's layer scores, its play order and its puzzles. Callers speak in levels 0 to 14;
 * scores are stored by layer, so every level of a layer shares one score. The play order redirects
 * only the puzzle id lookup, while points and grid sizes go by plain position. Read the game
 * elements before restoring saved text, because a won layer takes its score from them.
 */
#include "classes/managers/packs/PyramidInstance.h"

#include <algorithm>
#include <span>

#include "classes/managers/packs/ProgressText.h"
#include "tesmo/utils/ArrayControl.h"

namespace {

// First and last level of each layer, both inclusive. The ranges must stay contiguous and agree
// with getLayerNum: layer 1 is levels 5 to 8, four in all.
constexpr std::array<int, PyramidInstance::LAYERS> FIRST_LEVEL{0, 5, 9, 12, 14};
constexpr std::array<int, PyramidInstance::LAYERS> LAST_LEVEL{4, 8, 11, 13, 14};

bool validLevel(int level) { return level >= 0 && level < PyramidInstance::LEVELS; }

// Callers check validLevel first, since getLayerNum maps any negative level to 0 and any level
// from 14 up to 4.
std::size_t layerIndex(int level) { return static_cast<std::size_t>(PyramidInstance::getLayerNum(level)); }

// Checks each layer's slice on its own, so an order that moves level 4 into layer 1 is refused
// even though all fifteen numbers are present.
bool validOrder(const std::array<int, PyramidInstance::LEVELS>& order) {
    for (std::size_t layer = 0; layer < PyramidInstance::LAYERS; ++layer) {
        const auto first = static_cast<std::size_t>(FIRST_LEVEL[layer]);
        const auto count = static_cast<std::size_t>(LAST_LEVEL[layer]) - first + 1;
        if (!ProgressText::permutationOf(std::span(order).subspan(first, count), FIRST_LEVEL[layer])) return false;
    }
    return true;
}

}  // namespace

PyramidInstance::PyramidInstance() {
    scores_.fill(-1);
    drawOrder();
}

void PyramidInstance::drawOrder() {
    auto next = order_.begin();
    for (std::size_t layer = 0; layer < LAYERS; ++layer) {
        const auto drawn = ArrayControl::randomVector(FIRST_LEVEL[layer], LAST_LEVEL[layer]);
        // The layers are written one after another, so next must move on by exactly the layer's
        // level count for the next draw to land in its own slice.
        next = std::copy(drawn.begin(), drawn.end(), next);
    }
}

void PyramidInstance::setRoundVXs(pugi::xml_node round) { games_.read(round); }

std::string PyramidInstance::getLevelVX(int level) const {
    return validLevel(level) ? games_.id(order_[static_cast<std::size_t>(level)]) : std::string();
}

std::string PyramidInstance::getLiteralLevelVX(int index) const { return games_.id(index); }
int PyramidInstance::levelMaxScore(int level) const { return games_.points(level); }
int PyramidInstance::getLevelWordLimit(int level) const { return games_.words(level); }

int PyramidInstance::getLayerNum(int level) {
    if (level < 5) return 0;
    if (level < 9) return 1;
    if (level < 12) return 2;
    if (level < 14) return 3;
    return 4;
}

int PyramidInstance::getRoundNum(int layer) {
    return layer >= 0 && layer < LAYERS ? LAST_LEVEL[static_cast<std::size_t>(layer)] : 0;
}

void PyramidInstance::setScore(int level, int amount) {
    // The floor of -1 keeps a single mark for an unwon layer, which getNextLevel tests by
    // equality.
    if (validLevel(level)) scores_[layerIndex(level)] = std::max(amount, -1);
}

int PyramidInstance::getScore(int level) const { return validLevel(level) ? scores_[layerIndex(level)] : -1; }

int PyramidInstance::totalScore() const {
    // Five int scores can exceed the int range, so they are summed wider and cut back at the end.
    long long sum = 0;
    for (int score : scores_)
        if (score > -1) sum += score;
    return ProgressText::saturate(sum);
}

int PyramidInstance::progress() const {
    return std::any_of(scores_.begin(), scores_.end(), [](int score) { return score > -1; }) ? LAYERS : 0;
}

int PyramidInstance::getNextLevel() const {
    for (int layer = 0; layer < LAYERS; ++layer)
        if (scores_[static_cast<std::size_t>(layer)] == -1) return layer;
    return -1;
}

void PyramidInstance::reset() {
    scores_.fill(-1);
    drawOrder();
}

std::string PyramidInstance::getRandomVX() const { return games_.randomIndex(); }

// Layer scores, then the order: a fresh pyramid starts "-1,-1,-1,-1,-1/". simpleStr has no "/", so
// restoreStr does not accept it.
std::string PyramidInstance::saveStr() const { return ProgressText::join(scores_) + "/" + ProgressText::join(order_); }

std::string PyramidInstance::simpleStr() const { return ProgressText::join(scores_); }

bool PyramidInstance::restoreStr(std::string_view text) {
    const auto parts = ProgressText::split(text, '/');
    if (parts.size() < 2) return false;

    const auto scoreTokens = ProgressText::tokens(parts[0]);
    for (std::size_t layer = 0; layer < std::min<std::size_t>(scoreTokens.size(), LAYERS); ++layer) {
        // An unwon token leaves the layer's present score alone; restoring does not clear a layer
        // that is already won.
        if (!ProgressText::readWon(scoreTokens[layer])) continue;
        const int last = LAST_LEVEL[layer];
        // With 60 points listed at position 8, a saved 30 for layer 1 comes back as 60. Without
        // that entry the 30 stays.
        scores_[layer] = games_.has(last) ? games_.points(last) : std::max(ProgressText::readScore(scoreTokens[layer]), 0);
    }

    // Working on a copy lets a bad order be dropped whole. A short list keeps the current entries
    // for the rest, and the result must still pass validOrder.
    auto order = order_;
    const auto orderTokens = ProgressText::tokens(parts[1]);
    for (std::size_t i = 0; i < std::min<std::size_t>(orderTokens.size(), LEVELS); ++i)
        order[i] = ProgressText::readOrderEntry(orderTokens[i]);
    if (validOrder(order)) order_ = order;
    return true;
}
