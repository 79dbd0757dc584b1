/*
 * Compares SHA-256 digests with known values and checks the shape and freshness of generated UUID
 * text.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/io/Crypto.h"

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(platform::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(platform::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // The explicit length keeps the zero byte and the b after it, so hashing must not stop at a
    // NUL.
    EXPECT_EQ(platform::sha256Hex(std::string("a\0b", 3)),
              "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138");
}

TEST(Uuid, LowerCaseCanonicalFormAndFresh) {
    // regex_match must cover the whole text, so upper case or extra characters fail.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    std::string first = platform::uuidText();
    std::string second = platform::uuidText();
    EXPECT_TRUE(std::regex_match(first, shape)) << first;
    EXPECT_TRUE(std::regex_match(second, shape)) << second;
    EXPECT_NE(first, second);
}
