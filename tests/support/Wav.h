#pragma once
// wav::writeWav: a short 16-bit PCM tone file of an exact length, for the sound tests.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace wav {

inline void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
inline void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A 16-bit PCM tone of exactly ms milliseconds (ms * rate must be a multiple of 1000).
inline void writeWav(const std::filesystem::path& file, int ms, int rate = 8000, int channels = 1) {
    const std::uint32_t frames = static_cast<std::uint32_t>(rate) * ms / 1000;
    const std::uint32_t dataBytes = frames * channels * 2;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames * channels; ++i)
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.3))));
}

}  // namespace wav
