// The content check: the whole generated application folder, read through the game's own
// loaders, holds everything the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Preloader.h"
#include "classes/Embed.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Size.h"
#include "classes/managers/Save.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/ScreenAbout.h"
#include "classes/screens/ScreenSupport.h"
#include "classes/vexlo/ui/InstructionDisplay.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Device.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Xml.h"
#include "platform/text/Fonts.h"

#include <pango/pangocairo.h>
#include "platform/io/KeyValueStore.h"
#include "platform/sound/Sound.h"
#include "tesmo/mobile/updates/LoaderEvents.h"
#include "tesmo/mobile/updates/SWFUpdate.h"
#include "tesmo/mobile/updates/XMLUpdate.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/sound/SoundTable.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Worked out from the test binaries' folder, so the content must have been generated in the same
// build tree, in bin/app beside that folder.
const fs::path kApp = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app";

// Names without the ".png" that their keys carry in the sheet's JSON. Two tests walk this list,
// one for presence in each density and one for sharpness, so a frame added here must exist in the
// sheets of densities 2, 3 and 4.
const std::vector<std::string> kSheetFrames = {
    "bonus_tile11", "bonus_tile12", "bonus_tile13", "bonus_tile21", "bonus_tile22", "bonus_tile23",
    "bonus_tile31", "bonus_tile32", "bonus_tile33", "btn_about_down", "btn_about_norm", "btn_back_down",
    "btn_back_norm", "btn_close_down", "btn_close_norm", "btn_home_down", "btn_home_norm",
    "btn_settings_down", "btn_settings_norm", "btn_pass", "btn_blue_active", "btn_blue_highlighted",
    "btn_blue_inactive", "btn_purple_active", "btn_purple_highlighted", "btn_purple_inactive",
    "btn_red_active", "btn_red_highlighted", "btn_red_inactive", "btn_light_blue_active",
    "btn_light_blue_highlighted", "btn_light_blue_inactive", "btn_yellow_active", "btn_yellow_highlighted",
    "btn_yellow_inactive", "btn_hint_norm", "btn_next_down", "btn_next_highlight", "btn_next_norm",
    "btn_next_long_down", "btn_next_long_norm", "btn_red_long_norm", "btn_leaderboard_down",
    "btn_leaderboard_norm", "btn_share_down", "btn_share_norm", "btn_store_norm", "btn_message_popup_down",
    "btn_message_popup_norm", "btn_message_popup_full_down", "btn_message_popup_full_norm", "message_popup",
    "message_popup_frame", "btn_play_pack", "btn_play_pack_down", "loading_card", "loading_spinner",
    "locked_pack", "logo", "new_pack", "pack_label", "btn_pyramid_active", "btn_pyramid_highlight",
    "btn_pyramid_inactive", "btn_settings1", "btn_settings1_down", "btn_settings2", "btn_settings2_down",
    "icon_animation_off", "icon_animation_on", "icon_music_off", "icon_music_on", "icon_soundfx_off",
    "icon_soundfx_on", "confetti_blue", "confetti_red", "confetti_yellow", "icon_currency",
    "icon_currency_pound", "icon_trophy", "icon_trophy_vs", "image_rays", "text_lose", "text_vs", "text_win",
    "vs_bar_blue", "vs_bar_frame", "vs_bar_red", "prize_fund_bar", "prize_fund_bar_small", "speech_bubble",
    "speech_bubble_final", "speech_bubble_purple_norm", "speech_bubble_red", "speech_bubble_round1",
    "speech_bubble_round2", "speech_bubble_round3", "speech_bubble_round4", "question_mark_blue",
    "question_mark_lilac", "question_mark_red", "question_mark_yellow", "red_button_down", "red_button_norm",
    "silver_panel", "time_background", "time_bar_purple", "time_bar_red"};

const std::vector<std::string> kPictures = {"about1", "about2", "about3", "about4", "about5",
                                            "about6", "about_support_image", "copyright"};

// Words of a puzzle file's list: "," with "." and "|" counting as "," too.
std::vector<std::string> words(std::string text) {
    // Turning the other separators into commas first leaves one kind to split on: "a.b|c" gives a,
    // b and c.
    for (char& c : text)
        if (c == '.' || c == '|') c = ',';
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        // For the last word comma is npos, and substr cuts the huge length down to what is left.
        // Empty pieces are kept: "a,,b" gives three words, and an empty text gives one empty word,
        // so a list's size is one more than its separators.
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Points the file layer at the generated folder for reading and at a temporary folder for saved
// data, and collects uncaught errors as text. Tests that care about such errors check the list at
// their end; the others do not look at it.
class ContentCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing build gives one
        // clear message and not a string of load errors.
        ASSERT_TRUE(fs::exists(kApp / "xml" / "packs2.xml")) << "no generated content at " << kApp;
        Files::setApplicationRoot(kApp);
        Files::setStorageRoot(storage_.path());
        runtime().resetClock();
        // The hook keeps a pointer to this fixture, so TearDown must clear it before the fixture
        // is destroyed.
        setUncaughtErrorHook([this](const std::string& type, const std::string& message) {
            errors_.push_back(type + ": " + message);
        });
    }
    void TearDown() override {
        setUncaughtErrorHook(nullptr);
        // Stores are closed while their folder still exists: the temporary folder is a member and
        // goes after TearDown.
        KeyValueStore::closeAll();
        Files::setApplicationRoot({});
        Files::setStorageRoot({});
    }
    TempFolder storage_;
    std::vector<std::string> errors_;
};

}  // namespace

