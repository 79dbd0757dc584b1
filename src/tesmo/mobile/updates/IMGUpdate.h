#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/image/ImageDecoder.h"
#include "platform/net/Http.h"
#include "tesmo/mobile/updates/LoaderEvents.h"

namespace platform {
class Bitmap;
}

// Loads one picture from a web address, or from a local copy named by the address's last two
// path parts when the content lookup finds one. Every load ends on a later frame with
// "file_ready" (the picture in response) or "file_load_error"; a download that cannot be stored
// first sends "file_save_error" and is then shown from the bytes received. Make it with
// platform::make.
class IMGUpdate : public platform::EventDispatcher, public LoaderEvents {
public:
    IMGUpdate();
    ~IMGUpdate() override;

    // The local copy unless force_update; else a download, stored first when save is on.
    void loadFile(const std::string& url, bool force_update = false, bool save = true);
    // Whether the content lookup finds the address's local copy.
    bool existFile(const std::string& url, bool localise = true);
    // Loads the local copy and answers true when there is one; otherwise false, and nothing more.
    bool loadQuickFile(const std::string& url, bool localise = true);
    // Drops the load under way: nothing more is dispatched.
    void cleanUp();

    // The local path of an address: its last two "/"-separated parts (query included), or the
    // address itself without localising. None when that is not a safe relative path (an empty,
    // "." or ".." part, a backslash, a colon ...) or a part names a hidden file, so an address
    // cannot reach outside the content folders.
    static std::optional<std::string> localPath(std::string_view url, bool localise = true);

    const std::string& url() const { return url_; }
    const std::optional<std::string>& local() const { return local_; }
    std::shared_ptr<platform::Bitmap> response;
    // Caps on a picture's bytes (downloaded or read) and pixels; a picture beyond them fails.
    platform::ImageLimits limits;

private:
    void setAddress(const std::string& url, bool localise);
    void loadLocal();
    void download(bool save);
    void decode(std::vector<std::uint8_t> bytes);
    void answer(const char* event);

    std::string url_;
    std::optional<std::string> local_;
    platform::HttpHandle request_;
    platform::ImageLoad decoding_;
    std::uint64_t load_ = 0;
};
