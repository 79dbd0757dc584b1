/*
 * load() clears the last result and posts a task; finish() then reads the file, builds the clip
 * and dispatches one event.
 */
#include "platform/clip/ClipLoader.h"

#include "platform/clip/ClipDocument.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Runtime.h"

namespace platform {

ClipLoader::ClipLoader() : token_(std::make_shared<ClipLoader*>(this)) {}
ClipLoader::~ClipLoader() = default;

void ClipLoader::load(std::filesystem::path fullPath) {
    path_ = std::move(fullPath);
    clip_.reset();
    error_.clear();
    loading_ = true;
    std::uint64_t load = ++load_;
    std::weak_ptr<ClipLoader*> token = token_;
    runtime().post([token, load] {
        if (auto t = token.lock()) (*t)->finish(load);
    });
}

void ClipLoader::finish(std::uint64_t load) {
    // After two quick load() calls on a new loader, load_ is 2, so the task carrying 1 stops here.
    if (load != load_) return;
    // Keeps the loader alive while a listener drops its last owner.
    auto keep = weak_from_this().lock();
    std::string error;
    std::shared_ptr<MovieClip> clip;
    if (auto doc = ClipDocument::readFile(path_, error)) clip = MovieClip::create(std::move(doc), &error);
    // Cleared before dispatch, so a load() started by a listener stays marked as loading.
    loading_ = false;
    if (!clip) {
        error_ = path_.string() + ": " + error;
        dispatchEvent(FILE_LOAD_ERROR);
        return;
    }
    clip->setUnloadOnRemove(true);
    clip_ = std::move(clip);
    dispatchEvent(FILE_READY);
}

}  // namespace platform
