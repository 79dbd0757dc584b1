/*
 * Maps sound ids to clips decoded by the backend passed in, and keeps the results until the folder
 * changes or clear() is called.
 */
#include "platform/sound/SoundLibrary.h"

#include <system_error>

namespace platform {

void SoundLibrary::setFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    entries_.clear();
}

SoundLibrary::Entry SoundLibrary::find(const std::string& id, SoundBackend& backend) {
    if (auto it = entries_.find(id); it != entries_.end()) return it->second;
    // The first existing file decides: a .wav that fails to decode is not replaced by an .ogg.
    for (const char* extension : {".wav", ".ogg"}) {
        std::filesystem::path file = folder_ / (id + extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        Entry entry;
        entry.clip = backend.load(file, entry.error);
        return entries_.emplace(id, std::move(entry)).first->second;
    }
    return {nullptr, "no sound '" + id + "' in " + folder_.string()};
}

}  // namespace platform
