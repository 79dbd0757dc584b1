/*
 * Checks the XML and JSON helpers on well formed, malformed and very deeply nested text. Both
 * parsers report bad input with an empty result and refuse nesting beyond a fixed limit, so
 * hostile depth cannot exhaust the stack. The rest covers writing documents back to text and JSON
 * getters that return a fallback instead of throwing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/Json.h"
#include "platform/io/Xml.h"

using platform::parseJson;
using platform::parseXml;

TEST(Xml, ParseDropsCommentsInstructionsAndLayoutWhitespace) {
    auto doc = parseXml(
        "<?xml version=\"1.0\"?>\n<!-- packs -->\n<packs>\n  <?editor keep?>\n  <pack id=\"1\">Caf&#xe9; &amp; co</pack>\n"
        "  <!-- inner -->\n  <pack id=\"2\"> </pack>\n</packs>\n");
    ASSERT_TRUE(doc);
    auto packs = doc->child("packs");
    ASSERT_TRUE(packs);
    // The declaration and the comment stand before packs in the text, so packs comes first only if
    // both were dropped.
    EXPECT_EQ(doc->first_child(), packs);
    std::vector<std::string> children;
    for (auto child : packs.children()) children.push_back(child.name());
    EXPECT_EQ(children, (std::vector<std::string>{"pack", "pack"}));
    EXPECT_STREQ(packs.first_child().text().get(), "Caf\xc3\xa9 & co");
    // The second pack held a single space, which counts as layout and leaves no text node.
    EXPECT_FALSE(packs.last_child().first_child());
}

TEST(Xml, MalformedTextIsRefused) {
    for (const std::string text : {"", "   ", "<a>", "<a></b>", "<a x=1/>", "text", "<a/><b/>", "<![CDATA[x]]><a/>"})
        EXPECT_FALSE(parseXml(text)) << text;
}

TEST(Xml, DeepNestingIsRefused) {
    // Builds the given number of nested elements around a text. The comment in each level and the
    // text at the bottom must not count towards the depth, since exactly kMaxXmlDepth elements are
    // still accepted.
    auto nested = [](std::size_t depth) {
        std::string open, close;
        for (std::size_t i = 0; i < depth; ++i) {
            open += "<e><!-- c -->";
            close = "</e>" + close;
        }
        return open + "deepest text" + close;
    };
    auto deepest = parseXml(nested(platform::kMaxXmlDepth));
    ASSERT_TRUE(deepest);
    EXPECT_FALSE(parseXml(nested(platform::kMaxXmlDepth + 1)));
    EXPECT_FALSE(parseXml(nested(100000)));
    // Wide is not deep.
    EXPECT_TRUE(parseXml("<r>" + std::string(20000, ' ') + nested(3) + nested(3) + "<a/><b>t</b></r>"));
}

TEST(Xml, BytesWithABomAndTextRoundTrip) {
    const std::string text = "\xef\xbb\xbf<r a=\"&lt;&quot;\">\xc3\xbc &gt; 1</r>";
    // Passing a span of bytes picks the byte overload; the BOM at the front has to be skipped, and
    // it is not written back below.
    auto doc = parseXml(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    ASSERT_TRUE(doc);
    EXPECT_STREQ(doc->child("r").attribute("a").value(), "<\"");

    // The source had no declaration, so xmlText adds one with the encoding. The quote and the
    // less-than sign are escaped again in the attribute.
    std::string saved = platform::xmlText(*doc, false);
    EXPECT_EQ(saved, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"&lt;&quot;\">\xc3\xbc &gt; 1</r>");
    auto again = parseXml(platform::xmlText(*doc));
    ASSERT_TRUE(again);
    EXPECT_STREQ(again->child("r").text().get(), "\xc3\xbc > 1");
}

TEST(Xml, DocumentWithItsOwnDeclarationKeepsOnlyThatOne) {
    // Built by hand because parseXml drops declarations, so a parsed document could not show this
    // case.
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    doc.append_child("r");
    EXPECT_EQ(platform::xmlText(doc, false), "<?xml version=\"1.0\"?><r/>");
}

TEST(Json, BadInputIsEmptyNotAnException) {
    const std::string bad[] = {"", " ", "{", "{\"a\":}", "[1,]", "nan", "{\"a\":1} x",
                               "'a'", "\"\xff\"", "{\"a\":1}{}", "// c\n1"};
    for (const auto& text : bad) EXPECT_EQ(parseJson(text), std::nullopt) << text;
    EXPECT_EQ(parseJson(" [1, \"x\", null] "), nlohmann::json({1, "x", nullptr}));
    // The text \"null\" is valid and gives a JSON null, which differs from the nullopt of a failed
    // parse.
    EXPECT_EQ(parseJson("null"), nlohmann::json());
}

TEST(Json, DeepNestingIsRefusedWithoutRecursing) {
    auto nested = [](std::size_t depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    EXPECT_TRUE(parseJson(nested(platform::kMaxJsonDepth, '[', ']')));
    EXPECT_EQ(parseJson(nested(platform::kMaxJsonDepth + 1, '[', ']')), std::nullopt);
    EXPECT_EQ(parseJson(nested(200000, '[', ']')), std::nullopt);
    // The same limit applies to objects, here with 200000 levels that are all properly closed, so
    // only the depth can be the reason for refusal.
    std::string objects;
    for (int i = 0; i < 200000; ++i) objects += "{\"a\":";
    EXPECT_EQ(parseJson(objects + "1" + std::string(200000, '}')), std::nullopt);
    // Brackets inside strings are text, not nesting.
    std::string text = "[\"" + nested(500, '[', ']') + "\\\"{\"]";
    // The escaped quote does not end the string, so the brace after it is still text; a depth
    // count that missed the escape would go wrong here.
    ASSERT_TRUE(parseJson(text));
}

TEST(Json, GettersFallBackOnMissingOrMistypedMembers) {
    auto doc = parseJson(R"({"n": 2.5, "s": "x", "b": true, "wrongN": "1", "wrongS": 1})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(platform::jsonNumber(*doc, "n"), 2.5);
    EXPECT_EQ(platform::jsonNumber(*doc, "wrongN", -1), -1);
    // The fallback is returned both for a missing member and for one of another type: the text
    // \"1\" is not converted to a number.
    EXPECT_EQ(platform::jsonNumber(*doc, "missing", 4), 4);
    EXPECT_EQ(platform::jsonString(*doc, "s"), "x");
    EXPECT_EQ(platform::jsonString(*doc, "wrongS", "d"), "d");
    EXPECT_TRUE(platform::jsonBool(*doc, "b"));
    // The number 2.5 is not taken as true; the result comes from the fallback.
    EXPECT_TRUE(platform::jsonBool(*doc, "n", true));
    EXPECT_EQ(platform::jsonMember(*doc, "missing"), nullptr);
    // A value that is no object has no members, so an array or a plain number gives null or the
    // fallback and no exception.
    EXPECT_EQ(platform::jsonMember(nlohmann::json::array({1}), "n"), nullptr);
    EXPECT_EQ(platform::jsonNumber(nlohmann::json(3), "n", 9), 9);
}

TEST(Json, TextNeverThrowsOnInvalidUtf8) {
    nlohmann::json value = {{"name", std::string("a\xff")}};
    // The stray byte is replaced by U+FFFD, three bytes in UTF-8, because the JSON library's
    // default dump throws on invalid UTF-8.
    EXPECT_EQ(platform::jsonText(value), "{\"name\":\"a\xef\xbf\xbd\"}");
}