TEST_F(ContentCheck, EveryXmlFileParsesAndEveryPackHasItsPuzzles) {
    Lang::language(Lang::LANG_EN);
    EXPECT_EQ(Lang::text("intro_single"), "Single Player");
    EXPECT_EQ(Lang::text("internet_error_msg"), "Couldn't connect to Internet, try again?");
    for (const char* key : {"leave_msg", "leave_no", "leave_yes", "not_enough_coins_msg", "copyright"})
        EXPECT_FALSE(Lang::text(key).empty()) << key;

    // Every manifest entry names a file that is there and parses.
    XmlRoot manifest = XMLUpdate::quickLoadXML("xml/update.xml");
    // An entry's "local" path must load from the application folder, and its "global" one must
    // count as a web address. No download takes place here.
    ASSERT_TRUE(manifest);
    int entries = 0;
    for (auto xml : manifest.node().child("xmls").children("xml")) {
        ++entries;
        EXPECT_TRUE(XMLUpdate::quickLoadXML(xml.attribute("local").value())) << xml.attribute("local").value();
        EXPECT_TRUE(XMLUpdate::webAddress(xml.attribute("global").value()));
    }
    // Guards against an empty manifest, for which the loop above would pass without checking a
    // thing.
    EXPECT_GE(entries, 3);

    PackManager::init();
    ASSERT_GE(PackManager::packVec.size(), 3u);
    // The first pack must be unlocked from the start.
    EXPECT_EQ(PackManager::packVec[0].packLocked(), "0");
    // Declared outside the pack loop, so an id may not be used again in another pack either.
    std::set<std::string> ids;
    for (auto& pack : PackManager::packVec) {
        // Four rounds of nine and a pyramid of fifteen make 51 puzzles per pack. They are gathered
        // first so that one loop can apply the same file checks to both kinds.
        std::vector<std::pair<std::string, int>> puzzles;  // id and grid size
        for (int r = 0; r < 4; ++r) {
            auto& round = pack.getRound(r);
            ASSERT_EQ(round.puzzleCount(), 9) << pack.packID();
            for (int i = 0; i < 9; ++i) {
                puzzles.push_back({round.getLiteralLevelVX(i), round.getLevelWordLimit(i)});
                EXPECT_GT(round.getLevelTime(i), 0);
                EXPECT_GT(round.levelMaxScore(i), 0);
            }
        }
        auto& pyramid = pack.getPyramid();
        for (int i = 0; i < 15; ++i) puzzles.push_back({pyramid.getLiteralLevelVX(i), pyramid.getLevelWordLimit(i)});
        for (auto& [id, grid] : puzzles) {
            SCOPED_TRACE(pack.packID() + "/" + id);
            EXPECT_TRUE(ids.insert(id).second) << "puzzle id used twice";
            EXPECT_TRUE(grid == 9 || grid == 12 || grid == 15);
            XmlRoot game = XMLUpdate::quickLoadXML("vexlos/" + pack.packID() + "/xml/" + id + ".xml");
            ASSERT_TRUE(game);
            auto answer = words(game.node().child_value("answer"));
            // Answer words count towards the grid. For a grid of 9 and a three-word answer, the
            // sum below must still reach max(9, 12) = 12, so nine decoys are needed and not six.
            auto decoys = words(game.node().child_value("words"));
            EXPECT_GE(answer.size(), 2u);
            EXPECT_LE(answer.size(), 4u);  // the answer bar holds four
            // A match always builds a 12-word grid from any puzzle.
            EXPECT_GE(answer.size() + decoys.size(), std::size_t(std::max(grid, 12)));
            EXPECT_TRUE(SWFUpdate::existFile("vexlos/" + pack.packID() + "/swf/" + id)) << "no clip";
        }
        // A card has a front and a back picture, which differ in the file name's ending alone.
        for (auto side : {std::string(".png"), std::string("_back.png")}) {
            auto bytes = Files::readBytes(Files::Root::Application, "vexlos/cards/" + pack.packID() + side);
            // The bytes are dereferenced on the next line, so a missing file has to end the test
            // here.
            ASSERT_TRUE(bytes);
            EXPECT_TRUE(decodeImage(*bytes)) << pack.packID() << side;
        }
        auto banner = Files::readBytes(Files::Root::Application, "vexlos/" + pack.packID() + "/banner/banner.png");
        ASSERT_TRUE(banner);
        EXPECT_TRUE(decodeImage(*banner));
    }
    auto house = Files::readBytes(Files::Root::Application, "adverts/1.jpg");
    ASSERT_TRUE(house);
    EXPECT_TRUE(decodeImage(*house));
}

