#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

struct Context {
    std::filesystem::path content;  // committed source data
    std::filesystem::path out;      // the application folder being written
};

// Writes a file under the output folder (folders created). Output must be deterministic:
// the same source gives the same bytes.
void writeFile(const Context& ctx, const std::string& rel, std::span<const std::uint8_t> bytes);
void writeText(const Context& ctx, const std::string& rel, std::string_view text);

}  // namespace contentgen
