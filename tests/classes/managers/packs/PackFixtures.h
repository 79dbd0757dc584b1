#pragma once
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "classes/managers/packs/PackManager.h"
#include "platform/io/Xml.h"
#include "support/Files.h"

// Small pack lists and pack files for the pack model's tests.
namespace pack_fixtures {

struct ListEntry {
    std::string id;
    std::optional<std::string> price;  // no `pf` attribute when empty
};

inline std::string packListXml(const std::vector<ListEntry>& packs) {
    std::string xml = "<versions><packs>";
    for (const auto& pack : packs) {
        xml += "<pack id=\"" + pack.id + "\" name=\"Name " + pack.id + "\" desc=\"About " + pack.id +
               "\" android=\"board_" + pack.id + "\"";
        if (pack.price) xml += " pf=\"" + *pack.price + "\"";
        xml += " version=\"1\" pp=\"x\"/>";
    }
    return xml + "</packs></versions>";
}

// Round r (1..4) holds nine games "<id>_r<r>_<i>" worth 25 * r (the bonus 100 * r), 20 s,
// grid 9; round5 holds fifteen "<id>_p_<i>" at 150, 300, 600, 1200, 2400 by layer, grid 15.
// Rounds whose flag is false are left without games.
inline std::string packFileXml(const std::string& id, std::array<bool, 5> withGames = {true, true, true, true, true}) {
    std::string xml = "<versions><pack>";
    for (int r = 1; r <= 4; ++r) {
        xml += "<round" + std::to_string(r) + " name=\"Round\">";
        for (int i = 0; withGames[static_cast<std::size_t>(r - 1)] && i < 9; ++i)
            xml += "<game id=\"" + id + "_r" + std::to_string(r) + "_" + std::to_string(i) + "\" points=\"" +
                   std::to_string(i == 8 ? 100 * r : 25 * r) + "\" time=\"20\" words=\"9\" version=\"1\"/>";
        xml += "</round" + std::to_string(r) + ">";
    }
    xml += "<round5>";
    const int layerPoints[] = {150, 150, 150, 150, 150, 300, 300, 300, 300, 600, 600, 600, 1200, 1200, 2400};
    for (int i = 0; withGames[4] && i < 15; ++i)
        xml += "<game id=\"" + id + "_p_" + std::to_string(i) + "\" points=\"" + std::to_string(layerPoints[i]) +
               "\" words=\"15\"/>";
    return xml + "</round5></pack></versions>";
}

using support::writeFile;

// A reader over texts held in memory, keyed by relative path.
inline PackInstance::XmlReader memoryReader(std::vector<std::pair<std::string, std::string>> files) {
    return [files = std::move(files)](const std::string& rel) -> std::optional<pugi::xml_document> {
        for (const auto& [path, text] : files)
            if (path == rel) return platform::parseXml(text);
        return std::nullopt;
    };
}

}  // namespace pack_fixtures
