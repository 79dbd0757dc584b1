/*
 * Checks parseLaunchOptions, which turns a list of argument views into a filled LaunchOptions or
 * an error text. Two tables drive most of it: accepted command lines, each with a callback that
 * inspects the result, and rejected ones, each with words the error must contain. Both go through
 * the local parse helper, which passes no starting values. The last test covers the third outcome,
 * a request for help, and then supplies starting values of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/LaunchOptions.h"

using namespace platform;

namespace {

LaunchParse parse(const std::vector<std::string_view>& args) { return parseLaunchOptions(args); }

struct Good {
    std::vector<std::string_view> args;
    // Called only once the parse has succeeded, so the callback can read the options without
    // testing for them first.
    std::function<void(const LaunchOptions&)> expect;
};

struct Bad {
    std::vector<std::string_view> args;
    // Looked up as a substring of the error. The first case for an option can spell out the
    // message while the later ones repeat just its start.
    std::string errorMentions;
};

}  // namespace

TEST(LaunchOptions, DefaultsAreThePortraitPhoneInAWindow) {
    auto p = parse({});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->screenWidth, 540);
    EXPECT_EQ(p.options->screenHeight, 960);
    EXPECT_FALSE(p.options->headless);
    EXPECT_EQ(p.options->fps, 30);
    EXPECT_TRUE(p.options->storage.empty());
    EXPECT_TRUE(p.options->app.empty());
    EXPECT_FALSE(p.options->seed);
    // No advert network; a games service that lets the player in.
    EXPECT_EQ(p.options->adverts, "none");
    EXPECT_EQ(p.options->games, "on");
    // 540x960 over a five-inch diagonal.
    EXPECT_DOUBLE_EQ(p.options->effectiveDpi(), 220);
}

TEST(LaunchOptions, GoodValues) {
    const std::vector<Good> cases = {
        {{"--screen", "1080x1920"},
         [](auto& o) {
             EXPECT_EQ(o.screenWidth, 1080);
             EXPECT_EQ(o.screenHeight, 1920);
             EXPECT_EQ(o.portraitWidth(), 1080);
             EXPECT_EQ(o.portraitHeight(), 1920);
             // The density comes from the same five-inch diagonal as the default: the diagonal of
             // 1080x1920 is about 2202.9 pixels, and a fifth of that, 440.6, rounds to 441.
             EXPECT_DOUBLE_EQ(o.effectiveDpi(), 441);
         }},
        {{"--screen", "1920x1080"},
         [](auto& o) {
             // The portrait getters give the shorter side as the width whichever way round the
             // sides were typed, and the density does not depend on the order either.
             EXPECT_EQ(o.portraitWidth(), 1080);
             EXPECT_EQ(o.portraitHeight(), 1920);
             EXPECT_DOUBLE_EQ(o.effectiveDpi(), 441);
         }},
        {{"--screen=320x480", "--dpi", "160"},
         [](auto& o) {
             EXPECT_EQ(o.screenWidth, 320);
             EXPECT_DOUBLE_EQ(o.effectiveDpi(), 160);
         }},
        {{"--headless", "--script", "run.txt"},
         [](auto& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.script, "run.txt");
         }},
        {{"--headless", "--frames", "12", "--fps", "60"},
         [](auto& o) {
             EXPECT_EQ(o.frames, 12);
             EXPECT_EQ(o.fps, 60);
         }},
        {{"--storage", "/tmp/s", "--app", "content"},
         [](auto& o) {
             EXPECT_EQ(o.storage, "/tmp/s");
             EXPECT_EQ(o.app, "content");
         }},
        {{"--seed", "18446744073709551615"}, [](auto& o) { EXPECT_EQ(o.seed, 18446744073709551615ull); }},
        {{"--seed", "0"}, [](auto& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--fps", "1", "--fps", "24"}, [](auto& o) { EXPECT_EQ(o.fps, 24); }},
        {{"--adverts", "fill", "--games=refuse"},
         [](auto& o) {
             EXPECT_EQ(o.adverts, "fill");
             EXPECT_EQ(o.games, "refuse");
         }},
        {{"--adverts=silent", "--games", "off"},
         [](auto& o) {
             EXPECT_EQ(o.adverts, "silent");
             EXPECT_EQ(o.games, "off");
         }},
    };
    for (const auto& c : cases) {
        auto p = parse(c.args);
        // Stops the whole test at the first rejected case, because the next line dereferences the
        // options. The message reads args.front(), so a case must have at least one argument.
        ASSERT_TRUE(p.options) << c.args.front() << ": " << p.error;
        c.expect(*p.options);
    }
}

TEST(LaunchOptions, BadValuesSayWhat) {
    // The numeric cases sit just past the limits: 241 is one above the top frame rate, and
    // 18446744073709551616 is one more than 64 unsigned bits hold. The last cases are well formed
    // singly but break a rule between options.
    const std::vector<Bad> cases = {
        {{"--screen", "540"}, "--screen wants WIDTHxHEIGHT"},
        {{"--screen", "540x"}, "--screen wants"},
        {{"--screen", "0x960"}, "--screen wants"},
        {{"--screen", "-540x960"}, "--screen wants"},
        {{"--screen", "540x960x2"}, "--screen wants"},
        {{"--screen", "9000x9000"}, "--screen wants"},
        {{"--screen", " 540x960"}, "--screen wants"},
        {{"--screen"}, "--screen wants a value"},
        {{"--fps", "0"}, "--fps wants a whole number from 1 to 240"},
        {{"--fps", "30.5"}, "--fps wants"},
        {{"--fps", "241"}, "--fps wants"},
        {{"--seed", "-1"}, "--seed wants"},
        {{"--seed", "18446744073709551616"}, "--seed wants"},
        {{"--dpi", "abc"}, "--dpi wants"},
        {{"--headless", "--frames", "0"}, "--frames wants"},
        {{"--headless", "--frames", "ten"}, "--frames wants"},
        {{"--storage", ""}, "--storage wants a folder"},
        {{"--app="}, "--app wants a folder"},
        {{"--adverts", "lots"}, "--adverts wants none, fill, fail or silent"},
        {{"--adverts"}, "--adverts wants a value"},
        {{"--games", "maybe"}, "--games wants on, off or refuse"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"540x960"}, "unknown option '540x960'"},
        {{"--script", "a.txt"}, "--script needs --headless"},
        {{"--frames", "3"}, "--frames needs --headless"},
        {{"--headless"}, "--headless needs --script FILE or --frames N"},
        {{"--headless", "--script", "a.txt", "--frames", "3"}, "do not go together"},
    };
    for (const auto& c : cases) {
        auto p = parse(c.args);
        // Nothing is dereferenced here, so a failing case is reported and the loop carries on with
        // the rest.
        EXPECT_FALSE(p.options) << c.errorMentions;
        EXPECT_NE(p.error.find(c.errorMentions), std::string::npos) << "got: " << p.error;
    }
}

TEST(LaunchOptions, HelpAndDefaultsFromMain) {
    auto help = parse({"--screen", "1x1", "--help"});
    EXPECT_TRUE(help.helpAsked);
    // Help leaves the options empty just as an error does, so a caller has to look at helpAsked to
    // tell the two apart.
    EXPECT_FALSE(help.options);
    EXPECT_NE(launchUsage("game").find("--screen WxH"), std::string::npos);

    LaunchOptions defaults;
    // A field that no argument mentions keeps its starting value: appId survives the parse, while
    // fps is replaced by 12.
    defaults.appId = "sayings";
    std::vector<std::string_view> args = {"--fps", "12"};
    auto p = parseLaunchOptions(args, defaults);
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->appId, "sayings");
    EXPECT_EQ(p.options->fps, 12);
}