TEST_F(ContentCheck, EverySheetFrameAndPictureIsThereInEachDensity) {
    // Screens whose long side picks densities "4", "3" and "2".
    for (auto [w, h, density] : {std::tuple{1080, 1920, "4"}, {480, 800, "3"}, {240, 320, "2"}}) {
        SCOPED_TRACE(density);
        auto stage = Stage::create(w, h);
        // The order matters: Size takes its measure from the stage, and Embed then settles on a
        // density. Both are run again for each screen, as their state is global.
        Size::init(*stage);
        Embed::init();
        // If another density were chosen, the frames below would be checked in the wrong sheet and
        // a gap in this one would go unnoticed.
        ASSERT_EQ(Embed::asset_factor(), density);
        for (auto& name : kSheetFrames) {
            auto bmp = Embed::getAssetAsBitmap(name);
            ASSERT_TRUE(bmp && bmp->bitmapData()) << name;
            EXPECT_GT(bmp->bitmapData()->width(), 0) << name;
        }
        for (auto& name : kPictures) {
            auto sprite = Embed::getEmbedAsSprite(name, Embed::TOP_L);
            ASSERT_TRUE(sprite) << name;
            EXPECT_GT(sprite->width(), 0) << name;
        }
    }
    for (const char* splash : {"default_small", "default_large", "default_long_small", "default_long_large"}) {
        auto bytes = Files::readBytes(Files::Root::Application, std::string("embed/") + splash + ".png");
        ASSERT_TRUE(bytes) << splash;
        EXPECT_TRUE(decodeImage(*bytes)) << splash;
    }
    // The message after the check is evaluated only on failure, when the list has at least one
    // entry, so front() is not reached on an empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Loads the shared animations and the puzzle clips through the same loader, a frame at a time, and
// checks labels by name. An empty label list means that loading is enough.
TEST_F(ContentCheck, EveryClipLoadsWithTheLabelsTheGameUses) {
    struct Need {
        std::string path;
        std::vector<std::string> labels;
    };
    std::vector<Need> needs = {
        {"anim/MrZibboBonus", {}},
        {"anim/MrZibboCorrect", {}},
        {"anim/MrZibboWrong", {"scratch"}},
        {"anim/MrZibboFinish", {}},
        {"anim/round5_intro",
         {"swoosh", "climb1", "climb2", "climb3", "climb4", "climb5", "show1", "show2", "show3", "show4", "show5"}},
        {"anim/message_correct", {}},
        {"anim/message_wrong", {}},
        {"embed/LoaderMC", {}},
    };
    for (int n = 1; n <= 4; ++n) {
        needs.push_back({"anim/round" + std::to_string(n) + "_intro", {"swoosh"}});
        needs.push_back({"anim/bonus" + std::to_string(n) + "_intro", {"swoosh"}});
    }
    PackManager::init();
    for (auto& pack : PackManager::packVec) {
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 9; ++i)
                needs.push_back({"vexlos/" + pack.packID() + "/swf/" + pack.getRound(r).getLiteralLevelVX(i), {}});
        for (int i = 0; i < 15; ++i)
            needs.push_back({"vexlos/" + pack.packID() + "/swf/" + pack.getPyramid().getLiteralLevelVX(i), {}});
    }
    auto stage = Stage::create(640, 360);
    for (auto& need : needs) {
        SCOPED_TRACE(need.path);
        auto loader = platform::make<SWFUpdate>();
        bool ready = false, failed = false;
        loader->addEventListener(LoaderEvents::FILE_READY, [&](Event&) { ready = true; });
        loader->addEventListener(LoaderEvents::FILE_LOAD_ERROR, [&](Event&) { failed = true; });
        loader->loadSWF(need.path);
        // Loading finishes through events while frames run, so the loop gives it up to five frames
        // and ends at the first result. An error and a timeout both leave ready false and fail on
        // the next line.
        for (int i = 0; i < 5 && !ready && !failed; ++i) runtime().runFrame();
        ASSERT_TRUE(ready);
        // Taken into a local before cleanUp is called on the loader at the end of the pass.
        auto clip = loader->response;
        ASSERT_TRUE(clip);
        std::set<std::string> labels;
        for (auto& l : clip->currentLabels()) labels.insert(l.name);
        for (auto& want : need.labels) EXPECT_TRUE(labels.count(want)) << want;
        // This clip must define the variable as well as its label; has_value tells a variable that
        // is there from one that is not, whatever its value.
        if (need.path == "anim/MrZibboWrong") {
            EXPECT_TRUE(clip->getVariable("keep_scratching").has_value());
        }
        // A message clip with a single frame would have no motion.
        if (need.path.starts_with("anim/message_")) {
            EXPECT_GE(clip->totalFrames(), 2);
        }
        if (need.path.starts_with("vexlos/")) {
            // A puzzle picture fills the 640 x 360 picture area.
            EXPECT_EQ(clip->width(), 640);
            EXPECT_EQ(clip->height(), 360);
        }
        loader->cleanUp();
    }
}

TEST_F(ContentCheck, EverySoundDecodes) {
    // The null backend needs no audio device, so lengths can be read on a machine without sound.
    Sound::init(Sound::Backend::Null);
    Sound::setSoundFolder(kApp / "sounds");
    for (const auto& entry : kSoundTable) {
        const std::string id(entry.id);
        auto asset = SoundManager::assetOf(id);
        ASSERT_TRUE(asset) << id;
        // The manager's lookup must give the file that the table names for the id, which catches
        // an id that resolves to another entry.
        EXPECT_EQ(*asset, entry.file) << id;
        auto length = Sound::lengthMs(*asset);
        ASSERT_TRUE(length) << id;
        EXPECT_GT(*length, 50) << id;
    }
    // The pyramid loop must run for 30 seconds, give or take 50 milliseconds.
    EXPECT_NEAR(*Sound::lengthMs(*SoundManager::assetOf("loop_pyramid")), 30000, 50);
    Sound::shutdown();
}

TEST_F(ContentCheck, BundledFontsAndTheirLicencesAreShipped) {
    for (const char* f : {"fonts/BetecknaGS.ttf", "fonts/BebasNeue-Regular.otf", "fonts/LICENSE-Beteckna.txt",
                          "fonts/LICENSE-BebasNeue.txt"})
        EXPECT_TRUE(fs::exists(kApp / f)) << f;
}

namespace {

// The sources sit in "content", two levels above the test data folder. They are read directly, not
// through the game's file layer, which points at the generated folder.
const fs::path kSourceContent = fs::path(TEST_DATA_DIR).parent_path().parent_path() / "content";

// A file that does not parse is recorded as a failure without stopping the test, and an empty
// object is returned. Looking up a list in it gives null, over which a loop does nothing.
nlohmann::json readSourceJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto json = platform::parseJson(text);
    if (!json) ADD_FAILURE() << path << " does not parse";
    return json ? *json : nlohmann::json::object();
}

