/*
 * Formats each member of a JSON object as one line for a replaceable log function and ignores
 * other JSON values.
 */
#include "tesmo/utils/objectTrace.h"

#include "platform/io/Json.h"

namespace {
DebugLog& debugLog() {
    static DebugLog log;
    return log;
}
}  // namespace

void setDebugLog(DebugLog log) { debugLog() = std::move(log); }

void objectTrace(const nlohmann::json& obj) {
    auto& log = debugLog();
    if (!log || !obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const auto& value = it.value();
        // Strings are written bare, without JSON's quotes and escapes.
        log(it.key() + " = " + (value.is_string() ? value.get<std::string>() : platform::jsonText(value)));
    }
}
