/*
 * Keeps the list of packs, the player's place in it and the saved progress. init reads the pack
 * list, creates each pack through the XML reader and then applies the progress text from the
 * store; setting a level's score writes the whole text back and calls APIManager. The reader and
 * the store can be replaced, and must be set before init to affect it. Progress of packs that are
 * not in the list is carried along unchanged, so that saving does not lose it.
 */
#include "classes/managers/packs/PackManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "classes/managers/APIManager.h"
#include "classes/managers/packs/ProgressText.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "platform/io/Xml.h"

namespace {

std::optional<pugi::xml_document> lookUpContent(const std::string& rel) {
    const auto file = platform::Files::resolveContent(rel);
    if (!file) return std::nullopt;
    const auto bytes = platform::readWholeFile(*file);
    if (!bytes) return std::nullopt;
    return platform::parseXml(std::span<const std::uint8_t>(*bytes));
}

// Without a saved store (a test, or before start-up sets one), progress lives for the run only.
PackManager::ProgressStore memoryStore() {
    // Both functions share this one string, so a read returns what was last written, even after
    // the store is copied or moved.
    auto kept = std::make_shared<std::string>();
    return {[kept] { return *kept; }, [kept](const std::string& text) { *kept = text; }};
}

PackManager::XmlReader& xmlReader() {
    // Made on first use, so it is ready however early another file's start-up code asks for it.
    static PackManager::XmlReader reader = lookUpContent;
    return reader;
}

PackManager::ProgressStore& progressStore() {
    static PackManager::ProgressStore store = memoryStore();
    return store;
}

// Without a ':' the whole piece is the id: "a:0:x" and "a" both give "a".
std::string_view pieceID(std::string_view piece) { return piece.substr(0, piece.find(':')); }

// floor(random x count), kept inside the range; count is never 0.
std::size_t draw(std::size_t count) {
    const auto at = static_cast<std::size_t>(std::floor(platform::runtime().random() * static_cast<double>(count)));
    // A random value of 0.7 with a count of 4 gives floor(2.8) = 2; a value of 1 would give 4,
    // which is cut to 3.
    return std::min(at, count - 1);
}

}  // namespace

// An empty reader brings back the default look-up in the content folders.
void PackManager::setXmlReader(XmlReader reader) { xmlReader() = reader ? std::move(reader) : lookUpContent; }

void PackManager::setProgressStore(ProgressStore store) {
    // Half a store is not accepted: unless both functions are set, a new and empty memory store
    // takes its place.
    progressStore() = store.read && store.write ? std::move(store) : memoryStore();
}

