/*
 * Checks percent-encoding against exact results, from single strings through form pairs to a whole
 * URL that gains a query.
 */
#include <gtest/gtest.h>

#include "platform/net/UrlEncode.h"

using platform::appendQuery;
using platform::formEncode;
using platform::urlEncode;

TEST(UrlEncode, KeepsOnlyUnreservedBytes) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    for (auto c : {Case{"Az09-._~", "Az09-._~"}, Case{"a b", "a%20b"}, Case{"&=?#+%/", "%26%3D%3F%23%2B%25%2F"},
                   Case{"\xC3\xBC\xE2\x98\x83", "%C3%BC%E2%98%83"}, Case{"", ""}})
        EXPECT_EQ(urlEncode(c.text), c.encoded) << c.text;
    // The length is given because a C string would stop at the zero byte, which must come out as
    // %00.
    EXPECT_EQ(urlEncode(std::string("a\0b", 3)), "a%00b");
}

TEST(UrlEncode, FormKeepsOrderAndEncodesBothSides) {
    EXPECT_EQ(formEncode({{"b k", "1&2"}, {"a", "x=y"}, {"a", ""}}), "b%20k=1%262&a=x%3Dy&a=");
    EXPECT_EQ(formEncode({}), "");
}

TEST(UrlEncode, AppendQueryKeepsExistingQueryAndFragment) {
    struct Case {
        const char* url;
        const char* query;
        const char* result;
    };
    // The joiner depends on the URL: ? where there is no query, & after one, and nothing where it
    // already ends in ? or &. A fragment stays last, since whatever follows # belongs to it.
    for (auto c : {Case{"http://h/p", "a=1", "http://h/p?a=1"}, Case{"http://h/p?x=2", "a=1", "http://h/p?x=2&a=1"},
                   Case{"http://h/p?", "a=1", "http://h/p?a=1"}, Case{"http://h/p?x=2&", "a=1", "http://h/p?x=2&a=1"},
                   Case{"http://h/p#top", "a=1", "http://h/p?a=1#top"},
                   Case{"http://h/p?x=2#top", "a=1", "http://h/p?x=2&a=1#top"}, Case{"http://h/p?x", "", "http://h/p?x"}})
        EXPECT_EQ(appendQuery(c.url, c.query), c.result) << c.url;
}
