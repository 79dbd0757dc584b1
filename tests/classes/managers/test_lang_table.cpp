#include <gtest/gtest.h>

#include "classes/managers/Lang.h"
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
</language>)");
    Lang::language("fr");

    EXPECT_EQ(Lang::language(), "fr");
    ASSERT_TRUE(Lang::langXML());
    EXPECT_STREQ(Lang::langXML().node().name(), "language");
    EXPECT_EQ(Lang::text("intro_single"), "Single Player");
    EXPECT_EQ(Lang::text("leave_msg"), "Leaving already?<br/>Sure?");
    EXPECT_EQ(Lang::text("game_next"), "Next");
    EXPECT_EQ(Lang::text("amount"), "Win & keep");
    EXPECT_EQ(Lang::text("no_such_key"), "");
}

TEST_F(LangTest, ATableThatCannotBeReadGivesEmptyTexts) {
    for (const char* broken : {"<language><intro_single>Single Player</intro_single>", "", "not xml at all"}) {
        SCOPED_TRACE(broken);
        folders.installed(Lang::TABLE_FILE, broken);
        Lang::language(Lang::LANG_EN);
        EXPECT_FALSE(Lang::langXML());
        EXPECT_EQ(Lang::text("intro_single"), "");
    }
    std::filesystem::remove(folders.application() / Lang::TABLE_FILE);
    Lang::language(Lang::LANG_EN);
    EXPECT_FALSE(Lang::langXML());
    EXPECT_EQ(Lang::text("intro_single"), "");
}

}  // namespace
