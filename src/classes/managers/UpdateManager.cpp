#include "classes/managers/UpdateManager.h"

#include <stdexcept>

#include "classes/Global.h"
#include "classes/managers/Save.h"
#include "platform/core/Stage.h"
#include "platform/io/Files.h"
#include "platform/io/KeyValueStore.h"
#include "platform/io/Numbers.h"
#include "platform/io/Xml.h"
#include "tesmo/mobile/updates/XMLUpdate.h"

namespace {

constexpr const char* MANIFEST = XMLUpdate::MANIFEST;

// What a run cut short by its bound fetched: the host version it fetched for, and one key per
// fetched entry. Kept apart from the saved state, which the run writes only when it is whole.
constexpr const char* RESUME_STORE = "contentUpdate";
constexpr const char* RESUME_VERSION = "hostVersion";

platform::KeyValueStore& resumeNote() { return platform::KeyValueStore::open(RESUME_STORE); }

void forgetFetched() {
    auto& note = resumeNote();
    note.clear();
    note.flush();
}

std::string entryKey(std::size_t position) { return "entry" + std::to_string(position); }

// The integer of a text: the number with its fraction cut; 0 for anything that is not a number.
long long integerOf(std::string_view text) { return platform::readInt(text).value_or(0); }

std::vector<pugi::xml_node> entries(const XmlRoot& manifest) {
    std::vector<pugi::xml_node> out;
    for (auto entry : manifest.node().child("xmls").children("xml")) out.push_back(entry);
    return out;
}
// The nodes live as long as their document.
std::vector<pugi::xml_node> entries(XmlRoot&&) = delete;

}  // namespace

UpdateManager::UpdateManager() : UpdateManager(Timing{}) {}
UpdateManager::UpdateManager(Timing timing) : timing_(timing) {}

UpdateManager::~UpdateManager() {
    request_.abort();
    if (timeout_) timeout_->kill();
    if (pause_) pause_->kill();
    if (bound_) bound_->kill();
}

template <class Step>
void UpdateManager::step(Step&& run) {
    if (ended_) return;
    try {
        run();
    } catch (const std::exception&) {
        end();
    }
}

std::weak_ptr<UpdateManager> UpdateManager::weakSelf() {
    return std::static_pointer_cast<UpdateManager>(weak_from_this().lock());
}

void UpdateManager::update_xmls() {
    if (started_) return;
    // Answers find the manager through a weak reference; without one "complete" never comes.
    if (weak_from_this().expired()) throw std::logic_error("UpdateManager must be made with platform::make");
    started_ = true;
    auto weak = weakSelf();
    bound_ = platform::DelayedCall::call(
        timing_.runSeconds,
        [weak] {
            if (auto self = weak.lock()) self->onRunOut();
        },
        weak);
    step([&] { XMLUpdate::removeLeftoverTemps(); });
    if (ended_) return;
    platform::HttpRequest request;
    request.url = Global::asset_url + "app/version.txt";
    request.timeoutMs = timing_.requestTimeoutMs;
    request_ = platform::Http::send(std::move(request), [weak](const platform::HttpResponse& reply) {
        if (auto self = weak.lock()) self->step([&] { self->onVersion(reply); });
    });
    timeout_ = platform::DelayedCall::call(
        timing_.versionTimeoutSeconds,
        [weak] {
            if (auto self = weak.lock()) self->onVersionTimeout();
        },
        weak);
}

void UpdateManager::onVersionTimeout() { end(); }

void UpdateManager::onVersion(const platform::HttpResponse& reply) {
    if (ended_) return;
    timeout_->kill();
    auto text = reply.text();
    bool number = reply.ok && platform::readNumber(text).has_value();
    if (!number || integerOf(Save::version()) >= integerOf(text)) {
        end();
        return;
    }
    hostVersion_ = integerOf(text);
    auto weak = weakSelf();
    platform::HttpRequest request;
    request.url = Global::asset_url + "app/xml/update.xml";
    request.timeoutMs = timing_.requestTimeoutMs;
    request.maxBytes = XMLUpdate::MAX_FILE_BYTES;
    request_ = platform::Http::send(std::move(request), [weak](const platform::HttpResponse& manifest) {
        if (auto self = weak.lock()) self->step([&] { self->onManifest(manifest); });
    });
}

