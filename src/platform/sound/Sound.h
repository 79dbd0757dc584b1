#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/sound/SoundChannel.h"

namespace platform {

// The sound service: plays sounds of the application's sounds folder by id, each on its own
// channel. Ends are reported on the frame loop (completions phase), never inside play().
// Before init() and after shutdown() it runs on the null backend.
class Sound {
public:
    enum class Backend { Mixer, Null };

    // Mixer falls back to Null when there is no audio device. Returns the backend in use.
    // Re-initialising shuts the current backend down first.
    static Backend init(Backend wanted);
    // The mixer, its device opened on a worker so start-up does not wait for it: whatever needs
    // the device first (a play, a load, backend()) waits for the opening, falling back to Null.
    static void initInBackground();
    // Waits for a device opening in the background to finish (before other device set-up).
    static void settle();
    // Stops every play (without end reports), frees decoded sounds and closes the device.
    static void shutdown();
    static Backend backend();

    // Sounds are <folder>/<id>.wav or <folder>/<id>.ogg.
    static void setSoundFolder(std::filesystem::path folder);
    static std::filesystem::path soundFolder();

    // Loads the sound if needed; nullopt when it cannot be played.
    static std::optional<double> lengthMs(const std::string& id);

    // loops: 0 once, -1 endless, n extra passes, each from startMs. A sound that cannot be
    // played still gives a channel, which ends on a later frame with failed() set.
    static std::shared_ptr<SoundChannel> play(const std::string& id, double startMs = 0, int loops = 0,
                                              double volume = 1.0);
    // Plays not yet ended or stopped.
    static std::size_t activeCount();

private:
    friend class SoundChannel;
    static void stop(SoundChannel& channel);
    static void applyVolume(SoundChannel& channel);
    static void tick();
};

}  // namespace platform
