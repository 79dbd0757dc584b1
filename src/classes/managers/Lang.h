#pragma once
#include <string>
#include <string_view>

#include "tesmo/mobile/updates/XmlRoot.h"

// The text table: texts shown to the player, by key, from "xml/lang_en.xml".
class Lang {
public:
    static constexpr const char* LANG_EN = "en";
    static constexpr const char* TABLE_FILE = "xml/lang_en.xml";

    // The language last set; "en" until then.
    static const std::string& language();
    // Stores the language and loads the text table, which is the same file for every language.
    static void language(const std::string& value);

    // The table's root element; empty before it is loaded or when the file cannot be read.
    static const XmlRoot& langXML();
    // The text of a key as HTML for a text field: the element's inner markup (tags such as
    // <br/>, text, character data), white space around it cut; "" for a key the table lacks,
    // or when there is no table.
    static std::string text(std::string_view key);
};
