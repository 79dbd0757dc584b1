#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/sound/SoundBackend.h"

namespace platform {

// Finds a sound by id in the sounds folder (<id>.wav, then <id>.ogg) and decodes it once.
class SoundLibrary {
public:
    struct Entry {
        std::shared_ptr<SoundClip> clip;  // null when the sound cannot be played
        std::string error;
    };

    const std::filesystem::path& folder() const { return folder_; }
    // Forgets what was decoded from the old folder; plays in progress keep their clips.
    void setFolder(std::filesystem::path folder);

    // A file that fails to decode is remembered as failed; a missing one is looked for again
    // next time, since content may still arrive.
    Entry find(const std::string& id, SoundBackend& backend);
    void clear() { entries_.clear(); }

private:
    std::filesystem::path folder_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace platform
