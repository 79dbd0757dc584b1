#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace contentgen {

// The committed pack data: content/packs/packs.json lists the packs in display order, and
// content/packs/<pack id>.json holds each pack's puzzles as four rounds of nine and a pyramid
// of five layers (5, 4, 3, 2, 1 puzzles, bottom first). Each puzzle carries its answer, its
// decoy words, the sayings a player could take its picture for, and the rebus picture its
// clip is made from.

struct PackPuzzle {
    std::string id;
    std::vector<std::string> answer;  // the saying's words, in order
    std::vector<std::string> decoys;
    // Sayings the picture could also be read as ("alike"). The decoys never hold every word
    // that the answer lacks of one as long as the answer, so the grid can build only the answer.
    std::vector<std::vector<std::string>> alike;
};

struct PackSource {
    std::string id;
    std::string name;
    std::string desc;
    std::string android;  // leaderboard id
    std::string price;    // coins, as text; "0" is open from the start
    bool highStakes = false;  // "stakes": "high": the bigger bonuses and pyramid (PacksLayout.h)
    std::vector<PackPuzzle> puzzles;  // in slot order (see PacksLayout.h)
};

// Reads and checks every pack. Throws std::runtime_error naming the file, the puzzle and the
// broken rule when anything would make a puzzle unplayable or the content inconsistent.
std::vector<PackSource> loadPacks(const std::filesystem::path& packsDir);

// The first alike saying that the answer and the decoys together could build, or null.
const std::vector<std::string>* buildableAlike(const PackPuzzle& puzzle);

}  // namespace contentgen