// Splits on runs of white space, so it yields no empty words, unlike words(), which keeps them.
std::vector<std::string> sayingWords(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

TEST_F(ContentCheck, EightPacksAtTheirPricesWithTheirPointsAndTheManifestOfEight) {
    PackManager::init();
    ASSERT_EQ(PackManager::packVec.size(), 8u);
    std::vector<std::string> prices;
    int highStakes = 0;
    for (auto& pack : PackManager::packVec) {
        SCOPED_TRACE(pack.packID());
        prices.push_back(pack.packPrice());
        EXPECT_EQ(pack.packLocked(), pack.packPrice() == "0" ? "0" : "1");
        // The high-stakes pack is recognised by the last puzzle of its first round being worth
        // 300. Whatever that finds sets the values expected from the rest of the pack.
        bool high = pack.getRound(0).levelMaxScore(8) == 300;
        // The bool adds 0 or 1, giving a count that is compared with exactly one at the end.
        highStakes += high;
        for (int r = 0; r < 4; ++r) {
            auto& round = pack.getRound(r);
            for (int l = 0; l < 8; ++l) {
                // The first eight puzzles of a round are worth 25, 50, 75 or 100 points, rising
                // with the round, and their grids grow from 9 to 15 words.
                EXPECT_EQ(round.levelMaxScore(l), 25 * (r + 1));
                EXPECT_EQ(round.getLevelTime(l), 20);
                EXPECT_EQ(round.getLevelWordLimit(l), std::vector<int>({9, 9, 12, 15})[r]);
            }
            // The ninth puzzle goes up by 100 a round: 100, 200, 300, 400 in an ordinary pack and
            // 300, 400, 500, 600 in the high-stakes one.
            EXPECT_EQ(round.levelMaxScore(8), (high ? 300 : 100) + 100 * r);
        }
        // Points by pyramid layer, looked up through getLayerNum, so a layer number must be 0 to
        // 4. Puzzles in the same layer are worth the same.
        const std::vector<int> layers = high ? std::vector<int>{2500, 5000, 10000, 25000, 50000}
                                             : std::vector<int>{150, 300, 600, 1200, 2400};
        auto& pyramid = pack.getPyramid();
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(pyramid.levelMaxScore(i), layers[std::size_t(pyramid.getLayerNum(i))]) << i;
            EXPECT_EQ(pyramid.getLevelWordLimit(i), 15);
        }
    }
    // Compared as a whole list, so the order of the packs is fixed along with their prices.
    EXPECT_EQ(prices, (std::vector<std::string>{"0", "2000", "5000", "10000", "10000", "10000", "10000", "10000"}));
    EXPECT_EQ(highStakes, 1);

    // The installed manifest: the pack list under its older path, the text table, six pack files.
    XmlRoot manifest = XMLUpdate::quickLoadXML("xml/update.xml");
    ASSERT_TRUE(manifest);
    std::vector<std::string> locals;
    for (auto xml : manifest.node().child("xmls").children("xml")) {
        locals.push_back(xml.attribute("local").value());
        EXPECT_STREQ(xml.attribute("version").value(), "0");
        // The web address must end in "app/" and the same local path, which keeps the two
        // locations of a file in step.
        EXPECT_TRUE(std::string(xml.attribute("global").value()).ends_with("app/" + locals.back()));
    }
    std::vector<std::string> expected{"xml/packs.xml", "xml/lang_en.xml"};
    // The manifest names the pack files of the first six packs only, although eight are loaded.
    // The comparison is exact, so adding, dropping or moving an entry fails here.
    for (std::size_t i = 0; i < 6; ++i) expected.push_back("vexlos/" + PackManager::packVec[i].packID() + "/pack.xml");
    EXPECT_EQ(locals, expected);
}

// Each puzzle's source names the sayings its picture could be taken for; the shipped grid
// (answer and decoys, as the game reads them) must not be able to fill the answer bar with one.
TEST_F(ContentCheck, NoGridCanBuildASayingItsPictureCouldBeTakenFor) {
    // Maps a puzzle id to its look-alike sayings, already split into words so that they can be
    // compared with the answer word by word.
    std::map<std::string, std::vector<std::vector<std::string>>> alike;
    std::set<std::string> sayings;
    auto list = readSourceJson(kSourceContent / "packs" / "packs.json");
    for (auto& entry : list["packs"]) {
        auto file = readSourceJson(kSourceContent / "packs" / (entry["id"].get<std::string>() + ".json"));
        // Rounds and pyramid are both lists of groups of puzzles, so they are joined and walked by
        // the same loop.
        std::vector<nlohmann::json> groups;
        for (auto& g : file["rounds"]) groups.push_back(g);
        for (auto& g : file["pyramid"]) groups.push_back(g);
        for (auto& g : groups)
            for (auto& p : g) {
                // An empty list is refused as well as a missing one: without look-alikes the
                // buildable check would have nothing to try and would pass.
                ASSERT_TRUE(p.contains("alike") && !p["alike"].empty()) << p["id"];
                for (auto& a : p["alike"]) alike[p["id"].get<std::string>()].push_back(sayingWords(a.get<std::string>()));
            }
    }
    PackManager::init();
    int checked = 0;
    for (auto& pack : PackManager::packVec) {
        std::vector<std::string> ids;
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 9; ++i) ids.push_back(pack.getRound(r).getLiteralLevelVX(i));
        for (int i = 0; i < 15; ++i) ids.push_back(pack.getPyramid().getLiteralLevelVX(i));
        for (auto& id : ids) {
            SCOPED_TRACE(pack.packID() + "/" + id);
            XmlRoot game = XMLUpdate::quickLoadXML("vexlos/" + pack.packID() + "/xml/" + id + ".xml");
            ASSERT_TRUE(game);
            auto answer = words(game.node().child_value("answer"));
            std::string saying;
            // Joined with single spaces, so the same saying is found again whatever separators its
            // file uses.
            for (auto& w : answer) saying += (saying.empty() ? "" : " ") + w;
            EXPECT_TRUE(sayings.insert(saying).second) << "saying used twice: " << saying;
            // A multiset, because a word that stands twice in the grid can be used twice. A plain
            // set would lose that count.
            std::multiset<std::string> grid(answer.begin(), answer.end());
            for (auto& w : words(game.node().child_value("words"))) grid.insert(w);
            ASSERT_TRUE(alike.count(id)) << "no alike sayings recorded";
            for (auto& other : alike[id]) {
                // Sayings with another number of words are passed over, and so is the answer
                // itself. The same words in another order are not skipped: the grid could build
                // them, so they fail.
                if (other.size() != answer.size() || other == answer) continue;
                std::multiset<std::string> need(other.begin(), other.end());
                // A word needed twice must be in the grid twice. If a saying has "the" two times
                // and the grid has one, 1 >= 2 is false and the saying cannot be built.
                bool buildable = std::all_of(need.begin(), need.end(),
                                             [&](const std::string& w) { return grid.count(w) >= need.count(w); });
                EXPECT_FALSE(buildable) << "the grid builds " << ::testing::PrintToString(other);
            }
            ++checked;
        }
    }
    // Eight packs of 36 round puzzles and 15 pyramid puzzles, 408 in all. The count shows that the
    // loops really went through them.
    EXPECT_EQ(checked, 8 * 51);
}

