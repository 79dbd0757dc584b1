#pragma once
// The desktop build's device set-up for a headless phone on the generated content (APP_DIR), as
// the game's launcher does it, with a content host that refuses at once (as when none runs).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "classes/Global.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/io/Device.h"
#include "platform/io/Files.h"
#include "platform/services/AdvertNetwork.h"
#include "platform/services/GamesService.h"
#include "platform/sound/Sound.h"
#include "platform/text/Fonts.h"

namespace benchphone {

// A loopback address nothing listens on.
inline std::string refusedHost() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

inline void setUp(const std::filesystem::path& storage, int width, int height) {
    using namespace platform;
    runtime().setFrameRate(30);
    runtime().seedRandom(7);
    Files::setStorageRoot(storage);
    Files::setApplicationRoot(APP_DIR);
    device().setScreen(width, height, 440);
    Fonts::registerBundled((std::filesystem::path(APP_DIR) / "fonts").string());
    Sound::init(Sound::Backend::Null);
    services::configureAdverts(*services::advertSettingsFor("none"));
    services::GamesService::instance().configure(*services::gamesSettingsFor("on"));
    setUncaughtErrorHook([](const std::string&, const std::string&) {});
    Global::asset_url = refusedHost();
    NativeApplication::instance().activate();
}

}  // namespace benchphone
