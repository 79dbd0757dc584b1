#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "platform/io/KeyValueStore.h"
#include "support/TempFolder.h"
#include "platform/tween/DelayedCall.h"

namespace contenttest {

namespace fs = std::filesystem;

inline void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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

}  // namespace contenttest
