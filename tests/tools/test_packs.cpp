/*
 * Runs the pack generator on the real source content and checks the XML it writes, then feeds it
 * altered copies of that source and checks that each one is refused. The PacksOutput tests share
 * one generated folder, made before the first of them runs and only read afterwards, so their
 * order does not matter. They find the packs through xml/packs2.xml, go from a pack id to its
 * pack.xml, and from each game listed there to the puzzle file of the same id. Tests that need
 * another host, a second run or an altered source generate into temporary folders of their own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/TempFolder.h"
#include "contentgen/packs/Packs.h"
#include "contentgen/packs/PacksSource.h"
#include "contentgen/packs/PacksText.h"
#include "platform/io/Json.h"
#include "platform/io/Xml.h"

namespace fs = std::filesystem;

namespace {

// Two levels above the test data folder, so a TEST_DATA_DIR of /repo/tests/data gives
// /repo/content. The tests run on the real content, which means that editing packs or prices there
// can require new expected values here.
const fs::path sourceContent = fs::path(TEST_DATA_DIR).parent_path().parent_path() / "content";

using support::readFile;
using support::writeFile;

// A parse error is recorded as a test failure but does not stop the caller, which gets an empty
// document. Queries on that document find no nodes, so later checks fail normally instead of
// crashing.
pugi::xml_document loadXml(const fs::path& path) {
    auto doc = platform::parseXml(readFile(path));
    if (!doc) ADD_FAILURE() << path << " does not parse";
    return doc ? std::move(*doc) : pugi::xml_document{};
}

// Keeps empty items, so "A,,B" gives three entries and an empty text gives one empty entry. The
// puzzle test relies on this: its checks for empty words would see nothing if stray commas were
// swallowed here.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The condition both finds the next comma and stores its position; the step then moves past
    // it. For "IN,A" the loop pushes "IN" and leaves start at 3.
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        out.push_back(text.substr(start, comma - start));
    // What follows the last comma has no comma of its own to end it, so it is added after the
    // loop.
    out.push_back(text.substr(start));
    return out;
}

// Maps each file's path relative to root to its full content. Relative keys let two folders be
// compared directly, and the sorted map makes the result independent of the order in which the
// file system lists entries.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out[fs::relative(entry.path(), root).string()] = readFile(entry.path());
    return out;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable for the scope instead of setting it. The old value is
    // copied before the change, because the pointer from getenv may stop being valid once the
    // environment is modified.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // Puts back the old value, or removes the variable if it did not exist before, so a test
    // cannot pass its setting on to the next one in the same process.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Held as a pointer and used again in the destructor, so the name must outlive the object. The
    // string literals passed here do.
    const char* name_;
    // Empty means the variable was not set at all, which differs from being set to an empty text
    // and is restored differently.
    std::optional<std::string> old_;
};

// Generation happens once per suite because it writes hundreds of files. Tests on this fixture
// must treat out_ as read-only, since a change made by one would be seen by the others.
class PacksOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The manifest test expects the default address, so a CONTENT_BASE_URL from the
        // developer's shell must not reach the generator. The scope lasts until setup returns,
        // which covers the generatePacks call.
        ScopedEnv env("CONTENT_BASE_URL", nullptr);
        temp_ = std::make_unique<TempFolder>();
        out_ = temp_->path() / "out";
        contentgen::generatePacks({sourceContent, out_});
    }
    // Released here rather than when statics are destroyed at program exit. out_ keeps its path
    // but must not be used after this.
    static void TearDownTestSuite() { temp_.reset(); }

    // Returns the ids in document order, which the manifest test depends on when it takes the
    // first six. If the list does not parse, the result is empty, and the totals checked at the
    // end of the tests that loop over it then fail.
    static std::vector<std::string> packIds() {
        std::vector<std::string> ids;
        auto doc = loadXml(out_ / "xml/packs2.xml");
        for (auto pack : doc.select_nodes("/versions/packs/pack"))
            ids.push_back(pack.node().attribute("id").value());
        return ids;
    }

    static inline std::unique_ptr<TempFolder> temp_;
    static inline fs::path out_;
};

// Checks the number of files as well as their syntax, so an extra or a lost file is noticed. A
// pack has 4 rounds of 9 puzzles and a pyramid of 15, which is 51, plus its pack file: 52. Eight
// packs and the 4 shared files make 420.
TEST_F(PacksOutput, EveryFileIsWellFormedXml) {
    auto files = filesUnder(out_);
    // table, list and its copy at the manifest's path, manifest; per pack: pack file + 51 puzzles
    EXPECT_EQ(files.size(), 4u + 8u * 52u);
    // Using at() means a file that was not written ends the test with an exception instead of
    // comparing two empty texts.
    EXPECT_EQ(files.at("xml/packs.xml"), files.at("xml/packs2.xml"));
    for (auto& [rel, text] : files) EXPECT_TRUE(platform::parseXml(text)) << rel;
}

// Walks the source JSON and the generated list side by side, so a pack that moved shows up as an
// id mismatch at its index.
TEST_F(PacksOutput, PackListKeepsTheSourceOrderAndTheFirstPackIsFree) {
    auto source = platform::parseJson(readFile(sourceContent / "packs/packs.json"));
    ASSERT_TRUE(source);
    auto doc = loadXml(out_ / "xml/packs2.xml");
    auto packs = doc.select_nodes("/versions/packs/pack");
    // These must be assertions that stop the test, because the loop below uses the same index for
    // both lists.
    ASSERT_EQ(packs.size(), (*source)["packs"].size());
    ASSERT_EQ(packs.size(), 8u);

    std::vector<std::string> prices;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        auto pack = packs[i].node();
        EXPECT_EQ(pack.attribute("id").value(), (*source)["packs"][i]["id"].get<std::string>());
        // pugixml returns an empty text for an attribute that does not exist, so this catches both
        // a missing attribute and one left blank.
        for (auto name : {"id", "name", "desc", "android", "pf", "version", "pp"})
            EXPECT_STRNE(pack.attribute(name).value(), "") << pack.attribute("id").value() << " " << name;
        std::string id = pack.attribute("id").value();
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        EXPECT_EQ(id.rfind("pack_", 0), 0u) << id;
        // The id also names the pack's folder under vexlos, so the character set is kept to
        // lower-case letters, digits and underscores.
        EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos) << id;
        prices.push_back(pack.attribute("pf").value());
    }
    // Prices are compared as written, so "02000" would fail even though it has the same numeric
    // value. The leading "0" is what makes the first pack free.
    EXPECT_EQ(prices, (std::vector<std::string>{"0", "2000", "5000", "10000", "10000", "10000", "10000", "10000"}));
}

TEST_F(PacksOutput, PackFilesHoldFourRoundsOfNineAndAPyramidOfFifteen) {
    // Every pack pays the same by round; one high-stakes pack has the bigger bonuses and pyramid.
    const std::vector<int> levelPoints{25, 50, 75, 100};
    // Indexed by round, from 0. They are paid by the ninth game of a round, while levelPoints
    // covers the eight before it.
    const std::vector<int> bonusPoints{100, 200, 300, 400}, highBonusPoints{300, 400, 500, 600};
    // Indexed by pyramid layer, from the widest layer of five games to the single game at the top.
    const std::vector<int> layerPoints{150, 300, 600, 1200, 2400}, highLayerPoints{2500, 5000, 10000, 25000, 50000};
    // The number of words each round's grid shows. Round 2 has the same 9 as round 1, and the grid
    // grows from round 3 on.
    const std::vector<int> grids{9, 9, 12, 15};
    int highStakesPacks = 0;
    for (auto& id : packIds()) {
        SCOPED_TRACE(id);
        auto doc = loadXml(out_ / "vexlos" / id / "pack.xml");
        auto pack = doc.child("versions").child("pack");
        std::vector<std::string> rounds;
        for (auto round : pack.children()) rounds.push_back(round.name());
        // Compares names and order together, so an additional element under the pack also fails.
        // It stops the test because the code below looks rounds up by these names.
        ASSERT_EQ(rounds, (std::vector<std::string>{"round1", "round2", "round3", "round4", "round5"}));

        // A 300-point game in round 1 marks the high-stakes pack: an ordinary round 1 pays 25 and
        // 100. Only round 1 can be used for this, because an ordinary round 3 has a 300-point
        // bonus too.
        bool high = pack.child("round1").find_child_by_attribute("game", "points", "300") != pugi::xml_node{};
        // Adds 1 when the flag is true. The total is checked after the loop, so neither zero nor
        // two such packs would pass.
        highStakesPacks += high;
        for (int r = 0; r < 4; ++r) {
            auto games = pack.child(("round" + std::to_string(r + 1)).c_str()).children("game");
            std::vector<pugi::xml_node> list(games.begin(), games.end());
            ASSERT_EQ(list.size(), 9u) << "round " << r + 1;
            for (std::size_t l = 0; l < list.size(); ++l) {
                auto& game = list[l];
                SCOPED_TRACE(game.attribute("id").value());
                EXPECT_EQ(game.attribute("time").as_int(), 20);
                int words = game.attribute("words").as_int();
                // Games 0 to 7 are the regular ones and game 8 is the bonus, told apart by
                // position alone.
                if (l < 8) {
                    EXPECT_EQ(game.attribute("points").as_int(), levelPoints[r]);
                    EXPECT_EQ(words, grids[r]);
                } else {
                    EXPECT_EQ(game.attribute("points").as_int(), (high ? highBonusPoints : bonusPoints)[r]);
                    // The bonus game normally uses its round's grid size, but in round 2 (r is 1)
                    // it may also use 12 words instead of 9.
                    EXPECT_TRUE(words == grids[r] || (r == 1 && words == 12));
                }
                // For a pugixml attribute, empty() means that it does not exist, so a version
                // attribute with a blank value would still count as present.
                EXPECT_FALSE(game.attribute("version").empty());
            }
        }

        auto games = pack.child("round5").children("game");
        std::vector<pugi::xml_node> list(games.begin(), games.end());
        ASSERT_EQ(list.size(), 15u);
        // Runs on across the layers while k restarts in each one. Layer 0 covers games 0 to 4,
        // layer 1 games 5 to 8, layer 2 games 9 to 11, layer 3 games 12 and 13, and layer 4 game
        // 14.
        std::size_t at = 0;
        int layer = 0;
        for (int size : {5, 4, 3, 2, 1}) {
            for (int k = 0; k < size; ++k, ++at) {
                EXPECT_EQ(list[at].attribute("points").as_int(), (high ? highLayerPoints : layerPoints)[layer])
                    << "pyramid level " << at;
                EXPECT_EQ(list[at].attribute("words").as_int(), 15);
                // Pyramid games must carry no time attribute at all, unlike the round games with
                // their 20 seconds.
                EXPECT_TRUE(list[at].attribute("time").empty());
            }
            ++layer;
        }
    }
    EXPECT_EQ(highStakesPacks, 1);
}

TEST_F(PacksOutput, EveryPuzzleFileIsPlayableInItsGridAndInAMatch) {
    // Declared outside the pack loop, so ids and answers have to be unique across the whole set of
    // packs, not just within one.
    std::set<std::string> ids, sayings;
    for (auto& pack : packIds()) {
        auto doc = loadXml(out_ / "vexlos" / pack / "pack.xml");
        for (auto node : doc.select_nodes("//game")) {
            auto game = node.node();
            std::string id = game.attribute("id").value();
            SCOPED_TRACE(pack + "/" + id);
            // insert() reports false in its second member when the id was already there.
            EXPECT_TRUE(ids.insert(id).second) << "puzzle id used twice";
            auto path = out_ / "vexlos" / pack / "xml" / (id + ".xml");
            ASSERT_TRUE(fs::exists(path));
            auto puzzle = loadXml(path);
            std::string answerText = puzzle.child("game").child_value("answer");
            std::string wordsText = puzzle.child("game").child_value("words");
            auto answer = split(answerText);
            auto words = split(wordsText);
            EXPECT_TRUE(sayings.insert(answerText).second) << "saying used twice: " << answerText;
            EXPECT_GE(answer.size(), 2u);
            EXPECT_LE(answer.size(), 4u);
            // A puzzle must be able to fill at least 12 cells even when its own grid is smaller. A
            // 9-word game with a 2-word answer therefore needs 12 - 2 = 10 decoys, and a 15-word
            // game with a 4-word answer needs 11.
            std::size_t grid = std::max(game.attribute("words").as_int(), 12);
            EXPECT_GE(words.size(), grid - answer.size());
            for (auto& w : answer) EXPECT_FALSE(w.empty()) << answerText;
            for (auto& w : words) {
                EXPECT_FALSE(w.empty()) << wordsText;
                // A decoy equal to an answer word would put the same word in the grid twice, once
                // right and once wrong.
                EXPECT_EQ(std::count(answer.begin(), answer.end(), w), 0) << w;
            }
            // The comma is the separator in both texts, and a dot, bar or space may not appear in
            // either, so multi-word entries are ruled out.
            EXPECT_EQ(answerText.find_first_of(".| "), std::string::npos) << answerText;
            EXPECT_EQ(wordsText.find_first_of(".| "), std::string::npos) << wordsText;
        }
    }
    // 8 packs of 51 puzzles, 408 ids. This also proves that the loops above really visited the
    // games, since an empty list would give 0.
    EXPECT_EQ(ids.size(), 8u * 51u);
}

TEST_F(PacksOutput, UpdateManifestListsTheListTableAndSixPackFilesInOrder) {
    auto doc = loadXml(out_ / "xml/update.xml");
    // The manifest names the pack list by the path "xml/packs.xml", a copy of the "xml/packs2.xml"
    // that the game reads, and the pack files of the first six packs.
    std::vector<std::string> expected{"xml/packs.xml", "xml/lang_en.xml"};
    auto ids = packIds();
    // at() throws if there are fewer than six packs, which fails the test instead of reading past
    // the end.
    for (std::size_t i = 0; i < 6; ++i) expected.push_back("vexlos/" + ids.at(i) + "/pack.xml");
    std::vector<std::string> locals;
    for (auto entry : doc.select_nodes("/versions/xmls/xml")) {
        auto node = entry.node();
        std::string local = node.attribute("local").value();
        locals.push_back(local);
        EXPECT_TRUE(fs::exists(out_ / local)) << local;
        EXPECT_STREQ(node.attribute("version").value(), "0");
        // The download address is the base address, then "app/", then the local path, so the two
        // attributes cannot drift apart.
        EXPECT_EQ(node.attribute("global").value(), "http://127.0.0.1:8642/app/" + local);
    }
    EXPECT_EQ(locals, expected);
}

// Does not use the fixture, because the address has to be in the environment before generation
// starts and the shared output was made without it.
TEST(PacksManifest, TakesTheContentHostFromTheEnvironment) {
    ScopedEnv env("CONTENT_BASE_URL", "https://content.example:9000/game");
    // The value is given without a final slash and comes back with one, so paths can be appended
    // directly.
    EXPECT_EQ(contentgen::contentBaseUrl(), "https://content.example:9000/game/");
    TempFolder temp;
    auto out = temp.path() / "host";
    contentgen::generatePacks({sourceContent, out});
    auto doc = loadXml(out / "xml/update.xml");
    for (auto entry : doc.select_nodes("/versions/xmls/xml"))
        EXPECT_EQ(entry.node().attribute("global").value(),
                  "https://content.example:9000/game/app/" + std::string(entry.node().attribute("local").value()));
}

TEST_F(PacksOutput, TextTableHoldsEveryKeyAndTheKeptTextsExactly) {
    auto keys = contentgen::textKeys();
    EXPECT_EQ(keys.size(), 79u);
    // A set drops repeated keys, so equal sizes mean that no key is listed twice.
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size());

    // The table must reach the output byte for byte, so even a change in whitespace or entity
    // spelling would fail here.
    EXPECT_EQ(readFile(out_ / "xml/lang_en.xml"), readFile(sourceContent / "xml/lang_en.xml"));
    auto doc = loadXml(out_ / "xml/lang_en.xml");
    auto root = doc.child("language");
    EXPECT_STREQ(root.first_child().name(), "timestamp");
    EXPECT_STREQ(root.child_value("timestamp"), "0");
    // A missing element reads as an empty text in pugixml, so absent keys and blank ones both
    // fail.
    for (auto key : keys) EXPECT_STRNE(root.child(std::string(key).c_str()).text().get(), "") << key;

    const std::map<std::string, std::string> kept{
        {"facebook_error_msg", "Couldn't connect to Facebook, try again?"},
        {"facebook_error_no", "no"}, {"facebook_error_yes", "yes"},
        {"internet_error_msg", "Couldn't connect to Internet, try again?"},
        {"internet_error_no", "no"}, {"internet_error_yes", "yes"},
        {"hint_btn", "Hint?"}, {"pass", "Pass"}, {"game_prize_fund", "Prize Fund"},
        {"game_next", "Next"}, {"game_done", "Done"}, {"game_replay", "Replay"},
        {"game_reveal", "Reveal Answer?"}, {"game_end", "You've won!"}, {"game_finish", "Finish"},
        {"game_reset", "Reset Pack"}, {"pack_prize", "Prize Fund:"}, {"pack_progress", "Progress:"},
        {"pack_unlock", "Unlock"}, {"settings_title", "Settings"}, {"setting_music", "Music"},
        {"setting_sound", "Sound Effects"}, {"setting_anim", "Animation"}, {"setting_rate", "Rate"},
        {"setting_share", "Share"}, {"setting_howto", "How to Play"}, {"setting_support", "Support"},
        {"setting_progress", "Your Progress"}, {"reset", "Reset"}, {"intro_single", "Single Player"},
        {"intro_multi", "Multi Player"}, {"facebook_login", "Facebook Login"},
        {"multi_create_btn", "Create New Game"}, {"multi_no_games", "On Matches"},
        {"multi_play_btn", "Play"}, {"multi_delete_btn", "Delete"}, {"multi_all_btn", "All Friends"},
        {"multi_active_btn", "Active Friends"}, {"multi_already_challenged", "Waiting"},
        {"multi_invite", "Invite:"}, {"multi_invited", "Invited:"},
    };
    // A key entered twice above would be dropped silently by the map, and this count would then
    // fall short of 41.
    EXPECT_EQ(kept.size(), 41u);
    for (auto& [key, text] : kept) EXPECT_EQ(root.child_value(key.c_str()), text) << key;
}

// Compares names and contents of two separate runs, which would expose output that depends on
// time, random numbers or the output folder's name.
TEST(PacksDeterminism, TwoRunsWriteTheSameBytes) {
    ScopedEnv env("CONTENT_BASE_URL", nullptr);
    TempFolder temp;
    auto first = temp.path() / "first";
    auto second = temp.path() / "second";
    contentgen::generatePacks({sourceContent, first});
    contentgen::generatePacks({sourceContent, second});
    auto a = filesUnder(first);
    // Two empty folders would also be equal, so the first run must have written something.
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == filesUnder(second));
}

// The cases fix the rule for a similar saying: it may have no more words than the real answer, and
// its words must be available in the grid, which holds the answer plus the decoys, counting
// repeats. HEAD TO HEAD needs HEAD twice. The answer HEAD OVER HEELS with the decoys TO and HEAD
// supplies both, while a single HEAD among the decoys of NECK AND NECK does not.
TEST(PacksFairness, AnAlikeSayingCountsOnlyWhenTheGridCouldFillTheAnswerBarWithIt) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* name;
        Words answer, decoys, alike;
        bool buildable;
    };
    const Case cases[] = {
        {"one decoy completes it", {"IN", "A", "PICKLE"}, {"JAR", "JAM"}, {"IN", "A", "JAM"}, true},
        {"a word missing", {"IN", "A", "PICKLE"}, {"JAR", "FIX"}, {"IN", "A", "JAM"}, false},
        {"two new words, both there", {"CLEAN", "SLATE"}, {"FRESH", "START"}, {"FRESH", "START"}, true},
        {"two new words, one there", {"CLEAN", "SLATE"}, {"FRESH", "CHALK"}, {"FRESH", "START"}, false},
        {"longer than the answer bar", {"ON", "THIN", "ICE"}, {"SKATING"}, {"SKATING", "ON", "THIN", "ICE"}, false},
        {"a word needed twice, held once", {"NECK", "AND", "NECK"}, {"HEAD", "TO"}, {"HEAD", "TO", "HEAD"}, false},
        {"a word needed twice, held twice", {"HEAD", "OVER", "HEELS"}, {"TO", "HEAD"}, {"HEAD", "TO", "HEAD"}, true},
    };
    for (auto& c : cases) {
        contentgen::PackPuzzle puzzle{"p1", c.answer, c.decoys, {c.alike}};
        // The function returns a pointer to a similar saying that could be built, or null when
        // there is none; just its presence is compared.
        EXPECT_EQ(contentgen::buildableAlike(puzzle) != nullptr, c.buildable) << c.name;
    }
}

// A copy of the real source with one fault put in, which the step must refuse before it
// writes anything.
struct Fault {
    const char* name;
    std::function<void(const fs::path& content)> apply;
    // A piece of the expected exception text, not the whole of it, so it should be specific enough
    // to tell this fault from others.
    const char* message;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

// Precondition: the file exists and parses, because the parse result is dereferenced without a
// check.
nlohmann::json readJson(const fs::path& path) { return *platform::parseJson(readFile(path)); }
void writeJson(const fs::path& path, const nlohmann::json& json) { writeFile(path, json.dump(2)); }

// Loads one pack file by its name without the extension, lets the callback change it in place and
// writes it back. The content must be a test's temporary copy, since the file is overwritten.
void editPack(const fs::path& content, const char* pack, const std::function<void(nlohmann::json&)>& edit) {
    auto path = content / "packs" / (std::string(pack) + ".json");
    auto json = readJson(path);
    edit(json);
    writeJson(path, json);
}

// This is puzzle ev101, with the answer TIME FLIES, which is why those two texts appear in the
// expected messages.
void editFirstPuzzle(const fs::path& content, const std::function<void(nlohmann::json&)>& edit) {
    editPack(content, "pack_everyday", [&](nlohmann::json& j) { edit(j["rounds"][0][0]); });
}

void editTable(const fs::path& content, const std::string& from, const std::string& to) {
    auto path = content / "xml/lang_en.xml";
    auto text = readFile(path);
    auto at = text.find(from);
    // An assertion leaves just this helper, not the calling test. It shows that the source text to
    // be replaced has changed, in which case no fault is put in.
    ASSERT_NE(at, std::string::npos) << from;
    writeFile(path, text.replace(at, from.size(), to));
}

class PacksRejects : public ::testing::TestWithParam<Fault> {};

// Copies the source files the generator needs, applies one fault to the copy, and expects a
// std::runtime_error with the matching text. Another type of exception is not caught here and
// fails the test through GoogleTest.
TEST_P(PacksRejects, BrokenSource) {
    TempFolder temp;
    auto content = temp.path() / "src";
    fs::create_directories(content / "xml");
    fs::copy_file(sourceContent / "xml/lang_en.xml", content / "xml/lang_en.xml");
    fs::copy(sourceContent / "packs", content / "packs");
    GetParam().apply(content);
    auto out = temp.path() / "bad";
    try {
        contentgen::generatePacks({content, out});
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // The folder itself must not exist, so checking has to finish before the first directory is
    // created.
    EXPECT_FALSE(fs::exists(out)) << "wrote output for a broken source";
}

// The last argument turns each Fault's name into part of the test name, so names must be unique
// and made of letters and digits. Indexes in the edits start at 0 while the messages count from 1:
// rounds[2] is reported as round 3, pyramid[1] as layer 2 and elements[2] as element 3.
INSTANTIATE_TEST_SUITE_P(
    Faults, PacksRejects,
    ::testing::Values(
        Fault{"FiveWordAnswer", [](auto& c) { editFirstPuzzle(c, [](auto& p) { p["answer"] = "TIME FLIES LIKE AN ARROW"; }); },
              "puzzle ev101: answer needs 2 to 4 words"},
        Fault{"TooFewDecoys", [](auto& c) { editFirstPuzzle(c, [](auto& p) { p["words"] = nlohmann::json::array({"CLOCK", "HOURS"}); }); },
              "needs at least 10 decoys"},
        Fault{"DecoyIsAnAnswerWord", [](auto& c) { editFirstPuzzle(c, [](auto& p) { p["words"].push_back("FLIES"); }); },
              "decoy FLIES is a word of the answer"},
        Fault{"DecoysBuildAnAlikeSaying",
              [](auto& c) {
                  editPack(c, "pack_food_fun", [](auto& j) {
                      auto& p = j["rounds"][2][0];  // IN A PICKLE, which could be taken for IN A JAM
                      // Guards the premise of the case: IN and A come from this answer, so adding
                      // JAM as a decoy completes IN A JAM. With another answer at this place the
                      // edit would prove nothing.
                      ASSERT_EQ(p["answer"], "IN A PICKLE");
                      p["words"].push_back("JAM");
                  });
              },
              "puzzle fd301: the decoys let the grid build \"IN A JAM\""},
        Fault{"AlikeMissing", [](auto& c) { editFirstPuzzle(c, [](auto& p) { p.erase("alike"); }); },
              "puzzle ev101: \"alike\" must list"},
        Fault{"AlikeIsTheAnswer", [](auto& c) { editFirstPuzzle(c, [](auto& p) { p["alike"].push_back("TIME FLIES"); }); },
              "alike \"TIME FLIES\" must differ from the answer"},
        Fault{"UnknownStakes",
              [](auto& c) {
                  auto path = c / "packs/packs.json";
                  auto j = readJson(path);
                  j["packs"][1]["stakes"] = "huge";
                  writeJson(path, j);
              },
              "\"stakes\" can only be \"high\""},
        Fault{"LowerCaseWord", [](auto& c) { editFirstPuzzle(c, [](auto& p) { p["answer"] = "Time FLIES"; }); },
              "not an upper-case word"},
        Fault{"IdUsedTwice",
              [](auto& c) { editPack(c, "pack_food_fun", [](auto& j) { j["rounds"][1][3]["id"] = "ev101"; }); },
              "puzzle ev101: id is used twice"},
        Fault{"SayingUsedTwice",
              [](auto& c) { editPack(c, "pack_food_fun", [](auto& j) { j["pyramid"][4][0]["answer"] = "TIME FLIES"; }); },
              "\"TIME FLIES\" is used twice"},
        Fault{"RoundOfEight", [](auto& c) { editPack(c, "pack_animals_nature", [](auto& j) { j["rounds"][2].erase(0); }); },
              "round 3 must hold 9 puzzles"},
        Fault{"PyramidLayerShort", [](auto& c) { editPack(c, "pack_animals_nature", [](auto& j) { j["pyramid"][1].erase(0); }); },
              "pyramid layer 2 must hold 4 puzzles"},
        Fault{"SevenElements",
              [](auto& c) {
                  editFirstPuzzle(c, [](auto& p) {
                      // Repeats a valid element until there are seven, so the count is what breaks
                      // the rule and not the content of an element.
                      auto& e = p["picture"]["elements"];
                      while (e.size() < 7) e.push_back(e[0]);
                  });
              },
              "picture needs 2 to 6 elements"},
        Fault{"ElementOffCanvas", [](auto& c) { editFirstPuzzle(c, [](auto& p) { p["picture"]["elements"][2]["x"] = 700; }); },
              "element 3: \"x\" 700 is outside 0 to 640"},
        Fault{"UnknownShape", [](auto& c) { editFirstPuzzle(c, [](auto& p) { p["picture"]["elements"][0]["shape"] = "hexagon"; }); },
              "unknown shape \"hexagon\""},
        Fault{"SignSpellsTheAnswer",
              [](auto& c) {
                  editFirstPuzzle(c, [](auto& p) {
                      // The answer and the picture are changed together, so that the sign is
                      // itself one of the answer's words. Four words keep the answer within its
                      // allowed length.
                      p["answer"] = "X MARKS THE SPOT";
                      p["picture"]["elements"][0] = {{"sign", "x"}, {"x", 10}, {"y", 10}, {"size", 20}};
                  });
              },
              "spells a word of the answer"},
        Fault{"EmojiSpellsTheAnswer",
              [](auto& c) {
                  editFirstPuzzle(c, [](auto& p) {
                      // The emoji shows the word NEW, so the answer is changed to contain it.
                      p["answer"] = "NEW LEAF";
                      p["picture"]["elements"][2]["emoji"] = "🆕";
                  });
              },
              "emoji \"🆕\" spells a word of the answer"},
        Fault{"EmojiSequence", [](auto& c) { editFirstPuzzle(c, [](auto& p) { p["picture"]["elements"][2]["emoji"] = "⏰⏰"; }); },
              "is not a single emoji"},
        Fault{"PackIdWithSeparator",
              [](auto& c) {
                  auto path = c / "packs/packs.json";
                  auto j = readJson(path);
                  // The colon is outside the characters allowed in a pack id.
                  j["packs"][1]["id"] = "pack_animals:nature";
                  writeJson(path, j);
              },
              "packs.json: pack id \"pack_animals:nature\""},
        Fault{"FirstPackLocked",
              [](auto& c) {
                  auto path = c / "packs/packs.json";
                  auto j = readJson(path);
                  j["packs"][0]["pf"] = "100";
                  writeJson(path, j);
              },
              "the first pack must be free"},
        Fault{"TextKeyMissing", [](auto& c) { editTable(c, "<pass>Pass</pass>", ""); }, "missing <pass>"},
        Fault{"LineBreakOutsideCdata",
              [](auto& c) { editTable(c, "<leave_no>Stay</leave_no>", "<leave_no>Stay<br/>here</leave_no>"); },
              "leave_no: line breaks must be"},
        Fault{"SharePlaceholderLost",
              [](auto& c) { editTable(c, "<share_pack_ios>I've won £[x]", "<share_pack_ios>I've won £"); },
              "<share_pack_ios> must carry"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
