#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "classes/managers/packs/PyramidInstance.h"
#include "classes/managers/packs/RoundInstance.h"

// One pack of puzzles: its pack list entry, its lock, four rounds and the pyramid round.
class PackInstance {
public:
    static constexpr int ROUNDS = 4;
    // Reads a content XML file by relative path; empty when it is missing or not XML.
    using XmlReader = std::function<std::optional<pugi::xml_document>(const std::string& rel)>;

    // Fills the fields, takes the lock from the price ("0" open, anything else locked) and
    // reads "vexlos/<packID>/pack.xml"; without it the rounds stay empty.
    void create(int packNum, std::string packID, std::string packName, std::string androidID,
                std::string description, std::string packPrice, const XmlReader& read);

    int packNum() const { return packNum_; }
    const std::string& packID() const { return packID_; }
    const std::string& packName() const { return packName_; }
    const std::string& packPrice() const { return packPrice_; }
    // "0" open, "1" locked.
    const std::string& packLocked() const { return packLocked_; }
    const std::string& androidID() const { return androidID_; }
    const std::string& description() const { return description_; }

    // Prize fund: level scores above 0 of the four rounds plus the won layers.
    int packScore() const;
    // Levels played (0..36) plus 5 once any layer is won: 0..41.
    int packProgress() const;
    // One more than the highest round whose bonus level has been played: 0..4.
    int getCurrentRound() const;
    // Round index 0..3. Any other index (the game menu and the puzzle screen leave 4 and 5 as
    // the current round; the final round is getPyramid) answers an empty round, and what is
    // written to that one is dropped: it is never saved and the next such read is empty again.
    RoundInstance& getRound(int index);
    const RoundInstance& getRound(int index) const;
    int getRoundAmount() const { return ROUNDS; }
    PyramidInstance& getPyramid() { return pyramid_; }
    const PyramidInstance& getPyramid() const { return pyramid_; }
    // True when a round or the pyramid has game elements.
    bool hasPuzzles() const;

    // All scores -1 and new play orders; the lock stays.
    void reset_pack();
    // Unlocks; nothing locks a pack again.
    void buyPack();

    // "id:lock:round0:round1:round2:round3:pyramid"
    std::string saveStr() const;
    // The same without the play orders.
    std::string simpleStr() const;
    // Restores a pack text, field by field: a lock of "0" unlocks, and each round and the
    // pyramid take their own text. A text cut short keeps the fields it still has, and a damaged
    // or missing round or pyramid text leaves only that one fresh, so a bought pack stays open.
    // False when the text lacks some of its seven fields.
    bool restoreStr(std::string_view text);

private:
    int packNum_ = 0;
    std::string packID_;
    std::string packName_;
    std::string packPrice_;
    std::string packLocked_ = "1";
    std::string androidID_;
    std::string description_;
    std::array<RoundInstance, ROUNDS> rounds_;
    PyramidInstance pyramid_;
    RoundInstance outside_ = RoundInstance::empty();
};
