/*
 * Feeds JSON text to ClipDocument::parse and checks what comes out: one complete document whose
 * fields are read back one by one, and a table of broken ones that must each give no document and
 * a message. Relative artwork names are looked up in the test data folder, so the good document
 * depends on box20.json being there.
 */
#include <gtest/gtest.h>

#include "platform/clip/ClipDocument.h"

using namespace platform;

namespace {
// TEST_DATA_DIR must be a string literal, as it is joined to "/clip" at compile time.
std::shared_ptr<const ClipDocument> parse(const std::string& text, std::string& error) {
    return ClipDocument::parse(text, TEST_DATA_DIR "/clip", error);
}
}  // namespace

TEST(ClipDocument, ReadsEveryPart) {
    std::string error;
    auto doc = parse(R"({"format": "clip", "version": 1, "frames": 20, "lottieFile": "box20.json",
        "bounds": {"x": -10, "y": -5, "w": 50, "h": 30},
        "labels": {"b": 9, "a": 3},
        "variables": {"on": true, "count": 2, "word": "hi"},
        "scripts": {"4": [{"if": "on", "then": [{"gotoAndStop": "b"}], "else": [{"set": "word", "value": "x"}]}]},
        "sounds": {"3": ["one", "two"], "9": "three"},
        "children": [{"name": "kid", "x": 1, "y": 2, "scaleX": 3, "clip": {"frames": 4}}]})",
                     error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->frames, 20);
    // The bounds say 50 by 30, so a width of 40 shows that they do not replace the artwork's size.
    EXPECT_EQ(doc->width, 40);  // from the Lottie
    EXPECT_EQ(doc->height, 20);
    EXPECT_EQ(doc->bounds, (Rectangle{-10, -5, 50, 30}));
    ASSERT_TRUE(doc->lottie);
    // `b` is written first but `a` comes out first, as its frame 3 is before 9.
    EXPECT_EQ(doc->labels, (std::vector<ClipLabel>{{"a", 3}, {"b", 9}}));
    // Numbers are held as double, even when written as 2; std::get throws if another type was
    // stored.
    EXPECT_EQ(std::get<double>(doc->variables.at("count")), 2);
    EXPECT_EQ(std::get<std::string>(doc->variables.at("word")), "hi");
    auto& script = doc->scripts.at(4);
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script[0].kind, ClipAction::Kind::If);
    ASSERT_EQ(script[0].then.size(), 1u);
    EXPECT_EQ(script[0].then[0].frame, 9);  // label resolved
    EXPECT_EQ(script[0].otherwise[0].kind, ClipAction::Kind::Set);
    EXPECT_EQ(doc->sounds.at(3), (std::vector<std::string>{"one", "two"}));
    // A single sound given as a plain string becomes a list of one.
    EXPECT_EQ(doc->sounds.at(9), (std::vector<std::string>{"three"}));
    ASSERT_EQ(doc->children.size(), 1u);
    EXPECT_EQ(doc->children[0].name, "kid");
    EXPECT_EQ(doc->children[0].scaleX, 3);
    // Only scaleX was written, so scaleY shows the default of 1.
    EXPECT_EQ(doc->children[0].scaleY, 1);
    EXPECT_EQ(doc->children[0].clip->frames, 4);
    EXPECT_FALSE(doc->children[0].clip->lottie);
}

TEST(ClipDocument, RefusesBrokenFiles) {
    // Valid by itself once put in braces, so each case built on it is refused for the part it
    // adds.
    const std::string head = R"("format": "clip", "version": 1, "frames": 10)";
    struct Case {
        const char* what;
        std::string text;
    };
    // With 10 frames, label frame 11 and goto frame 12 lie past the end. "../clip/box20.json"
    // leads back to a file that exists, so it is the way out of the folder that is refused. The
    // deep nesting must give an error, not exhaust the stack.
    const std::vector<Case> cases = {
        {"not JSON", "{\"format\": \"clip\""},
        {"not a clip", R"({"frames": 10})"},
        {"another version", R"({"format": "clip", "version": 2, "frames": 10})"},
        {"no frames", R"({"format": "clip", "version": 1, "frames": 0})"},
        {"label past the end", "{" + head + R"(, "labels": {"late": 11}})"},
        {"two labels on a frame", "{" + head + R"(, "labels": {"a": 2, "b": 2}})"},
        {"goto to no label", "{" + head + R"(, "scripts": {"2": [{"gotoAndPlay": "nowhere"}]}})"},
        {"goto past the end", "{" + head + R"(, "scripts": {"2": [{"gotoAndStop": 12}]}})"},
        {"unknown action", "{" + head + R"(, "scripts": {"2": [{"eval": "x"}]}})"},
        {"two verbs", "{" + head + R"(, "scripts": {"2": [{"stop": true, "sound": "x"}]}})"},
        {"undeclared variable", "{" + head + R"(, "scripts": {"2": [{"set": "typo", "value": 1}]}})"},
        {"script on no frame", "{" + head + R"(, "scripts": {"two": [{"stop": true}]}})"},
        {"artwork outside the folder", "{" + head + R"(, "lottieFile": "../clip/box20.json"})"},
        {"artwork missing", "{" + head + R"(, "lottieFile": "absent.json"})"},
        {"Lottie without layers", "{" + head + R"(, "lottie": {"w": 10, "h": 10, "ip": 0, "op": 5}})"},
        {"child without clip", "{" + head + R"(, "children": [{"name": "a"}]})"},
        {"nested past any clip", "{" + head + R"(, "lottie": )" + std::string(200000, '[') + std::string(200000, ']') + "}"},
    };
    for (auto& c : cases) {
        // Fresh for each case, so an earlier message cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(parse(c.text, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}
