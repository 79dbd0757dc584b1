#include "tesmo/mobile/updates/IMGUpdate.h"

#include <algorithm>

#include "platform/core/Bitmap.h"
#include "platform/core/Runtime.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"

IMGUpdate::IMGUpdate() = default;
IMGUpdate::~IMGUpdate() { cleanUp(); }

std::optional<std::string> IMGUpdate::localPath(std::string_view url, bool localise) {
    std::string_view local = url;
    if (localise) {
        auto last = url.rfind('/');
        if (last != std::string_view::npos && last > 0) {
            auto before = url.rfind('/', last - 1);
            if (before != std::string_view::npos) local = url.substr(before + 1);
        }
    }
    if (!platform::safeRelativePath(local)) return std::nullopt;
    // Nor hidden names: the key-value store lives in one.
    if (local.starts_with('.') || local.find("/.") != std::string_view::npos) return std::nullopt;
    return std::string(local);
}

void IMGUpdate::setAddress(const std::string& url, bool localise) {
    cleanUp();
    url_ = url;
    local_ = localPath(url, localise);
    response.reset();
}

bool IMGUpdate::existFile(const std::string& url, bool localise) {
    auto local = localPath(url, localise);
    return local && platform::Files::resolveContent(*local);
}

bool IMGUpdate::loadQuickFile(const std::string& url, bool localise) {
    if (!existFile(url, localise)) return false;
    setAddress(url, localise);
    loadLocal();
    return true;
}

void IMGUpdate::loadFile(const std::string& url, bool force_update, bool save) {
    setAddress(url, true);
    if (!force_update && local_ && platform::Files::resolveContent(*local_))
        loadLocal();
    else
        download(save && local_);
}

void IMGUpdate::cleanUp() {
    ++load_;
    request_.abort();
    decoding_.cancel();
}

void IMGUpdate::loadLocal() {
    auto file = platform::Files::resolveContent(*local_);
    auto bytes = file ? platform::readWholeFile(*file) : std::nullopt;
    if (!bytes) {
        answer(FILE_LOAD_ERROR);
        return;
    }
    decode(std::move(*bytes));
}

void IMGUpdate::download(bool save) {
    platform::HttpRequest request;
    request.url = url_;
    request.maxBytes = std::min(request.maxBytes, limits.maxBytes);
    std::weak_ptr<EventDispatcher> weak = weak_from_this();
    std::uint64_t load = load_;
    request_ = platform::Http::send(std::move(request), [this, weak, save, load](const platform::HttpResponse& r) {
        auto keep = weak.lock();
        // An error page kept under the picture's name would be found, and fail, every time after.
        if (!r.ok || platform::sniffImageFormat(r.body) == platform::ImageFormat::Unknown) {
            dispatchEvent(FILE_LOAD_ERROR);
            return;
        }
        if (!save) {
            decode(r.body);
            return;
        }
        if (platform::Files::writeBytes(*local_, r.body)) {
            loadLocal();
            return;
        }
        dispatchEvent(FILE_SAVE_ERROR);
        // A listener may have dropped or restarted the load.
        if (load_ == load) decode(r.body);
    });
}

void IMGUpdate::decode(std::vector<std::uint8_t> bytes) {
    decoding_ = platform::ImageDecoder::decode(std::move(bytes), [this](std::shared_ptr<platform::BitmapData> picture,
                                                                        const std::string&) {
        auto keep = weak_from_this().lock();
        if (!picture) {
            dispatchEvent(FILE_LOAD_ERROR);
            return;
        }
        response = platform::make<platform::Bitmap>(std::move(picture));
        dispatchEvent(FILE_READY);
    }, limits);
}

void IMGUpdate::answer(const char* event) {
    std::weak_ptr<EventDispatcher> weak = weak_from_this();
    std::uint64_t load = load_;
    platform::runtime().post([weak, event, load] {
        auto self = std::static_pointer_cast<IMGUpdate>(weak.lock());
        if (self && self->load_ == load) self->dispatchEvent(event);
    });
}
