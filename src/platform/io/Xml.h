#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace platform {

// Elements nested deeper than this are refused: readers and writers of a document may walk it
// recursively, and no file of ours nests past a handful of levels.
inline constexpr std::size_t kMaxXmlDepth = 32;

// Parses a whole document (UTF-8, or any encoding a BOM names). Comments, processing
// instructions, whitespace-only text between elements and text outside the root are dropped,
// as pugixml does by default. Empty when the text is not well-formed, has other than one root
// element, or nests elements deeper than kMaxXmlDepth.
std::optional<pugi::xml_document> parseXml(std::string_view text);
std::optional<pugi::xml_document> parseXml(std::span<const std::uint8_t> bytes);

// UTF-8 text led by an XML declaration (the document's own one if it has it), indented by
// default.
std::string xmlText(const pugi::xml_document& document, bool indent = true);

}  // namespace platform
