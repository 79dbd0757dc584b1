/*
 * Checks file access confined to two roots: a writable storage folder and a read-only set of
 * application files. The fixture points the storage root into a fresh temporary folder and the
 * application root at test data, and clears both afterwards because they are static state shared
 * by all tests. Relative paths are vetted first, then used for writing, reading, removing and for
 * the lookup that prefers storage over application. Many tests also list the folder on disk, so
 * leftovers and stray files are noticed as well as wrong return values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "platform/io/Files.h"

using platform::Files;
namespace fs = std::filesystem;

namespace {

const fs::path appFixture = fs::path(TEST_DATA_DIR) / "io" / "app";

// Lists files and folders at every depth, relative to the given folder. Directory iteration has no
// fixed order, so the names are sorted before tests compare them with a literal list.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is only named here, not created; the first write has to make it.
        storage = temp.path() / "storage";
        Files::setStorageRoot(storage);
        Files::setApplicationRoot(appFixture);
    }
    void TearDown() override {
        Files::setStorageRoot({});
        Files::setApplicationRoot({});
    }
    TempFolder temp;
    fs::path storage;
};

}  // namespace

TEST(SafeRelativePath, AcceptsOnlyPlainRelativePaths) {
    struct Case {
        // A std::string rather than a C string, so that the last case can carry a zero byte in its
        // middle.
        std::string path;
        bool safe;
    };
    const Case cases[] = {
        {"a", true},
        {"packs/pack1/level.xml", true},
        {".hidden", true},
        {"a..b/...", true},
        {"name with spaces/\xc3\xa9t\xc3\xa9.txt", true},
        {"", false},
        {"/", false},
        {"/etc/passwd", false},
        {"a/", false},
        {"a//b", false},
        {".", false},
        {"..", false},
        {"./a", false},
        {"a/./b", false},
        {"a/..", false},
        {"../a", false},
        {"a/../../b", false},
        {"a\\b", false},
        {"..\\a", false},
        {"C:/a", false},
        {"c:a", false},
        {"file:a", false},
        {"http://host/a", false},
        {std::string("a\0b", 3), false},
    };
    // Dots are refused only when they make up a whole segment as \".\" or \"..\", which is why
    // \"a..b/...\" passes. Empty segments, backslashes and colons are refused wherever they stand
    // in these cases.
    for (const auto& c : cases) EXPECT_EQ(platform::safeRelativePath(c.path), c.safe) << c.path;
}

TEST_F(FilesTest, WriteCreatesFoldersAndReadsBackExactBytes) {
    // Zero bytes, both line end characters and values above 0x7f would be changed or cut by text
    // mode or C string handling.
    const std::vector<std::uint8_t> bytes{0, 1, 0xff, '\n', '\r', 0x80, 0};
    ASSERT_TRUE(Files::writeBytes("a/b/c.bin", bytes));
    EXPECT_EQ(Files::readBytes(Files::Root::Storage, "a/b/c.bin"), bytes);
    EXPECT_TRUE(Files::exists(Files::Root::Storage, "a/b"));

    // The second write is shorter in meaning but not appended: the file must hold exactly the new
    // text.
    ASSERT_TRUE(Files::writeText("a/b/c.bin", "second"));
    EXPECT_EQ(Files::readText(Files::Root::Storage, "a/b/c.bin"), "second");
    ASSERT_TRUE(Files::writeText("empty.txt", ""));
    // An empty file reads as empty text, whereas a file that is not there gives nullopt, as
    // checked after the removal below.
    EXPECT_EQ(Files::readText(Files::Root::Storage, "empty.txt"), "");
    // No temp files are left beside the written ones.
    EXPECT_EQ(filesIn(storage), (std::vector<std::string>{"a", "a/b", "a/b/c.bin", "empty.txt"}));

    EXPECT_TRUE(Files::remove("a/b/c.bin"));
    EXPECT_FALSE(Files::exists(Files::Root::Storage, "a/b/c.bin"));
    EXPECT_FALSE(Files::remove("a/b/c.bin"));
    EXPECT_EQ(Files::readText(Files::Root::Storage, "a/b/c.bin"), std::nullopt);
}

TEST_F(FilesTest, FailedWriteLeavesNoTempFileAndTheOldFileIntact) {
    ASSERT_TRUE(Files::writeText("keep.txt", "old"));
    fs::create_directories(storage / "folder");
    // Renaming over a folder fails after the temp file is written.
    EXPECT_FALSE(Files::writeText("folder", "new"));
    // A parent that is a file cannot become a folder.
    EXPECT_FALSE(Files::writeText("keep.txt/inner.txt", "new"));
    EXPECT_EQ(Files::readText(Files::Root::Storage, "keep.txt"), "old");
    EXPECT_EQ(filesIn(storage), (std::vector<std::string>{"folder", "keep.txt"}));
    EXPECT_EQ(Files::readBytes(Files::Root::Storage, "folder"), std::nullopt);
}

TEST_F(FilesTest, ContentComesFromStorageBeforeTheApplicationFolder) {
    ASSERT_TRUE(Files::writeText("texts/hello.txt", "storage copy"));
    // Both roots hold this name, so the result shows which one wins.
    auto updated = Files::resolveContent("texts/hello.txt");
    ASSERT_TRUE(updated);
    EXPECT_EQ(fs::path(*updated), storage / "texts/hello.txt");

    auto shipped = Files::resolveContent("only-app.txt");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(fs::path(*shipped), appFixture / "only-app.txt");
    EXPECT_EQ(Files::readText(Files::Root::Application, "texts/hello.txt"), "application copy");

    EXPECT_EQ(Files::resolveContent("missing.txt"), std::nullopt);
    EXPECT_EQ(Files::resolveContent("texts"), std::nullopt);  // a folder is not content

    ASSERT_TRUE(Files::remove("texts/hello.txt"));
    // Removing the storage copy uncovers the application's file again, so the lookup is made anew
    // on each call.
    EXPECT_EQ(Files::resolveContent("texts/hello.txt"), (appFixture / "texts/hello.txt").string());
}

TEST_F(FilesTest, UnsafePathsAreRefusedByEveryOperation) {
    // Real files the unsafe paths would reach if they were joined to the root.
    ASSERT_TRUE(Files::writeText("inside.txt", "x"));
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the loop starts.
    std::ofstream(temp.path() / "outside.txt") << "outside";
    const std::string outsideAbsolute = (temp.path() / "outside.txt").string();
    // The last entry is 15 bytes long: 10 of name, a zero byte and 4 of extension. Cut at the zero
    // byte it would name the existing inside.txt.
    const std::string unsafe[] = {
        "../outside.txt", outsideAbsolute, "./inside.txt", "sub/../inside.txt", "inside.txt/",
        "..\\outside.txt", "c:inside.txt", "", std::string("inside.txt\0.png", 15),
    };
    for (const auto& rel : unsafe) {
        SCOPED_TRACE(rel);
        EXPECT_EQ(Files::path(Files::Root::Storage, rel), std::nullopt);
        EXPECT_FALSE(Files::exists(Files::Root::Storage, rel));
        EXPECT_EQ(Files::readBytes(Files::Root::Storage, rel), std::nullopt);
        EXPECT_EQ(Files::readText(Files::Root::Application, rel), std::nullopt);
        EXPECT_EQ(Files::resolveContent(rel), std::nullopt);
        EXPECT_FALSE(Files::writeText(rel, "overwritten"));
        EXPECT_FALSE(Files::remove(rel));
    }
    EXPECT_EQ(Files::readText(Files::Root::Storage, "inside.txt"), "x");
    std::ifstream outside(temp.path() / "outside.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "outside");
    // Covers the parent of the storage root too, so a write that escaped the root would show up
    // here.
    EXPECT_EQ(filesIn(temp.path()), (std::vector<std::string>{"outside.txt", "storage", "storage/inside.txt"}));
}

TEST_F(FilesTest, EveryOperationFailsWithoutARoot) {
    Files::setStorageRoot({});
    Files::setApplicationRoot({});
    EXPECT_FALSE(Files::writeText("a.txt", "x"));
    EXPECT_FALSE(Files::exists(Files::Root::Storage, "a.txt"));
    EXPECT_EQ(Files::resolveContent("only-app.txt"), std::nullopt);
    // Joined to an empty root, the name would have landed in the current working directory.
    EXPECT_FALSE(fs::exists("a.txt"));
}
