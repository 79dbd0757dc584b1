#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Nesting deeper than this is refused before parsing: the library's own dump and the readers
// that walk a document recurse, and no file of ours nests past a couple of dozen levels.
inline constexpr std::size_t kMaxJsonDepth = 100;

// Whether no array or object in text nests deeper than maxDepth. One pass, no allocation; text
// that is not JSON at all may pass (the parser refuses it).
bool jsonDepthWithin(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

// Parses a whole JSON text; empty for anything that is not exactly one JSON value, or that nests
// deeper than kMaxJsonDepth. Never throws.
std::optional<nlohmann::json> parseJson(std::string_view text);

// Compact JSON text. Never throws: invalid UTF-8 in strings is written as U+FFFD.
std::string jsonText(const nlohmann::json& value);

// Member lookups that tolerate a missing member, a wrong type or a non-object.
const nlohmann::json* jsonMember(const nlohmann::json& object, std::string_view key);
double jsonNumber(const nlohmann::json& object, std::string_view key, double fallback = 0);
std::string jsonString(const nlohmann::json& object, std::string_view key, std::string fallback = {});
bool jsonBool(const nlohmann::json& object, std::string_view key, bool fallback = false);

}  // namespace platform
