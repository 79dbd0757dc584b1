#pragma once
#include <string>
#include <string_view>

// The content host's base address; CMake's GAME_CONTENT_HOST overrides it.
#ifndef GAME_CONTENT_HOST
#define GAME_CONTENT_HOST "http://127.0.0.1:8642/"
#endif

static_assert(std::string_view(GAME_CONTENT_HOST).ends_with('/'),
              "GAME_CONTENT_HOST must end with '/': relative paths are appended to it directly");

// Build constants.
class Global {
public:
    static constexpr const char* DEVICE_ANDROID = "device_android";
    static constexpr const char* DEVICE_KINDLE = "device_kindle";
    static constexpr const char* DEVICE_IOS = "device_ios";

    // The device kind of this build; never changed at run time.
    static inline const std::string device = DEVICE_ANDROID;
    // Ends with "/". Tests point it at a local server.
    static inline std::string asset_url = GAME_CONTENT_HOST;
};
