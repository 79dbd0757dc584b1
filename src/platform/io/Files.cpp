/*
 * Resolves relative names against two root folders and does the disk work behind them: whole-file
 * reads, atomic replacement and removal. Files methods that take a relative name go through
 * Files::path, which refuses an unsafe name or an unset root before the disk is touched. Reads
 * then end in readWholeFile and writes in writeAtomically, which relies on FileDescriptor and
 * TempFile to clean up however it exits. The roots and the write probe are process-wide statics,
 * so a change to one affects later calls everywhere.
 */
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
    // Both paths start empty, which path() takes to mean that the root is unset.
    static fs::path storage;
    static fs::path application;
    return root == Files::Root::Storage ? storage : application;
}

// Owns one descriptor. A negative value means nothing is held, so the result of a failed open can
// be wrapped first and tested through get() afterwards. Copying is off because two owners would
// close the same number twice.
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
        // Given up before the close, so the destructor cannot close the number a second time, when
        // it might already belong to another file.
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
            // A signal arrived before anything was written; done has not moved, so the same range
            // is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked. If the first call takes 4 of 10, the next starts
        // at offset 4 and asks for 6.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

WriteProbe& writeProbe() {
    static WriteProbe probe;
    return probe;
}

// Removes the temp file unless it was renamed into place, whichever way the write ends.
class TempFile {
public:
    explicit TempFile(std::string path) : path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (!kept_) ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    void kept() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// Makes the rename itself durable, not only the file's bytes.
bool syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

}  // namespace

bool safeRelativePath(std::string_view rel) {
    if (rel.empty()) return false;
    // The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would
    // stop before it.
    if (rel.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = rel.find('/', start);
        // Checks one segment per turn: "a/b" gives "a", then "b". A leading, doubled or trailing
        // slash gives an empty segment, so "/a", "a//b" and "a/" are all refused.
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
    // A folder can be opened read-only too, so the kind is checked, and on the open descriptor, so
    // the answer concerns the very file being read.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // The size is only a hint for the allocation. The loop reads until read returns 0, so a file
    // that changes length meanwhile is still read to its end.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[16384];
    while (true) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        // An empty file gives an empty vector, which callers can tell from the nullopt of a
        // failure.
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

bool writeAtomically(const fs::path& file, std::span<const std::uint8_t> bytes) {
    if (file.filename().empty()) return false;
    fs::path folder = file.parent_path();
    // A bare file name has an empty parent, and syncFolder needs a path it can open.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return false;

    // The temp file shares the target's folder because rename cannot cross file systems. mkostemp
    // replaces the six X in place, so name holds the real path afterwards.
    std::string name = file.string() + ".tmp-XXXXXX";
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    // Created only once mkostemp has succeeded, so its destructor never unlinks a name this call
    // did not create.
    TempFile temp(name);
    bool ok = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    // The close stands on the left so that it runs, and its result counts, even after a failed
    // write.
    ok = fd.close() && ok;
    if (ok && writeProbe()) ok = writeProbe()(temp.path());
    if (ok) ok = ::rename(temp.path().c_str(), file.c_str()) == 0;
    if (!ok) return false;
    // The temp name is gone after the rename, so there is nothing left for the destructor to
    // unlink.
    temp.kept();
    return syncFolder(folder);
}

bool atomicTempName(std::string_view name) {
    constexpr std::string_view marker = ".tmp-";
    // The shortest match is 11 characters, the marker and six more; this also keeps the
    // subtractions below from wrapping.
    if (name.size() < marker.size() + 6) return false;
    std::string_view tail = name.substr(name.size() - 6);
    if (name.substr(name.size() - 6 - marker.size(), marker.size()) != marker) return false;
    for (char c : tail)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void setWriteProbe(WriteProbe probe) { writeProbe() = std::move(probe); }

void Files::setStorageRoot(fs::path root) { rootPath(Root::Storage) = std::move(root); }
void Files::setApplicationRoot(fs::path root) { rootPath(Root::Application) = std::move(root); }
const fs::path& Files::storageRoot() { return rootPath(Root::Storage); }
const fs::path& Files::applicationRoot() { return rootPath(Root::Application); }

std::optional<fs::path> Files::path(Root root, std::string_view rel) {
    const fs::path& base = rootPath(root);
    if (base.empty() || !safeRelativePath(rel)) return std::nullopt;
    // Joining an absolute path would discard base, so the check above has to come first.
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
    // A missing file gives false without an error; a folder that still has entries gives an error,
    // and so false as well.
    return full && fs::remove(*full, ec);
}

std::optional<std::string> Files::resolveContent(std::string_view rel) {
    // An unset root gives no path, so the loop simply moves on to the next one.
    for (Root root : {Root::Storage, Root::Application}) {
        auto full = path(root, rel);
        std::error_code ec;
        if (full && fs::is_regular_file(*full, ec)) return full->string();
    }
    return std::nullopt;
}

}  // namespace platform
