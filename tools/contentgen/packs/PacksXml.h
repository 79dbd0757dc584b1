#pragma once
#include <string>
#include <vector>

#include "contentgen/packs/PacksSource.h"

namespace contentgen {

// The game's XML content files, as UTF-8 text in a fixed layout so every run gives the same bytes.

// xml/packs2.xml: the pack list in display order.
std::string packListXml(const std::vector<PackSource>& packs);

// vexlos/<pack id>/pack.xml: rounds 1 to 4 and the pyramid, with each slot's points, clock and grid.
std::string packFileXml(const PackSource& pack);

// vexlos/<pack id>/xml/<puzzle id>.xml: the answer and the decoys, "," between words.
std::string puzzleXml(const PackPuzzle& puzzle);

// xml/update.xml: one entry per updatable file, in the given order, each fetched from
// baseUrl + "app/" + its local path.
std::string updateXml(const std::vector<std::string>& localPaths, const std::string& baseUrl);

}  // namespace contentgen
