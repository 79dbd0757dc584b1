/*
 * Flattens a round's XML into parallel lists that rounds and pyramids query by position. Ids,
 * points and grid sizes gain one entry per game element and so share an index; times do not.
 */
#include "classes/managers/packs/RoundGameEntries.h"

#include <algorithm>
#include <cmath>

#include "classes/managers/packs/ProgressText.h"
#include "platform/core/Runtime.h"

namespace {

void collectGames(pugi::xml_node node, std::vector<pugi::xml_node>& games) {
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // A game is added before its own children are searched, which gives document order at any
        // depth.
        if (std::string_view(child.name()) == "game") games.push_back(child);
        collectGames(child, games);
    }
}

template <class T>
T at(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : T{};
}

}  // namespace

void RoundGameEntries::read(pugi::xml_node round) {
    // Clearing first lets a pack file be read again without doubling the lists.
    ids_.clear();
    points_.clear();
    words_.clear();
    times_.clear();
    std::vector<pugi::xml_node> games;
    collectGames(round, games);
    for (const auto& game : games) {
        ids_.emplace_back(game.attribute("id").as_string());
        points_.push_back(ProgressText::readCount(game.attribute("points").as_string()));
        words_.push_back(ProgressText::readCount(game.attribute("words").as_string()));
        // Elements without a time take no slot: if only the third of three games has one, it is
        // time(0), and time(2) is 0.
        if (const auto time = game.attribute("time")) times_.push_back(ProgressText::readCount(time.as_string()));
    }
}

std::string RoundGameEntries::id(int index) const { return at(ids_, index); }
int RoundGameEntries::points(int index) const { return at(points_, index); }
int RoundGameEntries::words(int index) const { return at(words_, index); }
int RoundGameEntries::time(int index) const { return at(times_, index); }

std::string RoundGameEntries::randomIndex() const {
    const auto index = static_cast<int>(std::floor(platform::runtime().random() * size()));
    // With four games a draw of 0.7 gives 2. The inner max keeps the upper bound from falling to
    // -1 on an empty list, which clamp does not allow.
    return std::to_string(std::clamp(index, 0, std::max(size() - 1, 0)));
}
