/*
 * Turns small pieces of HTML into Pango markup, compares the result exactly and has Pango parse
 * it, since markup that Pango rejects could not be shown. A table covers tags, entities, white
 * space and options. Further tests feed in broken input, measure how output grows when tags cross,
 * and send escaped text on a round trip. Whatever the input, the markup has to come out well
 * nested.
 */
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <string>

#include "platform/text/HtmlText.h"

using platform::escapeHtml;
using platform::HtmlOptions;
using platform::htmlToPangoMarkup;

namespace {

// The null arguments say that attributes, text and accelerator are not wanted, just the verdict.
// error must start as null, and g_clear_error accepts it still being null after a success.
bool pangoAccepts(const std::string& markup) {
    GError* error = nullptr;
    bool ok = pango_parse_markup(markup.data(), static_cast<int>(markup.size()), 0, nullptr, nullptr, nullptr, &error);
    g_clear_error(&error);
    return ok;
}

// name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. options comes last with a default, so a case can leave it out.
struct Case {
    const char* name;
    std::string html;
    std::string markup;
    HtmlOptions options = {};
};

HtmlOptions condensed() {
    HtmlOptions o;
    o.condenseWhite = true;
    return o;
}

HtmlOptions singleLine() {
    HtmlOptions o;
    o.multiline = false;
    return o;
}

// Faces in the list pass through in the list's own spelling, while a face outside it, such as
// Arial in the table, turns into the default.
HtmlOptions bundledFaces() {
    HtmlOptions o;
    o.faces = {"Futura Medium", "Impact"};
    o.defaultFace = "Futura Medium";
    return o;
}

class HtmlToMarkup : public testing::TestWithParam<Case> {};

TEST_P(HtmlToMarkup, Converts) {
    const Case& c = GetParam();
    std::string out = htmlToPangoMarkup(c.html, c.options);
    EXPECT_EQ(out, c.markup);
    EXPECT_TRUE(pangoAccepts(out)) << out;
}

// Pango counts size in 1024ths of a point, so 20 becomes 20480 and +4 inside it (20 + 4) * 1024 =
// 24576. When an outer element closes first, the inner one is closed with it and reopened after
// it. Unknown tags and entities are escaped and shown, while a closer with no opener is dropped.
// The end of one paragraph and the start of the next make a single line break.
INSTANTIATE_TEST_SUITE_P(
    Table, HtmlToMarkup,
    testing::Values(
        Case{"Empty", "", ""},
        Case{"PlainText", "Hello world", "Hello world"},
        Case{"BreakForms", "a<br/>b<br>c<BR />d", "a\nb\nc\nd"},
        Case{"Paragraphs", "<p>one</p><p>two</p>end", "one\ntwo\nend"},
        Case{"NestedStyles", "<b>x<i>y<u>z</u></i></b>", "<b>x<i>y<u>z</u></i></b>"},
        Case{"CrossedTagsStillNest", "<b>x<i>y</b>z</i>", "<b>x<i>y</i></b><i>z</i>"},
        Case{"UnclosedTagsCloseAtEnd", "<b>bold <i>both", "<b>bold <i>both</i></b>"},
        Case{"StrayCloserDropped", "a</b>b</font>", "ab"},
        Case{"FontAttributes", "<font color=\"#FF0000\" size=\"20\" face=\"Impact\">r</font>",
             "<span foreground=\"#ff0000\" size=\"20480\" face=\"Impact\">r</span>", bundledFaces()},
        Case{"UpperCaseAndLooseQuoting", "<FONT COLOR='#00ff00' SIZE=14>x</FONT>",
             "<span foreground=\"#00ff00\" size=\"14336\">x</span>"},
        Case{"RelativeSizeNestsOnCurrent", "<font size=\"20\"><font size=\"+4\">x</font></font>",
             "<span size=\"20480\"><span size=\"24576\">x</span></span>"},
        Case{"UnknownFaceBecomesDefault", "<font face=\"Arial\">x</font>", "<span face=\"Futura Medium\">x</span>",
             bundledFaces()},
        Case{"FaceListTakesFirstKnownAnyCase", "<font face=\"Arial, impact\">x</font>", "<span face=\"Impact\">x</span>",
             bundledFaces()},
        Case{"BadColourIgnored", "<font color=\"red\">x</font>", "<span>x</span>"},
        Case{"Entities", "&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&nbsp;|", "&amp;&lt;&gt;\"'AB\u00a0|"},
        Case{"BareAmpersandAndUnknownEntities", "a & b &bogus; &#xZZ; &#0;", "a &amp; b &amp;bogus; &amp;#xZZ; &amp;#0;"},
        Case{"BareAngles", "1 < 2 > 0 x<", "1 &lt; 2 &gt; 0 x&lt;"},
        Case{"UnknownTagShownAsText", "<img src=\"http://x/y.png\">", "&lt;img src=\"http://x/y.png\"&gt;"},
        Case{"ScriptShownAsText", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        Case{"QuotedAngleInUnknownTagStaysText", "<img alt=\"<b>\">", "&lt;img alt=\"&lt;b&gt;\"&gt;"},
        Case{"CutOffTag", "x<b", "x&lt;b"},
        Case{"UnclosedQuoteInTag", "<font color=\"#ff0000>x", "&lt;font color=\"#ff0000&gt;x"},
        Case{"NewlinesKeptWithoutCondense", "a\r\nb\rc\n", "a\nb\nc\n"},
        Case{"CondenseWhite", "  a \n\t b  <br/>  c ", "a b\nc", condensed()},
        Case{"CondenseWhiteAcrossTags", "a <b> b</b>", "a <b>b</b>", condensed()},
        Case{"CondensedParagraphs", "<p>\n  one\n</p>\n<p>two</p>", "one\ntwo", condensed()},
        Case{"SingleLineIgnoresBreaks", "a<br>b<p>c</p>", "abc", singleLine()}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(HtmlText, AnyInputGivesMarkupPangoAccepts) {
    // Checked for validity alone, not for exact output. The numeric entities lie past the end of
    // Unicode, in the surrogate range and beyond 32 bits, and none may reach the markup as a
    // character.
    const char* inputs[] = {"<<<>>>&&&", "<b><i><u><font>", "</font></u></i></b>", "<font color=#zzz size=-99>x",
                            "<a href='x'>link</a>", "&#x110000;&#xD800;&#99999999999;", "<p><p></p></p><br/></br>",
                            "<b attr>x</b >", "<font face=\"A&quot;B\">q</font>", "<!-- note -->", "<b/>x<p/>y"};
    for (const char* in : inputs)
        for (bool condense : {false, true}) {
            HtmlOptions o;
            o.condenseWhite = condense;
            std::string out = htmlToPangoMarkup(in, o);
            EXPECT_TRUE(pangoAccepts(out)) << in << " -> " << out;
        }
}

// Also pins the depth limit: of twenty nested bold tags eight reach the markup, and the twelve
// left out still use up a closer each, so the text after them is not bold.
TEST(HtmlText, CrossedTagsCostOutputLinearInTheInput) {
    auto repeat = [](const std::string& text, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += text;
        return out;
    };
    // Each close ends an element that ever more elements were opened inside.
    struct Crossing {
        std::string open, close;
    };
    const Crossing crossings[] = {{"<b>x<i>", "</b>y"}, {"<font size=\"+1\"><u>", "</font>"}, {"<i><b><u>", "</i></b>"}};
    for (const auto& c : crossings) {
        // Puts all the openers first and then all the closers, so that many elements are open when
        // the crossing begins.
        auto crossed = [&](std::size_t n) { return repeat(c.open, n) + repeat(c.close, n); };
        const std::string small = crossed(250), large = crossed(1000);
        const std::string outSmall = htmlToPangoMarkup(small), outLarge = htmlToPangoMarkup(large);
        EXPECT_LT(outLarge.size(), 40 * large.size()) << c.open;
        // Four times the input, 250 against 1000 repeats, may give at most five times the output.
        // Reopening all the inner elements at each crossing would be quadratic, about sixteen
        // times.
        EXPECT_LT(outLarge.size(), 5 * outSmall.size()) << c.open;
        EXPECT_TRUE(pangoAccepts(outLarge)) << c.open;
    }
    // Formatting nested past any real text still shows its words, and its closes close it.
    EXPECT_EQ(htmlToPangoMarkup(repeat("<b>", 20) + "x" + repeat("</b>", 20) + "y"),
              repeat("<b>", 8) + "x" + repeat("</b>", 8) + "y");
}

TEST(HtmlText, EscapeHtmlShowsOutsideTextLiterally) {
    std::string name = "<b>Tom & \"Jerry's\"</b>";
    EXPECT_EQ(escapeHtml(name), "&lt;b&gt;Tom &amp; &quot;Jerry&apos;s&quot;&lt;/b&gt;");
    // Escaped text goes through the converter back to the same characters.
    char* text = nullptr;
    // The bold tags added here are real formatting, while the ones inside the name must come
    // through as plain characters.
    std::string markup = htmlToPangoMarkup("<b>" + escapeHtml(name) + "</b>");
    // A length of -1 means the string ends at its zero byte. On success Pango allocates text for
    // the caller, hence the g_free below.
    ASSERT_TRUE(pango_parse_markup(markup.c_str(), -1, 0, nullptr, &text, nullptr, nullptr));
    EXPECT_EQ(std::string(text), name);
    g_free(text);
}

}  // namespace