namespace {

// Every generated clip the game plays, by its path for the clip loader.
std::vector<std::string> everyClipPath() {
    std::vector<std::string> paths = {"anim/MrZibboBonus", "anim/MrZibboCorrect", "anim/MrZibboWrong",
                                      "anim/MrZibboFinish", "anim/round5_intro",    "anim/message_correct",
                                      "anim/message_wrong", "embed/LoaderMC"};
    for (int n = 1; n <= 4; ++n) {
        paths.push_back("anim/round" + std::to_string(n) + "_intro");
        paths.push_back("anim/bonus" + std::to_string(n) + "_intro");
    }
    // The packs are loaded here, so callers need not have called init, but they do get the global
    // pack list built anew.
    PackManager::init();
    for (auto& pack : PackManager::packVec) {
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 9; ++i) paths.push_back("vexlos/" + pack.packID() + "/swf/" + pack.getRound(r).getLiteralLevelVX(i));
        for (int i = 0; i < 15; ++i) paths.push_back("vexlos/" + pack.packID() + "/swf/" + pack.getPyramid().getLiteralLevelVX(i));
    }
    return paths;
}

// Returns null if the clip is not ready within five frames, so callers must check before using it.
// A load error is not told apart from a slow load.
std::shared_ptr<MovieClip> loadClip(const std::string& path) {
    auto loader = platform::make<SWFUpdate>();
    bool ready = false;
    loader->addEventListener(LoaderEvents::FILE_READY, [&](Event&) { ready = true; });
    loader->loadSWF(path);
    for (int i = 0; i < 5 && !ready; ++i) runtime().runFrame();
    // Read before cleanUp, so the shared pointer holds the clip on its own account when the loader
    // is cleaned up and goes out of scope.
    auto clip = ready ? loader->response : nullptr;
    loader->cleanUp();
    return clip;
}

// The clip's own drawing on its canvas, as it stands now.
std::shared_ptr<BitmapData> snapshot(MovieClip& clip, int w, int h) {
    auto bmp = std::make_shared<BitmapData>(w, h, true, 0);
    bmp->draw(clip);
    return bmp;
}

// How many pixels differ clearly (by more than 48 in some channel). Turning a picture a whole
// number of turns further can move an anti-aliased edge by a shade; a jump moves whole shapes.
int pixelsThatDiffer(const BitmapData& a, const BitmapData& b) {
    // Both pictures must have the same size, since b is read at coordinates taken from a.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            // The steps 0, 8, 16 and 24 visit blue, green, red and alpha. A difference of 48 is
            // let through and 49 counts; the break keeps a pixel that differs in several channels
            // from being counted more than once.
            for (int s = 0; s < 32; s += 8)
                if (std::abs(int((p >> s) & 0xff) - int((q >> s) & 0xff)) > 48) {
                    ++count;
                    break;
                }
        }
    return count;
}

}  // namespace

// With the animation setting off the game freezes a clip on its last frame: no script there may
// send it back to play. A looping clip's return stands on the frame before the last and is never
// drawn while it plays (the frame it jumps to is drawn in its place), so the loop joins up when
// the frame after the one it jumps to matches the last frame, one loop later.
TEST_F(ContentCheck, FrozenClipsStayStillAndLoopsJoinUp) {
    auto stage = Stage::create(640, 360);
    int loops = 0;
    for (auto& path : everyClipPath()) {
        SCOPED_TRACE(path);
        auto clip = loadClip(path);
        ASSERT_TRUE(clip);
        stage->addChild(clip);
        int last = clip->totalFrames();
        // Rounded up so that a part-covered last row or column is drawn, and at least 1 so that a
        // clip without size still gets a valid canvas.
        int w = std::max(1, int(std::ceil(clip->width()))), h = std::max(1, int(std::ceil(clip->height())));
        clip->gotoAndStop(last);
        clip->stopAll();
        auto frozen = snapshot(*clip, w, h);
        // Sixty frames give a script or a nested animation time to show itself; both the frame
        // number and the pixels must then be unchanged.
        for (int i = 0; i < 60; ++i) runtime().runFrame();
        EXPECT_EQ(clip->currentFrame(), last) << "a frozen clip moved on";
        EXPECT_EQ(pixelsThatDiffer(*frozen, *snapshot(*clip, w, h)), 0);

        // With two frames or fewer there is no room for a loop before the last frame.
        if (last > 2) {
            clip->gotoAndStop(last - 1);
            // Going to the frame before the last runs its script, so currentFrame reports where
            // the jump landed. With 60 frames, a script on 59 that returns to 20 gives 20 here,
            // and frame 21 is then compared with frame 60.
            int start = clip->currentFrame();
            // The jump may have set the clip playing, so it is stopped before its pictures are
            // taken.
            clip->stop();
            if (start != last - 1) {
                ++loops;
                // Keeps the frame after the landing point below the frame that holds the jump, so
                // showing it does not run the jump again.
                ASSERT_LT(start, last - 2);
                clip->gotoAndStop(start + 1);
                auto afterStart = snapshot(*clip, w, h);
                // The integer division allows one pixel in 2000 to differ: 115 for a 640 x 360
                // clip.
                EXPECT_LE(pixelsThatDiffer(*afterStart, *frozen), w * h / 2000) << "the loop jumps at frame " << start;
            }
        }
        stage->removeChild(clip);
    }
    // A floor, so that clips whose loop is no longer recognised make the test fail and do not just
    // skip the comparison. It comes to 411.
    EXPECT_GE(loops, 3 + 8 * 51);
}

