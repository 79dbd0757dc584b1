#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"

namespace platform {

class MovieClip;

// Loads one of our bundled clip files. The answer always comes on a later frame: FILE_READY
// with clip() set, or FILE_LOAD_ERROR with error() set (a missing, oversized or malformed file,
// or artwork rlottie refuses). A loaded clip unloads itself when it leaves the stage.
class ClipLoader : public EventDispatcher {
public:
    static constexpr const char* FILE_READY = "file_ready";
    static constexpr const char* FILE_LOAD_ERROR = "file_load_error";

    ClipLoader();
    ~ClipLoader() override;

    // A new load replaces one not yet answered, which then never answers.
    void load(std::filesystem::path fullPath);
    bool loading() const { return loading_; }
    const std::filesystem::path& path() const { return path_; }

    std::shared_ptr<MovieClip> clip() const { return clip_; }
    const std::string& error() const { return error_; }

private:
    void finish(std::uint64_t load);

    // Posted reads hold this weakly, so a loader that is gone is never answered for.
    std::shared_ptr<ClipLoader*> token_;
    std::uint64_t load_ = 0;
    bool loading_ = false;
    std::filesystem::path path_;
    std::shared_ptr<MovieClip> clip_;
    std::string error_;
};

}  // namespace platform
