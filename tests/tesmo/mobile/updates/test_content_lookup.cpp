/*
 * Checks where content is read from and which names are accepted. The lookup tests write copies of
 * one relative path into the storage and application folders and read it back through XMLUpdate:
 * storage comes first, and the installed copy is used when the stored one is absent or does not
 * read. The last test needs no folders, as it checks rules on plain strings.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ContentFolders.h"
#include "tesmo/mobile/updates/BitmapFile.h"
#include "tesmo/mobile/updates/XMLUpdate.h"

namespace {

class ContentLookupTest : public ::testing::Test {
protected:
    support::ContentFolders folders;
};

// The name is copied into the string before the temporary document goes. When nothing was read,
// pugixml's empty nodes carry the lookup through to an empty name.
std::string packName(const char* rel) {
    return XMLUpdate::quickLoadXML(rel).node().child("pack").attribute("name").value();
}

TEST_F(ContentLookupTest, StorageCopyBeforeApplicationCopy) {
    const char* rel = "vexlos/p1/pack.xml";
    folders.installed(rel, R"(<versions><pack name="installed"/></versions>)");
    EXPECT_EQ(packName(rel), "installed");

    folders.stored(rel, R"(<versions><pack name="updated"/></versions>)");
    EXPECT_EQ(packName(rel), "updated");
    EXPECT_TRUE(BitmapFile::exists(rel));

    // Removing the copies one by one shows that the lookup goes to the disk each time and keeps no
    // earlier result.
    std::filesystem::remove(folders.storage() / rel);
    EXPECT_EQ(packName(rel), "installed");

    std::filesystem::remove(folders.application() / rel);
    EXPECT_FALSE(XMLUpdate::quickLoadXML(rel));
    EXPECT_FALSE(BitmapFile::exists(rel));
}

TEST_F(ContentLookupTest, AStoredCopyThatDoesNotReadFallsBackToTheInstalledOne) {
    const char* rel = "xml/packs2.xml";
    std::string deep;  // well-formed, but nested past any content file
    for (int i = 0; i < 100; ++i) deep = "<versions>" + deep + "</versions>";
    // In order: cut off mid-attribute, empty, a web page in place of the content, nested 100
    // levels deep, and too large, as the tags add 21 characters to MAX_FILE_BYTES spaces.
    const std::string damaged[] = {R"(<versions><pack name="cut off)", "", "<html>portal</html><p/>",
                                   deep,
                                   "<versions>" + std::string(XMLUpdate::MAX_FILE_BYTES, ' ') + "</versions>"};
    for (const auto& bad : damaged) {
        // Written again on each pass, because the end of the previous pass overwrote the installed
        // copy with the damaged text.
        folders.installed(rel, R"(<versions><pack name="installed"/></versions>)");
        folders.stored(rel, bad);
        EXPECT_EQ(packName(rel), "installed") << bad.substr(0, 40);
        // With no copy that reads, a careless reader reads nothing.
        folders.installed(rel, bad);
        auto root = XMLUpdate::quickLoadXML(rel);
        EXPECT_FALSE(root);
        EXPECT_TRUE(root.node().child("pack").empty());
    }
}

TEST_F(ContentLookupTest, AFolderInStorageDoesNotHideTheFile) {
    const char* rel = "xml/packs2.xml";
    folders.installed(rel, R"(<versions><pack name="installed"/></versions>)");
    // A directory now has the file's exact name, so a check for mere existence would pick it and
    // read nothing.
    std::filesystem::create_directories(folders.storage() / rel);
    EXPECT_EQ(packName(rel), "installed");
}

TEST_F(ContentLookupTest, UnsafePathsFindNothing) {
    // The file really exists one level above storage, so finding nothing means that the path was
    // refused, not that the file was absent.
    support::writeFile(folders.storage().parent_path() / "outside.xml", "<versions/>");
    for (const char* rel : {"../outside.xml", "/etc/hostname", "xml/../../outside.xml", ""}) {
        SCOPED_TRACE(rel);
        EXPECT_FALSE(XMLUpdate::quickLoadXML(rel));
    }
    std::filesystem::remove(folders.storage().parent_path() / "outside.xml");
}

TEST(XmlDownloadRules, OnlyXmlContentPathsAndWebAddresses) {
    // A path must start with the xml or vexlos folder and end in .xml after a real file name:
    // xmlx/ fails the first rule, xml/.xml the last.
    for (const char* ok : {"xml/packs2.xml", "vexlos/p1/pack.xml", "vexlos/p1/xml/12.xml"})
        EXPECT_TRUE(XMLUpdate::updatablePath(ok)) << ok;
    for (const char* bad : {"xml/a.txt", "/xml/a.xml", "xml/../x.xml", "xmlx/a.xml", "fonts/a.xml", "xml/.xml",
                            "vexlos/a.xml/", "xml\\a.xml", "", "xml/a.xml.tmp", ".store/vexloV2.xml"})
        EXPECT_FALSE(XMLUpdate::updatablePath(bad)) << bad;
    // The scheme is compared without regard to case but as a whole, so HTTPS passes and httpx does
    // not.
    for (const char* ok : {"http://host/app/x.xml", "HTTPS://host/x.xml"}) EXPECT_TRUE(XMLUpdate::webAddress(ok)) << ok;
    for (const char* bad : {"file:///etc/passwd", "ftp://host/x.xml", "//host/x.xml", "httpx://h/", ""})
        EXPECT_FALSE(XMLUpdate::webAddress(bad)) << bad;
}

}  // namespace
