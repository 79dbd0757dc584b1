/*
 * Checks a text field by what it measures and what it paints. The tests set up a field, change it
 * through its setters, then compare its text, line count and size, or draw it into a transparent
 * bitmap and judge the pixels. The font registry is shared by the whole suite and filled once
 * before the first test, so sizes and pictures come from known font files. Format and text have an
 * order: the default format applies to text set after it. The last test puts two texts on stages
 * and compares partial redraws with full ones, frame by frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/core/Stage.h"
#include "platform/text/Fonts.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

const std::string betecknaDir = "/usr/share/fonts/truetype/beteckna/";
const std::string bebasDir = "/usr/share/fonts/opentype/bebas-neue/";

class TextFieldTest : public testing::Test {
protected:
    // Runs once for the suite, not before each test. Two files go in under one family name, so
    // that family has a bold file of its own, while the other family has a single file.
    static void SetUpTestSuite() {
        ASSERT_TRUE(Fonts::registerFont(betecknaDir + "BetecknaGS.ttf", "Futura Medium"));
        ASSERT_TRUE(Fonts::registerFont(betecknaDir + "BetecknaGS-Bold.ttf", "Futura Medium"));
        ASSERT_TRUE(Fonts::registerFont(bebasDir + "BebasNeue-Regular.otf", "Impact"));
    }

    static std::shared_ptr<TextField> field(const std::string& text, TextFormat format = {}) {
        auto tf = make<TextField>();
        // Must come before setText: a default format set later would leave this text in the old
        // one.
        tf->setDefaultTextFormat(format);
        tf->setText(text);
        return tf;
    }

    static TextFormat sized(double size, std::string font = "Futura Medium") {
        TextFormat f;
        f.size = size;
        f.font = std::move(font);
        return f;
    }

    // The bitmap starts fully transparent, so any alpha in the result was put there by the draw.
    static std::unique_ptr<BitmapData> drawn(DisplayObject& obj, int w = 200, int h = 60) {
        auto bmp = std::make_unique<BitmapData>(w, h, true, 0);
        bmp->draw(obj);
        return bmp;
    }

    // Compares alpha alone, so a change of colour with the same coverage counts as no difference.
    // The loops run over the size of a, and both bitmaps are expected to have that size.
    static int differingPixels(const BitmapData& a, const BitmapData& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
                // The casts to int come before the subtraction because unsigned values would wrap
                // below zero. A difference of up to 8 is tolerated: 200 against 192 is equal, 200
                // against 191 is not.
                int da = std::abs(int(p >> 24) - int(q >> 24));
                if (da > 8) ++n;
            }
        return n;
    }

    // Counts faint edge pixels as well as solid ones, so thicker strokes or an added line raise
    // the number.
    static int inkedPixels(const BitmapData& a) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if ((a.getPixel32(x, y) >> 24) > 0) ++n;
        return n;
    }
};

TEST_F(TextFieldTest, DefaultsOfThePhoneRuntime) {
    TextField tf;
    EXPECT_FALSE(tf.mouseEnabled());
    EXPECT_TRUE(tf.isInteractive());
    EXPECT_DOUBLE_EQ(tf.width(), 100);
    EXPECT_DOUBLE_EQ(tf.height(), 100);
    EXPECT_TRUE(tf.hitContent({99, 99}));  // an empty box still takes hits when enabled
    EXPECT_FALSE(tf.hitContent({101, 5}));
    // A field without text still reports one line, not zero.
    EXPECT_EQ(tf.numLines(), 1);

    tf.setWidth(240);
    tf.setHeight(30);
    EXPECT_DOUBLE_EQ(tf.width(), 240);
    EXPECT_DOUBLE_EQ(tf.height(), 30);
    EXPECT_DOUBLE_EQ(tf.scaleX(), 1);  // the box resized, nothing scaled
    EXPECT_DOUBLE_EQ(tf.scaleY(), 1);
}

// The same string goes in three ways: as plain text, as escaped HTML and as live HTML. The first
// two must give the same text and width; the third must lose its tags and decode its entity.
TEST_F(TextFieldTest, PlainTextShowsMarkupCharactersLiterally) {
    std::string raw = "<b>Tom</b> &amp; <font size='40'>Jerry</font>";
    auto plain = field(raw, sized(20));
    EXPECT_EQ(plain->text(), raw);
    auto escaped = make<TextField>();
    escaped->setDefaultTextFormat(sized(20));
    escaped->setHtmlText(escapeHtml(raw));
    EXPECT_EQ(escaped->text(), raw);
    EXPECT_DOUBLE_EQ(plain->textWidth(), escaped->textWidth());

    auto html = make<TextField>();
    html->setDefaultTextFormat(sized(20));
    html->setHtmlText(raw);
    EXPECT_EQ(html->text(), "Tom & Jerry");
    EXPECT_GT(html->textHeight(), plain->textHeight());  // the 40-pixel run is taller
}

TEST_F(TextFieldTest, BrokenHtmlNeverBlanksTheField) {
    using namespace std::string_literals;
    // The s suffix makes std::string literals that keep an embedded zero: "a\0b"s has three
    // characters, where a plain C string would end after the a. The other inputs are invalid
    // UTF-8, a font size beyond the range of double, and markup characters that form no tag.
    for (std::string html : {"\xff\xfe<b>x"s, "<font size='1e999'>big"s, "a\0b"s, "<<<&&&>>>"s}) {
        auto tf = make<TextField>();
        tf->setHtmlText(html);
        EXPECT_FALSE(tf->text().empty()) << html;
        EXPECT_GT(tf->textWidth(), 0) << html;
    }
}

struct AnchorCase {
    TextFieldAutoSize mode;
    std::function<double(const TextField&)> anchor;  // what must stay put
};

TEST_F(TextFieldTest, AutoSizeKeepsItsAnchor) {
    AnchorCase cases[] = {
        {TextFieldAutoSize::Left, [](const TextField& t) { return t.x(); }},
        {TextFieldAutoSize::Center, [](const TextField& t) { return t.x() + t.width() / 2; }},
        {TextFieldAutoSize::Right, [](const TextField& t) { return t.x() + t.width(); }},
    };
    for (auto& c : cases) {
        auto tf = make<TextField>();
        tf->setDefaultTextFormat(sized(20));
        tf->setX(100);
        // Taken while the field still has its default width of 100, so at x = 100 the anchors are
        // 100 for left, 150 for centre and 200 for right. Every later text is held to this first
        // value, so drift cannot build up unnoticed.
        double before = c.anchor(*tf);
        tf->setAutoSize(c.mode);
        // Short, long, then medium, so the box has to grow and also shrink again.
        for (const char* text : {"Hi", "A much longer line of text", "Mid length"}) {
            tf->setText(text);
            SCOPED_TRACE(text);
            EXPECT_NEAR(c.anchor(*tf), before, 1e-9);
            EXPECT_NEAR(tf->width(), tf->textWidth() + 4, 1e-9);
            EXPECT_NEAR(tf->height(), tf->textHeight() + 4, 1e-9);
        }
        // Guards the checks above: with text measured as zero wide they would hold for a box of 4
        // and prove nothing.
        EXPECT_GT(tf->width(), 4);
        tf->setWidth(500);  // the box keeps following its text
        EXPECT_NEAR(tf->width(), tf->textWidth() + 4, 1e-9);
    }
}

// The box is 4 wider than the room for text, so a width of 90 leaves 86 for a line. The one
// unwrapped line must be wider than that, or wrapping would have nothing to do.
TEST_F(TextFieldTest, WordWrapBreaksAtTheBoxWidthAndGrowsTheHeight) {
    const char* words = "one two three four five six seven eight nine ten eleven twelve";
    auto tf = field(words, sized(16));
    tf->setWidth(90);
    EXPECT_EQ(tf->numLines(), 1);
    double lineHeight = tf->textHeight();
    EXPECT_GT(tf->textWidth(), 86);

    // Wrapping is switched on before auto-size. Without wrapping, auto-size fits the width to the
    // text, and the 90 set above would be lost.
    tf->setWordWrap(true);
    tf->setAutoSize(TextFieldAutoSize::Left);
    EXPECT_GT(tf->numLines(), 3);
    EXPECT_LE(tf->textWidth(), 86);
    EXPECT_DOUBLE_EQ(tf->width(), 90);  // width stays, height follows
    // Shows that the height really grows with the lines while leaving half a line of slack: four
    // lines must be taller than 3.5 times the single line.
    EXPECT_GT(tf->textHeight(), lineHeight * (tf->numLines() - 0.5));
    EXPECT_NEAR(tf->height(), tf->textHeight() + 4, 1e-9);

    int lines = tf->numLines();
    // Changing the width must lay the text out again at once, with no new setText.
    tf->setWidth(200);
    EXPECT_LT(tf->numLines(), lines);
}

TEST_F(TextFieldTest, CondenseWhiteCollapsesHtmlWhiteSpace) {
    std::string html = "<p>  Hello \n\n   world  </p>";
    auto tf = make<TextField>();
    tf->setMultiline(true);
    tf->setHtmlText(html);
    // The two newlines in the source count as line breaks here, giving "Hello", an empty line and
    // "world".
    EXPECT_EQ(tf->numLines(), 3);
    // Set after the HTML on purpose: the field has to go back to its source and parse it again,
    // since the text laid out so far already contains the extra white space.
    tf->setCondenseWhite(true);
    EXPECT_EQ(tf->text(), "Hello world");
    EXPECT_EQ(tf->numLines(), 1);
}

TEST_F(TextFieldTest, DefaultFormatAppliesToLaterTextTextFormatToCurrent) {
    auto tf = field("Words", sized(12));
    double small = tf->textHeight();
    tf->setDefaultTextFormat(sized(30));
    EXPECT_DOUBLE_EQ(tf->textHeight(), small);
    tf->setText("Other");
    double large = tf->textHeight();
    // Going from 12 to 30 is a factor of 2.5, so more than double is a bound that leaves room for
    // rounding of font metrics.
    EXPECT_GT(large, small * 2);
    tf->setTextFormat(sized(12));
    EXPECT_DOUBLE_EQ(tf->textHeight(), small);
    tf->setText("Again");  // new text takes the default format again
    EXPECT_DOUBLE_EQ(tf->textHeight(), large);
}

// Each change runs on a fresh field whose dirty flag was cleared, so the flag seen afterwards can
// come from that one change alone. A setter that forgot to set it would leave an old picture on
// screen.
TEST_F(TextFieldTest, EveryVisibleChangeInvalidates) {
    std::pair<const char*, std::function<void(TextField&)>> changes[] = {
        {"text", [](TextField& t) { t.setText("new"); }},
        {"html", [](TextField& t) { t.setHtmlText("<b>new</b>"); }},
        {"format", [](TextField& t) { t.setTextFormat(sized(30)); }},
        {"wordWrap", [](TextField& t) { t.setWordWrap(true); }},
        {"autoSize", [](TextField& t) { t.setAutoSize(TextFieldAutoSize::Left); }},
        {"width", [](TextField& t) { t.setWidth(50); }},
        {"height", [](TextField& t) { t.setHeight(50); }},
    };
    for (auto& [name, change] : changes) {
        auto tf = field("old");
        tf->clearDirty();
        change(*tf);
        EXPECT_TRUE(tf->dirty()) << name;
    }
    auto tf = field("old");
    tf->clearDirty();
    tf->setDefaultTextFormat(sized(30));
    tf->setText("old");
    EXPECT_TRUE(tf->dirty());  // the same text in the new default format looks different
    tf->clearDirty();
    // Same text and same format as now: nothing looks different, so the field must stay clean and
    // cause no redraw.
    tf->setText("old");
    EXPECT_FALSE(tf->dirty());
}

// Eight letters at size 40 are far wider than the box of 60, and the bitmap is 200 wide, so text
// that is not clipped would show up to the right of the box.
TEST_F(TextFieldTest, DrawsInTheFormatColourInsideTheBox) {
    TextFormat f = sized(40);
    f.color = 0xFF0000;
    auto tf = field("HHHHHHHH", f);
    tf->setWidth(60);
    auto bmp = drawn(*tf, 200, 60);
    int red = 0;
    for (int y = 0; y < bmp->height(); ++y)
        for (int x = 0; x < bmp->width(); ++x) {
            std::uint32_t p = bmp->getPixel32(x, y);
            if ((p >> 24) == 0xFF && p == 0xFFFF0000u) ++red;
            // Column 60 is left out of the check, so a soft edge at the border is allowed; from 61
            // on, the alpha must be exactly zero.
            if (x >= 61) {
                EXPECT_EQ(p >> 24, 0u) << "drawn outside the box at " << x << "," << y;
            }
        }
    EXPECT_GT(red, 50);
}

// One run has its own colour and the other uses the default. The maximum is taken over both, so a
// coloured run that ignored the field's alpha would push it to 255.
TEST_F(TextFieldTest, AlphaAppliesToHtmlColoursToo) {
    auto holder = make<Sprite>();
    auto tf = make<TextField>();
    tf->setDefaultTextFormat(sized(40));
    tf->setHtmlText("<font color='#00ff00'>HH</font>HH");
    tf->setAlpha(0.5);
    holder->addChild(tf);
    auto bmp = drawn(*holder);
    unsigned maxAlpha = 0;
    for (int y = 0; y < bmp->height(); ++y)
        for (int x = 0; x < bmp->width(); ++x) maxAlpha = std::max(maxAlpha, bmp->getPixel32(x, y) >> 24);
    // Half of 255 is 127.5, so either way of rounding must pass.
    EXPECT_NEAR(int(maxAlpha), 128, 2);
}

// Past the cached picture's size limit the text is drawn straight, alpha and all.
TEST_F(TextFieldTest, HugeScaleDrawsWithoutThePicture) {
    auto holder = make<Sprite>();
    auto tf = make<TextField>();
    tf->setDefaultTextFormat(sized(12));
    tf->setAutoSize(TextFieldAutoSize::Left);
    tf->setText("H");
    tf->setAlpha(0.5);
    holder->addChild(tf);
    const double scale = 250;
    BitmapData bmp(2000, 2000, true, 0);
    // Read after the text is set, because auto-size changes the box to fit it.
    Point centre{tf->width() / 2, tf->height() / 2};
    // Maps the middle of the field to the middle of the bitmap. With a centre.x of 6 the offset is
    // 1000 - 1500 = -500, and 6 * 250 - 500 lands on 1000. The bar of the H lies near there, so
    // solid ink is in view.
    bmp.draw(*holder, {scale, 0, 0, scale, 1000 - centre.x * scale, 1000 - centre.y * scale});
    unsigned maxAlpha = 0;
    // Every fourth pixel in both directions is enough, as strokes at this scale are much wider
    // than four pixels, and it cuts the reads to a sixteenth.
    for (int y = 0; y < bmp.height(); y += 4)
        for (int x = 0; x < bmp.width(); x += 4) maxAlpha = std::max(maxAlpha, bmp.getPixel32(x, y) >> 24);
    EXPECT_NEAR(int(maxAlpha), 128, 2);
}

TEST_F(TextFieldTest, RedrawMatchesAndFollowsChanges) {
    auto tf = field("Score 10", sized(30));
    auto first = drawn(*tf);
    auto again = drawn(*tf);
    EXPECT_EQ(differingPixels(*first, *again), 0);
    // A sub-pixel move redraws at the new offset, then back gives the first picture.
    BitmapData shifted(200, 60, true, 0);
    shifted.draw(*tf, Matrix::translation(0.5, 0));
    EXPECT_GT(differingPixels(*first, shifted), 0);
    // The shifted draw in between must not leave its picture behind for this one. The bitmap made
    // inside the expression lives until the comparison is done.
    EXPECT_EQ(differingPixels(*first, *drawn(*tf)), 0);
    tf->setText("Score 99");
    EXPECT_GT(differingPixels(*first, *drawn(*tf)), 20);
}

// A family that was not registered falls back to Futura Medium, with the same width and the same
// pixels, and family names match without regard to case.
TEST_F(TextFieldTest, BundledFamiliesDifferAndUnknownFamiliesUseTheDefault) {
    auto futura = field("Hello Words", sized(30, "Futura Medium"));
    auto impact = field("Hello Words", sized(30, "Impact"));
    auto unknown = field("Hello Words", sized(30, "DejaVu Sans"));
    auto anyCase = field("Hello Words", sized(30, "impact"));
    EXPECT_NE(futura->textWidth(), impact->textWidth());
    EXPECT_GT(differingPixels(*drawn(*futura), *drawn(*impact)), 100);
    EXPECT_DOUBLE_EQ(unknown->textWidth(), futura->textWidth());
    EXPECT_EQ(differingPixels(*drawn(*unknown), *drawn(*futura)), 0);
    EXPECT_DOUBLE_EQ(anyCase->textWidth(), impact->textWidth());

    auto htmlUnknown = make<TextField>();
    htmlUnknown->setDefaultTextFormat(sized(30, "Impact"));
    // The field's default format asks for Impact, so a width equal to Futura's proves that an
    // unknown face in a tag falls back to the default family and not to the field's own.
    htmlUnknown->setHtmlText("<font face='Courier New'>Hello Words</font>");
    EXPECT_DOUBLE_EQ(htmlUnknown->textWidth(), futura->textWidth());
}

// Bold comes from the bold file or is thickened; BetecknaGS's own underline is a hairline,
// so the field draws a visible one.
TEST_F(TextFieldTest, BoldAndUnderlineShowInBothFamilies) {
    for (const char* family : {"Futura Medium", "Impact"}) {
        TextFormat f = sized(30, family);
        int regular = inkedPixels(*drawn(*field("Styled words", f)));
        // Two separate copies, so each differs from the regular format in one property.
        TextFormat bold = f, underline = f;
        bold.bold = true;
        underline.underline = true;
        auto tagged = make<TextField>();
        tagged->setDefaultTextFormat(f);
        tagged->setHtmlText("<u>Styled words</u>");
        // The 5 % margin keeps a few stray edge pixels from passing as a style: with 1000 inked
        // pixels in the regular text, more than 1050 are needed.
        EXPECT_GT(inkedPixels(*drawn(*field("Styled words", bold))), regular * 1.05) << family;
        EXPECT_GT(inkedPixels(*drawn(*field("Styled words", underline))), regular * 1.05) << family;
        EXPECT_GT(inkedPixels(*drawn(*tagged)), regular * 1.05) << family;
    }
}

TEST_F(TextFieldTest, RegisterBundledFindsTheAppFonts) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(TEST_BINARY_DIR) / "text-fonts";
    // Fonts left by an earlier run would make the first registerBundled succeed, where an empty
    // folder must fail.
    fs::remove_all(folder);
    fs::create_directories(folder);
    EXPECT_FALSE(Fonts::registerBundled(folder.string()));
    fs::copy_file(betecknaDir + "BetecknaGS.ttf", folder / "BetecknaGS.ttf");
    fs::copy_file(betecknaDir + "BetecknaGS-Bold.ttf", folder / "BetecknaGS-Bold.ttf");
    fs::copy_file(bebasDir + "BebasNeue-Regular.otf", folder / "BebasNeue-Regular.otf");
    EXPECT_TRUE(Fonts::registerBundled(folder.string()));
    auto families = Fonts::families();
    // Compares the exact list, so each family must appear once even though its files have been
    // registered more than once by now.
    EXPECT_EQ(families, (std::vector<std::string>{"Futura Medium", "Impact"}));
    EXPECT_FALSE(Fonts::registerFont((folder / "missing.ttf").string(), "Impact"));
    EXPECT_FALSE(Fonts::registerFont(__FILE__, "Impact"));  // not a font
    Fonts::setFontFolder("");
}

}  // namespace

// Texts on a stage that draws only what changed: the pixels of drawing everything, and a text
// that moved and stopped looks like one that was always there.
TEST_F(TextFieldTest, PartialRedrawOfMovingAndChangingTextsMatchesAFullRedraw) {
    // One stage with two texts at fractional positions. The members are built before the
    // constructor body runs, so both texts exist when they are placed and added.
    struct Scene {
        std::shared_ptr<Stage> stage = Stage::create(160, 90);
        std::shared_ptr<TextField> score = field("Score 10", sized(22)), title = field("Bird in hand", sized(18, "Impact"));
        explicit Scene(bool partial) {
            stage->setColor(0xf0e0c0);  // black text shows on it
            stage->setPartialRedraw(partial);
            score->setX(10.3);
            score->setY(5.6);
            title->setX(20);
            title->setY(50.25);
            stage->addChild(score);
            stage->addChild(title);
        }
    };
    // Copies the frame into a vector, so two frames can be compared whole with one EXPECT_EQ.
    auto pixels = [](BitmapData& f) {
        std::vector<std::uint32_t> px;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) px.push_back(f.getPixel32(x, y));
        return px;
    };
    // Both scenes get identical steps and differ in the redraw mode alone, so any unequal pixel
    // comes from the partial path.
    Scene part(true), full(false);
    // The empty steps matter too. The first renders the untouched scene; the pair after the moves
    // gives the texts frames in which to come to rest; the last leaves a frame with no change for
    // the check after the loop.
    std::vector<std::function<void(Scene&)>> steps = {
        [](Scene&) {},
        [](Scene& s) { s.score->setX(11.05); },
        [](Scene& s) { s.score->setX(12.8); s.title->setY(49.6); },
        [](Scene& s) { s.score->setX(14.75); s.title->setY(48.9); },
        [](Scene&) {},
        [](Scene&) {},
        [](Scene& s) { s.score->setText("Score 99"); },
        [](Scene& s) { s.title->setAlpha(0.5); },
        [](Scene& s) { s.stage->removeChild(s.score); },
        [](Scene&) {},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i](part);
        steps[i](full);
        EXPECT_EQ(pixels(part.stage->render()), pixels(full.stage->render())) << "step " << i;
    }
    EXPECT_FALSE(part.stage->frameChanged());

    // Stopped where a text was placed from the start. (Glyphs sit on whole pixels, so the places
    // are picked where the nearest-pixel showing and the exact one differ.)
    Scene moved(true), still(true);
    // Renders at every stop, so the text is really drawn in motion and leaves earlier places
    // behind to be cleared.
    for (double x : {10.7, 12.2, 14.3}) {
        moved.score->setX(x);
        moved.stage->render();
    }
    // Placed before the first render, so this stage has never shown the text anywhere else.
    still.score->setX(14.3);
    still.stage->render();
    // An extra frame without movement, in which the text can change from its moving look to its
    // resting one before the comparison.
    moved.stage->render();
    EXPECT_EQ(pixels(moved.stage->render()), pixels(still.stage->render()));
}
