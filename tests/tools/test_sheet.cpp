/*
 * Generates the sprite sheets, the stand-alone pictures and the pack artwork into a temporary
 * folder, then decodes the files and checks their sizes, spacing and pixels. Suite setup loads
 * each sheet with its JSON index into static arrays that share one index per density, and most
 * SheetOutput tests only read those or the files behind them. The sharper set is written as
 * separate frame files, so setup joins them into one picture to let the same checks run on it. The
 * last tests call the pack list reader and the packer directly, without the generated folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contentgen/pictures/Pictures.h"
#include "contentgen/sheet/Sheet.h"
#include "contentgen/sheet/SheetPacker.h"
#include "platform/image/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

// Names without the ".png" that the index keys carry; frame() adds it. Each must be present in all
// four sheets, so a new name here needs a picture at every density.
const std::vector<std::string> requiredFrames = {
    "bonus_tile11", "bonus_tile12", "bonus_tile13", "bonus_tile21", "bonus_tile22", "bonus_tile23", "bonus_tile31",
    "bonus_tile32", "bonus_tile33", "btn_about_down", "btn_about_norm", "btn_back_down", "btn_back_norm",
    "btn_close_down", "btn_close_norm", "btn_home_down", "btn_home_norm", "btn_settings_down", "btn_settings_norm",
    "btn_pass", "btn_blue_active", "btn_blue_highlighted", "btn_blue_inactive", "btn_purple_active",
    "btn_purple_highlighted", "btn_purple_inactive", "btn_red_active", "btn_red_highlighted", "btn_red_inactive",
    "btn_light_blue_active", "btn_light_blue_highlighted", "btn_light_blue_inactive", "btn_yellow_active",
    "btn_yellow_highlighted", "btn_yellow_inactive", "btn_hint_norm", "btn_next_down", "btn_next_highlight",
    "btn_next_norm", "btn_next_long_down", "btn_next_long_norm", "btn_red_long_norm", "btn_leaderboard_down",
    "btn_leaderboard_norm", "btn_share_down", "btn_share_norm", "btn_store_norm", "btn_message_popup_down",
    "btn_message_popup_norm", "btn_message_popup_full_down", "btn_message_popup_full_norm", "message_popup",
    "message_popup_frame", "btn_play_pack", "btn_play_pack_down", "loading_card", "loading_spinner", "locked_pack",
    "logo", "new_pack", "pack_label", "btn_pyramid_active", "btn_pyramid_highlight", "btn_pyramid_inactive",
    "btn_settings1", "btn_settings1_down", "btn_settings2", "btn_settings2_down", "icon_animation_off",
    "icon_animation_on", "icon_music_off", "icon_music_on", "icon_soundfx_off", "icon_soundfx_on", "confetti_blue",
    "confetti_red", "confetti_yellow", "icon_currency", "icon_currency_pound", "icon_trophy", "icon_trophy_vs",
    "image_rays", "text_lose", "text_vs", "text_win", "vs_bar_blue", "vs_bar_frame", "vs_bar_red", "prize_fund_bar",
    "prize_fund_bar_small", "speech_bubble", "speech_bubble_final", "speech_bubble_purple_norm", "speech_bubble_red",
    "speech_bubble_round1", "speech_bubble_round2", "speech_bubble_round3", "speech_bubble_round4",
    "question_mark_blue", "question_mark_lilac", "question_mark_red", "question_mark_yellow", "red_button_down",
    "red_button_norm", "silver_panel", "time_background", "time_bar_purple", "time_bar_red",
};

// Frames stretched from their centre pixel. Each is also listed in requiredFrames, so the
// existence test covers it as well.
const std::vector<std::string> nineSliceFrames = {
    "message_popup", "btn_message_popup_norm", "btn_message_popup_down", "btn_message_popup_full_norm",
    "btn_message_popup_full_down", "btn_next_norm", "btn_next_highlight", "btn_next_down", "btn_hint_norm",
    "silver_panel", "prize_fund_bar_small", "prize_fund_bar", "vs_bar_frame", "message_popup_frame",
};

// Base names of the files; the density is appended, as in about1_2.png.
const std::vector<std::string> standAlonePictures = {"about1", "about2", "about3", "about4", "about5", "about6",
                                                     "about_support_image", "copyright"};

// Used where there is no sharper set, as for the stand-alone picture indexes.
const char* densityNames[] = {"2", "3", "4"};
// The sheets: one per density, then density "4" again with 1.5 times the pixels, as frame files.
const char* sheetNames[] = {"2", "3", "4", "4_hd"};
constexpr int kSheets = 4;
// Position of "4_hd" in sheetNames. This entry has no sheet file and takes a different path
// through setup, so both must change together if the list is reordered.
constexpr int kSharper = 3;

// A frame's place in its sheet, in pixels from the top left corner. The right and bottom edges, x
// + w and y + h, lie just outside it.
struct Rect {
    int x, y, w, h;
};

// A file that cannot be opened gives an empty result rather than an error, which then fails in the
// decoder or the JSON parser.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records a failure with the decoder's message but still returns, possibly with null, so callers
// have to check the pointer before they use the picture.
std::shared_ptr<platform::BitmapData> decode(const fs::path& path) {
    auto bytes = readBytes(path);
    std::string error;
    auto picture = platform::decodeImage(bytes, &error);
    if (!picture || picture->width() == 0) ADD_FAILURE() << path << ": " << error;
    return picture;
}

// The generated application folder, made once for every test here.
// ctest runs every test in a process of its own, several at once: each gets its own folders.
fs::path scratch(const std::string& name) {
    // Only builds the path. It does not create or empty the folder, and process ids get reused, so
    // callers whose results would suffer from leftovers remove the folder first.
    return fs::path(TEST_BINARY_DIR) / (name + "-" + std::to_string(::getpid()));
}

class SheetOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        content_ = scratch("sheet-content");
        out_ = scratch("sheet-out");
        // Files left by an earlier process with the same id would upset the file counts and could
        // hide a picture that is no longer written.
        fs::remove_all(content_);
        fs::remove_all(out_);
        fs::create_directories(content_ / "packs");
        // One pack a theme word picks and one no word does.
        std::ofstream(content_ / "packs" / "packs.json")
            << R"({"packs": [{"id": "pack_wild_animals", "name": "Wild Animals", "pf": "0"},
                             {"id": "pack_mystery", "name": "Mystery Box", "pf": "500"}]})";
        // The temporary stream above closed at the end of its statement, so the pack list is
        // complete on disk before the generator reads it.
        generate(out_);
        for (int d = 0; d < kSheets; ++d) {
            if (d == kSharper) {
                readSharperFrames();
                continue;
            }
            sheets_[d] = decode(out_ / "embed" / (std::string("spritesheet_") + sheetNames[d] + ".png"));
            auto doc = nlohmann::json::parse(
                readBytes(out_ / "embed" / (std::string("spritesheet_json_") + sheetNames[d] + ".json")));
            densities_[d] = doc.at("meta").at("density").get<double>();
            // The keys keep their ".png" ending, which is what frame() looks up.
            for (auto& [key, value] : doc.at("frames").items()) {
                const auto& f = value.at("frame");
                frames_[d][key] = {f.at("x").get<int>(), f.at("y").get<int>(), f.at("w").get<int>(), f.at("h").get<int>()};
            }
        }
    }
    // The sharper frames are files of their own, each exactly its index's size; they are laid in
    // a row of one picture here so every check reads them as it reads a sheet.
    static void readSharperFrames() {
        // There must be no single sheet for this set, whose frames are stored as separate files.
        EXPECT_FALSE(fs::exists(out_ / "embed" / "spritesheet_4_hd.png"));
        auto doc = nlohmann::json::parse(readBytes(out_ / "embed" / "spritesheet_json_4_hd.json"));
        densities_[kSharper] = doc.at("meta").at("density").get<double>();
        std::vector<std::pair<std::string, std::shared_ptr<platform::BitmapData>>> pictures;
        for (auto& [key, value] : doc.at("frames").items()) {
            const std::string file = value.at("file").get<std::string>();
            // The path follows from the key, so the index cannot point one frame at another's
            // file.
            EXPECT_EQ(file, "spritesheet_4_hd/" + key);
            auto picture = decode(out_ / "embed" / file);
            // decode() has already recorded the failure. Skipping the frame lets the rest load,
            // and the frame then shows up as missing in the tests.
            if (!picture) continue;
            EXPECT_EQ(picture->width(), value.at("w").get<int>()) << key;
            EXPECT_EQ(picture->height(), value.at("h").get<int>()) << key;
            pictures.emplace_back(key, picture);
        }
        // Rows 8192 pixels wide, a clear gutter round each frame.
        const int gutter = contentgen::sheetGutter;
        // x and y mark where the next frame's top left corner goes, and rowHeight is the tallest
        // frame of the current row. Both start one gutter in, so the first row and column also
        // have a clear border.
        int x = gutter, y = gutter, rowHeight = 0, width = 1;
        std::map<std::string, Rect> at;
        for (auto& [key, picture] : pictures) {
            // Starts a new row when the frame and its right gutter would pass 8192. After a 5000
            // pixel frame, one of 4000 no longer fits and moves down. The second condition keeps a
            // frame wider than the limit from leaving an empty row behind; it stays where it is,
            // and width grows to hold it.
            if (x + picture->width() + gutter > 8192 && x > gutter) {
                x = gutter;
                y += rowHeight + gutter;
                rowHeight = 0;
            }
            at[key] = {x, y, picture->width(), picture->height()};
            x += picture->width() + gutter;
            width = std::max(width, x);
            rowHeight = std::max(rowHeight, picture->height());
        }
        // The picture's size is known only after every frame has a place, hence the two passes
        // over the list. It starts fully transparent, so the clear-ring check also works on this
        // joined picture.
        sheets_[kSharper] = std::make_shared<platform::BitmapData>(width, y + rowHeight + gutter, true, 0);
        for (auto& [key, picture] : pictures) {
            const Rect& r = at[key];
            sheets_[kSharper]->copyPixels(*picture, picture->rect(), {double(r.x), double(r.y)});
            frames_[kSharper][key] = r;
        }
    }

    static void TearDownTestSuite() {
        // The arrays are static and would otherwise hold the decoded pictures until the program
        // ends.
        for (auto& s : sheets_) s.reset();
        fs::remove_all(content_);
        fs::remove_all(out_);
    }

    // Both the setup and the repeat-run test go through here with the same content_, so the output
    // folder is the sole difference between the two runs.
    static void generate(const fs::path& out) {
        contentgen::Context ctx{content_, out};
        contentgen::writeSheets(ctx);
        contentgen::writePictures(ctx);
    }

    // An unknown name gives a rectangle of zero size, so a test can report it with a check on the
    // width instead of hitting an exception.
    static Rect frame(int d, const std::string& name) {
        auto it = frames_[d].find(name + ".png");
        return it == frames_[d].end() ? Rect{0, 0, 0, 0} : it->second;
    }

    // Static because SetUpTestSuite fills them once, while GoogleTest creates a new fixture object
    // for each test. One index addresses the same density in all three arrays.
    static inline fs::path content_, out_;
    static inline std::shared_ptr<platform::BitmapData> sheets_[kSheets];
    static inline std::map<std::string, Rect> frames_[kSheets];
    static inline double densities_[kSheets] = {};
};

TEST_F(SheetOutput, EveryFrameIsInEveryDensityInsideItsSheetWithAClearGutter) {
    for (int d = 0; d < kSheets; ++d) {
        SCOPED_TRACE(sheetNames[d]);
        ASSERT_TRUE(sheets_[d]);
        const auto& sheet = *sheets_[d];
        // The size limit applies to sheets the generator packs. The sharper picture was put
        // together in setup, so its size says nothing about the output.
        if (d != kSharper) {
            EXPECT_LE(sheet.width(), contentgen::sheetMaxSide);
            EXPECT_LE(sheet.height(), contentgen::sheetMaxSide);
        }
        for (const auto& name : requiredFrames) {
            Rect r = frame(d, name);
            ASSERT_GT(r.w, 0) << name << " missing";
            // Leaves at least one pixel on each side, which keeps the ring read below inside the
            // sheet.
            EXPECT_TRUE(r.x >= 1 && r.y >= 1 && r.x + r.w < sheet.width() && r.y + r.h < sheet.height()) << name;
            // The ring just outside a frame stays clear, so smoothing never picks up a neighbour.
            for (int x = r.x - 1; x <= r.x + r.w; ++x)
                for (int y : {r.y - 1, r.y + r.h}) ASSERT_EQ(sheet.getPixel32(x, y) >> 24, 0u) << name;
            // The loop above covers the rows above and below including the corners, so this one
            // needs only the left and right columns. The shift by 24 leaves the alpha byte, which
            // must be 0.
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x : {r.x - 1, r.x + r.w}) ASSERT_EQ(sheet.getPixel32(x, y) >> 24, 0u) << name;
        }
        std::vector<std::pair<std::string, Rect>> all(frames_[d].begin(), frames_[d].end());
        // Compares each pair once and takes in frames outside requiredFrames too. Two frames are
        // apart when a full gutter separates them in at least one direction: a frame at x 10 with
        // width 20 allows the next at 30 plus the gutter, whatever their rows.
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Rect &a = all[i].second, &b = all[j].second;
                bool apart = a.x + a.w + contentgen::sheetGutter <= b.x || b.x + b.w + contentgen::sheetGutter <= a.x ||
                             a.y + a.h + contentgen::sheetGutter <= b.y || b.y + b.h + contentgen::sheetGutter <= a.y;
                EXPECT_TRUE(apart) << all[i].first << " and " << all[j].first << " overlap";
            }
    }
}

// The sharper sheet's frames are exactly their density times density "4"'s (the meta's 1.5, or
// the frame's own), so they show at the same size.
TEST_F(SheetOutput, FrameSizesScaleOneTwoFourAndTheSharperSheetsDensity) {
    // The sheets for "2" and "4" both state density 1 although their pixels differ by a factor of
    // 4. The value is thus not the pixel scale between the sheets; for the sharper set it is the
    // factor over sheet "4".
    EXPECT_EQ(densities_[0], 1);
    EXPECT_EQ(densities_[2], 1);
    EXPECT_EQ(densities_[3], 1.5);
    auto index = nlohmann::json::parse(readBytes(out_ / "embed" / "spritesheet_json_4_hd.json"));
    int enlarged = 0;
    for (const auto& name : requiredFrames) {
        Rect r2 = frame(0, name), r3 = frame(1, name), r4 = frame(2, name), hd = frame(3, name);
        const auto& entry = index.at("frames").at(name + ".png");
        // A frame may state a density of its own, which replaces the 1.5 given for the whole set.
        double density = entry.contains("density") ? entry.at("density").get<double>() : 1.5;
        enlarged += entry.contains("density");
        EXPECT_EQ(density, contentgen::sharperFrameScale(name)) << name;
        EXPECT_GE(density, 1.5) << name;
        // An exact comparison, unlike the tolerant ones below, so the density times the size has
        // to be a whole number. A frame 100 wide at 1.5 must be 150, while 101 would ask for 151.5
        // and could not match.
        EXPECT_EQ(hd.w, r4.w * density) << name;
        EXPECT_EQ(hd.h, r4.h * density) << name;
        // One pixel of tolerance allows for rounding at each doubling: a frame 15 wide at "2" may
        // be 29 to 31 at "3".
        EXPECT_NEAR(r3.w, 2 * r2.w, 1) << name;
        EXPECT_NEAR(r3.h, 2 * r2.h, 1) << name;
        EXPECT_NEAR(r4.w, 2 * r3.w, 1) << name;
        EXPECT_NEAR(r4.h, 2 * r3.h, 1) << name;
    }
    // At least one frame must use its own density, or the lookup above would go untested.
    EXPECT_GT(enlarged, 0);
}

// The stretched centre is the 1 x 1 square at (w/2 - 1, h/2 - 1); smoothing samples its
// neighbours, so the rows and columns either side must match the centre's exactly.
TEST_F(SheetOutput, NineSliceCentresStretchCleanly) {
    for (int d = 0; d < kSheets; ++d)
        for (const auto& name : nineSliceFrames) {
            const auto& sheet = *sheets_[d];
            Rect r = frame(d, name);
            // With a side of 4 the centre is at offset 1, so the pixels at offsets 0 to 2 are
            // read. A smaller frame would make the check read outside the frame.
            ASSERT_GE(r.w, 4) << name;
            ASSERT_GE(r.h, 4) << name;
            int cx = r.x + r.w / 2 - 1, cy = r.y + r.h / 2 - 1;
            // Holds the first mismatch and, being part of the loop conditions, ends the search.
            // One bad frame then gives one message instead of one per pixel.
            std::string fault;
            // Compares three neighbouring columns over the full height, so the borders above and
            // below the centre stretch without a visible change too. The loop after it does the
            // same for three rows over the full width.
            for (int y = r.y; y < r.y + r.h && fault.empty(); ++y)
                for (int dx : {-1, 1})
                    if (sheet.getPixel32(cx + dx, y) != sheet.getPixel32(cx, y)) fault = "row " + std::to_string(y - r.y);
            for (int x = r.x; x < r.x + r.w && fault.empty(); ++x)
                for (int dy : {-1, 1})
                    if (sheet.getPixel32(x, cy + dy) != sheet.getPixel32(x, cy)) fault = "column " + std::to_string(x - r.x);
            EXPECT_EQ(fault, "") << name << " at density " << sheetNames[d] << " is not uniform across the centre";
        }
}

TEST_F(SheetOutput, FramesAreNotEmpty) {
    for (int d = 0; d < kSheets; ++d)
        for (const auto& name : requiredFrames) {
            Rect r = frame(d, name);
            int solid = 0;
            // Counts pixels with an alpha of at least 200 out of 255.
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) solid += (sheets_[d]->getPixel32(x, y) >> 24) >= 200;
            // At least one pixel in a hundred must be nearly opaque: a 100 x 50 frame needs 50.
            // The bar is low because frames such as thin borders are mostly transparent.
            EXPECT_GE(solid * 100, r.w * r.h) << name << " at density " << sheetNames[d];
        }
}

TEST_F(SheetOutput, StandAlonePicturesScaleOneTwoFour) {
    for (const auto& name : standAlonePictures) {
        auto p2 = decode(out_ / "embed" / (name + "_2.png"));
        auto p3 = decode(out_ / "embed" / (name + "_3.png"));
        auto p4 = decode(out_ / "embed" / (name + "_4.png"));
        ASSERT_TRUE(p2 && p3 && p4) << name;
        EXPECT_NEAR(p3->width(), 2 * p2->width(), 1) << name;
        EXPECT_NEAR(p4->width(), 2 * p3->width(), 1) << name;
        // Goes straight from "2" to "4", across two doublings, so the tolerance is 2 pixels
        // instead of 1.
        EXPECT_NEAR(p4->height(), 4 * p2->height(), 2) << name;
    }
}

// Each density's index lists every picture at its plain picture's size, with sources whose
// files hold exactly the pixels listed; density "4" adds one at least as large as the slides
// and the about and support pictures are drawn on a 1080-wide phone (0.8 of its width).
TEST_F(SheetOutput, EachDensityIndexesItsPicturesWithSharperSourcesForLargePhones) {
    for (const char* d : densityNames) {
        SCOPED_TRACE(d);
        auto index = nlohmann::json::parse(readBytes(out_ / "embed" / (std::string("pictures_") + d + ".json")));
        // Equal counts together with the lookup of each name below mean that the index has no
        // additional entries.
        ASSERT_EQ(index.at("pictures").size(), standAlonePictures.size());
        for (const auto& name : standAlonePictures) {
            SCOPED_TRACE(name);
            const auto& entry = index.at("pictures").at(name);
            auto plain = decode(out_ / "embed" / (name + "_" + d + ".png"));
            ASSERT_TRUE(plain);
            EXPECT_EQ(entry.at("w").get<int>(), plain->width());
            EXPECT_EQ(entry.at("h").get<int>(), plain->height());
            int widest = 0;
            for (const auto& source : entry.at("sources")) {
                auto pixels = decode(out_ / "embed" / source.at("file").get<std::string>());
                ASSERT_TRUE(pixels) << source.at("file");
                EXPECT_EQ(pixels->width(), source.at("w").get<int>());
                EXPECT_EQ(pixels->height(), source.at("h").get<int>());
                // Keeps the largest source width, measured from the decoded file and not taken
                // from the index.
                widest = std::max(widest, pixels->width());
            }
            if (std::string(d) == "4") {
                // 0.8 of 1080 is 864. The other densities need no source of that size.
                EXPECT_GE(widest, 864);
            }
        }
    }
}

// The game picks a splash picture by the screen's long side (512 px) and shape (1.4).
TEST_F(SheetOutput, SplashPicturesFitTheScreensThatChooseThem) {
    struct Case {
        const char* name;
        bool large, tall;
    };
    // The four cases cover both answers to both questions, so each kind of screen has one picture.
    for (Case c : {Case{"default_small", false, false}, {"default_large", true, false},
                   {"default_long_small", false, true}, {"default_long_large", true, true}}) {
        auto p = decode(out_ / "embed" / (std::string(c.name) + ".png"));
        ASSERT_TRUE(p) << c.name;
        // Taken by size rather than by direction, so the two limits below are measured correctly
        // even when the portrait check fails.
        int longSide = std::max(p->width(), p->height()), shortSide = std::min(p->width(), p->height());
        EXPECT_LT(p->width(), p->height()) << c.name << " is portrait";
        // Both limits are strict: a long side of exactly 512 counts as small, and a ratio of
        // exactly 1.4 as not tall.
        EXPECT_EQ(longSide > 512, c.large) << c.name;
        EXPECT_EQ(double(longSide) / shortSide > 1.4, c.tall) << c.name;
    }
}

TEST_F(SheetOutput, EveryPackGetsCardsOfThePlaceholderShapeAndAWideBanner) {
    // The cards must have the proportions of the loading card from sheet "4", so that one can take
    // the other's place without changing shape.
    Rect placeholder = frame(2, "loading_card");
    ASSERT_GT(placeholder.h, 0);
    double cardRatio = double(placeholder.w) / placeholder.h;
    // One id has a theme word and the other has none, so both ways of choosing artwork are drawn.
    for (const char* id : {"pack_wild_animals", "pack_mystery"}) {
        // An empty suffix is the front of the card and "_back" is its reverse.
        for (const std::string side : {"", "_back"}) {
            auto card = decode(out_ / "vexlos" / "cards" / (std::string(id) + side + ".png"));
            ASSERT_TRUE(card) << id << side;
            EXPECT_NEAR(double(card->width()) / card->height(), cardRatio, 0.01) << id << side;
        }
        auto banner = decode(out_ / "vexlos" / id / "banner" / "banner.png");
        ASSERT_TRUE(banner) << id;
        EXPECT_GE(banner->width(), 4 * banner->height()) << id;
    }
    auto advert = decode(out_ / "adverts" / "1.jpg");
    ASSERT_TRUE(advert);
    // About 8.89, with half a unit allowed either way, so ratios from about 8.39 to 9.39 pass.
    EXPECT_NEAR(double(advert->width()) / advert->height(), 400.0 / 45, 0.5);
}

TEST_F(SheetOutput, TwoRunsWriteTheSameBytes) {
    fs::path again = scratch("sheet-out-again");
    fs::remove_all(again);
    generate(again);
    std::vector<fs::path> files;
    // Lists the first run's files with relative paths, so each can be looked up in the second
    // folder.
    for (auto& e : fs::recursive_directory_iterator(out_))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), out_));
    std::size_t againCount = 0;
    for (auto& e : fs::recursive_directory_iterator(again)) againCount += e.is_regular_file();
    // The loop below goes through the first run's files and would not notice additional ones in
    // the second, which the equal counts rule out.
    ASSERT_EQ(files.size(), againCount);
    for (const auto& rel : files) EXPECT_TRUE(readBytes(out_ / rel) == readBytes(again / rel)) << rel;
    fs::remove_all(again);
}

// The folder exists but holds no packs/packs.json. That is an accepted state with three default
// packs, unlike a list that is present and malformed, which the next test covers.
TEST(SheetPackList, WithoutAPackListTheStarterPacksAreDrawn) {
    fs::path empty = scratch("sheet-no-packs");
    fs::create_directories(empty);
    auto packs = contentgen::packsForArt(empty);
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_EQ(packs[0].id, "pack_everyday");
    EXPECT_EQ(packs[1].id, "pack_animals_nature");
    EXPECT_EQ(packs[2].id, "pack_food_fun");
    fs::remove_all(empty);
}

TEST(SheetPackList, ABrokenPackListIsRefused) {
    fs::path folder = scratch("sheet-bad-packs");
    // In order: JSON that is cut off, an object without "packs", an id with path separators, an id
    // with a colon, and a pack without an id. Ids become folder and file names, as in
    // vexlos/<id>/banner.
    for (const char* text : {"{\"packs\": [", "{\"list\": []}", R"({"packs": [{"id": "pack/../x"}]})",
                             R"({"packs": [{"id": "pack:a"}]})", R"({"packs": [{"name": "no id"}]})"}) {
        // Each text starts from an empty folder, so the list read is the one just written.
        fs::remove_all(folder);
        fs::create_directories(folder / "packs");
        std::ofstream(folder / "packs" / "packs.json") << text;
        EXPECT_THROW(contentgen::packsForArt(folder), std::runtime_error) << text;
    }
    fs::remove_all(folder);
}

// Covers two ways to run out of room. A single frame 5000 wide exceeds the 4096 side by itself.
// Twenty frames of 1000 x 1000 each fit alone, but four fill a row, and the five rows they need
// are at least 5000 high.
TEST(SheetPacker, RefusesFramesThatCannotShareOneSheet) {
    EXPECT_THROW(contentgen::packShelves({{5000, 10}}, 2, 4096), std::runtime_error);
    std::vector<contentgen::PackSize> many(20, {1000, 1000});
    EXPECT_THROW(contentgen::packShelves(many, 2, 4096), std::runtime_error);
}

}  // namespace
