#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "tesmo/mobile/updates/LoaderEvents.h"

namespace platform {
class ClipLoader;
class MovieClip;
}  // namespace platform

// Loads one clip through the content lookup and answers on a later frame with "file_ready"
// (the clip in response) or "file_load_error" (not found, or the file would not load). Make it
// with platform::make. A loaded clip is placed at (0, 0), scale 1, unmasked, and is stopped and
// unloaded when it leaves the stage.
class SWFUpdate : public platform::EventDispatcher, public LoaderEvents {
public:
    // A clip's relative path names no extension; its file carries this one.
    static constexpr const char* CLIP_EXTENSION = ".clip";

    SWFUpdate();
    ~SWFUpdate() override;

    // anim_swf false freezes the clip: it and every clip inside it stop, and the clip, its child
    // clips and their child clips show their last frames.
    void loadSWF(const std::string& path, bool anim_swf = true);
    // Detaches from the load under way: nothing more is dispatched. The clip already handed out
    // is left alone.
    void cleanUp();

    // The file the content lookup finds for a clip path.
    static std::optional<std::string> existFile(const std::string& path);

    const std::string& path() const { return path_; }
    bool animated() const { return animSwf_; }
    std::shared_ptr<platform::MovieClip> response;

private:
    void onLoaded(platform::Event&);
    void onFailed(platform::Event&);
    void detach();
    void prepare(const std::shared_ptr<platform::MovieClip>& clip);

    std::string path_;
    bool animSwf_ = true;
    std::shared_ptr<platform::ClipLoader> loader_;
    std::uint64_t load_ = 0;
};
