#include "platform/io/Files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;

namespace {

fs::path& rootPath(Files::Root root) {
    static fs::path storage;
    static fs::path application;
    return root == Files::Root::Storage ? storage : application;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Close reports write-back errors some file systems only give here.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable, not only the file's bytes.
bool syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

}  // namespace

bool safeRelativePath(std::string_view rel) {
    if (rel.empty()) return false;
    if (rel.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = rel.find('/', start);
        std::string_view segment = rel.substr(start, end == std::string_view::npos ? end : end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const fs::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[16384];
    while (true) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

bool writeAtomically(const fs::path& file, std::span<const std::uint8_t> bytes) {
    if (file.filename().empty()) return false;
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return false;

    std::string temp = file.string() + ".tmp-XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    bool ok = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return syncFolder(folder);
}

void Files::setStorageRoot(fs::path root) { rootPath(Root::Storage) = std::move(root); }
void Files::setApplicationRoot(fs::path root) { rootPath(Root::Application) = std::move(root); }
const fs::path& Files::storageRoot() { return rootPath(Root::Storage); }
const fs::path& Files::applicationRoot() { return rootPath(Root::Application); }

std::optional<fs::path> Files::path(Root root, std::string_view rel) {
    const fs::path& base = rootPath(root);
    if (base.empty() || !safeRelativePath(rel)) return std::nullopt;
    return base / fs::path(rel);
}

bool Files::exists(Root root, std::string_view rel) {
    auto full = path(root, rel);
    std::error_code ec;
    return full && fs::exists(*full, ec);
}

std::optional<std::vector<std::uint8_t>> Files::readBytes(Root root, std::string_view rel) {
    auto full = path(root, rel);
    if (!full) return std::nullopt;
    return readWholeFile(*full);
}

std::optional<std::string> Files::readText(Root root, std::string_view rel) {
    auto bytes = readBytes(root, rel);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Files::writeBytes(std::string_view rel, std::span<const std::uint8_t> bytes) {
    auto full = path(Root::Storage, rel);
    return full && writeAtomically(*full, bytes);
}

bool Files::writeText(std::string_view rel, std::string_view text) {
    return writeBytes(rel, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool Files::remove(std::string_view rel) {
    auto full = path(Root::Storage, rel);
    std::error_code ec;
    return full && fs::remove(*full, ec);
}

std::optional<std::string> Files::resolveContent(std::string_view rel) {
    for (Root root : {Root::Storage, Root::Application}) {
        auto full = path(root, rel);
        std::error_code ec;
        if (full && fs::is_regular_file(*full, ec)) return full->string();
    }
    return std::nullopt;
}

}  // namespace platform
