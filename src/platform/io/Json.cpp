/*
 * Wraps the JSON library so that malformed text or an unexpected shape comes back as an empty
 * result or a fallback. parseJson scans the raw text for depth before the parser builds anything,
 * and the typed lookups all go through jsonMember.
 */
#include "platform/io/Json.h"

namespace platform {

bool jsonDepthWithin(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and
            // brackets after it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[1]]" passes and the third bracket of "[[[1]]]" is refused.
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test for depth above zero keeps a stray closer from wrapping the unsigned count.
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::json> parseJson(std::string_view text) {
    if (!jsonDepthWithin(text)) return std::nullopt;
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::string jsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const nlohmann::json* jsonMember(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    // Points into object, so it is valid only while that member exists.
    return it == object.end() ? nullptr : &*it;
}

double jsonNumber(const nlohmann::json& object, std::string_view key, double fallback) {
    auto* member = jsonMember(object, key);
    return member && member->is_number() ? member->get<double>() : fallback;
}

std::string jsonString(const nlohmann::json& object, std::string_view key, std::string fallback) {
    auto* member = jsonMember(object, key);
    return member && member->is_string() ? member->get<std::string>() : std::move(fallback);
}

bool jsonBool(const nlohmann::json& object, std::string_view key, bool fallback) {
    auto* member = jsonMember(object, key);
    return member && member->is_boolean() ? member->get<bool>() : fallback;
}

}  // namespace platform
