/*
 * Checks how Embed and Size turn a screen size into a scale, a density and pictures cut from that
 * density's files. Each test starts a Phone of a given size, whose generated content holds the
 * sheets, and often writes further files and calls Embed::init again so that they are read.
 * Pictures are then judged by their pixel width, which tells which source was used, and by their
 * shown size, which must not depend on that source. The phone collects reported problems in
 * faults, so the tests clear that list just before the step whose reports they count. Later tests
 * cover when pixels are decoded and when they are freed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/game/Phone.h"
#include "classes/Embed.h"
#include "classes/managers/Size.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"
#include "platform/text/Fonts.h"
#include "support/Files.h"

namespace {

using phonetest::Phone;
namespace fs = std::filesystem;

// The sf columns are lengths times the stage scale, cut toward zero: at 2.7, sf(-5) is -13.5 and
// becomes -13, not -14.
struct ScreenCase {
    int width, height;
    double stageScale;
    int sf1, sf20, sf200, sfMinus5;
    const char* density;
    double assetScale;
};

// The stage scale is the smaller of width / 400 and height / 700: 1080 / 400 is 2.7 and 1920 / 700
// about 2.74, so 2.7 holds. The asset scale is the width over 768, 384 or 192 for densities "4",
// "3" and "2": 540 / 768 is 0.703125 and 480 / 384 is 1.25.
TEST(EmbedPicturesTest, ScreenSizesGiveTheStageScaleLengthsAndAssetDensity) {
    const ScreenCase cases[] = {
        {1080, 1920, 2.7, 2, 54, 540, -13, "4", 1.40625},
        {1920, 1080, 2.7, 2, 54, 540, -13, "4", 1.40625},  // started in landscape
        {768, 1024, 1024 / 700.0, 1, 29, 292, -7, "4", 1.0},
        {540, 960, 1.35, 1, 27, 270, -6, "4", 0.703125},
        {480, 800, 800 / 700.0, 1, 22, 228, -5, "3", 1.25},
        {320, 480, 480 / 700.0, 0, 13, 137, -3, "3", 320 / 384.0},
        {240, 320, 320 / 700.0, 0, 9, 91, -2, "2", 1.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Phone phone(c.width, c.height);
        // The shorter side counts as the width, so a start in landscape gives the same values as
        // one in portrait.
        EXPECT_EQ(Size::stageWidth(), std::min(c.width, c.height));
        EXPECT_EQ(Size::stageHeight(), std::max(c.width, c.height));
        EXPECT_EQ(Size::stageHeightAd(), Size::stageHeight());
        EXPECT_DOUBLE_EQ(Size::stageScale(), c.stageScale);
        EXPECT_EQ(Size::sf(1), c.sf1);
        EXPECT_EQ(Size::sf(20), c.sf20);
        EXPECT_EQ(Size::sf(200), c.sf200);
        EXPECT_EQ(Size::sf(-5), c.sfMinus5);
        EXPECT_EQ(Embed::asset_factor(), c.density);
        EXPECT_DOUBLE_EQ(Embed::asset_scale(), c.assetScale);
        // The chosen density's own sheet was read: its marker frame is as wide as its number.
        auto marker = Embed::getAssetAsBitmap("marker");
        EXPECT_EQ(marker->bitmapData()->width(), std::stoi(c.density));
        EXPECT_DOUBLE_EQ(marker->scaleX(), c.assetScale);
        EXPECT_DOUBLE_EQ(marker->scaleY(), c.assetScale);

        // Measured ahead of init, for the work done before it, the same screen and density.
        const Size::Screen ahead = Size::measure(c.width, c.height);
        EXPECT_EQ(ahead.width, Size::stageWidth());
        EXPECT_EQ(ahead.height, Size::stageHeight());
        EXPECT_DOUBLE_EQ(ahead.scale, c.stageScale);
        EXPECT_EQ(ahead.sf(200), c.sf200);
        EXPECT_EQ(ahead.sf(-5), c.sfMinus5);
        const Embed::Sheet sheet = Embed::readSheet(c.width, c.height);
        EXPECT_EQ(sheet.factor, c.density);
        ASSERT_NE(sheet.pixels, nullptr);
        EXPECT_TRUE(sheet.frames.count("marker.png"));

        // A border of 45 scaled units comes off stageHeightAd only; setting it back to 0 restores
        // the full height.
        Size::update_borders(Size::sf(45));
        EXPECT_EQ(Size::stageHeightAd(), Size::stageHeight() - Size::sf(45));
        Size::update_borders(0);
        EXPECT_EQ(Size::stageHeightAd(), Size::stageHeight());
    }
}

// A sheet read ahead is taken only by the start it was read for: this screen's density, from
// this application folder; otherwise init reads its own.
TEST(EmbedPicturesTest, InitTakesASheetReadAheadOnlyForItsOwnDensityAndFolder) {
    Phone phone(540, 960);  // density 4
    TempFolder elsewhere;
    // The same density as the phone's, but with a frame name the phone's own sheet lacks, so a
    // lookup tells which of the two is in use.
    phonetest::writeSheet(elsewhere.path(), "4", {{"elsewhere", 3, 3, phonetest::solid(phonetest::kRed)}});
    platform::Files::setApplicationRoot(elsewhere.path());
    Embed::Sheet otherFolder = Embed::readSheet(540, 960);
    // The root must be back before the next two reads, since readSheet takes its files from
    // wherever the root points at that moment.
    platform::Files::setApplicationRoot(phone.folders.application());
    Embed::Sheet otherDensity = Embed::readSheet(320, 480);
    // Width and height are swapped against the phone's and the sheet still counts as its own,
    // because the sides are sorted before the density is chosen.
    Embed::Sheet own = Embed::readSheet(960, 540);
    const fs::path app = phone.folders.application();

    Embed::init(std::move(otherFolder));
    // A missing frame comes back as an empty picture of width 0, so this shows that the other
    // folder's sheet was refused.
    EXPECT_EQ(Embed::getAssetAsBitmap("elsewhere")->bitmapData()->width(), 0);
    EXPECT_EQ(Embed::getAssetAsBitmap("marker")->bitmapData()->width(), 4);
    Embed::init(std::move(otherDensity));
    EXPECT_EQ(Embed::asset_factor(), "4");
    EXPECT_EQ(Embed::getAssetAsBitmap("marker")->bitmapData()->width(), 4);
    // Its own is taken as it is: the files are not read again.
    fs::remove(app / "embed/spritesheet_4.png");
    fs::remove(app / "embed/spritesheet_json_4.json");
    Embed::init(std::move(own));
    EXPECT_EQ(Embed::getAssetAsBitmap("marker")->bitmapData()->width(), 4);
    EXPECT_EQ(phone.faults.size(), 1u);  // the frame from elsewhere
}

TEST(EmbedPicturesTest, InitMakesBothFontsAvailable) {
    Phone phone(540, 960);
    auto families = platform::Fonts::families();
    EXPECT_NE(std::find(families.begin(), families.end(), "Futura Medium"), families.end());
    EXPECT_NE(std::find(families.begin(), families.end(), "Impact"), families.end());
}

// Two requests for the same frame must not share pixels, since each picture frees its own when it
// leaves the stage. Comparing all 40 x 40 pixels also shows that nothing of the neighbouring
// frames came along.
TEST(EmbedPicturesTest, AFrameIsCopiedAloneIntoAPictureOfItsOwn) {
    Phone phone(768, 1024);  // asset scale 1
    auto a = Embed::getAssetAsBitmap("panel", false);
    auto b = Embed::getAssetAsBitmap("panel");
    ASSERT_NE(a->bitmapData(), b->bitmapData());
    const auto& pixels = *a->bitmapData();
    ASSERT_EQ(pixels.width(), 40);
    ASSERT_EQ(pixels.height(), 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(pixels.getPixel32(x, y), phonetest::panelPixel(x, y)) << x << "," << y;
    EXPECT_FALSE(a->smoothing());
    EXPECT_TRUE(b->smoothing());
    EXPECT_EQ(a->pixelSnapping(), platform::PixelSnapping::Always);
}

struct AnchorCase {
    const char* ref;
    double x, y;
};

// Half sizes round away from zero: 101 / 2 is 50.5, giving -51, and 51 / 2 is 25.5, giving -26. A
// name that is no anchor, such as "middle", places the picture as the top left does.
TEST(EmbedPicturesTest, AnchorsPlaceThePictureSoThatTheAnchorIsTheOrigin) {
    Phone phone(768, 1024);  // asset scale 1: the 101 x 51 frame shows at that size
    const AnchorCase cases[] = {
        {Embed::TOP_L, 0, 0},     {Embed::TOP_C, -51, 0},     {Embed::TOP_R, -101, 0},  {Embed::BTM_L, 0, -51},
        {Embed::BTM_C, -51, -51}, {Embed::BTM_R, -101, -51},  {Embed::CENTER, -51, -26}, {"middle", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        auto sprite = Embed::getAssetAsSprite("pic101", c.ref);
        ASSERT_EQ(sprite->numChildren(), 1);
        auto picture = sprite->getChildAt(0);
        EXPECT_EQ(picture->x(), c.x);
        EXPECT_EQ(picture->y(), c.y);
        // The offset goes to the picture inside, so the sprite's own position stays free for the
        // caller.
        EXPECT_EQ(sprite->x(), 0);
    }
    // A stand-alone picture (14 x 6 in this density) is unscaled, smoothed and placed as asked.
    auto about = Embed::getEmbedAsSprite("about1", Embed::CENTER, 5, 7);
    auto picture = std::dynamic_pointer_cast<platform::Bitmap>(about->getChildAt(0));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 14);
    EXPECT_EQ(picture->scaleX(), 1);
    EXPECT_TRUE(picture->smoothing());
    EXPECT_EQ(picture->x(), -7);
    EXPECT_EQ(picture->y(), -3);
    EXPECT_EQ(about->x(), 5);
    EXPECT_EQ(about->y(), 7);
}

// The fixture's density "4" picture about1 is 14 x 6 red pixels; these give it a sharper blue
// source of 21 x 9 (density 1.5) and an index listing both, then read the assets again.
const char* kGoodIndex = R"({"pictures": {"about1": {"w": 14, "h": 6, "sources": [
    {"file": "about1_4.png", "w": 14, "h": 6}, {"file": "about1_4_hd.png", "w": 21, "h": 9}]}}})";

// w and h are the size of the file really written; a test can make them differ from the size the
// index states.
void installSharperSource(Phone& phone, const std::string& index, int w = 21, int h = 9) {
    const auto& app = phone.folders.application();
    support::writeBytes(app / "embed/about1_4_hd.png", platform::encodePng(platform::BitmapData(w, h, true, phonetest::kBlue)));
    support::writeFile(app / "embed/pictures_4.json", index);
    // Cleared just before init, so whatever is listed afterwards comes from reading this index or
    // from later requests.
    phone.faults.clear();
    Embed::init();
}

// The picture is returned for checking, and holder keeps the sprite around it alive so that the
// caller can put it on the stage.
std::shared_ptr<platform::Bitmap> standAlone(std::shared_ptr<platform::Sprite>& holder) {
    holder = Embed::getEmbedAsSprite("about1", Embed::CENTER);
    return std::dynamic_pointer_cast<platform::Bitmap>(holder->getChildAt(0));
}

// An asset scale of 1.40625 needs more than the plain 14 pixels and takes the 21-pixel source; at
// 1 and below, 14 are enough. 1229 / 768 is just over 1.6, more than 21 / 14 = 1.5, so the largest
// source has to do.
TEST(EmbedPicturesTest, APictureShowsAtItsIndexedSizeFromTheFewestPixelsThatCoverTheAssetScale) {
    struct Case {
        int width, height;
        int pixels;  // the width of the source decoded
    };
    // Asset scales 1.40625, 1 and 0.703125; 1.6 is beyond every source, so the sharpest serves.
    for (Case c : {Case{1080, 1920, 21}, Case{768, 1024, 14}, Case{540, 960, 14}, Case{1229, 1640, 21}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Phone phone(c.width, c.height);
        installSharperSource(phone, kGoodIndex);
        std::shared_ptr<platform::Sprite> holder;
        auto picture = standAlone(holder);
        ASSERT_TRUE(picture && picture->bitmapData());
        EXPECT_EQ(picture->bitmapData()->width(), c.pixels);
        // The shown size comes from the index: 21 pixels are drawn 14 wide, at two thirds of their
        // size.
        EXPECT_DOUBLE_EQ(picture->width(), 14);
        EXPECT_DOUBLE_EQ(picture->height(), 6);
        EXPECT_EQ(picture->x(), -7);
        EXPECT_EQ(picture->y(), -3);
        EXPECT_TRUE(picture->smoothing());
        phone.stage->addChild(holder);
        holder->setX(100);
        holder->setY(100);
        // The picture is centred on the holder's position, so this pixel lies inside it, and its
        // colour tells which file was drawn.
        EXPECT_EQ(phone.render().getPixel32(100, 100), c.pixels == 21 ? phonetest::kBlue : phonetest::kRed);
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
}

TEST(EmbedPicturesTest, ABrokenPictureIndexIsReportedOnceAndPicturesShowAtTheirPixelSize) {
    // Among the faults are a name in capitals, a size of 0 or with a fraction, and files in
    // another folder or of density 3. The 21 x 12 source breaks the 14 : 6 proportion, which asks
    // for 21 x 9. The next row lists the larger source first, and the last one has five sources in
    // good order and proportion.
    const char* broken[] = {
        "{\"pictures\": ",
        R"({"list": {}})",
        R"({"pictures": []})",
        R"({"pictures": {"About1": {"w": 14, "h": 6, "sources": [{"file": "About1_4.png", "w": 14, "h": 6}]}}})",
        R"({"pictures": {"about1": {"w": 0, "h": 6, "sources": [{"file": "about1_4.png", "w": 14, "h": 6}]}}})",
        R"({"pictures": {"about1": {"w": 14.5, "h": 6, "sources": [{"file": "about1_4.png", "w": 14, "h": 6}]}}})",
        R"({"pictures": {"about1": {"w": 14, "h": 6, "sources": [{"file": "about1_4.png", "w": 14, "h": 5000}]}}})",
        R"({"pictures": {"about1": {"w": 14, "h": 6, "sources": []}}})",
        R"({"pictures": {"about1": {"w": 14, "h": 6, "sources": [{"file": "../about1_4.png", "w": 14, "h": 6}]}}})",
        R"({"pictures": {"about1": {"w": 14, "h": 6, "sources": [{"file": "about1_3.png", "w": 14, "h": 6}]}}})",
        R"({"pictures": {"about1": {"w": 14, "h": 6, "sources": [{"file": "about1_4_hd/x.png", "w": 14, "h": 6}]}}})",
        R"({"pictures": {"about1": {"w": 14, "h": 6, "sources": [{"file": "about1_4_hd.png", "w": 21, "h": 12}]}}})",
        R"({"pictures": {"about1": {"w": 14, "h": 6, "sources": [
            {"file": "about1_4_hd.png", "w": 21, "h": 9}, {"file": "about1_4.png", "w": 14, "h": 6}]}}})",
        R"({"pictures": {"about1": {"w": 14, "h": 6, "sources": [{"file": "about1_4.png", "w": 14, "h": 6},
            {"file": "about1_4_a.png", "w": 21, "h": 9}, {"file": "about1_4_b.png", "w": 28, "h": 12},
            {"file": "about1_4_c.png", "w": 35, "h": 15}, {"file": "about1_4_d.png", "w": 42, "h": 18}]}}})",
    };
    for (const char* index : broken) {
        SCOPED_TRACE(index);
        Phone phone(1080, 1920);
        installSharperSource(phone, index);
        // One bad entry brings one report that names the index, made during init.
        ASSERT_EQ(phone.faults.size(), 1u);
        EXPECT_NE(phone.faults[0].find("embed/pictures_4.json"), std::string::npos);
        std::shared_ptr<platform::Sprite> holder;
        auto picture = standAlone(holder);
        ASSERT_TRUE(picture && picture->bitmapData());
        EXPECT_EQ(picture->bitmapData()->width(), 14);
        EXPECT_EQ(picture->scaleX(), 1);
        // Asking for a picture afterwards does not report the index again.
        EXPECT_EQ(phone.faults.size(), 1u);
    }
}

// The index is sound but the file is 20 pixels wide, not 21. Reading the index reports nothing;
// the mismatch comes out when the picture is asked for, and the plain 14-pixel file takes over.
TEST(EmbedPicturesTest, ASourceThatIsNotTheIndexedPictureIsReportedAndThePlainOneShows) {
    Phone phone(1080, 1920);
    installSharperSource(phone, kGoodIndex, 20, 9);
    ASSERT_TRUE(phone.faults.empty());
    std::shared_ptr<platform::Sprite> holder;
    auto picture = standAlone(holder);
    ASSERT_TRUE(picture && picture->bitmapData());
    EXPECT_EQ(picture->bitmapData()->width(), 14);
    EXPECT_EQ(picture->scaleX(), 1);
    ASSERT_EQ(phone.faults.size(), 1u);
    EXPECT_NE(phone.faults[0].find("about1_4_hd.png"), std::string::npos);
}

// Tells the red corners from the blue middle by those two channels alone, with room for blending
// at the seams. isInked takes any colour but black as drawn; neither looks at alpha.
bool isRed(std::uint32_t p) { return ((p >> 16) & 0xff) > 128 && (p & 0xff) < 128; }
bool isInked(std::uint32_t p) { return (p & 0xffffff) != 0; }

// Counts the pixels that pass keep, from (x, y) in steps of (dx, dy), up to the first that fails
// or the edge of the frame. A start outside the frame gives 0. At least one of the steps must be
// non-zero, or the loop would not end.
int runLength(const platform::BitmapData& frame, int x, int y, int dx, int dy, const std::function<bool(std::uint32_t)>& keep) {
    int n = 0;
    while (x >= 0 && y >= 0 && x < frame.width() && y < frame.height() && keep(frame.getPixel32(x, y))) {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

// k is the stage scale but never less than 1. The 320 x 480 phone has a scale of about 0.69 and
// uses 1, since dividing by less than 1 would draw the corners larger than in the sheet.
TEST(EmbedPicturesTest, NineSliceCornersShowAtSheetSizeOverTheStageScaleButNeverLarger) {
    struct Case {
        int width, height;
        double k;
    };
    for (Case c : {Case{1080, 1920, 2.7}, Case{540, 960, 1.35}, Case{320, 480, 1.0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Phone phone(c.width, c.height);
        auto panel = Embed::getAssetAsSprite9Grid("panel", {10, 12, 200, 100});
        phone.stage->addChild(panel);
        // Made at one size, then resized (larger and smaller): the corners never change.
        for (platform::Rectangle r : {platform::Rectangle{10, 12, 200, 100}, platform::Rectangle{30, 20, 260, 140},
                                      platform::Rectangle{40, 30, 90, 50}}) {
            SCOPED_TRACE(std::to_string(r.width) + " wide");
            Embed::setSprite9GridRect(*panel, r);
            EXPECT_EQ(panel->x(), r.x);
            EXPECT_EQ(panel->y(), r.y);
            EXPECT_NEAR(panel->width(), r.width, 1e-9);
            EXPECT_NEAR(panel->height(), r.height, 1e-9);
            const auto& frame = phone.render();

            // The 40-pixel frame's centre slice is column and row 19: corners 19 pixels on the
            // top and left, 20 on the bottom and right, in the sheet.
            int x0 = int(r.x), y0 = int(r.y), x1 = int(r.right()) - 1, y1 = int(r.bottom()) - 1;
            // Adding 0.5 before the cut to int rounds: at k = 2.7, 19 / 2.7 is 7.04 and gives 7;
            // at 1.35, 20 / 1.35 is 14.8 and gives 15.
            int left = 19 / c.k + 0.5, right = 20 / c.k + 0.5;
            // The runs start one pixel in from the neighbouring edge, where blending could change
            // the colour. The tolerance of 1 allows for the same at the far end.
            EXPECT_NEAR(runLength(frame, x0, y0 + 1, 1, 0, isRed), left, 1);
            EXPECT_NEAR(runLength(frame, x1, y0 + 1, -1, 0, isRed), right, 1);
            EXPECT_NEAR(runLength(frame, x0 + 1, y0, 0, 1, isRed), left, 1);
            EXPECT_NEAR(runLength(frame, x0 + 1, y1, 0, -1, isRed), right, 1);
            // The edges and the centre stretch in blue across the rest of the panel.
            EXPECT_NEAR(runLength(frame, x0, y0 + 1, 1, 0, isInked), r.width, 1);
            EXPECT_NEAR(runLength(frame, x0 + 1, y0, 0, 1, isInked), r.height, 1);
            EXPECT_FALSE(isRed(frame.getPixel32(x0 + int(r.width / 2), y0 + int(r.height / 2))));
            // Two pixels past the right edge nothing may be drawn, so the panel does not spill
            // over when it is made smaller.
            EXPECT_FALSE(isInked(frame.getPixel32(x1 + 2, y0 + int(r.height / 2))));
        }
    }
}

// A sharper density "4" sheet: the marker at the meta's density, 6 x 3 (1.5 times 4 x 2), and
// the panel at a density of its own, 80 x 80 (twice 40 x 40), its corners red around a blue
// centre row and column 39.
// The sharper frames: a 6 x 3 green marker and an 80 x 80 red panel crossed by a blue line,
// each a file of its own.
platform::BitmapData sharperMarker() { return platform::BitmapData(6, 3, true, phonetest::kGreen); }
// Column and row 39 are the stretching slice, which leaves corners of 39 pixels at the top left.
// At density 2 that is 19.5 pixels of the plain sheet, within a pixel of its 19.
std::shared_ptr<platform::BitmapData> sharperPanel() {
    auto panel = std::make_shared<platform::BitmapData>(80, 80, true, 0);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) panel->setPixel32(x, y, x != 39 && y != 39 ? phonetest::kRed : phonetest::kBlue);
    return panel;
}

// The densities and the file name are JSON values, not numbers and strings, so that a test can
// write the wrong type into the index. A null meta leaves the key out altogether.
void installSharperSheet(Phone& phone, const nlohmann::json& meta, bool withPicture = true,
                         const nlohmann::json& panelDensity = 2,
                         const nlohmann::json& markerFile = "spritesheet_4_hd/marker.png") {
    nlohmann::json index = {
        {"frames",
         {{"marker.png", {{"file", markerFile}, {"w", 6}, {"h", 3}}},
          {"panel.png", {{"file", "spritesheet_4_hd/panel.png"}, {"w", 80}, {"h", 80}, {"density", panelDensity}}}}}};
    if (!meta.is_null()) index["meta"] = meta;
    const auto& app = phone.folders.application();
    // Clears the frames first, so that without pictures the index names files that are not there.
    fs::remove_all(app / "embed/spritesheet_4_hd");
    if (withPicture) {
        support::writeBytes(app / "embed/spritesheet_4_hd/marker.png", platform::encodePng(sharperMarker()));
        support::writeBytes(app / "embed/spritesheet_4_hd/panel.png", platform::encodePng(*sharperPanel()));
    }
    support::writeFile(app / "embed/spritesheet_json_4_hd.json", index.dump());
    phone.faults.clear();
    Embed::init();
}

// Only an asset scale above 1 takes the sharper sheet: 1080 / 768 does, 768 / 768 and 540 / 768 do
// not.
TEST(EmbedPicturesTest, APhoneLargerThanItsDensitysScreenTakesTheSharperSheetAtTheSameShownSizes) {
    struct Case {
        int width, height;
        int markerPixels;
    };
    for (Case c : {Case{1080, 1920, 6}, Case{768, 1024, 4}, Case{540, 960, 4}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Phone phone(c.width, c.height);
        installSharperSheet(phone, {{"density", 1.5}});
        auto marker = Embed::getAssetAsBitmap("marker");
        ASSERT_TRUE(marker->bitmapData());
        EXPECT_EQ(marker->bitmapData()->width(), c.markerPixels);
        // The 6-pixel marker is scaled by the asset scale over its density: 6 * 1.40625 / 1.5 is
        // 5.625, the same as 4 * 1.40625 from the plain sheet.
        EXPECT_DOUBLE_EQ(marker->width(), 4 * Embed::asset_scale());
        EXPECT_DOUBLE_EQ(marker->height(), 2 * Embed::asset_scale());

        // The panel's corners show at the plain sheet's 19 pixels over the stage scale, also
        // once it is resized.
        auto panel = Embed::getAssetAsSprite9Grid("panel", {10, 12, 200, 100});
        phone.stage->addChild(panel);
        // At the stage scale 2.7 this is 7 pixels, at 1.35 it is 14. The panel has density 2
        // rather than the meta's 1.5, so a wrong density would show as corners of another size.
        int corner = int(19 / Size::stageScale() + 0.5);
        for (double width : {200.0, 300.0}) {
            Embed::setSprite9GridRect(*panel, {10, 12, width, 100});
            const auto& frame = phone.render();
            EXPECT_NEAR(runLength(frame, 10, 13, 1, 0, isRed), corner, 1);
            EXPECT_NEAR(runLength(frame, 11, 12, 0, 1, isRed), corner, 1);
            EXPECT_NEAR(runLength(frame, 10, 13, 1, 0, isInked), width, 1);
        }
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
}

TEST(EmbedPicturesTest, ASharperSheetThatDoesNotReadIsReportedOnceAndThePlainSheetServes) {
    // Each row spoils one value and leaves the rest at the good defaults, so the report can only
    // come from that value.
    struct Case {
        const char* what;
        nlohmann::json meta;
        bool withPicture = true;
        nlohmann::json panelDensity = 2;
        nlohmann::json markerFile = "spritesheet_4_hd/marker.png";
    };
    const Case cases[] = {
        {"no meta", nullptr},
        {"no density", {{"scale", "4_hd"}}},
        {"density as text", {{"density", "1.5"}}},
        {"density 1", {{"density", 1}}},
        {"density below 1", {{"density", 0.5}}},
        {"density past 8", {{"density", 9}}},
        {"a frame's density as text", {{"density", 1.5}}, true, "2"},
        {"a frame's density 0", {{"density", 1.5}}, true, 0},
        {"a frame's file outside its folder", {{"density", 1.5}}, true, 2, "../spritesheet_4.png"},
        {"a frame's file of another name", {{"density", 1.5}}, true, 2, "spritesheet_4_hd/panel.png"},
        {"a frame's file as a number", {{"density", 1.5}}, true, 2, 7},
    };
    // One bad value rejects the whole sharper sheet: the marker comes from the plain sheet, 4
    // pixels wide, even where the fault is in the panel's entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Phone phone(1080, 1920);
        installSharperSheet(phone, c.meta, c.withPicture, c.panelDensity, c.markerFile);
        ASSERT_EQ(phone.faults.size(), 1u);
        EXPECT_NE(phone.faults[0].find("spritesheet_json_4_hd.json"), std::string::npos);
        auto marker = Embed::getAssetAsBitmap("marker");
        ASSERT_TRUE(marker->bitmapData());
        EXPECT_EQ(marker->bitmapData()->width(), 4);
        EXPECT_DOUBLE_EQ(marker->scaleX(), Embed::asset_scale());
    }
}

// A sharper frame is decoded when a screen first asks for it, not when the index is read; left
// idle it lets its pixels go, and the next request decodes the same pixels again.
TEST(EmbedPicturesTest, ASharperFrameDecodesOnlyWhenAskedForAndAgainAfterLettingGoWhenIdle) {
    Phone phone(1080, 1920);
    installSharperSheet(phone, {{"density", 1.5}});
    Embed::Sheet sheet = Embed::readSheet(1080, 1920);
    ASSERT_TRUE(sheet.frames.count("marker.png") && sheet.frames.count("panel.png"));
    // These handles are taken before the sheet is moved into init, and they let the test watch the
    // same frames from outside.
    auto marker = sheet.frames.at("marker.png").pixels;
    auto panel = sheet.frames.at("panel.png").pixels;
    ASSERT_TRUE(marker && panel);
    Embed::init(std::move(sheet));
    // Neither reading the sheet nor init may decode a frame.
    EXPECT_FALSE(marker->holdsPixels());
    EXPECT_FALSE(panel->holdsPixels());

    const auto expected = sharperMarker();
    auto samePixels = [&](const platform::BitmapData& got) {
        if (got.width() != expected.width() || got.height() != expected.height()) return false;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                if (got.getPixel32(x, y) != expected.getPixel32(x, y)) return false;
        return true;
    };
    auto first = Embed::getAssetAsBitmap("marker");
    ASSERT_TRUE(first->bitmapData());
    EXPECT_TRUE(samePixels(*first->bitmapData()));
    EXPECT_TRUE(marker->holdsPixels());
    // Asking for one frame must not decode the other.
    EXPECT_FALSE(panel->holdsPixels());

    // A hundred frames without a request are enough for the marker to count as idle.
    for (int i = 0; i < 100; ++i) phone.render();
    EXPECT_FALSE(marker->holdsPixels());
    auto again = Embed::getAssetAsBitmap("marker");
    ASSERT_TRUE(again->bitmapData());
    EXPECT_TRUE(samePixels(*again->bitmapData()));
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

// A frame file that is missing, not its index's size, or whose pixels do not decode is reported
// once; that frame is then missing and the others serve.
TEST(EmbedPicturesTest, ABrokenSharperFrameFileIsReportedOnceAndThatFrameIsMissing) {
    auto undecodable = platform::encodePng(sharperMarker());
    const std::string idat = "IDAT";
    // The cut falls 8 bytes after the start of the name "IDAT": the 4 letters and the first 4
    // bytes of data stay. The header before it is whole, so the size reads correctly and only the
    // decoding fails.
    auto at = std::search(undecodable.begin(), undecodable.end(), idat.begin(), idat.end());
    ASSERT_NE(at, undecodable.end());
    undecodable.erase(at + 8, undecodable.end());
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> bytes;
        const char* fault;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "is missing"},
        {"another size", platform::encodePng(platform::BitmapData(5, 3, true, phonetest::kGreen)), "not the frame"},
        {"not a picture", std::vector<std::uint8_t>{'n', 'o', 't'}, "not the frame"},
        {"pixels that do not decode", undecodable, "does not decode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Phone phone(1080, 1920);
        installSharperSheet(phone, {{"density", 1.5}});
        // The index is left as it is and only the marker's file is spoiled, so the sharper sheet
        // itself is still accepted.
        const fs::path file = phone.folders.application() / "embed/spritesheet_4_hd/marker.png";
        fs::remove(file);
        if (c.bytes) support::writeBytes(file, *c.bytes);
        phone.faults.clear();
        Embed::init();
        // Asked for twice to show that the second request does not report the same fault again.
        for (int i = 0; i < 2; ++i) {
            auto marker = Embed::getAssetAsBitmap("marker");
            ASSERT_TRUE(marker->bitmapData());
            EXPECT_EQ(marker->bitmapData()->width(), 0);
        }
        // Counts only the reports that name this file and this fault, whether they came during
        // init or on a request.
        auto reported = std::count_if(phone.faults.begin(), phone.faults.end(), [&](const std::string& f) {
            return f.find("spritesheet_4_hd/marker.png") != std::string::npos && f.find(c.fault) != std::string::npos;
        });
        EXPECT_EQ(reported, 1);
        phone.faults.clear();
        auto panel = Embed::getAssetAsBitmap("panel");
        ASSERT_TRUE(panel->bitmapData());
        // 80 pixels wide means that the panel still comes from the sharper sheet; the plain one
        // has 40.
        EXPECT_EQ(panel->bitmapData()->width(), 80);
        EXPECT_EQ(panel->bitmapData()->getPixel32(0, 0), phonetest::kRed);
        EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    }
}

// One way of getting a picture from Embed: make hands out the object, and picture finds the Bitmap
// in it, since some calls return the Bitmap itself and others a Sprite around it.
struct Handout {
    const char* what;
    std::function<std::shared_ptr<platform::DisplayObject>()> make;
    std::function<std::shared_ptr<platform::Bitmap>(platform::DisplayObject&)> picture;
};

std::shared_ptr<platform::Bitmap> itself(platform::DisplayObject& o) {
    return std::dynamic_pointer_cast<platform::Bitmap>(o.self());
}
// The cast is unchecked, so this fits only the rows whose make returns a Sprite.
std::shared_ptr<platform::Bitmap> firstChild(platform::DisplayObject& o) {
    return std::dynamic_pointer_cast<platform::Bitmap>(static_cast<platform::Sprite&>(o).getChildAt(0));
}

TEST(EmbedPicturesTest, APictureFreesItsPixelsTheFirstTimeItLeavesTheStageButNotWhenHidden) {
    Phone phone(768, 1024);
    const Handout handouts[] = {
        {"frame bitmap", [] { return Embed::getAssetAsBitmap("pic101"); }, itself},
        {"anchored frame", [] { return Embed::getAssetAsSprite("pic101", Embed::CENTER); }, firstChild},
        {"stand-alone picture", [] { return Embed::getEmbedAsSprite("about1"); }, firstChild},
    };
    for (const auto& h : handouts) {
        SCOPED_TRACE(h.what);
        auto holder = platform::make<platform::Sprite>();
        auto shown = h.make();
        auto picture = h.picture(*shown);
        ASSERT_TRUE(picture);
        // Held here because the picture drops its own reference when it leaves the stage, and the
        // test still has to ask whether the pixels were disposed.
        auto pixels = picture->bitmapData();
        holder->setX(200);
        holder->setY(200);
        holder->addChild(shown);
        // A point two pixels inside the picture's top left corner. For the centred frame, placed
        // at -51 and -26, that is 200 - 51 + 2 = 151 across and 200 - 26 + 2 = 176 down.
        int probeX = int(200 + shown->x() + picture->x()) + 2, probeY = int(200 + shown->y() + picture->y()) + 2;
        phone.stage->addChild(holder);

        // Hidden for a whole rendered frame but still on the stage: the pixels must survive that,
        // or the picture could not be shown again.
        picture->setVisible(false);
        phone.render();
        picture->setVisible(true);
        EXPECT_FALSE(pixels->disposed());
        EXPECT_TRUE(isInked(phone.render().getPixel32(probeX, probeY)));

        // Removing an ancestor frees it too.
        phone.stage->removeChild(holder);
        EXPECT_TRUE(pixels->disposed());
        EXPECT_EQ(picture->bitmapData(), nullptr);
        // Once freed, the pixels do not return: the same object put back on the stage draws
        // nothing, so a picture needed again has to be asked for again.
        phone.stage->addChild(holder);
        EXPECT_FALSE(isInked(phone.render().getPixel32(probeX, probeY)));
        phone.stage->removeChild(holder);
    }
}

// Unlike the plain pictures, a panel may leave the stage and come back. The bitmap sits two levels
// down, in a container inside the returned sprite.
TEST(EmbedPicturesTest, ANineSlicePanelKeepsItsPixelsAfterLeavingTheStage) {
    Phone phone(540, 960);
    auto panel = Embed::getAssetAsSprite9Grid("panel", {0, 0, 120, 80});
    auto container = std::dynamic_pointer_cast<platform::Sprite>(panel->getChildAt(0));
    ASSERT_TRUE(container);
    auto sliced = std::dynamic_pointer_cast<platform::NineSlice>(container->getChildAt(0));
    ASSERT_TRUE(sliced);
    phone.stage->addChild(panel);
    phone.stage->removeChild(panel);
    ASSERT_TRUE(sliced->bitmapData());
    EXPECT_FALSE(sliced->bitmapData()->disposed());
}

TEST(EmbedPicturesTest, AMissingNameIsReportedAndAnEmptyPictureStandsIn) {
    Phone phone(540, 960);
    std::vector<std::string> reports;
    platform::setUncaughtErrorHook([&](const std::string&, const std::string& message) { reports.push_back(message); });
    auto bitmap = Embed::getAssetAsBitmap("no_such_frame");
    auto sprite = Embed::getEmbedAsSprite("no_such_picture", Embed::CENTER);
    // The hook refers to the local list of reports, so it is removed before the first ASSERT can
    // leave the test.
    platform::setUncaughtErrorHook(nullptr);

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("no_such_frame"), std::string::npos);
    // The stand-alone name is reported with its density suffix, because each density has a file of
    // its own.
    EXPECT_NE(reports[1].find("no_such_picture_4"), std::string::npos);
    EXPECT_EQ(bitmap->width(), 0);
    EXPECT_EQ(sprite->width(), 0);
    phone.stage->addChild(sprite);
    phone.render();
}

}  // namespace

// Read ahead, the sharper sheet goes with the phone it was read for: a 1080 x 1920 start takes
// it without reading again, and a sheet read for a phone of the same density at asset scale 1
// is not taken there.
TEST(EmbedPicturesTest, ASheetReadAheadIsTakenOnlyWhereItsSharpnessFits) {
    Phone phone(1080, 1920);
    installSharperSheet(phone, {{"density", 1.5}});
    Embed::Sheet plain = Embed::readSheet(540, 960);
    Embed::Sheet sharper = Embed::readSheet(1080, 1920);
    EXPECT_FALSE(plain.sharper);
    EXPECT_TRUE(sharper.sharper);

    Embed::init(std::move(plain));
    // The plain sheet was read for a smaller phone, so init reads its own, and 6 pixels show that
    // it found the sharper one.
    EXPECT_EQ(Embed::getAssetAsBitmap("marker")->bitmapData()->width(), 6);
    const fs::path app = phone.folders.application();
    // With the sharper files gone, a marker 6 pixels wide can only come from the sheet that was
    // read ahead.
    fs::remove_all(app / "embed/spritesheet_4_hd");
    fs::remove(app / "embed/spritesheet_json_4_hd.json");
    Embed::init(std::move(sharper));
    EXPECT_EQ(Embed::getAssetAsBitmap("marker")->bitmapData()->width(), 6);
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

// A stand-alone picture is decoded when it first shows, not when it is handed out; a file
// whose header reads but whose pixels do not is reported then and shows nothing.
TEST(EmbedPicturesTest, AStandAlonePictureIsDecodedWhenItFirstShows) {
    Phone phone(1080, 1920);
    installSharperSource(phone, kGoodIndex);
    std::shared_ptr<platform::Sprite> holder;
    auto picture = standAlone(holder);
    ASSERT_TRUE(picture && picture->bitmapData());
    EXPECT_FALSE(picture->bitmapData()->holdsPixels());
    // The width is known before any pixel is decoded, so the picture can be sized and placed at
    // once.
    EXPECT_EQ(picture->bitmapData()->width(), 21);
    EXPECT_DOUBLE_EQ(picture->width(), 14);
    phone.stage->addChild(holder);
    holder->setX(100);
    holder->setY(100);
    EXPECT_EQ(phone.render().getPixel32(100, 100), phonetest::kBlue);
    EXPECT_TRUE(picture->bitmapData()->holdsPixels());
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
    phone.stage->removeChild(holder);

    // The sharper file keeps its header and loses the rest of its pixel data.
    auto bytes = platform::encodePng(platform::BitmapData(21, 9, true, phonetest::kBlue));
    const std::string idat = "IDAT";
    auto at = std::search(bytes.begin(), bytes.end(), idat.begin(), idat.end());
    ASSERT_NE(at, bytes.end());
    // Keeps the 4 letters of "IDAT" and 4 bytes of data, so the size still reads as 21 x 9 and
    // matches the index.
    bytes.erase(at + 8, bytes.end());
    support::writeBytes(phone.folders.application() / "embed/about1_4_hd.png", bytes);
    auto broken = standAlone(holder);
    // Handing out the broken picture reports nothing yet; the fault appears only when the render
    // below tries to decode it.
    EXPECT_TRUE(phone.faults.empty());
    phone.stage->addChild(holder);
    holder->setX(100);
    holder->setY(100);
    EXPECT_NE(phone.render().getPixel32(100, 100), phonetest::kBlue);
    ASSERT_EQ(phone.faults.size(), 1u);
    EXPECT_NE(phone.faults[0].find("about1_4_hd.png does not decode"), std::string::npos);
    // After the failed decoding the pixels are given up, so later frames have nothing left to try.
    EXPECT_TRUE(broken->bitmapData()->disposed());
}
