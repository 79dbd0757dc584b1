#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A decoded sound as one backend holds it; only that backend may voice it.
class SoundClip {
public:
    explicit SoundClip(double lengthMs) : lengthMs_(lengthMs) {}
    virtual ~SoundClip() = default;
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    double lengthMs() const { return lengthMs_; }

private:
    double lengthMs_;
};

// Where sounds are decoded and voiced. Plays are named by the service's ids. A play the backend
// does not voice still runs, on the virtual clock alone, so its end is reported all the same.
class SoundBackend {
public:
    using PlayId = std::uint64_t;

    virtual ~SoundBackend() = default;

    // nullptr with the reason in error when the file cannot be decoded.
    virtual std::shared_ptr<SoundClip> load(const std::filesystem::path& file, std::string& error) = 0;
    // loops: 0 once, -1 endless, n extra passes. False when no voice is free or there is no device.
    virtual bool start(PlayId play, const std::shared_ptr<SoundClip>& clip, double startMs, int loops,
                       double volume) = 0;
    virtual void setVolume(PlayId play, double volume) = 0;
    // Silences a voiced play; no finish is collected for it afterwards.
    virtual void stop(PlayId play) = 0;
    // Appends the plays whose voice ran out since the last call.
    virtual void collectFinished(std::vector<PlayId>& out) = 0;
};

}  // namespace platform
