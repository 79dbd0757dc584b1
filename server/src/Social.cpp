/*
 * Serves a small social network from a JSON fixture: the player, the friends and a generated
 * picture for each of them. loadFixture checks the file and builds the data, and mountSocial hands
 * it to the HTTP handlers, which share it read-only. Pictures are not stored: each request draws
 * one again from the id, so the same id and size give the same pixels.
 */
#include "Social.h"

#include <httplib.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "GameServer.h"

namespace mpserver {

namespace {

// Strict about id and name, lenient about installed: a missing or non-boolean value counts as
// false.
SocialUser readUser(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string() || !j.contains("name") || !j["name"].is_string())
        throw std::runtime_error("fixture: a user needs a text id and name");
    SocialUser u{j["id"].get<std::string>(), j["name"].get<std::string>(), false};
    if (!validId(u.id)) throw std::runtime_error("fixture: bad user id");
    auto installed = j.find("installed");
    u.installed = installed != j.end() && installed->is_boolean() && installed->get<bool>();
    return u;
}

// Most significant byte first, as PNG requires: 200 becomes 00 00 00 c8.
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The length counts the data alone, while the checksum covers the type and the data. type must
// have four characters.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                static_cast<uInt>(body.size()))));
}

}  // namespace

SocialFixture loadFixture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read fixture " + path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value, so it ends in the same
    // runtime_error as a wrong shape.
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("me") || !j.contains("friends") || !j["friends"].is_array())
        throw std::runtime_error("fixture " + path + ": expected {\"me\":..., \"friends\":[...]}");
    SocialFixture f;
    f.me = readUser(j["me"]);
    for (const auto& friendJson : j["friends"]) f.friends.push_back(readUser(friendJson));
    return f;
}

std::string picturePng(const std::string& id, int px) {
    // A xor-and-multiply hash that relies on unsigned wrap-around. Each channel takes seven bits
    // from a different byte of it, giving 64 to 191.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : id) h = (h ^ c) * 16777619u;
    unsigned char r = 64 + (h & 0x7f), g = 64 + ((h >> 8) & 0x7f), b = 64 + ((h >> 16) & 0x7f);
    std::string raw;
    raw.reserve(static_cast<std::size_t>(px) * (px * 3 + 1));
    for (int y = 0; y < px; ++y) {
        // Every PNG row starts with a filter byte, zero meaning unfiltered, so a row of 50 pixels
        // takes 151 bytes.
        raw += '\0';
        for (int x = 0; x < px; ++x) {
            // A light disc on the coloured ground, so scaling and cropping show.
            int dx = 2 * x - px, dy = 2 * y - px;
            bool disc = dx * dx + dy * dy < px * px / 4;
            // The disc's channels come out between 208 and 239, above the ground's highest value
            // of 191. Its radius is a quarter of the side.
            raw += static_cast<char>(disc ? 255 - r / 4 : r);
            raw += static_cast<char>(disc ? 255 - g / 4 : g);
            raw += static_cast<char>(disc ? 255 - b / 4 : b);
        }
    }
    uLongf packedLen = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedLen, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLen, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    // compressBound gave an upper limit; compress2 has since set packedLen to the real size.
    packed.resize(packedLen);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, static_cast<std::uint32_t>(px));
    put32(ihdr, static_cast<std::uint32_t>(px));
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

void mountSocial(httplib::Server& http, SocialFixture fixture) {
    // The handlers outlive this call and may run on several threads at once, so they share
    // ownership of constant data and need no lock.
    auto shared = std::make_shared<const SocialFixture>(std::move(fixture));
    http.Get("/social/me", [shared](const httplib::Request&, httplib::Response& res) {
        res.set_content(nlohmann::json{{"id", shared->me.id}, {"name", shared->me.name}}.dump(), "application/json");
    });
    http.Get("/social/friends", [shared](const httplib::Request&, httplib::Response& res) {
        auto data = nlohmann::json::array();
        for (const auto& f : shared->friends)
            data.push_back({{"id", f.id}, {"name", f.name}, {"installed", f.installed}});
        res.set_content(nlohmann::json{{"data", data}, {"paging", nlohmann::json::object()}}.dump(),
                        "application/json");
    });
    // Filled completely before the picture route captures it, and only read afterwards.
    auto known = std::make_shared<std::set<std::string>>();
    known->insert(shared->me.id);
    for (const auto& f : shared->friends) known->insert(f.id);
    http.Get(R"(/pictures/([^/]+)/picture)", [known](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.matches[1];
        if (!validId(id) || !known->count(id)) {
            res.status = 404;
            res.set_content("no such picture", "text/plain");
            return;
        }
        // Any other type, or none, gets the 50-pixel picture.
        bool large = req.get_param_value("type") == "large";
        res.set_content(picturePng(id, large ? 200 : 50), "image/png");
    });
}

}  // namespace mpserver
