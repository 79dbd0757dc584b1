#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Signal.h"

namespace platform {

using StoreValue = std::variant<double, std::string>;

// A named store of numbers and texts that survives restarts (the phone's local shared object).
// Kept in "<storage>/.store/<name>.json", apart from content files, as
//   {"version":1,"values":{"best":{"n":1200},"player":{"s":"Ann"}}}
// Changes are written at the end of the frame they were made in (the completions phase), or at
// once by flush(). After a failed write the end-of-frame writes wait kFirstRetryWaitMs of frame
// time, doubling after each further failure up to kMaxRetryWaitMs; a failed write leaves no
// temp file and the last good file in place. Every write replaces the file atomically, so a crash leaves the old file or
// the new one; a leftover temp file is never read and is removed on open.
// A file that is there but cannot be read as a store is never overwritten: it is renamed to
// "<name>.json.broken-<n>" (the first n not taken), announced on recovered(), and the store
// starts empty. If it cannot be moved aside, the store keeps working in memory but never writes.
class KeyValueStore {
public:
    // The one store of that name in the current storage folder, loaded on first use.
    // Names are 1 to 64 of [A-Za-z0-9_-]; others throw std::invalid_argument. Throws
    // std::logic_error when the storage folder is not set.
    static KeyValueStore& open(const std::string& name);
    // Flushes and forgets every open store (references from open() die); false when a
    // flush failed. Tests use it to reopen from disk.
    static bool closeAll();
    // (store name, where its unreadable file went), dispatched while the store opens.
    static Signal<std::string, std::string>& recovered();
    static bool validName(const std::string& name);

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

    bool has(const std::string& key) const;
    std::optional<StoreValue> get(const std::string& key) const;
    // Empty when the key is missing or holds the other type.
    std::optional<double> getNumber(const std::string& key) const;
    std::optional<std::string> getText(const std::string& key) const;
    // Texts are UTF-8; invalid bytes are saved as U+FFFD.
    void set(const std::string& key, double value);
    void set(const std::string& key, std::string value);
    void remove(const std::string& key);
    void clear();
    std::vector<std::string> keys() const;

    static constexpr double kFirstRetryWaitMs = 1000;
    static constexpr double kMaxRetryWaitMs = 60000;

    // Writes pending changes now; true when the file holds them.
    bool flush();
    // The end-of-frame write: flush() unless the store waits after a failed write.
    void flushFromFrame(double dtMs);
    bool dirty() const { return dirty_; }
    // Where the unreadable file found at open went.
    const std::optional<std::filesystem::path>& recoveredFrom() const { return recoveredFrom_; }
    // Why the last write or recovery failed; empty when all is well.
    const std::string& lastError() const { return lastError_; }

private:
    KeyValueStore(std::string name, std::filesystem::path folder);
    void load();
    void removeLeftoverTemps() const;
    bool moveAside();

    std::string name_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::map<std::string, StoreValue> values_;
    bool dirty_ = false;
    bool writable_ = true;
    double retryWaitMs_ = 0;  // the wait after the last failed write; 0 after a good one
    double retryInMs_ = 0;    // what is left of that wait
    std::optional<std::filesystem::path> recoveredFrom_;
    std::string lastError_;
};

}  // namespace platform
