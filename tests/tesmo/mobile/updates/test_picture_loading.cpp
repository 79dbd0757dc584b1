/*
 * Loads the same small picture from disk through BitmapFile, and from web addresses through
 * IMGUpdate, and checks when and how each reports back. BitmapFile delivers a picture or null
 * through its signal: at once for a missing path, on a later frame for a file it has to decode.
 * IMGUpdate derives a local name from the address, uses a stored copy if there is one, otherwise
 * downloads, and reports by events. Listeners are attached before the load starts, and frames are
 * then advanced by hand to let the result arrive.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/ContentFolders.h"
#include "support/ContentHost.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "tesmo/mobile/updates/BitmapFile.h"
#include "tesmo/mobile/updates/IMGUpdate.h"

namespace {

using support::pumpUntil;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kClear = 0x00000000;

// Two opaque pixels in opposite corners, with the rest clear, so a lost alpha channel or a swapped
// row or column shows up. Building the string from iterators keeps the zero bytes of the PNG data.
std::string pngText() {
    platform::BitmapData picture(3, 2, true, kClear);
    picture.setPixel32(0, 0, kRed);
    picture.setPixel32(2, 1, 0xFF0000FF);
    auto bytes = platform::encodePng(picture);
    return std::string(bytes.begin(), bytes.end());
}

void expectOurPicture(const platform::BitmapData& picture) {
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 2);
    EXPECT_TRUE(picture.transparent());
    EXPECT_EQ(picture.getPixel32(0, 0), kRed);
    EXPECT_EQ(picture.getPixel32(1, 0), kClear);
    EXPECT_EQ(picture.getPixel32(2, 1), 0xFF0000FFu);
}

class PictureLoadingTest : public ::testing::Test {
protected:
    support::ContentFolders folders;
};

// The count is kept apart from the picture because a null picture is also a delivery: calls 1 with
// no picture means the load answered with none.
struct Delivered {
    int calls = 0;
    std::shared_ptr<platform::BitmapData> picture;
};

void listen(BitmapFile& file, Delivered& out) {
    file.signal.add([&out](std::shared_ptr<platform::BitmapData> p) {
        ++out.calls;
        out.picture = std::move(p);
    });
}

TEST_F(PictureLoadingTest, PictureFileOfAMissingPathGivesNoneAtOnce) {
    BitmapFile file;
    Delivered got;
    listen(file, got);
    // The answer for a missing path comes inside load itself, so a listener added after this call
    // would hear nothing.
    file.load("vexlos/cards/none.png");
    EXPECT_EQ(got.calls, 1);
    EXPECT_FALSE(got.picture);
    // Frames are run on to show that no second delivery follows the immediate one.
    platform::runtime().advanceFrames(3);
    EXPECT_EQ(got.calls, 1);
}

TEST_F(PictureLoadingTest, PictureFileDecodesOnALaterFrame) {
    folders.installed("vexlos/cards/p1.png", pngText());
    BitmapFile file;
    Delivered got;
    listen(file, got);
    file.load("vexlos/cards/p1.png");
    EXPECT_EQ(got.calls, 0);
    platform::runtime().advanceFrames(3);
    ASSERT_EQ(got.calls, 1);
    ASSERT_TRUE(got.picture);
    expectOurPicture(*got.picture);
}

// Let go while nothing shows it, the picture comes back from the bytes it was loaded from, even
// when the file has been replaced since (a content update).
TEST_F(PictureLoadingTest, PictureFileLetGoComesBackTheSameFromItsOwnBytes) {
    folders.installed("vexlos/cards/p1.png", pngText());
    BitmapFile file;
    Delivered got;
    listen(file, got);
    file.load("vexlos/cards/p1.png");
    platform::runtime().advanceFrames(3);
    ASSERT_TRUE(got.picture);
    folders.installed("vexlos/cards/p1.png", "\x89PNG replaced");
    auto stage = platform::Stage::create(8, 8);
    // The picture is never put on this stage, so these renders pass with nothing showing it and
    // its pixels are let go.
    for (int i = 0; i < 100; ++i) stage->render();
    EXPECT_FALSE(got.picture->holdsPixels());
    // Reading the picture is what brings the pixels back, so the check that they are gone has to
    // come before this call.
    expectOurPicture(*got.picture);
    EXPECT_TRUE(got.picture->holdsPixels());
}

TEST_F(PictureLoadingTest, PictureFileThatIsNoPictureGivesNoneLater) {
    // The text begins like a PNG and the file exists, so the failure is found only on decoding and
    // null arrives on a later frame, unlike for a missing path.
    folders.installed("vexlos/cards/p1.png", "\x89PNG but not really");
    BitmapFile file;
    Delivered got;
    listen(file, got);
    file.load("vexlos/cards/p1.png");
    EXPECT_EQ(got.calls, 0);
    platform::runtime().advanceFrames(3);
    EXPECT_EQ(got.calls, 1);
    EXPECT_FALSE(got.picture);
}

TEST(WebPictureLocalPath, LastTwoPartsWhenSafe) {
    struct Row {
        const char* url;
        bool localise;
        std::optional<std::string> local;
    };
    const Row rows[] = {
        {"https://graph.example.com/12345/picture?type=small", true, "12345/picture?type=small"},
        {"http://host/a/b/c.png", true, "b/c.png"},
        {"http://host/x", true, "host/x"},
        {"picture", true, "picture"},
        {"http://host/../picture", true, std::nullopt},
        {"http://host/a/..", true, std::nullopt},
        {"http://host/./picture", true, std::nullopt},
        {"http://host/a/", true, std::nullopt},
        {"http://host//picture", true, std::nullopt},
        {"http://host/.store/vexloV2.json", true, std::nullopt},
        {"http://host/a/.hidden", true, std::nullopt},
        {"http://host/a\\b/c", true, std::nullopt},
        {"http://host/a/b", false, std::nullopt},
        {"12345/picture", false, "12345/picture"},
    };
    for (const auto& row : rows) EXPECT_EQ(IMGUpdate::localPath(row.url, row.localise), row.local) << row.url;
}

struct Events {
    std::vector<std::string> seen;
    void listen(IMGUpdate& loader) {
        for (const char* type : {IMGUpdate::FILE_READY, IMGUpdate::FILE_LOAD_ERROR, IMGUpdate::FILE_SAVE_ERROR})
            loader.addEventListener(type, [this, type](platform::Event&) { seen.push_back(type); });
    }
};

TEST_F(PictureLoadingTest, LocalCopyOnlyForSafeParts) {
    folders.stored("12345/picture?type=small", pngText());
    // This file lies one level above the storage folder, exactly where ../outside.png would lead
    // from there. Since it exists, a false answer below can only come from the refused name.
    support::writeFile(folders.storage().parent_path() / "outside.png", pngText());
    folders.installed("a/.hidden", pngText());

    auto loader = platform::make<IMGUpdate>();
    Events events;
    events.listen(*loader);
    for (const char* unsafe : {"http://host/../outside.png", "http://host/a/.hidden"}) {
        EXPECT_FALSE(loader->existFile(unsafe)) << unsafe;
        EXPECT_FALSE(loader->loadQuickFile(unsafe)) << unsafe;
    }
    platform::runtime().advanceFrames(3);
    EXPECT_TRUE(events.seen.empty());

    const char* url = "https://graph.example.com/12345/picture?type=small";
    EXPECT_TRUE(loader->existFile(url));
    EXPECT_TRUE(loader->loadQuickFile(url));
    // A true result only promises the picture; the ready event waits for a later frame.
    EXPECT_TRUE(events.seen.empty());
    platform::runtime().advanceFrames(3);
    ASSERT_EQ(events.seen, std::vector<std::string>{IMGUpdate::FILE_READY});
    ASSERT_TRUE(loader->response);
    expectOurPicture(*loader->response->bitmapData());
    std::filesystem::remove(folders.storage().parent_path() / "outside.png");
}

class WebPictureTest : public PictureLoadingTest {
protected:
    // Runs one new loader to its end and returns its events in order. A save error does not end
    // the wait, because the picture's own event still follows it. The extra frames afterwards
    // would catch an event sent twice.
    std::vector<std::string> load(const std::string& path, bool save, std::shared_ptr<IMGUpdate>* out = nullptr) {
        auto loader = platform::make<IMGUpdate>();
        Events events;
        events.listen(*loader);
        loader->loadFile(host.base() + path, false, save);
        EXPECT_TRUE(pumpUntil([&] {
            return !events.seen.empty() && events.seen.back() != IMGUpdate::FILE_SAVE_ERROR;
        }));
        platform::runtime().advanceFrames(3);
        if (out) *out = loader;
        return events.seen;
    }

    support::ContentHost host;
};

TEST_F(WebPictureTest, SavedDownloadIsUsedNextTime) {
    host.serve("/77/picture", pngText());
    std::shared_ptr<IMGUpdate> loader;
    EXPECT_EQ(load("77/picture", true, &loader), std::vector<std::string>{IMGUpdate::FILE_READY});
    ASSERT_TRUE(loader->response);
    expectOurPicture(*loader->response->bitmapData());
    EXPECT_EQ(support::readFile(folders.storage() / "77/picture"), pngText());
    EXPECT_EQ(host.targets(), std::vector<std::string>{"/77/picture"});  // no cache-busting query

    // A second loader asks for the same address, and the host's count stays at 1, so this picture
    // came from the stored file.
    EXPECT_EQ(load("77/picture", true), std::vector<std::string>{IMGUpdate::FILE_READY});
    EXPECT_EQ(host.count("/77/picture"), 1);
}

TEST_F(WebPictureTest, WithoutSavingOrWithoutASafeNameNothingIsStored) {
    host.serve("/78/picture", pngText());
    host.serve("/a/.hidden.png", pngText());
    EXPECT_EQ(load("78/picture", false), std::vector<std::string>{IMGUpdate::FILE_READY});
    // The name a/.hidden.png is refused for storage, yet the download itself still succeeds.
    EXPECT_EQ(load("a/.hidden.png", true), std::vector<std::string>{IMGUpdate::FILE_READY});
    EXPECT_FALSE(std::filesystem::exists(folders.storage() / "78"));
    EXPECT_FALSE(std::filesystem::exists(folders.storage() / "a"));
}

TEST_F(WebPictureTest, FailedWriteIsReportedAndThePictureStillShows) {
    host.serve("/88/picture", pngText());
    // A plain file named 88 keeps a folder of that name from being made, so the write to
    // 88/picture must fail.
    folders.stored("88", "a file where the folder should go");
    std::shared_ptr<IMGUpdate> loader;
    EXPECT_EQ(load("88/picture", true, &loader),
              (std::vector<std::string>{IMGUpdate::FILE_SAVE_ERROR, IMGUpdate::FILE_READY}));
    EXPECT_TRUE(loader->response);
}

TEST_F(WebPictureTest, ErrorStatusOrNoPictureIsALoadError) {
    // The body is a good picture, so only the 404 status can cause the load error.
    host.serve("/90/picture", support::ContentHost::Reply{404, pngText(), false});
    host.serve("/91/picture", "<html>portal</html>");
    EXPECT_EQ(load("90/picture", true), std::vector<std::string>{IMGUpdate::FILE_LOAD_ERROR});
    EXPECT_EQ(load("91/picture", false), std::vector<std::string>{IMGUpdate::FILE_LOAD_ERROR});
    // Asked to save as well, the undecodable reply gives the same single error and leaves nothing
    // behind, not even the folder 91.
    EXPECT_EQ(load("91/picture", true), std::vector<std::string>{IMGUpdate::FILE_LOAD_ERROR});
    EXPECT_FALSE(std::filesystem::exists(folders.storage() / "90"));
    EXPECT_FALSE(std::filesystem::exists(folders.storage() / "91"));
}

}  // namespace
