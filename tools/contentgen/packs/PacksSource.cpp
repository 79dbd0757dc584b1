/*
 * Loads the pack list and then each pack's puzzle file, turning JSON into checked structs. For
 * each list entry the pack's own fields come first, because its id names the puzzle file and its
 * stakes go into the slot lookup. Puzzles are flattened into slot order, and each is checked
 * against the grid size of its slot. One reader serves all packs, so repeated puzzle ids and
 * answers are caught across files. Any broken rule throws, and the message gains the puzzle and
 * the file as it passes up.
 */
#include "contentgen/packs/PacksSource.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

#include "contentgen/packs/PacksLayout.h"
#include "contentgen/packs/PacksPicture.h"
#include "platform/io/Json.h"

namespace contentgen {

namespace {

constexpr std::size_t minAnswerWords = 2;
constexpr std::size_t maxAnswerWords = 4;  // the answer bar has four places

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Invalid JSON is reported with the bare file name in front; loadPacks looks for that prefix so as
// not to add it twice.
nlohmann::json readJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path.string());
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto json = platform::parseJson(text);
    if (!json) fail(path.filename().string() + ": not valid JSON");
    return *json;
}

// A missing key, a value of another type and an empty string all give the same error, so callers
// can rely on getting at least one character.
std::string requiredText(const nlohmann::json& object, const char* key) {
    auto* v = platform::jsonMember(object, key);
    if (!v || !v->is_string() || v->get_ref<const std::string&>().empty())
        fail(std::string("\"") + key + "\" must be non-empty text");
    return v->get<std::string>();
}

// Pack ids name folders and fields of the saved progress text, which splits on ":" and "|".
void checkPackId(const std::string& id) {
    // rfind with position 0 tests the prefix alone, and a size above 5 asks for at least one
    // character after "pack_".
    bool ok = id.rfind("pack_", 0) == 0 && id.size() > 5 &&
              std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
    if (!ok) fail("pack id \"" + id + "\" must be \"pack_\" and lower-case letters, digits or underscores");
}

// The id becomes a file name in the output folder, so slashes, dots and blanks must stay out of
// it.
void checkPuzzleId(const std::string& id) {
    bool ok = !id.empty() &&
              std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
    if (!ok) fail("puzzle id \"" + id + "\" must be lower-case letters, digits or underscores");
}

// Word buttons: upper case, no separators of the puzzle file ("," "." "|") and no blanks.
void checkWord(const std::string& word) {
    bool ok = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c == '-';
    });
    if (!ok) fail("\"" + word + "\" is not an upper-case word");
}

// Splits on any whitespace, then joins with single spaces and compares. "A  B" comes back as "A B"
// and is refused, as are tabs and spaces at either end. An empty text passes with no words, so
// callers check for that themselves.
std::vector<std::string> sayingWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    std::ostringstream joined;
    for (std::size_t i = 0; i < words.size(); ++i) joined << (i ? " " : "") << words[i];
    if (joined.str() != text) fail("\"" + text + "\" must be words split by single spaces");
    for (auto& w : words) checkWord(w);
    return words;
}

std::vector<std::string> answerWords(const nlohmann::json& puzzle) {
    auto text = requiredText(puzzle, "answer");
    auto words = sayingWords(text);
    if (words.size() < minAnswerWords || words.size() > maxAnswerWords)
        fail("answer needs 2 to 4 words, \"" + text + "\" has " + std::to_string(words.size()));
    return words;
}

// The list may not be empty: each puzzle has to name at least one other reading for buildableAlike
// to test.
std::vector<std::vector<std::string>> alikeSayings(const nlohmann::json& puzzle, const std::vector<std::string>& answer) {
    auto* list = platform::jsonMember(puzzle, "alike");
    if (!list || !list->is_array() || list->empty()) fail("\"alike\" must list the sayings the picture could be taken for");
    std::vector<std::vector<std::string>> out;
    for (auto& item : *list) {
        if (!item.is_string()) fail("\"alike\" must hold text only");
        auto words = sayingWords(item.get<std::string>());
        // The comparison minds the order, so a saying made of the answer's words rearranged passes
        // here; buildableAlike refuses it later, since the grid holds all its words.
        if (words.empty() || words == answer) fail("alike \"" + item.get<std::string>() + "\" must differ from the answer");
        out.push_back(std::move(words));
    }
    return out;
}

