/*
 * Builds the encoded text that requests carry. urlEncode works on single bytes, formEncode joins
 * its results into name=value pairs, and appendQuery places such a string into a URL without
 * encoding it again.
 */
#include "platform/net/UrlEncode.h"

namespace platform {

namespace {
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}
}  // namespace

std::string urlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, a byte from 0x80 up would be negative and c >> 4 would index
        // before the table. As unsigned, 0xE9 gives "%E9".
        auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string formEncode(const HttpVariables& variables) {
    std::string out;
    for (const auto& [name, value] : variables) {
        // Each pair adds at least "=", so out is empty only before the first one, even when names
        // and values are empty.
        if (!out.empty()) out += '&';
        out += urlEncode(name);
        out += '=';
        out += urlEncode(value);
    }
    return out;
}

std::string appendQuery(std::string_view url, std::string_view query) {
    if (query.empty()) return std::string(url);
    // The fragment is split off first, so a '?' inside it is not taken for a query. "/p?a=1#top"
    // with "b=2" becomes "/p?a=1&b=2#top", and "/p?" becomes "/p?b=2".
    auto hash = url.find('#');
    std::string_view base = url.substr(0, hash);
    std::string_view fragment = hash == std::string_view::npos ? std::string_view{} : url.substr(hash);
    std::string out(base);
    auto question = base.find('?');
    if (question == std::string_view::npos)
        out += '?';
    else if (out.back() != '?' && out.back() != '&')
        out += '&';
    out += query;
    out += fragment;
    return out;
}

}  // namespace platform