void UpdateManager::onManifest(const platform::HttpResponse& reply) {
    if (ended_) return;
    auto document = reply.ok ? platform::parseXml(reply.body) : std::nullopt;
    if (!document) {
        end();
        return;
    }
    hostManifest_ = XmlRoot(std::move(*document));
    hostManifestBytes_ = reply.body;
    queueNewer();
    if (queue_.empty() && resumed_) {
        // A run cut short fetched the rest; this one only commits.
        storeManifest();
        end();
        return;
    }
    if (queue_.empty()) {
        end();
        return;
    }
    downloadNext();
}

void UpdateManager::queueNewer() {
    auto localManifest = XMLUpdate::quickLoadXML(MANIFEST);
    auto local = entries(localManifest);
    auto host = entries(hostManifest_);
    auto& note = resumeNote();
    // A note from an earlier host version says nothing about this one's files.
    if (note.getNumber(RESUME_VERSION) != static_cast<double>(hostVersion_)) {
        note.clear();
        note.set(RESUME_VERSION, static_cast<double>(hostVersion_));
    }
    for (std::size_t i = 0; i < host.size(); ++i) {
        // Entries match by position; one the local manifest lacks counts as version 0.
        long long known = i < local.size() ? integerOf(local[i].attribute("version").value()) : 0;
        long long version = integerOf(host[i].attribute("version").value());
        if (version <= known) continue;
        QueuedFile file{host[i].attribute("global").value(), host[i].attribute("local").value(), {}};
        file.noted = std::to_string(version) + " " + file.local + " " + file.global;
        // Fetched by a run that ran out of time, and still there.
        if (note.getText(entryKey(i)) == file.noted && platform::Files::exists(platform::Files::Root::Storage, file.local)) {
            ++resumed_;
            continue;
        }
        queue_.push_back(std::move(file));
        queuedAt_.push_back(i);
    }
}

void UpdateManager::downloadNext() {
    const auto& file = queue_[position_];
    auto weak = weakSelf();
    request_ = XMLUpdate::downloadXML(
        file.global, file.local,
        [weak](bool stored) {
            if (auto self = weak.lock()) self->step([&] { self->onDownloaded(stored); });
        },
        timing_.requestTimeoutMs);
}

void UpdateManager::onDownloaded(bool stored) {
    if (ended_) return;
    if (!stored) {
        // A failed run is repeated in full.
        forgetFetched();
        end();
        return;
    }
    resumeNote().set(entryKey(queuedAt_[position_]), queue_[position_].noted);
    if (++position_ < queue_.size()) {
        auto weak = weakSelf();
        pause_ = platform::DelayedCall::call(
            timing_.pauseSeconds,
            [weak] {
                if (auto self = weak.lock()) self->step([&] { self->downloadNext(); });
            },
            weak);
        return;
    }
    storeManifest();
    end();
}

void UpdateManager::storeManifest() {
    // Without the manifest the next start would not know what it has, so the version waits too.
    // The bytes that parsed are stored, as with every download.
    if (platform::Files::writeBytes(MANIFEST, hostManifestBytes_)) {
        Save::version(std::to_string(hostVersion_));
        forgetFetched();
    }
}

void UpdateManager::onRunOut() {
    // What is stored stays and is noted (at the end of this frame); the manifest and the
    // version wait for a run that finishes.
    end();
}

void UpdateManager::end() {
    if (ended_) return;
    ended_ = true;
    platform::NativeApplication::instance().setKeepAwake(false);
    if (timeout_) timeout_->kill();
    if (pause_) pause_->kill();
    if (bound_) bound_->kill();
    request_.abort();
    dispatchEvent(platform::events::COMPLETE);
}
