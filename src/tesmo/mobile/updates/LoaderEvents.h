#pragma once

// What the content loaders dispatch.
struct LoaderEvents {
    static constexpr const char* FILE_READY = "file_ready";
    static constexpr const char* FILE_LOAD_ERROR = "file_load_error";
    // Writing a download failed; only the web picture loader sends it.
    static constexpr const char* FILE_SAVE_ERROR = "file_save_error";
};