namespace {

// The families that draw the characters of a text set in `family`, as the game lays it out.
std::set<std::string> familiesDrawing(const std::string& text, const std::string& family) {
    std::set<std::string> out;
    PangoLayout* layout = pango_layout_new(Fonts::context());
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    // An absolute size is given in Pango units, so 20 is multiplied by PANGO_SCALE. The value
    // itself matters little, since the question is which font supplies a glyph.
    pango_font_description_set_absolute_size(desc, 20 * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    // The length is in bytes, not characters, as the text is UTF-8.
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    // Characters that no font can draw are shown as a placeholder; the added entry makes them
    // visible in the result, where a font name alone would hide them.
    if (pango_layout_get_unknown_glyphs_count(layout) > 0) out.insert("(none)");
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        // The iterator yields a null run at the end of a line. In a do-while loop, continue goes
        // to the condition, so the iterator still moves on and the loop cannot hang here.
        if (!run) continue;
        PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
        // The family name belongs to the description, so it is copied into the set before the
        // description is freed. The description is a new one for each run and has to be released
        // here.
        out.insert(pango_font_description_get_family(used));
        pango_font_description_free(used);
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    pango_font_description_free(desc);
    g_object_unref(layout);
    return out;
}

}  // namespace

// Text fields draw with the two bundled fonts only: every character of every text the game
// draws (the table, pack names and descriptions, the words of every puzzle, and the digits and
// signs of amounts) must be in the font its field asks for, not taken from another.
TEST_F(ContentCheck, TheBundledFontsDrawEveryCharacterOfEveryShownText) {
    // Registration must come before the first layout, or Pango would set the texts in fonts of the
    // machine running the test.
    ASSERT_TRUE(Fonts::registerBundled((kApp / "fonts").string()));
    std::vector<std::pair<std::string, std::string>> texts;  // where, text
    auto table = platform::parseXml(*Files::readText(Files::Root::Application, "xml/lang_en.xml"));
    ASSERT_TRUE(table);
    for (auto node : table->child("language").children()) {
        std::string key = node.name();
        // Share texts go to the phone's share sheet, which draws them with its own fonts.
        if (key.starts_with("share_") || key == "timestamp") continue;
        std::string text = node.child_value();
        // The tag is markup and is not drawn, so its five characters are replaced by a space. Left
        // in, it would add "<", "/" and ">" to the characters the fonts must hold.
        for (std::size_t at; (at = text.find("<br/>")) != std::string::npos;) text.replace(at, 5, " ");
        texts.push_back({key, text});
    }
    PackManager::init();
    for (auto& pack : PackManager::packVec) {
        texts.push_back({pack.packID() + " name", pack.packName()});
        texts.push_back({pack.packID() + " desc", pack.description()});
        std::vector<std::string> ids;
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 9; ++i) ids.push_back(pack.getRound(r).getLiteralLevelVX(i));
        for (int i = 0; i < 15; ++i) ids.push_back(pack.getPyramid().getLiteralLevelVX(i));
        for (auto& id : ids) {
            XmlRoot game = XMLUpdate::quickLoadXML("vexlos/" + pack.packID() + "/xml/" + id + ".xml");
            ASSERT_TRUE(game);
            // The raw lists are used with their separators, so those have to be in the fonts as
            // well.
            texts.push_back({id, std::string(game.node().child_value("answer")) + "," + game.node().child_value("words")});
        }
    }
    // Includes the typographic apostrophe U+2019 beside the straight one, as they are separate
    // glyphs.
    texts.push_back({"amounts", "0123456789 , % - ? ! : ' \u2019"});
    for (auto& [where, text] : texts)
        for (const char* family : {"Futura Medium", "Impact"}) {
            auto drawnBy = familiesDrawing(text, family);
            // The set must hold exactly the requested family. A single character borrowed from
            // another font adds a second name, and a missing glyph adds "(none)", so either fails
            // with the names in the message.
            EXPECT_EQ(drawnBy, std::set<std::string>{family}) << where << " in " << family << ": \"" << text << "\" draws with "
                                          << ::testing::PrintToString(drawnBy);
        }
}

// The share texts fill "[x]" with the prize fund, which is money won, not coins.
TEST_F(ContentCheck, ShareTextsSpeakOfThePrizeFund) {
    Lang::language(Lang::LANG_EN);
    for (const char* key : {"share_pack_android", "share_pack_ios", "share_pack_amazon", "share_complete_android",
                            "share_complete_ios", "share_complete_amazon"}) {
        std::string text = Lang::text(key);
        // The pound sign has to stand directly before the placeholder, so an amount of 5000 would
        // read as money and not as a bare number.
        EXPECT_NE(text.find("\u00a3[x]"), std::string::npos) << key << ": " << text;
        // The search also rules out "coins", but it is case-sensitive.
        EXPECT_EQ(text.find("coin"), std::string::npos) << key << ": " << text;
        EXPECT_NE(text.find("[pack]"), std::string::npos) << key;
    }
}

// A host clip rises into view from the bottom of its place, so only its bottom edge may cut
// him off: on every frame nothing may touch the canvas's top, left or right edge.
TEST_F(ContentCheck, HostClipsDrawInsideTheirCanvasOnEveryFrame) {
    auto stage = Stage::create(640, 360);
    for (const char* path : {"anim/MrZibboBonus", "anim/MrZibboCorrect", "anim/MrZibboWrong", "anim/MrZibboFinish"}) {
        SCOPED_TRACE(path);
        auto clip = loadClip(path);
        ASSERT_TRUE(clip);
        int w = int(std::lround(clip->width())), h = int(std::lround(clip->height()));
        std::vector<int> cut;
        // Frames are numbered from 1, so the last one is totalFrames itself.
        for (int f = 1; f <= clip->totalFrames(); ++f) {
            clip->gotoAndStop(f);
            if (clip->currentFrame() != f) continue;  // a frame that only jumps is never drawn
            auto bmp = snapshot(*clip, w, h);
            bool touches = false;
            // One index walks the top edge and both sides, up to the longer dimension, with each
            // read guarded by its own limit. The bottom row is not read for its own sake, though
            // the sides include its two corners.
            for (int i = 0; i < std::max(w, h) && !touches; ++i) {
                // Alpha up to 16 of 255 is let pass, so a trace of anti-aliasing at the border
                // does not count as being cut off.
                if (i < w && (bmp->getPixel32(i, 0) >> 24) > 16) touches = true;
                if (i < h && ((bmp->getPixel32(0, i) >> 24) > 16 || (bmp->getPixel32(w - 1, i) >> 24) > 16)) touches = true;
            }
            // Frames are collected and reported together, so one run shows the full extent of a
            // cut.
            if (touches) cut.push_back(f);
        }
        EXPECT_TRUE(cut.empty()) << "cut off on frames " << ::testing::PrintToString(cut);
    }
}

