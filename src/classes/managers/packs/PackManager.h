#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "classes/managers/packs/PackInstance.h"

// The pack model: every pack of the pack list, the current pack, round and level that the
// screens pass to one another, and the progress string kept under the saved key `progress`.
class PackManager {
public:
    static constexpr const char* PACK_LIST = "xml/packs2.xml";

    using XmlReader = PackInstance::XmlReader;
    // Reads and writes the saved progress string.
    struct ProgressStore {
        std::function<std::string()> read;
        std::function<void(const std::string&)> write;
    };

    // The packs in pack list order; a pack's number is its position here.
    static inline std::vector<PackInstance> packVec;
    static inline std::int32_t currentPackNum = 0;
    static inline std::int32_t currentRoundNum = 0;
    static inline std::int32_t currentLevelNum = 0;

    // Reads the pack list and every pack file, then restores the saved progress. Packs whose
    // id is unusable (empty, or other than letters, digits, "_" and "-") or repeats an earlier
    // one are left out. Progress of packs not in the list is kept for later saves.
    static void init();

    // The current pack's id ("" when the current pack number names none).
    static std::string currentPackName();
    // The score of the current level of the current round; -1 when the position names none.
    static int currentLevelScore();
    // setScore on the current level, then updateSave.
    static void currentLevelScore(int score);
    // Writes the whole progress string, then asks APIManager to sync the user.
    static void updateSave();
    // Sum of every pack's prize fund.
    static int totalScore();
    // "<pack index>:<round index>:<puzzle index>", drawn among the packs and rounds that have
    // puzzles (round index 4 is the pyramid); "" when no pack has any.
    static std::string randomVexlo();
    // The progress string without play orders.
    static std::string simple_progress();
    // The board id of the first pack with that id; "" when none.
    static std::string androidByID(const std::string& id);

    // What updateSave writes: every pack's text in list order, then the kept pieces of packs
    // missing from the list, each followed by "|".
    static std::string progressString();
    static bool validPackID(std::string_view id);

    // Reads one pack's pack file again (a pack fetched since the start), keeping its lock and
    // progress; a number that names no pack changes nothing.
    static void reloadPack(int packNum);

    // Where content XML is read from; an empty reader restores the content lookup.
    static void setXmlReader(XmlReader reader);
    // Where the progress string lives; an empty store restores the default.
    static void setProgressStore(ProgressStore store);

private:
    static void restore(const std::string& progress);
    static PackInstance* currentPack();

    static inline std::vector<std::string> keptPieces_;
};
