#include "contentgen/packs/Packs.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "contentgen/packs/PacksSource.h"
#include "contentgen/packs/PacksText.h"
#include "contentgen/packs/PacksXml.h"

namespace contentgen {

namespace {

constexpr const char* defaultBaseUrl = "http://127.0.0.1:8642/";
constexpr const char* textTablePath = "xml/lang_en.xml";
constexpr const char* packListPath = "xml/packs2.xml";
// The installed manifest names the pack list by its older path and the pack files of the first
// six packs; the copy at that path keeps every entry pointing at a file that is there.
constexpr const char* manifestPackListPath = "xml/packs.xml";
constexpr std::size_t manifestPackFiles = 6;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string contentBaseUrl() {
    const char* env = std::getenv("CONTENT_BASE_URL");
    std::string base = env && *env ? env : defaultBaseUrl;
    if (base.back() != '/') base += '/';
    return base;
}

void generatePacks(const Context& ctx) {
    auto textTable = readText(ctx.content / textTablePath);
    checkTextTable(textTable);
    auto packs = loadPacks(ctx.content / "packs");

    // Everything is built first, so a broken source leaves the output folder untouched.
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back(textTablePath, std::move(textTable));
    files.emplace_back(packListPath, packListXml(packs));
    files.emplace_back(manifestPackListPath, packListXml(packs));
    std::vector<std::string> updatable{manifestPackListPath, textTablePath};
    for (auto& pack : packs) {
        auto folder = "vexlos/" + pack.id + "/";
        files.emplace_back(folder + "pack.xml", packFileXml(pack));
        if (updatable.size() < 2 + manifestPackFiles) updatable.push_back(folder + "pack.xml");
        for (auto& puzzle : pack.puzzles) files.emplace_back(folder + "xml/" + puzzle.id + ".xml", puzzleXml(puzzle));
    }
    files.emplace_back("xml/update.xml", updateXml(updatable, contentBaseUrl()));

    for (auto& [rel, text] : files) writeText(ctx, rel, text);
}

}  // namespace contentgen