// Card faces are stretched to 0.8 of the screen's width on the pack screen and banners to the
// whole width: on a 1080-wide phone neither may be drawn larger than its picture.
TEST_F(ContentCheck, PackCardsAndBannersAreSharpOnA1080WidePhone) {
    PackManager::init();
    for (auto& pack : PackManager::packVec) {
        SCOPED_TRACE(pack.packID());
        for (auto side : {std::string(".png"), std::string("_back.png")}) {
            auto card = decodeImage(*Files::readBytes(Files::Root::Application, "vexlos/cards/" + pack.packID() + side));
            ASSERT_TRUE(card);
            // 0.8 * 1080 = 864 pixels. Only the width is checked.
            EXPECT_GE(card->width(), 864) << side;
        }
        auto banner = decodeImage(*Files::readBytes(Files::Root::Application, "vexlos/" + pack.packID() + "/banner/banner.png"));
        ASSERT_TRUE(banner);
        EXPECT_GE(banner->width(), 1080);
    }
}

namespace {

// The largest a Lottie scale property makes a layer, in percent: its keyframes and how far an
// ease's bezier carries each step past them.
double peakScale(const nlohmann::json& s) {
    const auto& k = s.at("k");
    double best = 0;
    // In Lottie, "a" tells whether the property is animated. At 0, "k" is the list of percentages
    // itself; otherwise it is a list of keyframes whose "s" holds the values. Absolute values are
    // taken because a negative scale mirrors without shrinking.
    if (s.value("a", 0) == 0) {
        for (auto& v : k) best = std::max(best, std::fabs(v.get<double>()));
        return best;
    }
    for (std::size_t i = 0; i < k.size(); ++i) {
        auto& key = k[i];
        for (auto& v : key.at("s")) best = std::max(best, std::fabs(v.get<double>()));
        // The last keyframe has no next one to move towards, a hold keyframe ("h" of 1) jumps
        // without passing through values, and one without "o" has no ease to overshoot. Their own
        // values are already counted.
        if (i + 1 == k.size() || key.value("h", 0) == 1 || !key.contains("o")) continue;
        double oy = key["o"]["y"][0].get<double>(), iy = key["i"]["y"][0].get<double>();
        for (int n = 0; n <= 1000; ++n) {  // progress along the bezier 0, oy, iy, 1
            double t = n / 1000.0;
            // The vertical part of a cubic bezier from 0 to 1. With oy = 1.5 and iy = 1, t = 0.5
            // gives 0.5625 + 0.375 + 0.125 = 1.0625, so a step from 0 to 100 percent peaks at
            // 106.25 or more there, above both keyframes.
            double p = 3 * (1 - t) * (1 - t) * t * oy + 3 * (1 - t) * t * t * iy + t * t * t;
            for (std::size_t c = 0; c < key["s"].size(); ++c) {
                double from = key["s"][c].get<double>(), to = k[i + 1]["s"][c].get<double>();
                best = std::max(best, std::fabs(from + (to - from) * p));
            }
        }
    }
    return best;
}

}  // namespace

// Puzzle pictures fill the screen's width: on a 1080-wide phone no emoji in one may be drawn
// larger than its picture, at the largest its entrance or motion makes it. The artwork's notice
// ships with them.
TEST_F(ContentCheck, PuzzleEmojiAreSharpOnA1080WidePhone) {
    std::ifstream notice(kApp / "LICENSE-NotoEmoji.txt");
    std::string text{std::istreambuf_iterator<char>(notice), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("Noto Emoji"), std::string::npos);
    EXPECT_NE(text.find("Apache License"), std::string::npos);
    int emoji = 0;
    for (auto& path : everyClipPath()) {
        if (!path.starts_with("vexlos/")) continue;
        SCOPED_TRACE(path);
        // With exceptions turned off, text that is missing or malformed yields a discarded value,
        // which the next check refuses because it is not an object.
        auto clip = nlohmann::json::parse(std::ifstream(kApp / (path + ".clip")), nullptr, false);
        ASSERT_TRUE(clip.is_object());
        const auto& art = clip["lottie"];
        // Canvas units to screen pixels: a canvas 640 wide gives 1080 / 640 = 1.6875.
        double toScreen = 1080.0 / art["w"].get<double>();
        std::map<std::string, double> longest;
        for (auto& a : art["assets"]) longest[a["id"]] = std::max(a["w"].get<double>(), a["h"].get<double>());
        // Layers name their parent by index, not by place in the list. The map keeps pointers into
        // the parsed clip, which is not changed while they are in use.
        std::map<int, const nlohmann::json*> byIndex;
        for (auto& layer : art["layers"]) byIndex[layer["ind"].get<int>()] = &layer;
        for (auto& layer : art["layers"]) {
            // Type 2 is an image layer; the other types draw no asset picture of their own.
            if (layer["ty"] != 2) continue;
            ++emoji;
            double side = longest.at(layer["refId"]);
            // A picture 72 pixels long at a peak of 50 percent on a 640-wide canvas is drawn at 72
            // * 0.5 * 1.6875 = 60.75 pixels, which fits. At 60 percent it would need 72.9 and
            // fail.
            double drawn = side * peakScale(layer["ks"]["s"]) / 100 * toScreen;
            // Parents scale their children, so their peaks are multiplied in up the chain. A
            // parent that shrinks counts as 1, and peaks are combined even if they fall at
            // different moments, so the result errs on the large side.
            for (const nlohmann::json* up = &layer; up->contains("parent");) {
                up = byIndex.at((*up)["parent"].get<int>());
                drawn *= std::max(1.0, peakScale((*up)["ks"]["s"]) / 100);
            }
            // Scales are written to a thousandth of a percent.
            EXPECT_LE(drawn, side + 0.5) << layer["nm"].get<std::string>() << " drawn " << drawn << " from " << side;
        }
    }
    // More emoji layers than puzzles, which also shows that the layer loop found something to
    // measure.
    EXPECT_GT(emoji, 8 * 51);
}

