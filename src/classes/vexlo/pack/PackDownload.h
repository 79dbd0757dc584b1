#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Http.h"
#include "platform/tween/DelayedCall.h"

namespace pugi {
class xml_document;
}

// Fetches a pack that is not on the device from the content host: its pack file, then every
// puzzle file and puzzle clip the pack file names, into the storage folder. All or nothing:
// every file is checked and held until the last has come, then each is written in one step, the
// pack file last (its presence is what opens the pack); a failure at any point, a write
// included, leaves none of them stored. Every request has its own time limit and the whole
// fetch one on the frame clock; ids that could step out of the pack's folder refuse the pack.
class PackDownload : public std::enable_shared_from_this<PackDownload> {
public:
    struct Timing {
        double requestTimeoutMs = 10000;
        double runSeconds = 120;
    };
    // A pack holds 51 puzzles; anything far past these is not a pack.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;
    static constexpr std::size_t MAX_TOTAL_BYTES = 64 * 1024 * 1024;
    static constexpr std::size_t MAX_PUZZLES = 200;

    // done(true) once everything is stored, done(false) otherwise; once, on a later frame, and
    // never after cancel.
    using Done = std::function<void(bool stored)>;

    static std::shared_ptr<PackDownload> start(const std::string& pack_id, Done done);
    static std::shared_ptr<PackDownload> start(const std::string& pack_id, Done done, Timing timing);
    // Stops the fetch; nothing is stored and done never runs.
    void cancel();
    bool running() const { return running_; }

    // The files a pack file asks for besides itself (puzzle files, then clips, in pack file
    // order, each once); nothing when it names a puzzle id that is not a plain name, or too many.
    static std::optional<std::vector<std::string>> puzzleFiles(std::string_view pack_id, const pugi::xml_document& pack);
    // Letters, digits, "_" and "-" only: no "/", "..", ":" or "|".
    static bool plainID(std::string_view id);
    static std::string packFile(std::string_view pack_id);

    PackDownload(std::string pack_id, Done done, Timing timing);

private:
    struct Fetched {
        std::string local;
        std::vector<std::uint8_t> bytes;
    };

    void begin();
    void fetch(const std::string& local);
    void onReply(const std::string& local, const platform::HttpResponse& reply);
    bool acceptable(const std::string& local, const std::vector<std::uint8_t>& bytes) const;
    void store();
    void finish(bool stored);

    std::string packID_;
    Done done_;
    Timing timing_;
    bool running_ = false;
    std::vector<std::string> queue_;
    std::size_t next_ = 0;
    std::size_t total_ = 0;
    std::vector<Fetched> fetched_;
    platform::HttpHandle request_;
    platform::DelayedCallHandle bound_;
};
