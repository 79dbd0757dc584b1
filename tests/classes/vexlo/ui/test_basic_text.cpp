/*
 * Builds text fields and currency amounts on a simulated phone and checks their defaults,
 * measurements and drawn pixels. Tests that build a field make a Phone first, because expected
 * sizes are given through Size::sf, which depends on the stage scale. The pixel checks draw a
 * field into a transparent bitmap and look at alpha, either counting ink or comparing with a
 * second field. Two families of behaviour are covered: plain fields, with their shrinking,
 * wrapping, markup and bitmap copies, and amounts, with their thousands grouping and the icon
 * placed to their left.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "support/game/Phone.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/ScreenTitle.h"
#include "platform/core/Bitmap.h"

namespace {

using phonetest::Phone;

// Shifting a 32-bit ARGB pixel right by 24 leaves its alpha, 0 to 255. The comparison yields 0 or
// 1, which is what gets added, so faint anti-aliased edges of alpha 64 or less do not count as
// ink.
int inkedPixels(const platform::BitmapData& b) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += (b.getPixel32(x, y) >> 24) > 64;
    return n;
}

TEST(BasicTextTest, HouseDefaultsAtTheStageScale) {
    Phone phone(1080, 1920);  // stage scale 2.7
    BasicText plain("Ready");
    const auto& f = plain.defaultTextFormat();
    EXPECT_EQ(f.size, Size::sf(18));
    EXPECT_EQ(f.color, 0xFFFFFFu);
    EXPECT_EQ(f.font, "Futura Medium");
    EXPECT_EQ(f.align, platform::TextFormat::Center);
    EXPECT_FALSE(f.bold);
    EXPECT_FALSE(plain.mouseEnabled());
    EXPECT_TRUE(plain.embedFonts());

    // A fractional size loses its fraction before it is scaled: 17.5 becomes 17, and 17 * 2.7 =
    // 45.9 ends as 45. Scaling first would give 47.25 and so 47, which is why 17.5 is the value
    // tried here.
    BasicText custom("Ready", {.size = 17.5, .color = 0x112233, .font = "Impact", .align = "left"});
    EXPECT_EQ(custom.defaultTextFormat().size, Size::sf(17));  // 45, not sf(17.5) = 47
    EXPECT_EQ(custom.defaultTextFormat().color, 0x112233u);
    EXPECT_EQ(custom.defaultTextFormat().font, "Impact");
    EXPECT_EQ(custom.defaultTextFormat().align, platform::TextFormat::Left);

    ScreenTitle title("Settings");
    EXPECT_EQ(title.defaultTextFormat().size, Size::sf(30));
    EXPECT_EQ(title.defaultTextFormat().font, "Impact");
    // The left edge is an exact fifth of the stage width, 216 here, and is not rounded, while the
    // top goes through Size::sf and so is a scaled whole number: 18 * 2.7 = 48.6 gives 48.
    EXPECT_EQ(title.x(), 0.2 * 1080);
    EXPECT_EQ(title.y(), Size::sf(18));
}

// Asking for bold must leave the picture unchanged, so two fields that differ in that flag alone
// are compared pixel by pixel. The widths are asserted first because the loops read both pictures
// at coordinates taken from the regular one.
TEST(BasicTextTest, BoldShowsTheRegularFace) {
    Phone phone(400, 700);
    auto regular = platform::make<BasicText>("Same words");
    auto bold = platform::make<BasicText>("Same words", TextInfo{.bold = true});
    auto a = regular->bitmap(), b = bold->bitmap();
    ASSERT_EQ(a->bitmapData()->width(), b->bitmapData()->width());
    for (int y = 0; y < a->bitmapData()->height(); ++y)
        for (int x = 0; x < a->bitmapData()->width(); ++x)
            ASSERT_EQ(a->bitmapData()->getPixel32(x, y), b->bitmapData()->getPixel32(x, y));
}

TEST(BasicTextTest, MaxWidthShrinksAWideTextAndLeavesANarrowOne) {
    Phone phone(400, 700);
    const std::string wide = "A rather long line of text for a label";
    // Measured on a field without a limit, so the limits below follow from the font in use instead
    // of being fixed numbers. The guard of 150 means that two thirds of it is still above 100,
    // room enough for the short text to stay unscaled.
    double natural = BasicText(wide).textWidth();
    ASSERT_GT(natural, 150);

    BasicText field(wide, {.maxWidth = natural * 2 / 3});
    EXPECT_DOUBLE_EQ(field.scaleX(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(field.scaleY(), 2.0 / 3);
    // textWidth does not include the field's scale, so it has to be multiplied by scaleX to give
    // the width on screen. The small allowance covers floating-point error in that product.
    EXPECT_LE(field.textWidth() * field.scaleX(), natural * 2 / 3 + 1e-9);

    BasicText narrow("Hi", {.maxWidth = natural * 2 / 3});
    EXPECT_EQ(narrow.scaleX(), 1);
    // The same field given a short text afterwards shows it at full size.
    field.updateText("Hi", {.maxWidth = natural * 2 / 3});
    // The field still carried a scale of 2/3 from the long text. An update that only ever shrank
    // would leave "Hi" at that scale, so both axes must be put back to 1.
    EXPECT_EQ(field.scaleX(), 1);
    EXPECT_EQ(field.scaleY(), 1);
}

TEST(BasicTextTest, LinesWidthAndHeight) {
    Phone phone(400, 700);
    // A run of spaces collapses to one, as in HTML, and the <br/> tag turns into a newline in the
    // plain text, which gives two lines.
    BasicText lines("one   two<br/>three", {.multi = true});
    EXPECT_EQ(lines.text(), "one two\nthree");
    EXPECT_EQ(lines.numLines(), 2);

    BasicText wrapped("words that will not fit on one line of this box", {.multi = true, .wordWrap = true, .width = 120});
    EXPECT_NEAR(wrapped.width(), 120, 1e-9);
    EXPECT_GT(wrapped.numLines(), 1);

    // A fixed width without wrapping sets the width alone; the height still follows the text, with
    // nothing added above or below.
    BasicText fixed("Fixed", {.width = 150});
    EXPECT_NEAR(fixed.width(), 150, 1e-9);
    EXPECT_NEAR(fixed.height(), fixed.textHeight(), 1e-9);
}

// Rows of a picture holding ink (alpha above 64) at or below row `from`.
int inkedRowsFrom(const platform::BitmapData& b, int from) {
    int rows = 0;
    // A negative start is raised to row 0, and a start at or past the bottom skips the loop and
    // gives 0.
    for (int y = std::max(from, 0); y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if ((b.getPixel32(x, y) >> 24) > 64) {
                ++rows;
                // One inked pixel is enough for a row; without this break the function would count
                // pixels, not rows.
                break;
            }
    return rows;
}

// A field that sizes itself is as tall as its text, so fields stack without the gutters,
// yet it looks as a field with gutters does: descenders still show below its height.
TEST(BasicTextTest, HeightIsTheTextsHeightAndTheTextStillDrawsWhole) {
    Phone phone(1080, 1920);
    struct Case {
        const char* name;
        const char* text;
        TextInfo info;
    };
    // In each case the last line holds a letter that reaches below the baseline, such as g, y, p
    // or j. The check for ink below the field's height depends on that, so a new case needs such a
    // letter too.
    const Case cases[] = {
        {"single line", "Gypsy jig", {}},
        {"several lines", "Gypsy<br/>jig", {.multi = true}},
        {"wrapped", "gypsy jigs go by quietly", {.multi = true, .wordWrap = true, .width = 120}},
        {"fixed width", "Gypsy jig", {.width = 300}},
        {"shrunk", "Gypsy jigs go by quietly enough", {.maxWidth = 100}},
        {"left, sized again", "Gypsy", {.align = "left"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = platform::make<BasicText>(c.text, c.info);
        EXPECT_NEAR(field->height(), field->textHeight() * field->scaleY(), 1e-9);

        // The same text in a plain field of the phone's kind (gutters above and below).
        auto reference = platform::make<platform::TextField>();
        reference->setDefaultTextFormat(field->defaultTextFormat());
        reference->setMultiline(field->multiline());
        reference->setCondenseWhite(field->condenseWhite());
        reference->setWordWrap(field->wordWrap());
        reference->setHtmlText(c.text);
        // A self-sizing reference finds its own height, gutters included. A field of fixed width
        // does not size itself, so its reference is given the same width and a height made of the
        // text plus one gutter above and one below.
        if (field->autoSize() != platform::TextFieldAutoSize::None) {
            reference->setAutoSize(platform::TextFieldAutoSize::Left);
        } else {
            reference->setWidth(field->width());
            reference->setHeight(field->textHeight() + 2 * platform::TextField::gutter);
        }
        // width() includes the field's scale but lines are broken at the unscaled width. The
        // reference is not scaled, so it gets the width divided by scaleX; otherwise a shrunk
        // field and its reference could wrap differently.
        if (field->wordWrap()) reference->setWidth(field->width() / field->scaleX());
        EXPECT_NEAR(reference->height(), field->textHeight() + 2 * platform::TextField::gutter, 1e-9);

        // Drawn alone, and inside a translucent sprite (composed as one layer), the field
        // shows exactly what the reference shows, though it is shorter.
        const int w = static_cast<int>(reference->width()) + 4, h = static_cast<int>(reference->height()) + 4;
        auto ref = std::make_shared<platform::BitmapData>(w, h, true, 0);
        ref->draw(*reference);
        auto own = std::make_shared<platform::BitmapData>(w, h, true, 0);
        // The comparison also holds for the shrunk case, because draw paints the object without
        // its own scale: the field comes out at full size, like the reference.
        own->draw(*field);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(own->getPixel32(x, y), ref->getPixel32(x, y)) << x << "," << y;
        // The height is divided by the scale to match the unscaled drawing, and rounding up picks
        // the first row wholly below it. A height of 30.5 at scale 0.5 would give row 61. Ink from
        // there on proves that the descenders are not clipped.
        const int below = static_cast<int>(std::ceil(field->height() / field->scaleY()));
        EXPECT_GT(inkedRowsFrom(*own, below), 0);

        // Composed as one layer (a faded box) or cached as a picture, it still draws whole.
        for (bool cached : {false, true}) {
            auto holder = platform::make<platform::Sprite>();
            if (cached) holder->setCacheAsBitmap(true);
            else holder->setAlpha(0.99);
            // The picture to compare with was drawn without the field's scale. Here the field is
            // drawn as a descendant, where its scale would count, so it is set back to 1.
            field->setScaleX(1);
            field->setScaleY(1);
            holder->addChild(field);
            // The holder is drawn as a child of another sprite, not handed to draw itself, so that
            // its alpha or caching takes effect as it does in a display tree.
            auto outer = platform::make<platform::Sprite>();
            outer->addChild(holder);
            auto shown = std::make_shared<platform::BitmapData>(w, h, true, 0);
            shown->draw(*outer);
            // An alpha of 0.99 changes the pixel values slightly, so the pictures are compared by
            // whether a pixel is empty or not, and not by exact colour.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(shown->getPixel32(x, y) >> 24 == 0, own->getPixel32(x, y) >> 24 == 0)
                        << cached << " " << x << "," << y;
        }
    }
}

TEST(BasicTextTest, OutsideTextShowsAsItStandsAndBadMarkupNeverBlanksAField) {
    Phone phone(400, 700);
    const std::string name = "<b>Ann</b> & <img src=\"http://x/y.png\">";
    BasicText plain(name, {.plain = true});
    EXPECT_EQ(plain.text(), name);
    // Escaping covers the name alone. The <br/> added after it is still markup and becomes a
    // newline, while the name's own tags and its ampersand come out as typed.
    BasicText composed("Invite " + BasicText::escape(name) + "<br/>now", {.multi = true});
    EXPECT_EQ(composed.text(), "Invite " + name + "\nnow");
    // The same field, updated with outside text, still shows it literally.
    composed.updateText(name, {.plain = true});
    EXPECT_EQ(composed.text(), name);

    // An unclosed tag, a bad colour with a cut-off end tag, and stray brackets with an entity
    // lacking its semicolon. What is shown for them is left open; the text must not be empty and
    // some ink must appear.
    for (const char* broken : {"Tom & <i>Jerry", "<font color='#zz'>Odd</font", "a <<< b >>> &amp c"}) {
        SCOPED_TRACE(broken);
        auto field = platform::make<BasicText>(broken);
        EXPECT_FALSE(field->text().empty());
        EXPECT_GT(inkedPixels(*field->bitmap()->bitmapData()), 0);
    }
}

TEST(BasicTextTest, BitmapIsTheUnscaledFieldWithAMarginAndIsFreedOnRemoval) {
    Phone phone(1080, 1920);
    // The limit of 20 forces a scale below 1, so a bitmap made from the shrunk size would fail the
    // size checks that follow.
    BasicText field("Label", {.maxWidth = 20});
    ASSERT_LT(field.scaleX(), 1);
    auto picture = field.bitmap();
    // The margin is added before the sum is cut to a whole number. At this scale Size::sf(8) is
    // 21, from 8 * 2.7 = 21.6, so a text 100.4 wide would give a picture 121 wide.
    const int w = int(field.textWidth() + Size::sf(8)), h = int(field.textHeight() + Size::sf(8));
    EXPECT_DOUBLE_EQ(picture->width(), w);
    EXPECT_DOUBLE_EQ(picture->height(), h);
    // Twice the pixels it shows, so an owner that enlarges it keeps it sharp.
    EXPECT_EQ(picture->bitmapData()->width(), w * BasicText::kPixelDensity);
    EXPECT_EQ(picture->bitmapData()->height(), h * BasicText::kPixelDensity);
    // ...and the text is drawn at that density, not in its top-left quarter.
    int rightmostInk = -1;
    for (int y = 0; y < picture->bitmapData()->height(); ++y)
        for (int x = 0; x < picture->bitmapData()->width(); ++x)
            if (picture->bitmapData()->getPixel32(x, y) >> 24) rightmostInk = std::max(rightmostInk, x);
    // The pixel buffer is kPixelDensity times as wide as w. Text drawn at single density would end
    // before column w, so ink to the right of it shows that the drawing was enlarged with the
    // buffer.
    EXPECT_GT(rightmostInk, w);
    EXPECT_TRUE(picture->smoothing());
    EXPECT_GT(inkedPixels(*picture->bitmapData()), 0);

    // The pixel data is held separately because removal from the stage is what disposes of it, and
    // the check needs the object afterwards.
    auto pixels = picture->bitmapData();
    phone.stage->addChild(picture);
    phone.stage->removeChild(picture);
    EXPECT_TRUE(pixels->disposed());
}

struct AmountCase {
    const char* given;
    const char* shown;
};

// Covers the edges of grouping: three digits get no comma, a minus sign does not count as a digit,
// a fraction is rounded before grouping (2499.6 gives 2,500), and text that is not a number passes
// through unchanged.
TEST(CurrencyTextTest, AmountsAreGroupedInThousands) {
    for (AmountCase c : {AmountCase{"12500", "12,500"}, AmountCase{"10000", "10,000"}, AmountCase{"-2000", "-2,000"},
                         AmountCase{"999", "999"}, AmountCase{"0", "0"}, AmountCase{"1234567", "1,234,567"},
                         AmountCase{"2499.6", "2,500"}, AmountCase{"<free>", "<free>"}}) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(CurrencyText::formatAmount(c.given), c.shown);
    }
}

TEST(CurrencyTextTest, TheIconSitsLeftOfTheAmountAtSevenTenthsOfItsHeight) {
    Phone phone(1080, 1920);
    struct IconCase {
        const char* icon;
        double ratio;  // the coin frame is square, the pound frame 3:2
    };
    // "coins" and the pound sign both lead to the 3:2 frame, while "coin" gives the square one.
    for (IconCase c : {IconCase{"coin", 1.0}, IconCase{"coins", 1.5}, IconCase{"£", 1.5}}) {
        SCOPED_TRACE(c.icon);
        CurrencyText amount("12500", {.size = 20, .font = "Impact"}, c.icon);
        const auto& field = *amount.field();
        const auto& icon = *amount.icon();
        EXPECT_EQ(field.text(), "12,500");
        double textHeight = field.textHeight();
        EXPECT_NEAR(icon.height(), 0.7 * textHeight, 1e-6);
        EXPECT_NEAR(icon.width() / icon.height(), c.ratio, 1e-6);
        EXPECT_NEAR(icon.y(), 0.22 * textHeight, 1e-9);
        EXPECT_EQ(icon.x(), 0);
        EXPECT_NEAR(field.x(), icon.width() + Size::sf(1), 1e-9);
        EXPECT_EQ(field.y(), 0);

        double iconWidth = icon.width();
        // The references taken above are used again after the update, so the same field and icon
        // must be changed in place. The icon keeps its first size although the font doubles from
        // 20 to 40, and the amount therefore keeps its left edge.
        amount.updateText("7", {.size = 40, .font = "Impact"});
        EXPECT_EQ(field.text(), "7");
        EXPECT_EQ(icon.width(), iconWidth);
        EXPECT_NEAR(field.x(), iconWidth + Size::sf(1), 1e-9);
    }
}

}  // namespace
