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
    currentLanguage() = value;
    table() = XMLUpdate::quickLoadXML(TABLE_FILE);
}

const XmlRoot& Lang::langXML() { return table(); }

std::string Lang::text(std::string_view key) {
    std::string out;
    for (auto part : table().node().child(std::string(key).c_str()).children())
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) out += part.value();
    return trimmed(out);
}
