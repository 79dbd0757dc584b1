#pragma once
#include <span>
#include <string_view>

namespace contentgen {

// Every key the game reads from the text table, in the table's order.
std::span<const std::string_view> textKeys();

// Checks the text table xml/lang_en.xml: root "language", "timestamp" first, then every key once
// with a non-empty text, nothing else, line breaks only as "<br/>" inside CDATA, and the share
// texts carrying their "[pack]" and "[x]" placeholders. Throws std::runtime_error otherwise.
void checkTextTable(std::string_view xml);

}  // namespace contentgen
