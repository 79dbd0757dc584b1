#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "AndroidMain.h"
#include "classes/Global.h"
#include "platform/backend/App.h"

namespace fs = std::filesystem;

namespace {

std::string refusedHost() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The generated application folder of this build tree when it has been made; otherwise a
// small one holding just what the start reads.
fs::path applicationFolder(const fs::path& scratch) {
    fs::path generated = fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app";
    if (fs::exists(generated / "xml" / "packs2.xml")) return generated;
    fs::path app = scratch / "app";
    writeFile(app / "xml/lang_en.xml", "<language><timestamp>0</timestamp></language>");
    writeFile(app / "xml/packs2.xml",
              "<versions><packs><pack id=\"p1\" name=\"One\" desc=\"\" pf=\"0\"/></packs></versions>");
    writeFile(app / "vexlos/p1/pack.xml", "<versions><pack/></versions>");
    return app;
}

}  // namespace

TEST(EndToEnd, StartsOnThePackScreenAndBackThereDoesNotLeave) {
    fs::path dir = fs::temp_directory_path() / ("e2e-start-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Splash, a second, then the update (the host refuses; at worst its 5 s wait ends it).
    std::ofstream(dir / "script.txt") << "wait 240\n"
                                         "check screen ScreenPack\n"
                                         "back\n"
                                         "wait 2\n"
                                         "check screen ScreenPack\n"
                                         "screenshot after-back.png\n";
    const std::string savedHost = Global::asset_url;
    Global::asset_url = refusedHost();

    std::vector<std::string> args = {"--headless",
                                     "--screen",
                                     "360x640",
                                     "--script",
                                     (dir / "script.txt").string(),
                                     "--storage",
                                     (dir / "storage").string(),
                                     "--app",
                                     applicationFolder(dir).string()};
    std::vector<std::string_view> views(args.begin(), args.end());
    auto parsed = platform::parseLaunchOptions(views);
    ASSERT_TRUE(parsed.options) << parsed.error;
    int code = platform::runApp(*parsed.options, [](platform::Stage&) { return platform::make<AndroidMain>(); });
    Global::asset_url = savedHost;

    EXPECT_EQ(code, 0);
    // Back on the pack screen asks before leaving: the script ran to its end.
    EXPECT_TRUE(fs::exists(dir / "after-back.png"));
    fs::remove_all(dir);
}