// Decoys keep the order of the source. Repeats and words of the answer are refused, because either
// would put the same button in the grid twice.
std::vector<std::string> decoyWords(const nlohmann::json& puzzle, const std::vector<std::string>& answer, int gridWords) {
    auto* list = platform::jsonMember(puzzle, "words");
    if (!list || !list->is_array()) fail("\"words\" must be a list of decoys");
    std::vector<std::string> decoys;
    std::set<std::string> seen;
    for (auto& item : *list) {
        if (!item.is_string()) fail("\"words\" must hold text only");
        auto word = item.get<std::string>();
        checkWord(word);
        if (std::find(answer.begin(), answer.end(), word) != answer.end())
            fail("decoy " + word + " is a word of the answer");
        if (!seen.insert(word).second) fail("decoy " + word + " is listed twice");
        decoys.push_back(word);
    }
    // The decoys must fill the larger of the two grids. A 9-word slot with a 3-word answer needs
    // 12 - 3 = 9, a 15-word slot needs 12. The answer has at most 4 words, so the unsigned
    // subtraction cannot wrap.
    std::size_t needed = std::max(gridWords, matchGridWords) - answer.size();
    if (decoys.size() < needed)
        fail("needs at least " + std::to_string(needed) + " decoys for a " + std::to_string(std::max(gridWords, matchGridWords)) +
             "-word grid, has " + std::to_string(decoys.size()));
    return decoys;
}

// The pack file's puzzles, flattened into slot order.
std::vector<const nlohmann::json*> slotOrder(const nlohmann::json& file) {
    // These pointers lead into the parsed file, so it must outlive the list.
    std::vector<const nlohmann::json*> out;
    // Demands the exact size of each group. One puzzle too few or too many would shift those after
    // it into the wrong slots.
    auto group = [&](const nlohmann::json* list, std::size_t size, const std::string& what) {
        if (!list || !list->is_array() || list->size() != size)
            fail(what + " must hold " + std::to_string(size) + " puzzles");
        for (auto& p : *list) out.push_back(&p);
    };
    auto* rounds = platform::jsonMember(file, "rounds");
    if (!rounds || !rounds->is_array() || rounds->size() != roundCount)
        fail("\"rounds\" must hold " + std::to_string(roundCount) + " rounds");
    for (std::size_t r = 0; r < rounds->size(); ++r)
        group(&(*rounds)[r], levelsPerRound, "round " + std::to_string(r + 1));
    auto* pyramid = platform::jsonMember(file, "pyramid");
    if (!pyramid || !pyramid->is_array() || pyramid->size() != pyramidLayerSizes.size())
        fail("\"pyramid\" must hold " + std::to_string(pyramidLayerSizes.size()) + " layers");
    // Rounds went in first and the layers follow from the bottom up, the order packSlot expects.
    // With all sizes checked there are exactly slotsPerPack entries, so no index is out of its
    // range.
    for (std::size_t l = 0; l < pyramid->size(); ++l)
        group(&(*pyramid)[l], pyramidLayerSizes[l], "pyramid layer " + std::to_string(l + 1));
    return out;
}

