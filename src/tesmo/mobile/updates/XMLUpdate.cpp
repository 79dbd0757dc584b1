#include "tesmo/mobile/updates/XMLUpdate.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "platform/io/Xml.h"

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::string randomText() {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, platform::runtime().random());
    return std::string(buffer, result.ptr);
}

void answerLater(XMLUpdate::Done done, bool stored) {
    platform::runtime().post([done = std::move(done), stored] { platform::guarded([&] { done(stored); }); });
}

}  // namespace

XmlRoot XMLUpdate::quickLoadXML(std::string_view rel) {
    // A stored copy that does not read (a damaged download) gives way to the installed one.
    for (auto root : {platform::Files::Root::Storage, platform::Files::Root::Application}) {
        auto file = platform::Files::path(root, rel);
        std::error_code ec;
        if (!file || !std::filesystem::is_regular_file(*file, ec)) continue;
        auto bytes = platform::readWholeFile(*file);
        if (!bytes || bytes->size() > MAX_FILE_BYTES) continue;
        if (auto document = platform::parseXml(*bytes)) return XmlRoot(std::move(*document));
    }
    return {};
}

std::size_t XMLUpdate::removeLeftoverTemps() {
    namespace fs = std::filesystem;
    std::vector<fs::path> leftovers;
    for (const char* folder : {"xml", "vexlos"}) {
        auto root = platform::Files::path(platform::Files::Root::Storage, folder);
        std::error_code ec;
        if (!root || !fs::is_directory(*root, ec)) continue;
        for (fs::recursive_directory_iterator it(*root, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && platform::atomicTempName(it->path().filename().string()))
                leftovers.push_back(it->path());
    }
    std::size_t removed = 0;
    for (auto& file : leftovers) {
        std::error_code ec;
        removed += fs::remove(file, ec);
    }
    return removed;
}

bool XMLUpdate::updatablePath(std::string_view local) {
    if (!platform::safeRelativePath(local)) return false;
    // The manifest is written only by a complete run; a file stored over it in mid-run would
    // claim every file is new.
    if (local.size() == std::string_view(MANIFEST).size() && startsWithNoCase(local, MANIFEST)) return false;
    if (!local.starts_with("xml/") && !local.starts_with("vexlos/")) return false;
    return local.ends_with(".xml") && !local.ends_with("/.xml");
}

bool XMLUpdate::webAddress(std::string_view url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

platform::HttpHandle XMLUpdate::downloadXML(const std::string& url, const std::string& local, Done done,
                                            double timeoutMs) {
    if (!webAddress(url) || !updatablePath(local)) {
        answerLater(std::move(done), false);
        return {};
    }
    platform::HttpRequest request;
    // The host's address may carry a query of its own.
    request.url = url + (url.find('?') == std::string::npos ? "?" : "&") + randomText();
    request.timeoutMs = timeoutMs;
    request.maxBytes = MAX_FILE_BYTES;
    return platform::Http::send(std::move(request), [local, done = std::move(done)](const platform::HttpResponse& r) {
        bool stored = false;
        try {
            // The bytes that parsed are the ones stored: a re-serialised copy could grow without bound.
            if (r.ok && platform::parseXml(r.body)) stored = platform::Files::writeBytes(local, r.body);
        } catch (const std::exception&) {
            stored = false;  // out of memory, say: the entry fails and the run still ends
        }
        done(stored);
    });
}
