/*
 * Builds the pack XML texts in memory with pugixml and returns them as strings, writing nothing to
 * disk. Each function fills its own document from plain source structs and hands it to
 * platform::xmlText, so they share no state and can be called in any order. Attributes come out in
 * the order they are appended, so moving a line here changes the bytes of the result. The pack
 * file also asks packSlot where each puzzle belongs, which makes puzzle order part of the data.
 */
#include "contentgen/packs/PacksXml.h"

#include "contentgen/packs/PacksLayout.h"
#include "platform/io/Xml.h"

namespace contentgen {

namespace {

// Content files carry version 0 until the content host serves a newer one.
constexpr const char* installedVersion = "0";

// Puts a comma before a word once the result holds text, so {"a", "b"} gives "a,b" and an empty
// list gives "".
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (auto& w : words) out += (out.empty() ? "" : ",") + w;
    return out;
}

}  // namespace

std::string packListXml(const std::vector<PackSource>& packs) {
    pugi::xml_document doc;
    auto list = doc.append_child("versions").append_child("packs");
    for (auto& pack : packs) {
        auto node = list.append_child("pack");
        node.append_attribute("id") = pack.id.c_str();
        node.append_attribute("name") = pack.name.c_str();
        node.append_attribute("desc") = pack.desc.c_str();
        node.append_attribute("android") = pack.android.c_str();
        node.append_attribute("pf") = pack.price.c_str();
        node.append_attribute("version") = installedVersion;
        node.append_attribute("pp") = pack.price.c_str();
    }
    return platform::xmlText(doc);
}

std::string packFileXml(const PackSource& pack) {
    pugi::xml_document doc;
    auto root = doc.append_child("versions").append_child("pack");
    pugi::xml_node round;
    int currentRound = -1;
    for (std::size_t i = 0; i < pack.puzzles.size(); ++i) {
        auto slot = packSlot(static_cast<int>(i), pack.highStakes);
        // A new round element opens when the slot's round differs from the last one, starting from
        // -1 so the first puzzle opens one. Puzzles of a round must therefore be neighbours, or
        // the element would appear twice. Round index 0 becomes "round1".
        if (slot.round != currentRound) {
            currentRound = slot.round;
            round = root.append_child(("round" + std::to_string(slot.round + 1)).c_str());
            round.append_attribute("name") =
                slot.round < roundCount ? ("Round " + std::to_string(slot.round + 1)).c_str() : "Pyramid";
        }
        auto game = round.append_child("game");
        game.append_attribute("id") = pack.puzzles[i].id.c_str();
        game.append_attribute("points") = slot.points;
        // Rounds from roundCount up are the pyramid, whose games carry no time of their own.
        if (slot.round < roundCount) game.append_attribute("time") = slot.seconds;
        game.append_attribute("words") = slot.words;
        game.append_attribute("version") = installedVersion;
    }
    return platform::xmlText(doc);
}

std::string puzzleXml(const PackPuzzle& puzzle) {
    pugi::xml_document doc;
    auto game = doc.append_child("game");
    game.append_child("answer").text() = joined(puzzle.answer).c_str();
    game.append_child("words").text() = joined(puzzle.decoys).c_str();
    return platform::xmlText(doc);
}

std::string updateXml(const std::vector<std::string>& localPaths, const std::string& baseUrl) {
    pugi::xml_document doc;
    auto list = doc.append_child("versions").append_child("xmls");
    for (auto& local : localPaths) {
        auto entry = list.append_child("xml");
        entry.append_attribute("version") = installedVersion;
        entry.append_attribute("global") = (baseUrl + "app/" + local).c_str();
        entry.append_attribute("local") = local.c_str();
    }
    return platform::xmlText(doc);
}

}  // namespace contentgen
