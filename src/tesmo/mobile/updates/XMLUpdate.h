#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/net/Http.h"
#include "tesmo/mobile/updates/XmlRoot.h"

// XML content files: reading through the content lookup, and fetching a newer copy into the
// storage folder.
class XMLUpdate {
public:
    using Done = std::function<void(bool stored)>;
    static constexpr double REQUEST_TIMEOUT_MS = 10000;
    // Our largest content file is a few kilobytes; anything past this is not content.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;
    // The local update manifest, which no download may replace.
    static constexpr const char* MANIFEST = "xml/update.xml";

    // The root of the file the content lookup finds (the storage folder's copy first, then the
    // application folder's); a copy that is not XML, or larger than MAX_FILE_BYTES, is passed
    // over for the next. Empty when neither folder has a copy that reads.
    static XmlRoot quickLoadXML(std::string_view rel);

    // Fetches url with a cache-busting query, and stores the reply, byte for byte once it parses
    // as XML, under local in the storage folder. done(true) once it is stored; done(false) when
    // the request fails or answers an error status, the reply is not XML (or too large or
    // deep), the file cannot be written, storing it throws, or url or local is not one we
    // accept. done runs once, on a later frame.
    static platform::HttpHandle downloadXML(const std::string& url, const std::string& local, Done done,
                                            double timeoutMs = REQUEST_TIMEOUT_MS);

    // Removes the temp files that a write cut short by a crash left in the storage folder's
    // content folders ("xml/", "vexlos/"); the number removed.
    static std::size_t removeLeftoverTemps();

    // Paths a download may write: a safe relative path under "xml/" or "vexlos/" naming an
    // ".xml" file, other than MANIFEST. Anything else could overwrite files the content host
    // has no business with.
    static bool updatablePath(std::string_view local);
    // http and https addresses only.
    static bool webAddress(std::string_view url);
};