// The id becomes part of a file path and of the progress text, so it may contain no '/', '.', ':'
// or '|'.
bool PackManager::validPackID(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

void PackManager::init() {
    packVec.clear();
    keptPieces_.clear();
    currentPackNum = currentRoundNum = currentLevelNum = 0;

    const auto& read = xmlReader();
    if (const auto list = read(PACK_LIST)) {
        for (const auto& element : list->child("versions").child("packs").children("pack")) {
            const std::string id = element.attribute("id").as_string();
            if (!validPackID(id)) continue;
            // The first entry with an id wins. Progress is matched by id, so a second pack of the
            // same name could never get its own.
            if (std::any_of(packVec.begin(), packVec.end(), [&](const PackInstance& p) { return p.packID() == id; }))
                continue;
            PackInstance pack;
            // The number is the pack's position in packVec, so entries that were skipped leave no
            // gaps.
            pack.create(static_cast<int>(packVec.size()), id, element.attribute("name").as_string(),
                        element.attribute("android").as_string(), element.attribute("desc").as_string(),
                        element.attribute("pf").as_string(), read);
            packVec.push_back(std::move(pack));
        }
    }
    // Comes last, because pieces are matched against the packs just created.
    restore(progressStore().read());
}

// Reads the pack's content again and keeps the player's progress by saving it to text and
// restoring it into a fresh pack. A bought pack first comes out locked by its price, and the saved
// "0" opens it again. The new pack is assigned into the same place in the vector, so its index and
// pointers to it stay valid.
void PackManager::reloadPack(int packNum) {
    if (packNum < 0 || packNum >= static_cast<int>(packVec.size())) return;
    auto& pack = packVec[static_cast<std::size_t>(packNum)];
    const std::string kept = pack.saveStr();
    PackInstance fresh;
    fresh.create(pack.packNum(), pack.packID(), pack.packName(), pack.androidID(), pack.description(), pack.packPrice(),
                 xmlReader());
    fresh.restoreStr(kept);
    pack = std::move(fresh);
}

// Pieces for a listed pack are applied in turn, so a later one can overwrite an earlier one. For
// an unlisted pack the first piece is kept and repeats are dropped.
void PackManager::restore(const std::string& progress) {
    for (const auto piece : ProgressText::split(progress, '|')) {
        const auto id = pieceID(piece);
        const auto pack = std::find_if(packVec.begin(), packVec.end(), [&](const PackInstance& p) { return p.packID() == id; });
        if (pack != packVec.end()) {
            pack->restoreStr(piece);
            continue;
        }
        const bool seen = std::any_of(keptPieces_.begin(), keptPieces_.end(),
                                      [&](const std::string& kept) { return pieceID(kept) == id; });
        // The size test asks for a ':' after the id, so a bare id is dropped; an empty piece fails
        // it too.
        if (!seen && id.size() < piece.size() && validPackID(id)) keptPieces_.emplace_back(piece);
    }
}

// The pointer goes into packVec, so it must not be held across init, which clears the vector.
PackInstance* PackManager::currentPack() {
    if (currentPackNum < 0 || currentPackNum >= static_cast<std::int32_t>(packVec.size())) return nullptr;
    return &packVec[static_cast<std::size_t>(currentPackNum)];
}

std::string PackManager::currentPackName() {
    const auto* pack = currentPack();
    return pack ? pack->packID() : std::string();
}

int PackManager::currentLevelScore() {
    const auto* pack = currentPack();
    // The current round can be 4 or 5, outside the four rounds; such a place has no level score
    // here and reads as -1.
    if (!pack || currentRoundNum < 0 || currentRoundNum >= PackInstance::ROUNDS) return -1;
    return pack->getRound(currentRoundNum).getScore(currentLevelNum);
}

void PackManager::currentLevelScore(int score) {
    auto* pack = currentPack();
    // Outside the four rounds nothing is set and nothing is saved.
    if (!pack || currentRoundNum < 0 || currentRoundNum >= PackInstance::ROUNDS) return;
    pack->getRound(currentRoundNum).setScore(currentLevelNum, score);
    updateSave();
}

std::string PackManager::progressString() {
    std::string text;
    for (const auto& pack : packVec) text += pack.saveStr() + "|";
    // Kept pieces are written back as they were read, so their progress returns if the pack is
    // listed again.
    for (const auto& piece : keptPieces_) text += piece + "|";
    return text;
}

void PackManager::updateSave() {
    progressStore().write(progressString());
    APIManager::updateUser();
}

int PackManager::totalScore() {
    long long sum = 0;
    for (const auto& pack : packVec) sum += pack.packScore();
    return ProgressText::saturate(sum);
}

// Draws a pack, then a round, then a puzzle, considering only those that have puzzles, and returns
// "pack:round:puzzle". Round 4 stands for the pyramid, so "2:4:" starts a pyramid puzzle of the
// pack at index 2. The result is empty when no pack has puzzles.
std::string PackManager::randomVexlo() {
    std::vector<std::size_t> packs;
    for (std::size_t i = 0; i < packVec.size(); ++i)
        if (packVec[i].hasPuzzles()) packs.push_back(i);
    if (packs.empty()) return {};
    const auto packIndex = packs[draw(packs.size())];
    const auto& pack = packVec[packIndex];

    std::vector<int> rounds;
    for (int round = 0; round < PackInstance::ROUNDS; ++round)
        if (pack.getRound(round).puzzleCount() > 0) rounds.push_back(round);
    if (pack.getPyramid().puzzleCount() > 0) rounds.push_back(PackInstance::ROUNDS);
    // The list cannot be empty, since hasPuzzles checked the same counts; draw relies on that.
    const int roundIndex = rounds[draw(rounds.size())];

    const auto puzzle =
        roundIndex < PackInstance::ROUNDS ? pack.getRound(roundIndex).getRandomVX() : pack.getPyramid().getRandomVX();
    return std::to_string(packIndex) + ":" + std::to_string(roundIndex) + ":" + puzzle;
}

// Covers listed packs only: kept pieces are left out, and so are the play orders.
std::string PackManager::simple_progress() {
    std::string text;
    for (const auto& pack : packVec) text += pack.simpleStr() + "|";
    return text;
}

std::string PackManager::androidByID(const std::string& id) {
    const auto pack = std::find_if(packVec.begin(), packVec.end(), [&](const PackInstance& p) { return p.packID() == id; });
    return pack != packVec.end() ? pack->androidID() : std::string();
}
