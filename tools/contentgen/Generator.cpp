/*
 * Writes generated output below ctx.out, with the text version passing its characters as raw bytes
 * to the binary one.
 */
#include "contentgen/Generator.h"

#include <fstream>
#include <stdexcept>

namespace contentgen {

void writeFile(const Context& ctx, const std::string& rel, std::span<const std::uint8_t> bytes) {
    auto path = ctx.out / rel;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps "\n" as one byte on Windows too; a failed open is caught by the check
    // after the write.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

void writeText(const Context& ctx, const std::string& rel, std::string_view text) {
    writeFile(ctx, rel, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace contentgen
