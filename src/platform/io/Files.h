#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True for a relative path the game may hand to Files: segments joined by '/', none of them
// empty, "." or "..", and no backslash, colon or NUL anywhere (so no absolute paths, drive
// letters or "scheme:" prefixes). Anything else could step outside the root it is joined to.
bool safeRelativePath(std::string_view rel);

// Whole-file helpers on full paths, for the services that already hold one.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& file);
// Replaces file in one step: the bytes go to "<file>.tmp-XXXXXX" in the same folder, which is
// synced and renamed over file, then the folder is synced. Creates missing folders. On failure,
// an exception included, the temp file is removed and the old file, if any, is untouched.
bool writeAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Whether name is one writeAtomically gives its temp files ("<anything>.tmp-" and six letters
// or digits).
bool atomicTempName(std::string_view name);

// Test seam for disk faults: when set, every writeAtomically calls it with the temp file once
// its bytes are written; false makes the write fail there as a full disk would, and it may
// throw. Unset (the default) it costs nothing.
using WriteProbe = std::function<bool(const std::filesystem::path& temp)>;
void setWriteProbe(WriteProbe probe);

// The two folders the game sees: the storage folder (per-user, writable) and the application
// folder (the content shipped beside the program, read-only as on the phone). The backend sets
// both; with a root unset every operation on it fails. Every relative path must pass
// safeRelativePath, otherwise the operation fails.
class Files {
public:
    enum class Root { Storage, Application };

    static void setStorageRoot(std::filesystem::path root);
    static void setApplicationRoot(std::filesystem::path root);
    static const std::filesystem::path& storageRoot();
    static const std::filesystem::path& applicationRoot();

    // The full path of rel under root, when rel is safe and the root is set.
    static std::optional<std::filesystem::path> path(Root root, std::string_view rel);

    // A file or a folder.
    static bool exists(Root root, std::string_view rel);
    static std::optional<std::vector<std::uint8_t>> readBytes(Root root, std::string_view rel);
    static std::optional<std::string> readText(Root root, std::string_view rel);

    // Writes into the storage folder (see writeAtomically).
    static bool writeBytes(std::string_view rel, std::span<const std::uint8_t> bytes);
    static bool writeText(std::string_view rel, std::string_view text);
    // Removes a file or an empty folder from the storage folder; true when it was there.
    static bool remove(std::string_view rel);

    // Where content is read from: the storage folder's copy (downloaded updates) when it is a
    // file, else the application folder's copy, else nothing.
    static std::optional<std::string> resolveContent(std::string_view rel);
};

}  // namespace platform
