/*
 * Tracks the best score of each level in a round and which puzzle each level plays. A level goes
 * through the play order to find its puzzle id, but points, grid size and time are looked up by
 * the level itself. Saved text holds the scores and the order, and restoring it checks the order
 * before use. Reading game elements touches neither, so a pack file can be read again without
 * losing progress.
 */
#include "classes/managers/packs/RoundInstance.h"

#include <algorithm>
#include <span>

#include "classes/managers/packs/ProgressText.h"
#include "tesmo/utils/ArrayControl.h"

namespace {

bool validLevel(int level) { return level >= 0 && level < RoundInstance::LEVELS; }

bool validOrder(const std::array<int, RoundInstance::LEVELS>& order) {
    // The bonus level must map to itself; the other eight may only trade places among themselves.
    if (order[RoundInstance::BONUS_LEVEL] != RoundInstance::BONUS_LEVEL) return false;
    return ProgressText::permutationOf(std::span(order).first(RoundInstance::BONUS_LEVEL), 0);
}

}  // namespace

RoundInstance::RoundInstance() {
    scores_.fill(-1);
    drawOrder();
}

// Sets the identity order without a random draw, for the shared empty round.
RoundInstance::RoundInstance(Unshuffled) {
    scores_.fill(-1);
    for (int level = 0; level < LEVELS; ++level) order_[static_cast<std::size_t>(level)] = level;
}

const RoundInstance& RoundInstance::empty() {
    // Built once on first use and shared by every caller, hence the const reference.
    static const RoundInstance none{Unshuffled{}};
    return none;
}

void RoundInstance::drawOrder() {
    // Only levels 0 to 7 are shuffled, so the bonus puzzle stays last.
    const auto drawn = ArrayControl::randomVector(0, BONUS_LEVEL - 1);
    std::copy(drawn.begin(), drawn.end(), order_.begin());
    order_[BONUS_LEVEL] = BONUS_LEVEL;
}

void RoundInstance::setLevelVXs(pugi::xml_node round) { games_.read(round); }

std::string RoundInstance::getLevelVX(int level) const {
    // If the order holds 3 at level 0, this returns the id of game 3, while levelMaxScore(0) still
    // reads game 0.
    return validLevel(level) ? games_.id(order_[static_cast<std::size_t>(level)]) : std::string();
}

std::string RoundInstance::getLiteralLevelVX(int index) const { return games_.id(index); }
int RoundInstance::levelMaxScore(int level) const { return games_.points(level); }
int RoundInstance::getLevelWordLimit(int level) const { return games_.words(level); }
int RoundInstance::getLevelTime(int level) const { return games_.time(level); }

void RoundInstance::setScore(int level, int score) {
    if (!validLevel(level)) return;
    auto& stored = scores_[static_cast<std::size_t>(level)];
    // A first result of 0 beats -1 and so marks the level as played. With 40 stored, a later 25
    // changes nothing.
    if (score > stored) stored = score;
}

int RoundInstance::getScore(int level) const {
    return validLevel(level) ? scores_[static_cast<std::size_t>(level)] : -1;
}

int RoundInstance::totalScore() const {
    long long sum = 0;
    // The floor of 0 keeps unplayed levels from subtracting 1 each.
    for (int score : scores_) sum += std::max(score, 0);
    return ProgressText::saturate(sum);
}

int RoundInstance::allRoundsScore() const {
    long long sum = 0;
    // Stops before the bonus level, so its own score is never part of the sum.
    for (int level = 0; level < BONUS_LEVEL; ++level) sum += std::max(scores_[static_cast<std::size_t>(level)], 0);
    return ProgressText::saturate(sum);
}

int RoundInstance::progress() const {
    return static_cast<int>(std::count_if(scores_.begin(), scores_.end(), [](int score) { return score > -1; }));
}

void RoundInstance::reset() {
    scores_.fill(-1);
    drawOrder();
}

std::string RoundInstance::getRandomVX() const { return games_.randomIndex(); }

std::string RoundInstance::saveStr() const { return ProgressText::join(scores_) + "/" + ProgressText::join(order_); }

std::string RoundInstance::simpleStr() const { return ProgressText::join(scores_); }

bool RoundInstance::restoreStr(std::string_view text) {
    const auto parts = ProgressText::split(text, '/');
    if (parts.size() < 2) return false;

    const auto scoreTokens = ProgressText::tokens(parts[0]);
    for (std::size_t i = 0; i < std::min<std::size_t>(scoreTokens.size(), LEVELS); ++i)
        scores_[i] = ProgressText::readScore(scoreTokens[i]);

    auto order = order_;
    const auto orderTokens = ProgressText::tokens(parts[1]);
    for (std::size_t i = 0; i < std::min<std::size_t>(orderTokens.size(), LEVELS); ++i)
        order[i] = ProgressText::readOrderEntry(orderTokens[i]);
    // Scores already taken stay even when the order is refused; the round then keeps its current
    // order. A repeated puzzle index is enough to refuse it.
    if (validOrder(order)) order_ = order;
    return true;
}
