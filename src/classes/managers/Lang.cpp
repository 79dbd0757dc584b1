/*
 * Holds the current language and the loaded text table, and turns table entries into HTML strings.
 * Setting the language is what loads the table, so text() gives empty strings until then. A lookup
 * rebuilds the entry's markup from the parsed tree and then trims it; nothing is cached.
 */
#include "classes/managers/Lang.h"

#include "tesmo/mobile/updates/XMLUpdate.h"

namespace {

std::string& currentLanguage() {
    static std::string language = Lang::LANG_EN;
    return language;
}

XmlRoot& table() {
    static XmlRoot root;
    return root;
}

// Text of the table as HTML again: its entities were read as characters.
void appendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>' && !attribute) out += "&gt;";
        else if (c == '"' && attribute) out += "&quot;";
        else out += c;
    }
}

// An element without children is closed here by the slash; for others innerHtml writes the closing
// tag when it climbs out.
void appendOpenTag(std::string& out, pugi::xml_node element, bool empty) {
    out += '<';
    out += element.name();
    for (auto attribute : element.attributes()) {
        out += ' ';
        out += attribute.name();
        out += "=\"";
        appendEscaped(out, attribute.value(), true);
        out += '"';
    }
    out += empty ? "/>" : ">";
}

// An entry's inner markup as HTML: elements as tags, text escaped, character data as it is
// (it holds HTML already). Walks the tree without recursion, so any depth costs linear work.
std::string innerHtml(pugi::xml_node entry) {
    std::string out;
    // Goes down into a first child with continue, otherwise falls through to the climb below. A
    // null entry or one without children skips the loop and gives an empty string.
    for (auto node = entry.first_child(); node;) {
        switch (node.type()) {
        case pugi::node_element:
            appendOpenTag(out, node, !node.first_child());
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            break;
        case pugi::node_pcdata: appendEscaped(out, node.value(), false); break;
        case pugi::node_cdata: out += node.value(); break;
        default: break;
        }
        // Climbs until a node with a next sibling is found, closing each element it leaves. The
        // test against entry comes before the closing tag, so the entry's own tag is never
        // written.
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == entry) return out;
            out += "</";
            out += node.name();
            out += '>';
        }
        node = node.next_sibling();
    }
    return out;
}

std::string trimmed(const std::string& text) {
    constexpr const char* space = " \t\r\n";
    auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

}  // namespace

const std::string& Lang::language() { return currentLanguage(); }

void Lang::language(const std::string& value) {
    // Replaces the whole table even when the language stays the same, so don't keep nodes taken
    // from langXML() across this call.
    currentLanguage() = value;
    table() = XMLUpdate::quickLoadXML(TABLE_FILE);
}

const XmlRoot& Lang::langXML() { return table(); }

std::string Lang::text(std::string_view key) {
    // The key is copied into a string because child() needs a terminated text, which a string_view
    // does not promise.
    return trimmed(innerHtml(table().node().child(std::string(key).c_str())));
}
