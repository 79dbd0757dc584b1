/*
 * Checks a typed key-value store that keeps each named store as a JSON file under \".store\" in
 * the storage root. Changes are held in memory and written by flush, by closeAll or at the end of
 * a frame, with failed writes tried again later. Open stores are shared static state, so a test
 * calls closeAll before opening a name again to make the store load from disk. Much of the rest
 * plants damaged, leftover or locked files and checks that data already on disk is never lost to a
 * new write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ios>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "support/TempFolder.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/KeyValueStore.h"

using platform::KeyValueStore;
using platform::StoreValue;
namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts bytes in place without going through the store, creating the folder because no store may
// have been opened yet.
void writeRaw(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Makes a folder refuse renames for a while: by its mode, or for root by the immutable flag.
class FolderLock {
public:
    explicit FolderLock(fs::path folder) : folder_(std::move(folder)) {
        // Read and execute still allow listing and entering the folder, while creating, renaming
        // or removing entries needs the write bit.
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        if (refusesNewFiles()) {
            locked_ = true;
            return;
        }
        // The mode had no effect for this user, so it is put back before the flag is tried; an
        // immutable folder would refuse the change of mode.
        fs::permissions(folder_, fs::perms::owner_all);
        int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) ::close(fd);
        // The flag call can succeed or be refused depending on file system and privileges, so the
        // lock counts only if a new file is really turned away.
        locked_ = immutable_ && refusesNewFiles();
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() {
        // The immutable flag has to go first: while it is set the permissions call below fails and
        // throws, and a throw from a destructor ends the program.
        if (immutable_) {
            int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) ::close(fd);
        }
        fs::permissions(folder_, fs::perms::owner_all);
    }
    bool locked() const { return locked_; }

private:
    // Tries the real operation instead of reading mode bits, which say nothing about root. A probe
    // that could be created is removed again, so an unlocked folder is left as it was.
    bool refusesNewFiles() const {
        fs::path probe = folder_ / "probe";
        if (!std::ofstream(probe)) return true;
        fs::remove(probe);
        return false;
    }
    fs::path folder_;
    bool immutable_ = false;
    bool locked_ = false;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Files::setStorageRoot(temp.path()); }
    void TearDown() override {
        // Stores are closed while the storage root is still set, since closing may write pending
        // changes.
        KeyValueStore::closeAll();
        platform::Files::setStorageRoot({});
    }
    fs::path storeFile(const std::string& name) const { return temp.path() / ".store" / (name + ".json"); }
    TempFolder temp;
};

}  // namespace

TEST_F(KeyValueStoreTest, ValuesKeepTheirTypesThroughCloseAndReopen) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<std::string, StoreValue>> values = {
        {"score", 1200.0},
        {"fraction", 0.1},
        {"negative", -3.5e-7},
        {"huge", 1.7976931348623157e308},
        {"up", inf},
        {"down", -inf},
        {"digits", std::string("1200")},
        {"empty", std::string()},
        {"name", std::string("J\xc3\xbcrgen \xe2\x9c\x93 \"quoted\"\n")},
        {"key with / and \"", std::string("odd key")},
    };
    {
        auto& store = KeyValueStore::open("vexloV2");
        // The visitor passes on the held type, so set receives a double or a string. The key is
        // captured under its own name because C++ before C++20 does not let a lambda capture a
        // structured binding directly.
        for (const auto& [key, value] : values) std::visit([&store, &key = key](auto v) { store.set(key, v); }, value);
        store.set("gone", 1.0);
        store.remove("gone");
        store.set("notANumber", std::nan(""));
        EXPECT_TRUE(KeyValueStore::closeAll());
    }
    auto& store = KeyValueStore::open("vexloV2");
    // The extra one is \"notANumber\"; \"gone\" was removed before the close and must not come
    // back.
    EXPECT_EQ(store.keys().size(), values.size() + 1);
    // Equality is exact, so 0.1 and the largest double must survive the file without losing a bit,
    // and the infinities must survive although JSON has no number for them.
    for (const auto& [key, value] : values) EXPECT_EQ(store.get(key), value) << key;
    // NaN is unequal to itself, so it cannot sit in the table above. The fallback of 0 makes a
    // missing value fail too.
    EXPECT_TRUE(std::isnan(store.getNumber("notANumber").value_or(0)));
    EXPECT_EQ(store.getNumber("digits"), std::nullopt);  // a text that looks like a number stays text
    EXPECT_EQ(store.getText("score"), std::nullopt);
    EXPECT_FALSE(store.has("gone"));
    EXPECT_FALSE(store.recoveredFrom());
}

TEST_F(KeyValueStoreTest, MissingKeyDiffersFromEmptyText) {
    auto& store = KeyValueStore::open("prefs");
    store.set("empty", std::string());
    ASSERT_TRUE(store.flush());
    KeyValueStore::closeAll();
    auto& reopened = KeyValueStore::open("prefs");
    EXPECT_TRUE(reopened.has("empty"));
    EXPECT_EQ(reopened.getText("empty"), std::string());
    EXPECT_FALSE(reopened.has("missing"));
    EXPECT_EQ(reopened.getText("missing"), std::nullopt);
    EXPECT_EQ(reopened.get("missing"), std::nullopt);
}

TEST_F(KeyValueStoreTest, ChangesReachTheFileAtTheEndOfTheFrame) {
    auto& store = KeyValueStore::open("auto");
    // Opening a name that is already open gives the same object, so two users of a store see each
    // other's changes.
    EXPECT_EQ(&store, &KeyValueStore::open("auto"));
    store.set("level", 7.0);
    EXPECT_FALSE(fs::exists(storeFile("auto")));
    platform::runtime().runFrame();
    EXPECT_FALSE(store.dirty());
    auto saved = platform::parseJson(contents(storeFile("auto")));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["version"], 1);
    // A number is stored under \"n\" and a text under \"s\", which is how \"1200\" and 1200 stay
    // apart on disk.
    EXPECT_EQ((*saved)["values"]["level"]["n"], 7.0);
}

TEST_F(KeyValueStoreTest, UnreadableFileIsMovedAsideKeptAndNeverOverwritten) {
    // The whole file is refused for a missing or different version, values that are not an object,
    // or an entry with no known type, a wrong type or both types. One bad entry is enough: in the
    // case with \"a\" and \"b\", the good \"a\" is not kept either.
    const std::string broken[] = {
        "",
        "{\"version\":1,\"values\":{\"best\":{\"n\":12",  // torn mid-write
        std::string("\x00\x13garbage\xff", 10),
        "[1,2,3]",
        "{\"values\":{}}",
        "{\"version\":2,\"values\":{}}",
        "{\"version\":1,\"values\":[]}",
        "{\"version\":1,\"values\":{\"a\":{\"n\":1},\"b\":{\"x\":1}}}",
        "{\"version\":1,\"values\":{\"a\":{\"n\":\"12\"}}}",
        "{\"version\":1,\"values\":{\"a\":{\"n\":1,\"s\":\"x\"}}}",
        "{\"version\":1,\"values\":{\"a\":{\"s\":null}}}",
    };
    std::vector<std::pair<std::string, std::string>> announced;
    platform::ScopedConnection listening = KeyValueStore::recovered().add(
        [&](std::string store, std::string movedTo) { announced.emplace_back(store, movedTo); });

    for (std::size_t i = 0; i < std::size(broken); ++i) {
        SCOPED_TRACE(i);
        writeRaw(storeFile("game"), broken[i]);
        auto& store = KeyValueStore::open("game");
        // Earlier rounds leave their files behind, so the number grows by one per round: .broken-1
        // for the first, .broken-11 for the last.
        fs::path aside = storeFile("game").string() + ".broken-" + std::to_string(i + 1);
        ASSERT_EQ(store.recoveredFrom(), aside);
        ASSERT_EQ(announced.size(), i + 1);
        EXPECT_EQ(announced.back(), std::make_pair(std::string("game"), aside.string()));
        EXPECT_TRUE(store.keys().empty());
        // The round's index is stored, so the reopened store cannot pass with a value from the
        // round before.
        store.set("best", static_cast<double>(i));
        ASSERT_TRUE(store.flush());
        KeyValueStore::closeAll();
        EXPECT_EQ(KeyValueStore::open("game").getNumber("best"), static_cast<double>(i));
        // Without this close, the next open would hand back the live store and never look at the
        // newly planted file.
        KeyValueStore::closeAll();
    }
    // Checked only after all rounds, so a later round that replaced an earlier moved file would be
    // caught.
    for (std::size_t i = 0; i < std::size(broken); ++i)
        EXPECT_EQ(contents(storeFile("game").string() + ".broken-" + std::to_string(i + 1)), broken[i]) << i;
}

TEST_F(KeyValueStoreTest, LeftoverTempFileFromACrashKeepsTheOldData) {
    KeyValueStore::open("game").set("best", 100.0);
    KeyValueStore::closeAll();
    const std::string committed = contents(storeFile("game"));
    // A crash after the temp file was written but before the rename; and one mid-write.
    const fs::path complete = storeFile("game").string() + ".tmp-Ab3dE9";
    const fs::path torn = storeFile("game").string() + ".tmp-x1Y2z3";
    writeRaw(complete, "{\"version\":1,\"values\":{\"best\":{\"n\":999}}}");
    writeRaw(torn, "{\"version\":1,\"val");

    auto& store = KeyValueStore::open("game");
    // The leftover holds a complete and valid 999, yet only a finished rename makes data count, so
    // the old 100 stays.
    EXPECT_EQ(store.getNumber("best"), 100.0);
    EXPECT_FALSE(store.recoveredFrom());
    EXPECT_EQ(contents(storeFile("game")), committed);
    EXPECT_FALSE(fs::exists(complete));
    EXPECT_FALSE(fs::exists(torn));
}

// Lists the direct entries by name only, sorted because directory order is not fixed.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (auto& item : fs::directory_iterator(folder)) out.push_back(item.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(KeyValueStoreTest, AFailingDiskLeavesNoTempFilesKeepsTheLastGoodFileAndIsRetriedLater) {
    KeyValueStore::open("game").set("best", 100.0);
    ASSERT_TRUE(KeyValueStore::open("game").flush());
    const std::string good = contents(storeFile("game"));
    int writes = 0;
    bool diskFull = true;
    // Declared after the counters the probe refers to, so it is destroyed before them and removes
    // the probe on an early return as well.
    struct ProbeReset {
        ~ProbeReset() { platform::setWriteProbe(nullptr); }
    } reset;
    // Each failed write throws or fails once its temp file holds the new bytes.
    platform::setWriteProbe([&](const fs::path& temp) {
        EXPECT_TRUE(fs::exists(temp));
        ++writes;
        // Odd writes fail by returning false and even ones by throwing, so both kinds of failure
        // are met during the retries.
        if (diskFull && writes % 2 == 0) throw std::ios_base::failure("no space left");
        return !diskFull;
    });
    auto& store = KeyValueStore::open("game");
    store.set("best", 200.0);
    platform::runtime().runFrame(10);
    EXPECT_EQ(writes, 1);
    // The next tries come after 1 s, then 2 s more, then 4 s more, not every frame.
    std::vector<int> writesAt;
    // The counts are sampled one 10 ms frame before each retry is due and again when it is due.
    // The first failure came before the loop, so retries fall at 1000, 1000 + 2000 = 3000 and 3000
    // + 4000 = 7000 ms.
    for (int ms = 10; ms <= 7000; ms += 10) {
        platform::runtime().runFrame(10);
        if (ms == 990 || ms == 1000 || ms == 2990 || ms == 3000 || ms == 6990 || ms == 7000) writesAt.push_back(writes);
    }
    EXPECT_EQ(writesAt, (std::vector<int>{1, 2, 2, 3, 3, 4}));
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(contents(storeFile("game")), good);
    EXPECT_EQ(filesIn(temp.path() / ".store"), std::vector<std::string>{"game.json"});

    diskFull = false;
    // One long frame covers a wait of 8 s, the next step in the series 1, 2, 4.
    platform::runtime().runFrame(8000);
    EXPECT_FALSE(store.dirty());
    KeyValueStore::closeAll();
    EXPECT_EQ(KeyValueStore::open("game").getNumber("best"), 200.0);
    EXPECT_EQ(filesIn(temp.path() / ".store"), std::vector<std::string>{"game.json"});
}

TEST_F(KeyValueStoreTest, StoreThatCannotBeMovedAsideNeverWrites) {
    writeRaw(storeFile("game"), "garbage");
    // The pointer carries the store out of the block, because the lock must end while the store
    // stays open.
    KeyValueStore* opened = nullptr;
    {
        FolderLock lock(storeFile("game").parent_path());
        if (!lock.locked()) GTEST_SKIP() << "cannot make a folder refuse renames here";
        opened = &KeyValueStore::open("game");
    }
    auto& store = *opened;
    EXPECT_FALSE(store.recoveredFrom());
    // An empty recoveredFrom() alone would look like a normal open; lastError() is what tells that
    // loading failed.
    EXPECT_FALSE(store.lastError().empty());
    // The folder is writable again, yet the unreadable file must survive.
    store.set("best", 1.0);
    EXPECT_FALSE(store.flush());
    // closeAll reports the change it could not save instead of dropping it silently.
    EXPECT_FALSE(KeyValueStore::closeAll());
    EXPECT_EQ(contents(storeFile("game")), "garbage");
}

TEST_F(KeyValueStoreTest, NamesAreCheckedAndTheStorageFolderMustBeSet) {
    const std::string invalid[] = {"", "../x", "a/b", "a.b", ".store", std::string(65, 'a')};
    for (const auto& name : invalid)
        EXPECT_THROW(KeyValueStore::open(name), std::invalid_argument) << name;
    // 64 characters is the longest name accepted; the list above holds one of 65.
    EXPECT_NO_THROW(KeyValueStore::open(std::string(64, 'a')));
    KeyValueStore::closeAll();
    platform::Files::setStorageRoot({});
    EXPECT_THROW(KeyValueStore::open("game"), std::logic_error);
}

TEST_F(KeyValueStoreTest, AFileThatCannotBeReadJustNowStaysWhereItIsAndIsNotOverwritten) {
    {
        auto& store = KeyValueStore::open("vexloV2");
        store.set("progress", std::string("pack_a:0:..."));
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore::closeAll();
    // Only the file loses its mode; the folder stays writable, so moving the file aside would be
    // possible and must still not happen.
    fs::permissions(storeFile("vexloV2"), fs::perms::none);
    if (std::ifstream(storeFile("vexloV2")).good()) {
        // The mode is put back before skipping, since the skip returns from the test here.
        fs::permissions(storeFile("vexloV2"), fs::perms::owner_read | fs::perms::owner_write);
        GTEST_SKIP() << "this user reads files whatever their mode";
    }
    auto& store = KeyValueStore::open("vexloV2");
    EXPECT_FALSE(store.has("progress"));
    store.set("progress", std::string("fresh"));
    EXPECT_FALSE(store.flush());
    KeyValueStore::closeAll();
    // The old text can be read again only with the mode restored, and the store was closed first
    // so that the next open loads the file.
    fs::permissions(storeFile("vexloV2"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(storeFile("vexloV2").string() + ".broken-1"));
    EXPECT_EQ(KeyValueStore::open("vexloV2").getText("progress"), "pack_a:0:...");
}
