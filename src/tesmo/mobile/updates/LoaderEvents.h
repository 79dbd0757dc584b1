#pragma once
#include "platform/clip/ClipLoader.h"

// What the content loaders dispatch: the clip loader's own names, so an answer passed on from it
// is heard under the same name.
struct LoaderEvents {
    static constexpr const char* FILE_READY = platform::ClipLoader::FILE_READY;
    static constexpr const char* FILE_LOAD_ERROR = platform::ClipLoader::FILE_LOAD_ERROR;
    // Writing a download failed; only the web picture loader sends it.
    static constexpr const char* FILE_SAVE_ERROR = "file_save_error";
};
