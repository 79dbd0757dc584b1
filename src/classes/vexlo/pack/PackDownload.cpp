/*
 * Fetches a pack's files one after another and stores them only once all have arrived and parsed.
 * The pack file comes first, and puzzleFiles turns its games into the rest of queue_; next_ is the
 * index of the file being fetched, and fetched_ holds the bytes in memory until store. Each run
 * that is not cancelled ends in finish, which reports a single result. Callbacks hold the object
 * weakly, so whoever keeps the pointer from start keeps the download alive.
 */
#include "classes/vexlo/pack/PackDownload.h"

#include <algorithm>
#include <exception>
#include <set>
#include <span>

#include <pugixml.hpp>

#include "classes/Global.h"
#include "platform/clip/ClipDocument.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "platform/io/Xml.h"
#include "tesmo/mobile/updates/SWFUpdate.h"

namespace {

// Collects in document order, including a game inside another game. The depth limit also bounds
// the recursion, however deeply a file is nested.
void collectGames(pugi::xml_node node, std::vector<pugi::xml_node>& games, int depth) {
    // Pack files nest rounds and games two levels deep; deeper nesting is not a pack's.
    if (depth > 8) return;
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) == "game") games.push_back(child);
        collectGames(child, games, depth + 1);
    }
}

}  // namespace

