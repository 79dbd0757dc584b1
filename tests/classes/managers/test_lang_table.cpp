/*
 * Checks how Lang turns a language table into texts, and what it gives when the table can't be
 * used. Each test puts a table in the application folder, then calls Lang::language() and reads
 * the result through Lang::langXML() and Lang::text(). The table has to be in place before
 * language() is called, and the tests repeat that call after each rewrite, even for the same
 * language.
 */
#include <gtest/gtest.h>

#include "classes/managers/Lang.h"
#include "platform/io/Xml.h"
#include "platform/text/HtmlText.h"
#include "support/ContentFolders.h"

namespace {

class LangTest : public ::testing::Test {
protected:
    support::ContentFolders folders;
};

TEST_F(LangTest, TextsByKeyWithTheirLineBreaks) {
    folders.installed(Lang::TABLE_FILE, R"(<?xml version="1.0" encoding="UTF-8"?>
<language>
  <timestamp>0</timestamp>
  <intro_single>Single Player</intro_single>
  <leave_msg><![CDATA[Leaving already?<br/>Sure?]]></leave_msg>
  <!-- a note for translators -->
  <game_next>
    Next
  </game_next>
  <amount>Win &amp; keep</amount>
  <two_lines>First line<br/>Second line</two_lines>
  <styled>  <b>Bold<br />then</b>, <font color="#FF0000" face="A &amp; &quot;B&quot;">red</font> &lt;not a tag&gt; <![CDATA[<i>kept</i>]]> </styled>
  <only_markup><br/></only_markup>
</language>)");
    Lang::language("fr");

    EXPECT_EQ(Lang::language(), "fr");
    ASSERT_TRUE(Lang::langXML());
    EXPECT_STREQ(Lang::langXML().node().name(), "language");
    EXPECT_EQ(Lang::text("intro_single"), "Single Player");
    // Character data loses its CDATA wrapper and is otherwise returned as written, so the break
    // tag inside it reaches the caller like one written as markup.
    EXPECT_EQ(Lang::text("leave_msg"), "Leaving already?<br/>Sure?");
    // Line breaks and indentation around the text are trimmed.
    EXPECT_EQ(Lang::text("game_next"), "Next");
    // Texts are HTML: an entity of the table stays an entity, and markup outside character
    // data is kept as it was written.
    EXPECT_EQ(Lang::text("amount"), "Win &amp; keep");
    EXPECT_EQ(Lang::text("two_lines"), "First line<br/>Second line");
    // Several rules meet here: outer spaces go, the break tag loses its inner space, `&lt;` stays
    // escaped, and the CDATA part comes out as live markup. Inner spaces and attribute entities
    // are kept.
    EXPECT_EQ(Lang::text("styled"),
              "<b>Bold<br/>then</b>, <font color=\"#FF0000\" face=\"A &amp; &quot;B&quot;\">red</font> "
              "&lt;not a tag&gt; <i>kept</i>");
    EXPECT_EQ(Lang::text("only_markup"), "<br/>");
    EXPECT_EQ(Lang::text("no_such_key"), "");

    // The text fields' converter draws the kept break as a line break.
    const auto markup = platform::htmlToPangoMarkup(Lang::text("two_lines"));
    EXPECT_NE(markup.find("First line\nSecond line"), std::string::npos) << markup;
}

TEST_F(LangTest, NestedMarkupIsKeptToTheReadersDepthAndDeeperTablesAreRefused) {
    auto nestedText = [](std::size_t depth) {
        std::string nested;
        for (std::size_t i = 0; i < depth; ++i) nested += "<b>";
        nested += "x";
        for (std::size_t i = 0; i < depth; ++i) nested += "</b>";
        return nested;
    };
    // <language> and the entry take two levels of the reader's limit.
    const std::string deepest = nestedText(platform::kMaxXmlDepth - 2);
    // This lands exactly on the limit, so one more level of nesting would be too many.
    folders.installed(Lang::TABLE_FILE, "<language><deep>" + deepest + "</deep></language>");
    Lang::language(Lang::LANG_EN);
    ASSERT_TRUE(Lang::langXML());
    EXPECT_EQ(Lang::text("deep"), deepest);

    // Far past the limit, the whole table is refused rather than cut short. The text loaded just
    // before is gone as well, so a failed load doesn't leave the previous table in use.
    folders.installed(Lang::TABLE_FILE, "<language><deep>" + nestedText(200000) + "</deep></language>");
    Lang::language(Lang::LANG_EN);
    EXPECT_FALSE(Lang::langXML());
    EXPECT_EQ(Lang::text("deep"), "");
}

TEST_F(LangTest, ATableThatCannotBeReadGivesEmptyTexts) {
    // The first table holds a complete entry and lacks only the closing root tag, yet that entry
    // isn't returned: a table is used whole or not at all.
    for (const char* broken : {"<language><intro_single>Single Player</intro_single>", "", "not xml at all"}) {
        SCOPED_TRACE(broken);
        folders.installed(Lang::TABLE_FILE, broken);
        Lang::language(Lang::LANG_EN);
        EXPECT_FALSE(Lang::langXML());
        EXPECT_EQ(Lang::text("intro_single"), "");
    }
    // A table file that doesn't exist ends the same way as one that can't be parsed.
    std::filesystem::remove(folders.application() / Lang::TABLE_FILE);
    Lang::language(Lang::LANG_EN);
    EXPECT_FALSE(Lang::langXML());
    EXPECT_EQ(Lang::text("intro_single"), "");
}

}  // namespace
