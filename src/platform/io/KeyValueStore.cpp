/*
 * Keeps named maps of values in memory and mirrors each one to a JSON file. open() finds or
 * creates a store in a process-wide registry, and creating one loads its file; later changes only
 * mark the store dirty. A single ticker walks the registry and calls flushFromFrame, which leads
 * to flush() and writeAtomically. A store that may not touch its file has writable_ cleared and
 * lives in memory only.
 */
#include "platform/io/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// parseStore accepts exactly this number, and a file with another is moved aside as unreadable.
// Raising it therefore needs a reader for the files already on disk.
constexpr int formatVersion = 1;

// Owns the stores. Each sits behind its own pointer, so references from open() stay valid while
// others are added. A ticker of 0 means none is registered yet.
struct Registry {
    std::map<std::string, std::unique_ptr<KeyValueStore>> stores;  // by file path
    Runtime::TickerId ticker = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

void flushDirtyStores(double dtMs) {
    for (auto& entry : registry().stores) entry.second->flushFromFrame(dtMs);
}

// JSON has no NaN or infinities, and a null in their place would make the whole file unreadable.
json numberToJson(double value) {
    if (std::isfinite(value)) return value;
    if (std::isnan(value)) return "nan";
    return value > 0 ? "inf" : "-inf";
}

// The inverse of numberToJson. Only values tagged "n" come here, so a text "nan" stored under "s"
// stays a text.
std::optional<double> numberFromJson(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text == "nan") return std::nan("");
    if (text == "inf") return HUGE_VAL;
    if (text == "-inf") return -HUGE_VAL;
    return std::nullopt;
}

