/*
 * Runs the content updater against a local test host and checks what ends up in the storage
 * folder. Newer files are fetched in manifest order, and the new manifest and version are written
 * only after all of them are stored, so an incomplete run leaves the old version in place and the
 * next start tries again. The row table covers single runs with one thing changed in each; the
 * later tests repeat runs over the same folders to see what is fetched again. Global::asset_url is
 * shared state, pointed at the host for a test and put back at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "classes/Global.h"
#include "classes/managers/Save.h"
#include "classes/managers/UpdateManager.h"
#include "platform/core/Stage.h"
#include "platform/io/Files.h"
#include "platform/io/Xml.h"
#include "support/TestServer.h"
#include "support/ContentFolders.h"
#include "support/ContentHost.h"

namespace {

namespace fs = std::filesystem;
using support::ContentFolders;
using support::ContentHost;
using Reply = ContentHost::Reply;

// One manifest line. The version is compared with that of the installed entry at the same
// position, not with one of the same name, so the order of a list matters.
struct Entry {
    int version;
    std::string global;  // a host path ("/app/...") or a whole address
    std::string local;
};

// The installed manifest: five entries, matched by position with the host's.
const std::vector<Entry> kInstalled = {
    {0, "/app/xml/packs2.xml", "xml/packs2.xml"},
    {0, "/app/xml/lang_en.xml", "xml/lang_en.xml"},
    {1, "/app/vexlos/p1/pack.xml", "vexlos/p1/pack.xml"},
    {1, "/app/vexlos/p2/pack.xml", "vexlos/p2/pack.xml"},
    {0, "/app/vexlos/p3/pack.xml", "vexlos/p3/pack.xml"},
};

// Newer at positions 0, 2 and 5 (one the installed manifest lacks); not at 1, 3 and 4.
std::vector<Entry> newer() {
    return {{1, "/app/xml/packs2.xml", "xml/packs2.xml"},     {0, "/app/xml/lang_en.xml", "xml/lang_en.xml"},
            {2, "/app/vexlos/p1/pack.xml", "vexlos/p1/pack.xml"}, {1, "/app/vexlos/p2/pack.xml", "vexlos/p2/pack.xml"},
            {0, "/app/vexlos/p3/pack.xml", "vexlos/p3/pack.xml"}, {1, "/app/vexlos/p4/pack.xml", "vexlos/p4/pack.xml"}};
}

// Takes the list by value, so the caller's list stays as it was. The index is not checked and must
// lie inside the list.
std::vector<Entry> with(std::vector<Entry> entries, std::size_t at, Entry entry) {
    entries[at] = std::move(entry);
    return entries;
}

std::string packFile(const std::string& name) { return "<versions><pack name=\"" + name + "\"/></versions>"; }

// Returns depth elements, one inside the other, with no text: nested(2) is
// <versions><versions></versions></versions>.
std::string nested(std::size_t depth) {
    std::string out;
    for (std::size_t i = 0; i < depth; ++i) out += "<versions>";
    for (std::size_t i = 0; i < depth; ++i) out += "</versions>";
    return out;
}

std::map<std::string, Reply> allFiles() {
    std::map<std::string, Reply> files;
    // Each body carries its own local path, so a reply stored under the wrong name fails the byte
    // comparison later.
    for (auto& e : newer()) files[e.global] = Reply{200, packFile(e.local), false};
    // Indented, and nested as deep as content may go: stored as it came, never re-indented.
    files["/app/vexlos/p4/pack.xml"] = Reply{200, "<?xml version=\"1.0\"?>\n<versions>\n\t<pack name=\"p4\"/>\n" +
                                                      nested(platform::kMaxXmlDepth - 1) + "</versions>\n", false};
    return files;
}

// Replaces the reply for that path, or adds one if the path is not served yet.
std::map<std::string, Reply> filesWith(const std::string& path, Reply reply) {
    auto files = allFiles();
    files[path] = std::move(reply);
    return files;
}

std::string manifestText(const std::vector<Entry>& entries, const std::string& base) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<versions><xmls>";
    for (auto& e : entries) {
        std::string global = e.global.starts_with("/") ? base + e.global.substr(1) : e.global;
        out += "<xml version=\"" + std::to_string(e.version) + "\" global=\"" + global + "\" local=\"" + e.local +
               "\"/>";
    }
    return out + "</xmls></versions>";
}

// Lists regular files by path relative to root, leaving out the .store folder. Directory iteration
// has no fixed order, so the result is sorted, and the expected lists in the rows must be in the
// same order.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> out;
    for (auto& item : fs::recursive_directory_iterator(root)) {
        auto rel = fs::relative(item.path(), root).generic_string();
        if (item.is_regular_file() && !rel.starts_with(".store/")) out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// One updater run. The defaults describe a host with a newer version and good files, so a row
// names only what differs. Designated initialisers must follow the order of the fields, so moving
// a field here can break the rows.
struct Row {
    const char* name;
    // "1" also stands for a fresh save: the test then writes no version and relies on the one
    // Save::init leaves.
    std::string saved = "1";
    Reply version = {200, "7", false};
    std::vector<Entry> host = newer();
    std::optional<Reply> manifest = std::nullopt;  // in place of the one made from host
    std::map<std::string, Reply> files = allFiles();
    std::function<void(const ContentFolders&)> prepare = nullptr;
    bool refused = false;
    double versionTimeoutSeconds = 60;
    double requestTimeoutMs = 3000;
    // Called with the temporary path of a file about to be stored. Returning true lets the write
    // go on.
    platform::WriteProbe probe = nullptr;
    std::vector<std::string> stored = {};  // files in the storage folder afterwards, manifest included
    bool updated = false;             // manifest and version written
};

// In the order filesUnder returns, and without the manifest, for the row in which all downloads
// arrive but the commit fails.
const std::vector<std::string> kAllNewer = {"vexlos/p1/pack.xml", "vexlos/p4/pack.xml", "xml/packs2.xml"};

std::vector<Row> rows() {
    std::vector<Row> r;
    r.push_back({.name = "same version", .saved = "3", .version = {200, "3", false}});
    // 4.9 does not count as newer than a saved 4.
    r.push_back({.name = "fraction of a newer version", .saved = "4", .version = {200, " 4.9\n", false}});
    r.push_back({.name = "empty version", .version = {200, "", false}});
    r.push_back({.name = "version not a number", .version = {200, "seven", false}});
    // The body holds a higher number, so only the status can make the run stop here. The
    // missing-manifest row works the same way, with a usable manifest in a 404 reply.
    r.push_back({.name = "version error status", .version = {500, "9", false}});
    r.push_back({.name = "connection refused", .refused = true});
    // The reply is held back past the time-out and released after the run has ended, when its 9
    // must no longer start anything.
    r.push_back({.name = "version time-out", .version = {200, "9", true}, .versionTimeoutSeconds = 5});
    r.push_back({.name = "newer files",
                 .version = {200, "7\n", false},
                 .stored = {"vexlos/p1/pack.xml", "vexlos/p4/pack.xml", "xml/packs2.xml", "xml/update.xml"},
                 .updated = true});
    // The host's version is higher but no entry is, so nothing is stored and the saved version
    // stays as it was.
    r.push_back({.name = "nothing newer in the manifest", .host = kInstalled});
    r.push_back({.name = "manifest not XML", .manifest = Reply{200, "<versions><xmls>", false}});
    r.push_back({.name = "manifest missing", .manifest = Reply{404, manifestText(newer(), ""), false}});
    r.push_back({.name = "manifest time-out", .manifest = Reply{200, "", true}, .requestTimeoutMs = 300});
    // From the storage folder, vexlos/.. leads back to it and the second .. to its parent, so the
    // file would land next to the storage folder. The entry at position 0 is already stored by
    // then and stays; the one at position 5 is never reached.
    r.push_back({.name = "unsafe local path",
                 .host = with(newer(), 2, {2, "/app/vexlos/p1/pack.xml", "vexlos/../../escape.xml"}),
                 .stored = {"xml/packs2.xml"}});
    r.push_back({.name = "local path outside the content folders",
                 .host = with(newer(), 2, {2, "/app/vexlos/p1/pack.xml", "fonts/pack.xml"}),
                 .stored = {"xml/packs2.xml"}});
    // The bad entry comes first, so the run ends before anything has been stored.
    r.push_back({.name = "file address",
                 .host = with(newer(), 0, {1, "file:///etc/hostname", "xml/packs2.xml"}),
                 .stored = {}});
    // A plain file named vexlos stops the folder of that name from being created. It was put there
    // by the row itself and so appears in the expected list.
    r.push_back({.name = "write fails",
                 .prepare = [](const ContentFolders& f) { f.stored("vexlos", "a file where a folder must go"); },
                 .stored = {"vexlos", "xml/packs2.xml"}});
    r.push_back({.name = "download not found",
                 .files = [] {
                     auto f = allFiles();
                     f.erase("/app/vexlos/p1/pack.xml");
                     return f;
                 }(),
                 .stored = {"xml/packs2.xml"}});
    // The broken download is the last newer entry, so both files before it are kept.
    r.push_back({.name = "download not XML",
                 .files = [] {
                     auto f = allFiles();
                     f["/app/vexlos/p4/pack.xml"] = Reply{200, "<html><body>portal", false};
                     return f;
                 }(),
                 .stored = {"vexlos/p1/pack.xml", "xml/packs2.xml"}});
    // A download must not take the manifest's place, as that would put a new manifest in storage
    // before the run is complete.
    r.push_back({.name = "entry stored over the manifest",
                 .host = with(newer(), 2, {2, "/app/vexlos/p1/pack.xml", "xml/update.xml"}),
                 .stored = {"xml/packs2.xml"}});
    // On a file system that ignores letter case this path names the same file as xml/update.xml,
    // so it is refused everywhere.
    r.push_back({.name = "entry stored over the manifest, other letter case",
                 .host = with(newer(), 2, {2, "/app/vexlos/p1/pack.xml", "XML/Update.xml"}),
                 .stored = {"xml/packs2.xml"}});
    r.push_back({.name = "download nested past any content",
                 .files = filesWith("/app/vexlos/p1/pack.xml", Reply{200, nested(10000), false}),
                 .stored = {"xml/packs2.xml"}});
    // 2 << 20 is 2097152 spaces inside one element. The document is well formed, so size is the
    // only ground for refusing it.
    r.push_back({.name = "download larger than any content",
                 .files = filesWith("/app/vexlos/p1/pack.xml",
                                    Reply{200, "<versions>" + std::string(2 << 20, ' ') + "</versions>", false}),
                 .stored = {"xml/packs2.xml"}});
    r.push_back({.name = "manifest larger than any content",
                 .manifest = Reply{200, "<versions><xmls>" + std::string(2 << 20, ' ') + "</xmls></versions>", false}});
    // An exception while storing has to end the run like any other failure, with one COMPLETE and
    // no commit.
    r.push_back({.name = "storing a download throws",
                 .probe = [](const fs::path& temp) -> bool {
                     if (temp.string().find("p1") != std::string::npos) throw std::bad_alloc();
                     return true;
                 },
                 .stored = {"xml/packs2.xml"}});
    // The version is unchanged, so the clean-up has to happen even when nothing is downloaded.
    // Names with six characters after .tmp- are removed; "short" has five and is kept.
    r.push_back({.name = "temp files a crash left",
                 .saved = "3",
                 .version = {200, "3", false},
                 .prepare =
                     [](const ContentFolders& f) {
                         f.stored("xml/lang_en.xml.tmp-Ab12Cd", "<lang");
                         f.stored("vexlos/p1/pack.xml.tmp-x1Y2z3", std::string(1000, 'x'));
                         f.stored("vexlos/p1/pack.xml.tmp-short", "kept: not a temp name");
                         f.stored("vexlos/p1/pack.xml", packFile("p1"));
                     },
                 .stored = {"vexlos/p1/pack.xml", "vexlos/p1/pack.xml.tmp-short"}});
    // A folder stands where the manifest file must go. The downloads stay, but the version must
    // not be written without its manifest.
    r.push_back({.name = "manifest cannot be stored",
                 .prepare = [](const ContentFolders& f) { fs::create_directories(f.storage() / "xml/update.xml"); },
                 .stored = kAllNewer});
    return r;
}

TEST(ContentUpdateTest, EveryRunEndsInOneCompleteAndCommitsOnlyWhenWhole) {
    const std::string oldAddress = Global::asset_url;
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.name);
        ContentFolders folders;
        ContentHost host;
        folders.installed("xml/update.xml", manifestText(kInstalled, Global::asset_url));
        Save::init();
        if (row.saved != "1") Save::version(row.saved);
        if (row.prepare) row.prepare(folders);
        // The probe is global, so each row sets it, even to null, and it is cleared again once the
        // run is over.
        platform::setWriteProbe(row.probe);

        host.serve("/app/version.txt", row.version);
        std::string hostManifest = manifestText(row.host, host.base());
        host.serve("/app/xml/update.xml", row.manifest.value_or(Reply{200, hostManifest, false}));
        for (auto& [path, reply] : row.files) host.serve(path, reply);
        Global::asset_url =
            row.refused ? "http://127.0.0.1:" + std::to_string(support::unusedPort()) + "/" : host.base();
        // Switched on beforehand so that the check after the run can tell that the updater
        // switched it off.
        platform::NativeApplication::instance().setKeepAwake(true);

        UpdateManager::Timing timing;
        timing.versionTimeoutSeconds = row.versionTimeoutSeconds;
        timing.requestTimeoutMs = row.requestTimeoutMs;
        auto update = platform::make<UpdateManager>(timing);
        int completes = 0;
        update->addEventListener(platform::events::COMPLETE, [&](platform::Event&) { ++completes; });
        update->update_xmls();
        // COMPLETE must not fire inside the call, even when the outcome is quick.
        EXPECT_EQ(completes, 0);
        EXPECT_TRUE(support::pumpUntil([&] { return completes > 0; }));
        host.release();  // a held reply now comes late
        // The condition is never true, so this simply pumps for 60 ms and gives a late reply the
        // chance to cause a second COMPLETE.
        support::pumpUntil([] { return false; }, std::chrono::milliseconds(60));

        platform::setWriteProbe(nullptr);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(platform::NativeApplication::instance().keepAwake());
        EXPECT_EQ(filesUnder(folders.storage()), row.stored);
        auto storedManifest = folders.storage() / "xml/update.xml";
        if (row.updated) {
            EXPECT_EQ(Save::version(), "7");
            EXPECT_EQ(support::readFile(storedManifest), hostManifest);
            // Not every listed file is in storage, because entries that are not newer are skipped;
            // those present must match the served bytes exactly.
            for (auto& e : row.host)
                if (fs::exists(folders.storage() / e.local)) {
                    EXPECT_EQ(support::readFile(folders.storage() / e.local), row.files.at(e.global).body) << e.local;
                }
            // Replies are registered under the bare path, but the requests for content files are
            // expected to carry a query string.
            for (auto& target : host.targets()) {
                if (target.starts_with("/app/vexlos/") || target.starts_with("/app/xml/packs2")) {
                    EXPECT_NE(target.find('?'), std::string::npos) << target;
                }
            }
        } else {
            EXPECT_EQ(Save::version(), row.saved);
            // Tests for a regular file rather than for existence, because one row puts a folder at
            // this path.
            EXPECT_FALSE(fs::is_regular_file(storedManifest));
        }
        EXPECT_FALSE(fs::exists(folders.storage().parent_path() / "escape.xml"));
        // A run that ends at the version check must not have asked for the manifest or for any
        // file.
        if (row.saved == "3" || row.version.status != 200 || row.version.held) {
            EXPECT_EQ(host.requested(), std::vector<std::string>{"/app/version.txt"});
        }
    }
    // EXPECT failures do not leave the function, so this line is reached after a failed row too.
    Global::asset_url = oldAddress;
}

// A failed download makes the next start fetch everything again, including files stored before the
// failure; a run cut short by its time bound keeps what it has.
TEST(ContentUpdateTest, AFailedRunIsRepeatedInFullNextStart) {
    const std::string oldAddress = Global::asset_url;
    ContentFolders folders;
    ContentHost host;
    folders.installed("xml/update.xml", manifestText(kInstalled, Global::asset_url));
    Save::init();
    host.serve("/app/version.txt", "7");
    host.serve("/app/xml/update.xml", manifestText(newer(), host.base()));
    auto files = allFiles();
    // Served only from the second run on, so the first run stores packs2, fails at p1 and never
    // asks for p4.
    files.erase("/app/vexlos/p1/pack.xml");
    for (auto& [path, reply] : files) host.serve(path, reply);
    Global::asset_url = host.base();

    auto run = [] {
        auto update = platform::make<UpdateManager>(UpdateManager::Timing{60, 3000, 0.1});
        int completes = 0;
        update->addEventListener(platform::events::COMPLETE, [&](platform::Event&) { ++completes; });
        update->update_xmls();
        EXPECT_TRUE(support::pumpUntil([&] { return completes > 0; }));
    };
    run();
    EXPECT_EQ(Save::version(), "1");
    host.serve("/app/vexlos/p1/pack.xml", packFile("p1 again"));
    run();
    EXPECT_EQ(Save::version(), "7");
    // Fetched in both runs, while p4 was reached only in the second.
    EXPECT_EQ(host.count("/app/xml/packs2.xml"), 2);
    EXPECT_EQ(host.count("/app/vexlos/p4/pack.xml"), 1);
    run();  // up to date: the version request alone
    EXPECT_EQ(host.count("/app/version.txt"), 3);
    EXPECT_EQ(host.count("/app/xml/update.xml"), 2);
    Global::asset_url = oldAddress;
}

}  // namespace

namespace {

TEST(ContentUpdateTest, ALongManifestIsCutAtTheRunBoundAndTheNextStartFetchesTheRest) {
    const std::string oldAddress = Global::asset_url;
    ContentFolders folders;
    ContentHost host;
    folders.installed("xml/update.xml", manifestText(kInstalled, Global::asset_url));
    Save::init();
    std::vector<Entry> longList;
    for (int i = 0; i < 120; ++i) {
        std::string rel = "vexlos/long" + std::to_string(i) + "/pack.xml";
        // Version 2 is above all installed versions, which are 0 or 1, and entries past the fifth
        // have no installed counterpart, so all 120 count as newer.
        longList.push_back({2, "/app/" + rel, rel});
        host.serve("/app/" + rel, packFile(rel));
    }
    host.serve("/app/version.txt", "7");
    host.serve("/app/xml/update.xml", manifestText(longList, host.base()));
    Global::asset_url = host.base();

    auto storedFiles = [&] {
        int n = 0;
        for (auto& e : longList) n += fs::exists(folders.storage() / e.local);
        return n;
    };
    // The last timing value bounds the whole run. The pump allows 20 s, which leaves room for the
    // 120 pauses of 0.1 s, about 12 s, in the longer run.
    auto run = [](double runSeconds) {
        auto update = platform::make<UpdateManager>(UpdateManager::Timing{60, 3000, 0.1, runSeconds});
        int completes = 0;
        update->addEventListener(platform::events::COMPLETE, [&](platform::Event&) { ++completes; });
        update->update_xmls();
        EXPECT_TRUE(support::pumpUntil([&] { return completes > 0; }, std::chrono::seconds(20)));
        support::pumpUntil([] { return false; }, std::chrono::milliseconds(60));
        EXPECT_EQ(completes, 1);
    };
    // 120 files with 0.1 s between them take more than 4 s of frames.
    run(4);
    // Taken before the second run, when storage still shows which files the first one managed to
    // store.
    std::vector<bool> fetchedFirst;
    for (auto& e : longList) fetchedFirst.push_back(fs::exists(folders.storage() / e.local));
    int first = storedFiles();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 120);
    EXPECT_EQ(Save::version(), "1");
    EXPECT_FALSE(fs::exists(folders.storage() / "xml/update.xml"));

    // The next start fetches only what the first did not, then commits.
    run(60);
    EXPECT_EQ(storedFiles(), 120);
    EXPECT_EQ(Save::version(), "7");
    // The one asked for when the bound ran out may have been asked for twice.
    int twice = 0;
    for (std::size_t i = 0; i < longList.size(); ++i) {
        // Counts both runs together. A file stored by the first must not be requested again, so
        // only one that was asked for but not yet stored can reach 2.
        int count = host.count(longList[i].global);
        if (fetchedFirst[i]) {
            EXPECT_EQ(count, 1) << longList[i].local;
        }
        twice += count == 2;
        EXPECT_GE(count, 1) << longList[i].local;
        EXPECT_LE(count, 2) << longList[i].local;
    }
    EXPECT_LE(twice, 1);
    EXPECT_EQ(support::readFile(folders.storage() / "xml/update.xml"), manifestText(longList, host.base()));

    // Up to date: the version request alone.
    run(60);
    // Still 2 after three runs: the third saw an equal version and did not ask for the manifest.
    EXPECT_EQ(host.count("/app/xml/update.xml"), 2);
    Global::asset_url = oldAddress;
}

TEST(ContentUpdateTest, ACutRunWhoseLastFilesCameInTimeCommitsAtTheNextStart) {
    const std::string oldAddress = Global::asset_url;
    ContentFolders folders;
    ContentHost host;
    folders.installed("xml/update.xml", manifestText(kInstalled, Global::asset_url));
    Save::init();
    host.serve("/app/version.txt", "7");
    host.serve("/app/xml/update.xml", manifestText(newer(), host.base()));
    for (auto& [path, reply] : allFiles()) host.serve(path, reply);
    Global::asset_url = host.base();
    // Every file is fetched, but storing the manifest fails: the run ends as if cut short.
    fs::create_directories(folders.storage() / "xml/update.xml");
    auto run = [] {
        auto update = platform::make<UpdateManager>(UpdateManager::Timing{60, 3000, 0.1, 60});
        int completes = 0;
        update->addEventListener(platform::events::COMPLETE, [&](platform::Event&) { ++completes; });
        update->update_xmls();
        EXPECT_TRUE(support::pumpUntil([&] { return completes > 0; }));
        support::pumpUntil([] { return false; }, std::chrono::milliseconds(60));
    };
    run();
    EXPECT_EQ(Save::version(), "1");
    // fs::remove deletes a folder only if it is empty, so this also relies on the failed store
    // having left nothing inside.
    fs::remove(folders.storage() / "xml/update.xml");
    run();
    EXPECT_EQ(Save::version(), "7");
    // One request over both runs: the second start used the stored files and only had to write the
    // manifest and the version.
    EXPECT_EQ(host.count("/app/xml/packs2.xml"), 1);
    Global::asset_url = oldAddress;
}

}  // namespace
