/*
 * Checks what Save keeps in its key-value store: the defaults of a new install, the keys an older
 * store gains, how stored values convert when read, what the setters write, and recovery from a
 * damaged file. Tests fill the store before calling Save::init(), since init decides by what it
 * finds there. KeyValueStore::closeAll() stands for the end of the app: the next store() call
 * opens the file again, so only flushed values remain.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <variant>

#include "classes/managers/Save.h"
#include "platform/io/KeyValueStore.h"
#include "support/ContentFolders.h"

using platform::KeyValueStore;
using platform::StoreValue;

namespace {

// Opened by name at each use. Tests call closeAll() in between, so a reference kept across that
// call would belong to a closed store.
KeyValueStore& store() { return KeyValueStore::open(Save::STORE_NAME); }

class SaveTest : public ::testing::Test {
protected:
    support::ContentFolders folders;
};

// A stored value is either a number or a text. Flags have no type of their own and are kept as the
// texts "true" and "false".
struct Stored {
    const char* key;
    StoreValue value;
};

TEST_F(SaveTest, NewInstallGetsEveryDefaultInItsStoredType) {
    Save::init();
    KeyValueStore::closeAll();  // what init flushed is what the next start reads

    const Stored expected[] = {
        {"language", std::string("en")}, {"version", 1.0},
        {"userName", std::string()},     {"music_vol", 1.0},
        {"sound_vol", 1.0},              {"play_anim", std::string("true")},
        {"show_instructions", std::string("true")}, {"ad_counter", 0.0},
        {"progress", std::string()},     {"pack_y", 0.0},
        {"show_googlegames", std::string("true")},  {"currency_spent", 0.0},
        {"reveal_amount", 1.0},          {"rate", std::string("true")},
        {"invite_list", std::string()},  {"showOguryEula", std::string("true")},
    };
    for (const auto& row : expected) EXPECT_EQ(store().get(row.key), row.value) << row.key;
    // 16 rows and the two ids make 18 keys. The exact count also catches a key added to init
    // without a row here.
    EXPECT_EQ(store().keys().size(), std::size(expected) + 2);  // and the two ids

    // The default is stored as the number 1.0 but read as text, without a decimal part.
    EXPECT_EQ(Save::version(), "1");
    EXPECT_TRUE(Save::play_anim());
    EXPECT_EQ(Save::reveal_amount(), 1);
    ASSERT_TRUE(store().getText("tempID"));
    // Until a real user id is set, the user goes by the temporary one.
    EXPECT_EQ(Save::userID(), Save::tempID());
    // Searching backwards from position 0 can match only there, so this tests that the id starts
    // with "VX".
    EXPECT_EQ(Save::tempID().rfind("VX", 0), 0u);
    EXPECT_GT(Save::tempID().size(), 30u);
}

TEST_F(SaveTest, OldStoreGainsMissingBlocksAndKeepsWhatItHas) {
    store().set("language", std::string("en"));
    // Text here, a number in a new install: version() has to read both.
    store().set("version", std::string("5"));
    store().set("tempID", std::string("VXold"));
    store().set("userID", std::string("1234567"));
    store().set("progress", std::string("0|1,2,3"));
    store().set("music_vol", 0.0);
    store().set("play_anim", std::string("false"));
    store().flush();

    Save::init();

    EXPECT_EQ(Save::version(), "5");
    EXPECT_EQ(Save::tempID(), "VXold");
    EXPECT_EQ(Save::userID(), "1234567");
    EXPECT_EQ(Save::progress(), "0|1,2,3");
    // A stored 0 is a real setting and must not be taken for an absent value, which would turn the
    // music back on.
    EXPECT_EQ(Save::music_vol(), 0);
    EXPECT_FALSE(Save::play_anim());
    EXPECT_FALSE(store().has("sound_vol"));  // the first-run block did not run again
    EXPECT_EQ(store().get("show_googlegames"), StoreValue(std::string("true")));
    EXPECT_EQ(store().get("currency_spent"), StoreValue(0.0));
    EXPECT_EQ(store().get("reveal_amount"), StoreValue(1.0));
    EXPECT_EQ(store().get("rate"), StoreValue(std::string("true")));
    EXPECT_EQ(store().get("invite_list"), StoreValue(std::string()));
    EXPECT_EQ(store().get("showOguryEula"), StoreValue(std::string("true")));
    // The keys init added are already written to the file, not just held in memory.
    EXPECT_FALSE(store().dirty());
}

TEST_F(SaveTest, OwnKeysAreAddedOnTheirOwn) {
    store().set("language", std::string("en"));
    store().set("currency_spent", 40.0);
    store().set("rate", std::string("false"));
    store().set("showOguryEula", std::string("false"));

    Save::init();

    EXPECT_EQ(Save::currency_spent(), 40);
    EXPECT_FALSE(Save::rate());
    // reveal_amount comes with currency_spent and not by itself: that key is present here, so
    // neither is touched. In the test above both were absent and both were added.
    EXPECT_FALSE(store().has("reveal_amount"));
    EXPECT_EQ(store().get("invite_list"), StoreValue(std::string()));
    EXPECT_FALSE(Save::showOguryEula());
}

TEST_F(SaveTest, ReadingRules) {
    struct Row {
        std::optional<StoreValue> stored;
        std::string text;
        double number;
        int whole;
        bool flag;
    };
    // Only the exact text "true" reads as true, so "TRUE" and the number 1 are false. Whole
    // numbers drop the fraction toward zero (-2.75 gives -2, 3.9 gives 3), NaN gives 0 and 1e12 is
    // held at INT_MAX. Spaces around a number don't stop it from being read, but stay in the text.
    const Row rows[] = {
        {std::nullopt, "", 0, 0, false},
        {StoreValue(std::string("true")), "true", 0, 0, true},
        {StoreValue(std::string("TRUE")), "TRUE", 0, 0, false},
        {StoreValue(std::string("false")), "false", 0, 0, false},
        {StoreValue(1.0), "1", 1, 1, false},
        {StoreValue(0.5), "0.5", 0.5, 0, false},
        {StoreValue(-2.75), "-2.75", -2.75, -2, false},
        {StoreValue(3.9), "3.9", 3.9, 3, false},
        {StoreValue(std::string(" 7.5 ")), " 7.5 ", 7.5, 7, false},
        {StoreValue(std::string("abc")), "abc", 0, 0, false},
        {StoreValue(std::nan("")), "NaN", std::nan(""), 0, false},
        {StoreValue(1e12), "1000000000000", 1e12, INT_MAX, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Clears the value of the row before, and leaves the key absent for the row that stores
        // nothing.
        store().remove("probe");
        if (row.stored) std::visit([](const auto& v) { store().set("probe", v); }, *row.stored);
        EXPECT_EQ(Save::readText("probe"), row.text);
        // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct result.
        if (std::isnan(row.number))
            EXPECT_TRUE(std::isnan(Save::readNumber("probe")));
        else
            EXPECT_EQ(Save::readNumber("probe"), row.number);
        EXPECT_EQ(Save::readInt("probe"), row.whole);
        EXPECT_EQ(Save::readBool("probe"), row.flag);
    }
}

TEST_F(SaveTest, SettersStoreTheirRuleAndFlushAtOnce) {
    Save::init();
    struct Row {
        const char* key;
        std::function<void()> set;
        StoreValue stored;
    };
    // Music is stored as on or off, so 0.5 becomes 1 and 0 stays 0, while the sound volume keeps
    // its 0.5. currency_spent replaces the stored total and doesn't add to it.
    const Row rows[] = {
        {"music_vol", [] { Save::music_vol(0.5); }, 1.0},
        {"music_vol", [] { Save::music_vol(0); }, 0.0},
        {"sound_vol", [] { Save::sound_vol(0.5); }, 0.5},
        {"play_anim", [] { Save::play_anim(false); }, std::string("false")},
        {"rate", [] { Save::rate(true); }, std::string("true")},
        {"version", [] { Save::version("7"); }, std::string("7")},
        {"currency_spent", [] { Save::currency_spent(125); }, 125.0},
        {"userID", [] { Save::userID("998877"); }, std::string("998877")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        row.set();
        // Has to be checked before closeAll(), while the store the setter wrote to is still the
        // open one.
        EXPECT_FALSE(store().dirty());
        KeyValueStore::closeAll();  // as if killed right after the setter
        EXPECT_EQ(store().get(row.key), row.stored);
    }
    EXPECT_EQ(Save::version(), "7");
}

TEST_F(SaveTest, UnreadableStoreIsMovedAsideAndTheStartGoesOn) {
    auto file = folders.storage() / ".store" / "vexloV2.json";
    // A store file cut off in the middle of the progress text, as an interrupted write could leave
    // it.
    const std::string damaged = R"({"version":1,"values":{"progress":{"s":"0|9,9)";
    support::writeFile(file, damaged);

    Save::init();

    auto aside = folders.storage() / ".store" / "vexloV2.json.broken-1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    // The damaged content is kept byte for byte, so the player's progress could still be recovered
    // by hand.
    EXPECT_EQ(support::readFile(aside), damaged);
    EXPECT_EQ(Save::language(), "en");
    EXPECT_EQ(Save::progress(), "");
    std::string id = Save::userID();

    KeyValueStore::closeAll();
    EXPECT_EQ(Save::userID(), id);  // the fresh store is a readable file now
    // The file opened this time is the fresh one, so there is nothing to recover, and the copy set
    // aside must stay as it was.
    EXPECT_FALSE(store().recoveredFrom());
    EXPECT_EQ(support::readFile(aside), damaged);
}

}  // namespace
