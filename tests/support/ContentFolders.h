#pragma once
// ContentFolders: fresh storage and application folders for one test, set as the roots the
// runtime reads, on a fresh clock; stored()/installed() put a file in either.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "platform/io/KeyValueStore.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "platform/tween/DelayedCall.h"

namespace support {

namespace fs = std::filesystem;

// Fresh storage and application folders for one test, on a fresh clock; both roots are unset
// and every store closed when it ends.
class ContentFolders {
public:
    ContentFolders() {
        platform::runtime().resetClock();
        platform::Files::setStorageRoot(storage_.path());
        platform::Files::setApplicationRoot(application_.path());
    }
    ContentFolders(const ContentFolders&) = delete;
    ContentFolders& operator=(const ContentFolders&) = delete;
    ~ContentFolders() {
        platform::DelayedCall::killAll();
        platform::KeyValueStore::closeAll();
        platform::Files::setStorageRoot({});
        platform::Files::setApplicationRoot({});
    }

    const fs::path& storage() const { return storage_.path(); }
    const fs::path& application() const { return application_.path(); }
    void stored(const std::string& rel, const std::string& text) const { writeFile(storage() / rel, text); }
    void installed(const std::string& rel, const std::string& text) const { writeFile(application() / rel, text); }

private:
    TempFolder storage_;
    TempFolder application_;
};

}  // namespace support
