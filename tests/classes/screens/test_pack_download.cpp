/*
 * Drives a pack download against a local content host and checks what ends up in the storage
 * folder. HostedPhone points Global::asset_url at its host and adds an extra pack to the list,
 * servePack fills the host with good files, and a test may then replace one reply before it starts
 * the download. The answer arrives through a callback while pumpUntil turns the frames, so nothing
 * can be checked before the pump has run. The first tests call PackDownload directly; the last
 * three go through the pack screen by taps on its cards and boxes. A failed or cancelled run has
 * to leave no file behind, which stored() shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/Global.h"
#include "classes/managers/Save.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/MenuPhone.h"
#include "classes/screens/ScreenPack.h"
#include "classes/vexlo/pack/Pack.h"
#include "classes/vexlo/pack/PackDownload.h"
#include "classes/vexlo/ui/message/LoadingDisplay.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/io/Files.h"
#include "support/ContentFolders.h"
#include "support/ContentHost.h"
#include "support/Files.h"
#include "support/Pump.h"
#include "tesmo/ui/SwiperLoop.h"

namespace {

namespace fs = std::filesystem;
using support::ContentHost;
using support::pumpUntil;
using menutest::MenuPhone;

constexpr const char* kPack = "pack_extra";

// Reads in binary, so the text compares byte for byte with what the host served. A file that
// cannot be opened gives an empty string, not an error.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A clip of the generated content, as the host would serve one.
std::string clipText() { return readText(menutest::generatedApp() / "vexlos/pack_everyday/swf/ev101.clip"); }

// The ids go into the XML as they are, without escaping or checking, which lets the tests below
// build packs with ids such as "../../xml/lang_en" or "a|b".
std::string packXml(const std::vector<std::string>& ids) {
    std::string xml = "<versions><pack><round1 name=\"Round 1\">";
    for (auto& id : ids) xml += "<game id=\"" + id + "\" points=\"25\" time=\"20\" words=\"9\"/>";
    return xml + "</round1></pack></versions>";
}

// Serves a whole pack of two puzzles; a test then spoils one of its files.
void servePack(ContentHost& host, const std::vector<std::string>& ids = {"x1", "x2"}) {
    // The paths mirror the layout the download asks for: pack.xml at the top, then one xml and one
    // clip file per id. Two ids make 1 + 2 * 2 = 5 files.
    const std::string base = std::string("/app/vexlos/") + kPack + "/";
    host.serve(base + "pack.xml", packXml(ids));
    for (auto& id : ids) {
        host.serve(base + "xml/" + id + ".xml", "<vexlo><answer>A B</answer><words>C D</words></vexlo>");
        host.serve(base + "swf/" + id + ".clip", clipText());
    }
}

// The files the storage folder holds for the pack.
std::vector<std::string> stored(const fs::path& storage) {
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path root = storage / "vexlos" / kPack;
    // A pack that was never stored has no folder, and that counts as no files. The iteration below
    // takes an error code, so it does not throw if a folder changes under it.
    if (!fs::exists(root)) return files;
    for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), storage).string());
    return files;
}

// A phone whose content address is its own host for as long as it lives. The address is a global,
// so only one of these can be in use at a time.
class HostedPhone : public MenuPhone {
public:
    HostedPhone() {
        Global::asset_url = host.base();
        // One more pack at the end of the list, free, whose files are on the host only.
        std::string list = readText(menutest::generatedApp() / "xml/packs2.xml");
        // Inserting before the closing tag makes the extra pack the last one, which extra() relies
        // on. If the tag were not found, insert would throw std::out_of_range and the test would
        // fail at once.
        list.insert(list.find("</packs>"), std::string("<pack id=\"") + kPack +
                                               "\" name=\"Extra\" desc=\"More\" android=\"b\" pf=\"0\"/>");
        support::writeFile(storage() / "xml/packs2.xml", list);
        // The changed list is written before the restart, since the running phone was started with
        // the list as it was.
        restart();
    }
    // Undoes the global settings even when an ASSERT leaves a test early. The write probe is
    // cleared here too, so a test that sets one need not remove it.
    ~HostedPhone() {
        Global::asset_url = saved_;
        platform::setWriteProbe(nullptr);
    }
    ContentHost host;

private:
    // The member initialiser runs before the constructor body, so this holds the address from
    // before the host's was put in.
    std::string saved_ = Global::asset_url;
};

// Stays empty until the callback runs, which keeps "no answer yet" apart from the answer false.
struct Outcome {
    std::optional<bool> stored;
};

// The callback writes through a reference to out, so the Outcome must outlive every call it can
// receive. The tests declare it before the download for that reason.
std::shared_ptr<PackDownload> fetch(Outcome& out, PackDownload::Timing timing = {}) {
    return PackDownload::start(kPack, [&out](bool ok) { out.stored = ok; }, timing);
}

TEST(PackDownload, StoresThePackFilePuzzleFilesAndClips) {
    HostedPhone phone;
    servePack(phone.host);
    Outcome out;
    auto download = fetch(out);
    ASSERT_TRUE(pumpUntil([&] { return out.stored.has_value(); }));
    EXPECT_TRUE(*out.stored);
    auto files = stored(phone.storage());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    const std::string d = std::string("vexlos/") + kPack + "/";
    EXPECT_EQ(files, (std::vector<std::string>{d + "pack.xml", d + "swf/x1.clip", d + "swf/x2.clip", d + "xml/x1.xml",
                                               d + "xml/x2.xml"}));
    EXPECT_EQ(readText(phone.storage() / d / "pack.xml"), packXml({"x1", "x2"}));
    // The pack file is asked for first, once; each puzzle's files once.
    EXPECT_EQ(phone.host.requested().front(), "/app/" + d + "pack.xml");
    // One pack file and two files for each of the two puzzles: 1 + 2 * 2.
    EXPECT_EQ(phone.host.requested().size(), 5u);
}

// One way to spoil a good pack. requestsAtMost is 1 where the pack file alone must end the run,
// and 5, the whole pack, where the fault lies in a later file.
struct Spoiled {
    const char* name;
    void (*spoil)(ContentHost&);
    int requestsAtMost;
};

// GoogleTest finds this by argument lookup and prints the row's name in place of the bytes of the
// struct.
void PrintTo(const Spoiled& c, std::ostream* os) { *os << c.name; }

class SpoiledPack : public ::testing::TestWithParam<Spoiled> {};

TEST_P(SpoiledPack, StoresNothing) {
    HostedPhone phone;
    servePack(phone.host);
    // Comes after servePack, so that the spoiled reply replaces the good one for the same path.
    GetParam().spoil(phone.host);
    Outcome out;
    auto download = fetch(out);
    ASSERT_TRUE(pumpUntil([&] { return out.stored.has_value(); }));
    EXPECT_FALSE(*out.stored);
    EXPECT_TRUE(stored(phone.storage()).empty());
    // Only an upper bound: a run may stop at the bad file before it has asked for the rest.
    EXPECT_LE(static_cast<int>(phone.host.requested().size()), GetParam().requestsAtMost);
    for (auto& path : phone.host.requested()) EXPECT_EQ(path.find(".."), std::string::npos) << path;
}

const std::string kBase = std::string("/app/vexlos/") + kPack + "/";

// The last argument turns each row's name into the test's name, so the names must be unique and
// made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Table, SpoiledPack,
    ::testing::Values(
        Spoiled{"noPackFile", [](ContentHost& h) { h.serve(kBase + "pack.xml", {404, "gone", false}); }, 1},
        Spoiled{"packFileNotXml", [](ContentHost& h) { h.serve(kBase + "pack.xml", "<versions><pack>"); }, 1},
        Spoiled{"missingPuzzleFile", [](ContentHost& h) { h.serve(kBase + "xml/x2.xml", {404, "", false}); }, 5},
        Spoiled{"puzzleFileNotXml", [](ContentHost& h) { h.serve(kBase + "xml/x1.xml", "answer: A B"); }, 5},
        Spoiled{"clipNotAClip", [](ContentHost& h) { h.serve(kBase + "swf/x2.clip", "{\"frames\": \"many\"}"); }, 5},
        Spoiled{"serverError", [](ContentHost& h) { h.serve(kBase + "swf/x1.clip", {500, "", false}); }, 5},
        Spoiled{"idWithSlash", [](ContentHost& h) { h.serve(kBase + "pack.xml", packXml({"x1", "../../xml/lang_en"})); }, 1},
        Spoiled{"idWithDots", [](ContentHost& h) { h.serve(kBase + "pack.xml", packXml({"x1", "..x"})); }, 1},
        Spoiled{"idWithColon", [](ContentHost& h) { h.serve(kBase + "pack.xml", packXml({"a:b"})); }, 1},
        Spoiled{"idWithBar", [](ContentHost& h) { h.serve(kBase + "pack.xml", packXml({"a|b"})); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The probe refuses only temporary files whose name starts with "pack.xml". rfind with position 0
// tests just the start, so "x1.xml" passes while a suffix after "pack.xml" changes nothing.
TEST(PackDownload, AFailedWriteLeavesNothingStored) {
    HostedPhone phone;
    servePack(phone.host);
    // The pack file, written last, does not go in: the puzzle files already written go too.
    platform::setWriteProbe([](const fs::path& temp) { return temp.filename().string().rfind("pack.xml", 0) != 0; });
    Outcome out;
    auto download = fetch(out);
    ASSERT_TRUE(pumpUntil([&] { return out.stored.has_value(); }));
    EXPECT_FALSE(*out.stored);
    EXPECT_TRUE(stored(phone.storage()).empty());
}

TEST(PackDownload, AHostThatDoesNotAnswerRunsOutOfTime) {
    HostedPhone phone;
    servePack(phone.host);
    // The third field holds the reply back until release(). The request's own limit is 10 seconds,
    // so the one-second run limit is what ends this download.
    phone.host.serve(kBase + "xml/x1.xml", {200, "<vexlo/>", true});
    Outcome out;
    auto download = fetch(out, {.requestTimeoutMs = 10000, .runSeconds = 1});
    // The bound is on the frame clock: a second of frames ends it, the reply still held.
    ASSERT_TRUE(pumpUntil([&] { return out.stored.has_value(); }));
    EXPECT_FALSE(*out.stored);
    EXPECT_TRUE(stored(phone.storage()).empty());
    phone.host.release();
}

TEST(PackDownload, CancelledItNeverAnswers) {
    HostedPhone phone;
    servePack(phone.host);
    Outcome out;
    auto download = fetch(out);
    download->cancel();
    // The pump's result is ignored on purpose: the condition should stay false for the whole 300
    // ms.
    pumpUntil([&] { return out.stored.has_value(); }, std::chrono::milliseconds(300));
    EXPECT_FALSE(out.stored.has_value());
    EXPECT_TRUE(stored(phone.storage()).empty());
}

// The extra pack: the last in the list.
int extra() { return static_cast<int>(PackManager::packVec.size()) - 1; }

// The pack screen's side: the download box, the loading box, then the game menu or the failure box.
std::shared_ptr<ScreenPack> tapExtraPack(HostedPhone& phone) {
    // The instruction slides would come before the cards, so they are off. The saved position
    // makes the screen open on the extra card, where the tap can reach it.
    Save::show_instructions(false);
    Save::pack_y(extra());
    StateManager::state<ScreenPack>();
    auto screen = phone.screen<ScreenPack>();
    phone.frames(6);
    // Waits at most 240 frames for the last card, which is the one tapped.
    for (int i = 0; i < 240 && !screen->cards().back()->loaded(); ++i) phone.frames(1);
    phone.tap(*screen->cards()[extra()]);
    return screen;
}

TEST(PackScreenDownload, AMissingPackIsFetchedAndOpens) {
    HostedPhone phone;
    servePack(phone.host);
    auto screen = tapExtraPack(phone);
    ASSERT_TRUE(screen->downloadBox());
    // The pack is in the list but its files are not on the phone, so its round has no puzzles
    // until the download has stored them; then it has 2.
    EXPECT_EQ(PackManager::packVec[extra()].getRound(0).puzzleCount(), 0);
    phone.tap(*screen->downloadBox()->btn_two());
    EXPECT_FALSE(screen->downloadBox());
    ASSERT_TRUE(screen->loadingBox());
    ASSERT_TRUE(pumpUntil([&] { return !screen->loadingBox(); }));
    EXPECT_TRUE(screen->leaving());
    EXPECT_EQ(PackManager::packVec[extra()].getRound(0).puzzleCount(), 2);
    phone.seconds(1.1);
    EXPECT_EQ(phone.current(), "ScreenGameMenu");
    EXPECT_EQ(PackManager::currentPackNum, extra());
}

TEST(PackScreenDownload, AFailureShowsABoxAndLeavesTheScreenAsItWas) {
    HostedPhone phone;
    servePack(phone.host);
    // The last clip is missing, so the run fails after good files have been fetched, and still
    // none of them may stay.
    phone.host.serve(kBase + "swf/x2.clip", {404, "", false});
    auto screen = tapExtraPack(phone);
    ASSERT_TRUE(screen->downloadBox());
    phone.tap(*screen->downloadBox()->btn_two());
    ASSERT_TRUE(pumpUntil([&] { return screen->failureBox() != nullptr; }));
    EXPECT_FALSE(screen->loadingBox());
    EXPECT_TRUE(stored(phone.storage()).empty());
    phone.tap(*screen->failureBox()->btn_one());
    EXPECT_FALSE(screen->failureBox());
    EXPECT_FALSE(screen->leaving());
    // The carousel takes drags again.
    phone.drag(400, 500, {380, 300, 200});
    phone.seconds(2);
    EXPECT_NE(screen->carousel()->get_position(), 3);
    EXPECT_EQ(phone.current(), "ScreenPack");
}

TEST(PackScreenDownload, LaterClosesTheBoxAndFetchesNothing) {
    HostedPhone phone;
    servePack(phone.host);
    auto screen = tapExtraPack(phone);
    ASSERT_TRUE(screen->downloadBox());
    phone.tap(*screen->downloadBox()->btn_one());
    EXPECT_FALSE(screen->downloadBox());
    // Gives a wrongly started download some frames in which to reach the host before the request
    // list is checked.
    phone.frames(10);
    EXPECT_TRUE(phone.host.requested().empty());
    EXPECT_FALSE(screen->leaving());
}

}  // namespace
