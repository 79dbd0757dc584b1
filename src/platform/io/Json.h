#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Parses a whole JSON text; empty for anything that is not exactly one JSON value. Never throws.
std::optional<nlohmann::json> parseJson(std::string_view text);

// Compact JSON text. Never throws: invalid UTF-8 in strings is written as U+FFFD.
std::string jsonText(const nlohmann::json& value);

// Member lookups that tolerate a missing member, a wrong type or a non-object.
const nlohmann::json* jsonMember(const nlohmann::json& object, std::string_view key);
double jsonNumber(const nlohmann::json& object, std::string_view key, double fallback = 0);
std::string jsonString(const nlohmann::json& object, std::string_view key, std::string fallback = {});
bool jsonBool(const nlohmann::json& object, std::string_view key, bool fallback = false);

}  // namespace platform
