/*
 * Wraps OpenSSL's digest and libuuid's generator, giving both results as lower-case text.
 */
#include "platform/io/Crypto.h"

#include <stdexcept>

#include <openssl/evp.h>
#include <uuid/uuid.h>

namespace platform {

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High four bits first, then the low four: byte 0x3c adds "3" and then "c".
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0f]);
    }
    return out;
}

std::string uuidText() {
    uuid_t id;
    uuid_generate(id);
    // 36 characters of text and the closing zero.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

}  // namespace platform
