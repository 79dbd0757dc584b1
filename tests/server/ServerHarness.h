#pragma once
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>
#include <optional>
#include <string>
#include <thread>

#include "GameServer.h"
#include "Social.h"
#include "SqliteStore.h"
#ifdef MP_HAVE_POSTGRES
#include "PgStore.h"
#endif

namespace servertest {

inline const std::string kWord = "testsaltw";

// The game server on 127.0.0.1 at a free port, on its own thread, over a given store.
class RunningServer {
public:
    RunningServer(mpserver::Store& store, mpserver::ServerSettings settings,
                  std::optional<mpserver::SocialFixture> social = std::nullopt)
        : game_(store, std::move(settings)) {
        game_.mount(http_);
        if (social) mpserver::mountSocial(http_, *social);
        http_.set_keep_alive_max_count(1);
        // Before the reply is written, so a client that has its reply finds its request here.
        http_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex_);
            auto query = req.target.find('?');
            std::string vars = req.method == "POST" ? req.body
                                                    : (query == std::string::npos ? "" : req.target.substr(query + 1));
            seen_.push_back(req.method + " " + req.path + " " + vars);
        });
        port_ = mpserver::bindServer(http_, "127.0.0.1", 0);
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RunningServer() {
        http_.stop();
        thread_.join();
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    int port() const { return port_; }
    // Each request seen, as "METHOD /path variables" with the variables as sent (form or query).
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    void forget() {
        std::lock_guard lock(mutex_);
        seen_.clear();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_connection_timeout(5, 0);
        c.set_read_timeout(5, 0);
        return c;
    }

private:
    mpserver::GameServer game_;
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> seen_;
};

inline std::filesystem::path makeTempDir(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// A loopback port free at the moment of asking.
inline int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A throwaway PostgreSQL cluster in a temporary folder on a free loopback port, for one test
// program. PostgreSQL refuses to run as root, so as root the cluster is made and run as the
// unprivileged user "nobody". why() says what went wrong when it could not start.
class PgCluster {
public:
    static PgCluster& shared() {
        static PgCluster cluster;
        return cluster;
    }
    bool up() const { return up_; }
    const std::string& why() const { return why_; }
    std::string conninfo() const {
        return "host=127.0.0.1 port=" + std::to_string(port_) + " user=postgres dbname=postgres connect_timeout=5";
    }
    ~PgCluster() {
        if (up_) run(bin_ + "/pg_ctl -D " + data_ + " -m immediate -w stop >/dev/null 2>&1");
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

private:
    PgCluster() {
        bin_ = "/usr/lib/postgresql/15/bin";
        if (const char* env = std::getenv("PG_BIN"); env && *env) bin_ = env;
        if (!std::filesystem::exists(bin_ + "/initdb")) {
            why_ = "no PostgreSQL binaries in " + bin_ + " (set PG_BIN)";
            return;
        }
        dir_ = makeTempDir("pg-test");
        if (dir_.empty()) {
            why_ = "cannot make a temporary folder";
            return;
        }
        data_ = (dir_ / "data").string();
        if (geteuid() == 0) {
            passwd* nobody = getpwnam("nobody");
            if (!nobody) {
                why_ = "running as root and there is no user nobody to run PostgreSQL as";
                return;
            }
            if (chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
                why_ = "cannot hand the temporary folder to nobody";
                return;
            }
            asUser_ = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
        }
        port_ = freePort();
        std::string initLog = (dir_ / "initdb.log").string();
        // The server's log is made by the server's own user.
        std::string log = (dir_ / "data" / "server.log").string();
        if (run(asUser_ + bin_ + "/initdb -D " + data_ + " -U postgres --auth=trust -E UTF8 >" + initLog +
                " 2>&1") != 0) {
            why_ = "initdb failed: " + tail(initLog);
            return;
        }
        if (false) {
            why_ = "initdb failed (see " + log + ")";
            return;
        }
        if (run(asUser_ + bin_ + "/pg_ctl -D " + data_ + " -l " + log + " -w -t 30 -o \"-p " + std::to_string(port_) +
                " -k " + dir_.string() + " -c listen_addresses=127.0.0.1 -c fsync=off\" start >/dev/null 2>&1") != 0) {
            why_ = "pg_ctl start failed: " + tail(log);
            return;
        }
        stopAs_ = asUser_;
        up_ = true;
    }
    static std::string tail(const std::string& path) {
        std::ifstream in(path);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return last;
    }
    // From a folder every user may enter: the build tree may not be readable by nobody.
    int run(const std::string& command) const { return std::system(("cd / && " + stopAs_ + command).c_str()); }

    std::string bin_, data_, asUser_, stopAs_;
    std::filesystem::path dir_;
    int port_ = 0;
    bool up_ = false;
    std::string why_;
};

}  // namespace servertest