// All or nothing: one malformed entry makes the whole file unreadable, so nothing is half-loaded.
std::optional<std::map<std::string, StoreValue>> parseStore(const std::vector<std::uint8_t>& bytes) {
    auto doc = parseJson({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!doc || !doc->is_object()) return std::nullopt;
    auto* version = jsonMember(*doc, "version");
    auto* values = jsonMember(*doc, "values");
    // The type is checked before the value because the library compares 1.0 and 1 as equal; a
    // version written as 1.0 is refused.
    if (!version || !version->is_number_integer() || *version != formatVersion) return std::nullopt;
    if (!values || !values->is_object()) return std::nullopt;
    std::map<std::string, StoreValue> out;
    for (auto& [key, tagged] : values->items()) {
        // Exactly one tag per value: {"n":1200} is accepted, {"n":1,"s":"a"} is not.
        if (!tagged.is_object() || tagged.size() != 1) return std::nullopt;
        if (auto* number = jsonMember(tagged, "n")) {
            auto value = numberFromJson(*number);
            if (!value) return std::nullopt;
            out.emplace(key, *value);
        } else if (auto* text = jsonMember(tagged, "s"); text && text->is_string()) {
            out.emplace(key, text->get<std::string>());
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string serialiseStore(const std::map<std::string, StoreValue>& values) {
    // Made an object explicitly, so an empty store is saved with "values":{}; a default json is
    // null, which parseStore would refuse.
    json tagged = json::object();
    for (const auto& [key, value] : values) {
        if (auto* number = std::get_if<double>(&value))
            tagged[key] = {{"n", numberToJson(*number)}};
        else
            tagged[key] = {{"s", std::get<std::string>(value)}};
    }
    return jsonText({{"version", formatVersion}, {"values", std::move(tagged)}});
}

}  // namespace

KeyValueStore& KeyValueStore::open(const std::string& name) {
    if (!validName(name)) throw std::invalid_argument("invalid store name: " + name);
    if (Files::storageRoot().empty()) throw std::logic_error("the storage folder is not set");
    fs::path folder = Files::storageRoot() / ".store";
    // Keyed by full path, so the same name under a different storage root is a separate store.
    std::string key = (folder / (name + ".json")).string();
    auto& reg = registry();
    if (auto it = reg.stores.find(key); it != reg.stores.end()) return *it->second;
    // One ticker serves all stores. closeAll leaves it registered and the id set, so reopening a
    // store does not add a second.
    if (!reg.ticker)
        reg.ticker = runtime().addTicker(Runtime::Phase::Completions, [](double dtMs) { flushDirtyStores(dtMs); });
    std::unique_ptr<KeyValueStore> created(new KeyValueStore(name, folder));
    // Registered before the signal goes out, so a listener that opens the same name gets this
    // store.
    auto& store = *(reg.stores[key] = std::move(created));
    if (!store.recoveredFrom_) return store;
    recovered().dispatch(name, store.recoveredFrom_->string());
    // A listener may have closed the stores; this finds the store again or reloads it.
    return open(name);
}

bool KeyValueStore::closeAll() {
    auto& stores = registry().stores;
    bool ok = true;
    // flush() stands on the left so every store is tried even after one has failed.
    for (auto& entry : stores) ok = entry.second->flush() && ok;
    stores.clear();
    return ok;
}

Signal<std::string, std::string>& KeyValueStore::recovered() {
    static Signal<std::string, std::string> signal;
    return signal;
}

bool KeyValueStore::validName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

// file_ is built from the members, since the parameters have been moved from by then. This depends
// on name_ and folder_ being declared before file_.
KeyValueStore::KeyValueStore(std::string name, fs::path folder)
    : name_(std::move(name)), folder_(std::move(folder)), file_(folder_ / (name_ + ".json")) {
    load();
}

KeyValueStore::~KeyValueStore() { flush(); }

void KeyValueStore::load() {
    removeLeftoverTemps();
    std::error_code ec;
    // The link itself is examined, so a dangling link counts as present and goes on to be moved
    // aside. No file at all is the normal first run: empty, clean and writable.
    if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return;
    auto bytes = readWholeFile(file_);
    if (!bytes && fs::is_regular_file(file_, ec)) {
        // Unreadable just now (permissions, an I/O error) is not broken: leave the player's file
        // where it is and write nothing over it this run.
        writable_ = false;
        lastError_ = "cannot read " + file_.string();
        return;
    }
    if (bytes)
        if (auto values = parseStore(*bytes)) {
            // dirty_ stays false, because memory and file now agree.
            values_ = std::move(*values);
            return;
        }
    // Reached when the content does not parse or the path is not a regular file, such as a folder.
    // If the move fails, the cleared flag stops flush() from replacing what is there.
    writable_ = moveAside();
}

void KeyValueStore::removeLeftoverTemps() const {
    // The full ".json.tmp-" is part of the prefix, so opening store "a" leaves the temp files of
    // store "ab" alone.
    const std::string prefix = name_ + ".json.tmp-";
    // Collected first and removed afterwards, so the folder does not change under the iterator.
    std::vector<fs::path> leftovers;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (file.starts_with(prefix)) leftovers.push_back(it->path());
    }
    for (auto& path : leftovers) fs::remove(path, ec);
}

bool KeyValueStore::moveAside() {
    for (unsigned n = 1;; ++n) {
        fs::path target = file_;
        target += ".broken-" + std::to_string(n);
        std::error_code ec;
        auto type = fs::symlink_status(target, ec).type();
        // The check itself failed, so whether the name is free is unknown. Going on could loop
        // without end, since later numbers may fail the same way.
        if (type == fs::file_type::none) {
            lastError_ = "cannot check " + target.string() + ": " + ec.message();
            return false;
        }
        // rename would replace an existing file, so only a free name will do: with .broken-1 and
        // .broken-2 taken, the file becomes .broken-3.
        if (type != fs::file_type::not_found) continue;
        fs::rename(file_, target, ec);
        if (ec) {
            lastError_ = "cannot move " + file_.string() + " aside: " + ec.message();
            return false;
        }
        // open() looks at this to decide whether to announce the recovery.
        recoveredFrom_ = target;
        return true;
    }
}

bool KeyValueStore::has(const std::string& key) const { return values_.contains(key); }

std::optional<StoreValue> KeyValueStore::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<double> KeyValueStore::getNumber(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto* number = std::get_if<double>(&it->second)) return *number;
    return std::nullopt;
}

std::optional<std::string> KeyValueStore::getText(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::nullopt;
}

void KeyValueStore::set(const std::string& key, double value) {
    // Replaces a value of either type. The store becomes dirty even if the new value equals the
    // old one.
    values_[key] = value;
    dirty_ = true;
}

void KeyValueStore::set(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    dirty_ = true;
}

void KeyValueStore::remove(const std::string& key) {
    // Removing a missing key leaves the store clean and causes no write.
    if (values_.erase(key)) dirty_ = true;
}

void KeyValueStore::clear() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    // The map is ordered, so the keys come out sorted.
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

bool KeyValueStore::flush() {
    if (!dirty_) return true;
    // dirty_ stays set, so callers can still see that the changes are not on disk.
    if (!writable_) return false;
    bool written = false;
    try {
        std::string text = serialiseStore(values_);
        written = writeAtomically(file_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (const std::exception&) {
        written = false;  // out of memory or an I/O exception: a failed write like any other
    }
    if (!written) {
        lastError_ = "cannot write " + file_.string();
        // Sets both the wait and its countdown. Repeated failures give 1000, 2000, 4000 and so on
        // to 32000, then 60000, where the cap holds.
        retryInMs_ = retryWaitMs_ = std::min(kMaxRetryWaitMs, retryWaitMs_ > 0 ? retryWaitMs_ * 2 : kFirstRetryWaitMs);
        return false;
    }
    // Cleared only after a successful write; a failure leaves the changes pending for the next
    // try.
    dirty_ = false;
    lastError_.clear();
    retryInMs_ = retryWaitMs_ = 0;
    return true;
}

void KeyValueStore::flushFromFrame(double dtMs) {
    if (!dirty_ || !writable_) return;
    // A disk that refused the last write is not asked again every frame.
    retryInMs_ -= dtMs;
    // With no failure behind it the countdown starts at 0, so the write happens in this same
    // frame. A direct flush() does not consult the wait at all.
    if (retryInMs_ > 0) return;
    flush();
}

}  // namespace platform