// The slides, the about and support pictures and the splash, laid out by their own screens on a
// 1080 x 1920 phone: none is drawn larger than its pixels, and each still takes the place a
// picture of its density's size takes.
TEST_F(ContentCheck, StandAlonePicturesAreSharpOnA1080By1920Phone) {
    auto stage = Stage::create(1080, 1920);
    // The screens built below lay themselves out from the sizes and density set here, so these
    // calls must come before the first make.
    Size::init(*stage);
    Embed::init();
    Save::init();
    // Gives the pixel size of a picture's density "4" file, or 0 x 0 if it does not decode, which
    // then fails the size comparison.
    auto pixelsOf = [](const std::string& name) {
        auto picture = decodeImage(*Files::readBytes(Files::Root::Application, "embed/" + name + "_4.png"));
        return picture ? std::pair{picture->width(), picture->height()} : std::pair{0, 0};
    };
    struct Shown {
        std::string name;
        std::shared_ptr<DisplayObject> sprite;
    };
    std::vector<Shown> shown;

    auto slides = make<InstructionDisplay>();
    stage->addChild(slides);
    // Slides are paired with names by position: index 0 is about1.
    for (std::size_t i = 0; i < slides->slides().size(); ++i)
        shown.push_back({"about" + std::to_string(i + 1), slides->slides()[i]});
    // Checked before the other two pictures are added, so the count covers the slides alone.
    ASSERT_EQ(shown.size(), 6u);
    auto about = make<ScreenAbout>();
    stage->addChild(about);
    shown.push_back({"copyright", about->picture()});
    auto support = make<ScreenSupport>();
    stage->addChild(support);
    shown.push_back({"about_support_image", support->picture()});

    for (auto& [name, sprite] : shown) {
        SCOPED_TRACE(name);
        auto* holder = static_cast<Sprite*>(sprite.get());
        ASSERT_EQ(holder->numChildren(), 1);
        auto picture = std::dynamic_pointer_cast<Bitmap>(holder->getChildAt(0));
        ASSERT_TRUE(picture && picture->bitmapData());
        auto onStage = picture->getBounds(stage.get());
        // Bounds in stage space include the scales of the parents, so this is the size really
        // shown. Half a pixel is allowed for rounding in the layout.
        EXPECT_LE(onStage.width, picture->bitmapData()->width() + 0.5);
        EXPECT_LE(onStage.height, picture->bitmapData()->height() + 0.5);
        auto [w, h] = pixelsOf(name);
        // The bitmap's own size must equal that of the density "4" file even where its pixel data
        // is larger, because the screens compute their layout from it.
        EXPECT_DOUBLE_EQ(picture->width(), w);
        EXPECT_DOUBLE_EQ(picture->height(), h);
    }

    // The splash is tried with the device screen set to the stage's size. The setting is global,
    // so it is changed again once the splash has been measured.
    device().setScreen(1080, 1920, 160);
    auto splash = make<Preloader>();
    stage->addChild(splash);
    splash->showPicture();
    ASSERT_TRUE(splash->picture());
    auto onStage = splash->picture()->getBounds(stage.get());
    EXPECT_LE(onStage.width, splash->picture()->bitmapData()->width() + 0.5);
    EXPECT_LE(onStage.height, splash->picture()->bitmapData()->height() + 0.5);
    device().setScreen(540, 960, 160);

    // The screens are taken off before the error list is read, so errors raised while they leave
    // the stage are caught too.
    stage->removeChildren();
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Every sheet frame handed out on a 1080 x 1920 phone has at least as many pixels as it is
// shown with, and shows at the size its plain density "4" frame shows at.
TEST_F(ContentCheck, SheetFramesAreSharpOnA1080By1920PhoneAtTheirPlainSize) {
    // Read straight from the file, so the expected sizes come from the plain density "4" sheet and
    // not from whatever picture Embed hands out.
    auto plain = parseJson(*Files::readText(Files::Root::Application, "embed/spritesheet_json_4.json"));
    ASSERT_TRUE(plain);
    auto stage = Stage::create(1080, 1920);
    Size::init(*stage);
    Embed::init();
    for (auto& name : kSheetFrames) {
        SCOPED_TRACE(name);
        auto bmp = Embed::getAssetAsBitmap(name);
        ASSERT_TRUE(bmp && bmp->bitmapData());
        // Width is the size shown and bitmapData's width the pixels behind it. Extra pixels are
        // welcome; fewer would mean a blurred frame.
        EXPECT_LE(bmp->width(), bmp->bitmapData()->width());
        EXPECT_LE(bmp->height(), bmp->bitmapData()->height());
        const auto& rect = (*plain)["frames"][name + ".png"]["frame"];
        // A frame listed as 100 wide must show at 100 * asset_scale, however many pixels its
        // picture has, so a sharper picture does not shift the layout.
        EXPECT_NEAR(bmp->width(), rect["w"].get<double>() * Embed::asset_scale(), 1e-9);
        EXPECT_NEAR(bmp->height(), rect["h"].get<double>() * Embed::asset_scale(), 1e-9);
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}
