#pragma once
#include <string>
#include <string_view>

// The content host's base address; CMake's GAME_CONTENT_HOST overrides it.
#ifndef GAME_CONTENT_HOST
#define GAME_CONTENT_HOST "http://127.0.0.1:8642/"
#endif

static_assert(std::string_view(GAME_CONTENT_HOST).ends_with('/'),
              "GAME_CONTENT_HOST must end with '/': relative paths are appended to it directly");

// The device kind of the build; CMake's GAME_DEVICE sets it.
#ifndef GAME_DEVICE
#define GAME_DEVICE "device_android"
#endif

static_assert(std::string_view(GAME_DEVICE) == "device_android" || std::string_view(GAME_DEVICE) == "device_ios" ||
                  std::string_view(GAME_DEVICE) == "device_kindle",
              "GAME_DEVICE must be device_android, device_ios or device_kindle");

// Build constants.
class Global {
public:
    static constexpr const char* DEVICE_ANDROID = "device_android";
    static constexpr const char* DEVICE_KINDLE = "device_kindle";
    static constexpr const char* DEVICE_IOS = "device_ios";

    // The device kind of this build (GAME_DEVICE). The game never changes it; tests set another
    // kind to try that kind's branches.
    static inline std::string device = GAME_DEVICE;
    // Ends with "/". Tests point it at a local server.
    static inline std::string asset_url = GAME_CONTENT_HOST;
};