// Ids become parts of file paths and addresses, so dots and slashes are refused: "pack_7-b"
// passes, "../x" and an empty id do not. The explicit ranges do not depend on the locale, as
// isalnum would.
bool PackDownload::plainID(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string PackDownload::packFile(std::string_view pack_id) { return "vexlos/" + std::string(pack_id) + "/pack.xml"; }

// Lists the files in fetching order, all xml before all clips: games a, b, a give xml/a, xml/b,
// swf/a, swf/b. One malformed id or too many distinct ids refuses the whole pack with nullopt,
// while a pack without games gives an empty list and is still stored.
std::optional<std::vector<std::string>> PackDownload::puzzleFiles(std::string_view pack_id,
                                                                  const pugi::xml_document& pack) {
    std::vector<pugi::xml_node> games;
    collectGames(pack, games, 0);
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (auto& game : games) {
        const std::string id = game.attribute("id").as_string();
        if (id.empty()) continue;  // a game without an id asks for nothing; play skips it
        if (!plainID(id)) return std::nullopt;
        // Only a first sighting is added, so repeated ids neither fetch twice nor count towards
        // the limit.
        if (seen.insert(id).second) ids.push_back(id);
        if (ids.size() > MAX_PUZZLES) return std::nullopt;
    }
    const std::string folder = "vexlos/" + std::string(pack_id) + "/";
    std::vector<std::string> files;
    for (auto& id : ids) files.push_back(folder + "xml/" + id + ".xml");
    for (auto& id : ids) files.push_back(folder + "swf/" + id + SWFUpdate::CLIP_EXTENSION);
    return files;
}

std::shared_ptr<PackDownload> PackDownload::start(const std::string& pack_id, Done done) {
    return start(pack_id, std::move(done), Timing{});
}

std::shared_ptr<PackDownload> PackDownload::start(const std::string& pack_id, Done done, Timing timing) {
    auto download = std::make_shared<PackDownload>(pack_id, std::move(done), timing);
    // begin needs weak_from_this, which works only once a shared_ptr owns the object, so it cannot
    // run in the constructor.
    download->begin();
    return download;
}

PackDownload::PackDownload(std::string pack_id, Done done, Timing timing)
    : packID_(std::move(pack_id)), done_(std::move(done)), timing_(timing) {}

void PackDownload::begin() {
    running_ = true;
    if (!plainID(packID_)) {
        // Answered on a later frame, as every outcome is.
        std::weak_ptr<PackDownload> weak = weak_from_this();
        platform::runtime().post([weak] {
            if (auto self = weak.lock()) self->finish(false);
        });
        return;
    }
    std::weak_ptr<PackDownload> weak = weak_from_this();
    // Bounds the run as a whole; each request has its own timeout besides, and many slow replies
    // could add up.
    bound_ = platform::DelayedCall::call(timing_.runSeconds, [weak] {
        if (auto self = weak.lock()) self->finish(false);
    });
    queue_.push_back(packFile(packID_));
    fetch(queue_.front());
}

void PackDownload::fetch(const std::string& local) {
    platform::HttpRequest request;
    request.url = Global::asset_url + "app/" + local;
    request.timeoutMs = timing_.requestTimeoutMs;
    request.maxBytes = MAX_FILE_BYTES;
    std::weak_ptr<PackDownload> weak = weak_from_this();
    // local is captured by copy because it refers into queue_, which onReply may reallocate when
    // it appends the puzzle files.
    request_ = platform::Http::send(std::move(request), [weak, local](const platform::HttpResponse& reply) {
        if (auto self = weak.lock()) self->onReply(local, reply);
    });
}

// An xml file must parse as XML; any other file must parse as a clip, resolved against the storage
// folder it will be written to.
bool PackDownload::acceptable(const std::string& local, const std::vector<std::uint8_t>& bytes) const {
    if (bytes.empty() || !platform::safeRelativePath(local)) return false;
    if (local.ends_with(".xml")) return platform::parseXml(std::span<const std::uint8_t>(bytes)).has_value();
    std::string error;
    const std::string text(bytes.begin(), bytes.end());
    auto folder = platform::Files::path(platform::Files::Root::Storage, local);
    return folder && platform::ClipDocument::parse(text, folder->parent_path(), error) != nullptr;
}

void PackDownload::onReply(const std::string& local, const platform::HttpResponse& reply) {
    if (!running_) return;
    try {
        if (!reply.ok || !acceptable(local, reply.body)) return finish(false);
        total_ += reply.body.size();
        if (total_ > MAX_TOTAL_BYTES) return finish(false);
        // Only the first reply is the pack file. With two puzzles the queue grows from 1 to 5
        // entries, and store runs when next_ reaches 5.
        if (next_ == 0) {
            auto document = platform::parseXml(std::span<const std::uint8_t>(reply.body));
            auto files = document ? puzzleFiles(packID_, *document) : std::nullopt;
            if (!files) return finish(false);
            queue_.insert(queue_.end(), files->begin(), files->end());
        }
        fetched_.push_back({local, reply.body});
        if (++next_ < queue_.size()) return fetch(queue_[next_]);
        store();
    } catch (const std::exception&) {
        finish(false);  // out of memory, say: the pack is not stored
    }
}

void PackDownload::store() {
    // The pack file came first and goes last.
    std::vector<std::string> written;
    bool ok = true;
    // The modulo moves index 0 to the end: three files are written as 1, 2, 0, and a single one as
    // 0. A pack file in storage thus means that the files it names were written before it.
    for (std::size_t i = 1; ok && i <= fetched_.size(); ++i) {
        auto& file = fetched_[i % fetched_.size()];
        ok = platform::Files::writeBytes(file.local, file.bytes);
        if (ok) written.push_back(file.local);
    }
    if (!ok)
        for (auto& local : written) platform::Files::remove(local);
    finish(ok);
}

// The first outcome wins: the time limit, a failure or the end of store. Later calls return at the
// running_ check.
void PackDownload::finish(bool stored) {
    if (!running_) return;
    running_ = false;
    request_.abort();
    if (bound_) bound_->kill();
    fetched_.clear();
    // Moved out first, so the member is already empty while the callback runs. running_ is false
    // by then too, so the callback may start a new download.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) platform::guarded([&] { done(stored); });
}

// Ends the run as finish does but drops the callback uncalled, so the owner hears nothing more.
void PackDownload::cancel() {
    running_ = false;
    request_.abort();
    if (bound_) bound_->kill();
    fetched_.clear();
    done_ = nullptr;
}