std::string sayingOf(const std::vector<std::string>& words) {
    std::string s;
    for (auto& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

// Holds the ids and sayings seen so far. It must be the same object for every pack, or repeats
// between packs would go unnoticed.
class PackReader {
public:
    void read(PackSource& pack, const std::filesystem::path& path) {
        highStakes_ = pack.highStakes;
        auto file = readJson(path);
        auto slots = slotOrder(file);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            auto& puzzle = *slots[i];
            // The id is fetched before it is checked, just to name the puzzle in errors. Without
            // one the message gives the place in slot order: "#37" is the first puzzle of the
            // pyramid.
            std::string id = puzzle.is_object() ? platform::jsonString(puzzle, "id") : "";
            try {
                pack.puzzles.push_back(readPuzzle(puzzle, packSlot(static_cast<int>(i), highStakes_)));
            } catch (const std::runtime_error& e) {
                fail("puzzle " + (id.empty() ? "#" + std::to_string(i + 1) : id) + ": " + e.what());
            }
        }
    }

private:
    // The answer is read before the decoys, sayings and picture, since all three are checked
    // against it.
    PackPuzzle readPuzzle(const nlohmann::json& puzzle, const PackSlot& slot) {
        if (!puzzle.is_object()) fail("must be an object");
        for (auto& [key, value] : puzzle.items())
            if (key != "id" && key != "answer" && key != "words" && key != "alike" && key != "picture")
                fail("unknown key \"" + key + "\"");
        PackPuzzle out;
        out.id = requiredText(puzzle, "id");
        checkPuzzleId(out.id);
        if (!ids_.insert(out.id).second) fail("id is used twice");
        out.answer = answerWords(puzzle);
        // The words are joined again to form the key, so the same words in another order count as
        // a different saying.
        if (!sayings_.insert(sayingOf(out.answer)).second) fail("\"" + sayingOf(out.answer) + "\" is used twice");
        out.decoys = decoyWords(puzzle, out.answer, slot.words);
        out.alike = alikeSayings(puzzle, out.answer);
        // Can run only once answer, decoys and sayings are all filled in.
        if (auto* other = buildableAlike(out)) fail("the decoys let the grid build \"" + sayingOf(*other) + "\"");
        auto* picture = platform::jsonMember(puzzle, "picture");
        if (!picture) fail("missing \"picture\"");
        try {
            checkPicture(*picture, out.answer);
        } catch (const std::runtime_error& e) {
            fail(std::string("picture: ") + e.what());
        }
        return out;
    }

    bool highStakes_ = false;
    std::set<std::string> ids_;      // across every pack: a puzzle id names its files
    std::set<std::string> sayings_;  // across every pack
};

PackSource readPackEntry(const nlohmann::json& entry) {
    if (!entry.is_object()) fail("a pack entry must be an object");
    PackSource pack;
    pack.id = requiredText(entry, "id");
    checkPackId(pack.id);
    pack.name = requiredText(entry, "name");
    pack.desc = requiredText(entry, "desc");
    pack.android = requiredText(entry, "android");
    pack.price = requiredText(entry, "pf");
    // requiredText has ruled out an empty price, which all_of would accept. Signs and decimal
    // points fail here.
    if (!std::all_of(pack.price.begin(), pack.price.end(), [](char c) { return c >= '0' && c <= '9'; }))
        fail(pack.id + ": \"pf\" must be a whole number of coins");
    // Leaving the key out means normal stakes; any value but "high" is an error, so a misspelling
    // cannot quietly give a normal pack.
    if (auto* stakes = platform::jsonMember(entry, "stakes")) {
        if (!stakes->is_string() || *stakes != "high") fail(pack.id + ": \"stakes\" can only be \"high\"");
        pack.highStakes = true;
    }
    return pack;
}

}  // namespace

// The pointer leads into puzzle.alike and is valid only as long as the puzzle is.
const std::vector<std::string>* buildableAlike(const PackPuzzle& puzzle) {
    // A multiset keeps repeats, because a saying that uses a word twice needs two buttons for it.
    std::multiset<std::string> grid(puzzle.answer.begin(), puzzle.answer.end());
    grid.insert(puzzle.decoys.begin(), puzzle.decoys.end());
    for (auto& other : puzzle.alike) {
        // The answer bar has one place per answer word, so only a saying as long can be entered.
        if (other.size() != puzzle.answer.size()) continue;
        std::multiset<std::string> need(other.begin(), other.end());
        // With one BIG in the grid, "BIG BIG FISH" needs two and cannot be built: count 1 is below
        // 2.
        bool buildable = std::all_of(need.begin(), need.end(), [&](const std::string& w) { return grid.count(w) >= need.count(w); });
        if (buildable) return &other;
    }
    return nullptr;
}

std::vector<PackSource> loadPacks(const std::filesystem::path& packsDir) {
    auto list = readJson(packsDir / "packs.json");
    auto* entries = platform::jsonMember(list, "packs");
    if (!entries || !entries->is_array() || entries->empty()) fail("packs.json: \"packs\" must list the packs");

    std::vector<PackSource> packs;
    std::set<std::string> packIds;
    PackReader reader;
    for (auto& entry : *entries) {
        try {
            packs.push_back(readPackEntry(entry));
        } catch (const std::runtime_error& e) {
            fail(std::string("packs.json: ") + e.what());
        }
        // The reference holds until the next push_back, which may move the packs; it is used only
        // within this turn of the loop.
        auto& pack = packs.back();
        if (!packIds.insert(pack.id).second) fail("packs.json: pack " + pack.id + " is listed twice");
        auto file = pack.id + ".json";
        try {
            reader.read(pack, packsDir / file);
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            // A message that already starts with the file name is passed on as it is; others get
            // the name in front.
            fail(what.rfind(file, 0) == 0 ? what : file + ": " + what);
        }
    }
    // The list was found to be non-empty above, so front() exists. The price is compared as text,
    // so "00" does not count as free.
    if (packs.front().price != "0") fail("packs.json: the first pack must be free (\"pf\": \"0\")");
    return packs;
}

}  // namespace contentgen
