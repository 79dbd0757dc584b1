#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// Writes each member of an object (a server reply) to the debug log as "name = value". The
// player never sees it, and a release run has no debug log: nothing is written until a
// developer's tool or a test sets one.
void objectTrace(const nlohmann::json& obj);

using DebugLog = std::function<void(const std::string& line)>;
void setDebugLog(DebugLog log);
