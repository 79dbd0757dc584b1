/*
 * Builds a pack from its list entry and its own XML file, adds up its scores and progress, and
 * turns its state into one line of text and back. The four rounds and the pyramid do their own
 * parsing and saving; this code only joins and splits their texts by ':'. create must run before
 * restoreStr, because it sets the lock from the price and the saved text can then only open it.
 */
#include "classes/managers/packs/PackInstance.h"

#include "classes/managers/packs/ProgressText.h"

namespace {

// The id, the lock, four rounds and the pyramid, which makes the pyramid the field at index 6.
constexpr std::size_t FIELDS = 7;

bool validRound(int index) { return index >= 0 && index < PackInstance::ROUNDS; }

}  // namespace

void PackInstance::create(int packNum, std::string packID, std::string packName, std::string androidID,
                          std::string description, std::string packPrice, const XmlReader& read) {
    packNum_ = packNum;
    packID_ = std::move(packID);
    packName_ = std::move(packName);
    androidID_ = std::move(androidID);
    description_ = std::move(description);
    packPrice_ = std::move(packPrice);
    // Only the exact text "0" opens a pack; an empty price or "0.00" leaves it locked.
    packLocked_ = packPrice_ == "0" ? "0" : "1";

    if (!read) return;
    const auto file = read("vexlos/" + packID_ + "/pack.xml");
    if (!file) return;
    const auto pack = file->child("versions").child("pack");
    // Indexes start at 0 and element names at 1: round 0 reads "round1" and round 3 reads
    // "round4", which leaves "round5" for the pyramid.
    for (int round = 0; round < ROUNDS; ++round)
        rounds_[static_cast<std::size_t>(round)].setLevelVXs(pack.child(("round" + std::to_string(round + 1)).c_str()));
    pyramid_.setRoundVXs(pack.child("round5"));
}

int PackInstance::packScore() const {
    // Summed in a wider type, so the total cannot overflow before it is brought into the range of
    // int.
    long long sum = pyramid_.totalScore();
    for (const auto& round : rounds_) sum += round.totalScore();
    return ProgressText::saturate(sum);
}

int PackInstance::packProgress() const {
    int count = pyramid_.progress();
    for (const auto& round : rounds_) count += round.progress();
    return count;
}

int PackInstance::getCurrentRound() const {
    // Searches from the top, so gaps do not count: with the bonus level played in rounds 0 and 2
    // but not in 1, the answer is 3.
    for (int round = ROUNDS - 1; round >= 0; --round)
        if (rounds_[static_cast<std::size_t>(round)].getScore(RoundInstance::BONUS_LEVEL) > -1) return round + 1;
    return 0;
}

RoundInstance& PackInstance::getRound(int index) {
    if (validRound(index)) return rounds_[static_cast<std::size_t>(index)];
    // Emptied again on each such call, which discards whatever was written through an earlier
    // reference.
    outside_ = RoundInstance::empty();
    return outside_;
}

const RoundInstance& PackInstance::getRound(int index) const {
    return validRound(index) ? rounds_[static_cast<std::size_t>(index)] : RoundInstance::empty();
}

bool PackInstance::hasPuzzles() const {
    if (pyramid_.puzzleCount() > 0) return true;
    for (const auto& round : rounds_)
        if (round.puzzleCount() > 0) return true;
    return false;
}

void PackInstance::reset_pack() {
    for (auto& round : rounds_) round.reset();
    pyramid_.reset();
}

void PackInstance::buyPack() { packLocked_ = "0"; }

// The order of the fields must match the indexes in restoreStr, and no round's text may contain
// ':'.
std::string PackInstance::saveStr() const {
    std::string text = packID_ + ":" + packLocked_;
    for (const auto& round : rounds_) text += ":" + round.saveStr();
    return text + ":" + pyramid_.saveStr();
}

std::string PackInstance::simpleStr() const {
    std::string text = packID_ + ":" + packLocked_;
    for (const auto& round : rounds_) text += ":" + round.simpleStr();
    return text + ":" + pyramid_.simpleStr();
}

// The id in field 0 is not checked, so the caller must have matched it. A text of three fields,
// "a:0:" and one round, opens the pack, restores round 0, leaves the rest as it was and returns
// false. A lock other than "0" changes nothing, so a restore never locks an open pack.
bool PackInstance::restoreStr(std::string_view text) {
    const auto fields = ProgressText::split(text, ':');
    if (fields.size() > 1 && fields[1] == "0") buyPack();
    for (std::size_t round = 0; round < rounds_.size() && 2 + round < fields.size(); ++round)
        rounds_[round].restoreStr(fields[2 + round]);
    if (fields.size() >= FIELDS) pyramid_.restoreStr(fields[FIELDS - 1]);
    return fields.size() >= FIELDS;
}
