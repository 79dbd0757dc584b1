#pragma once
// ContentHost: a real HTTP server answering GETs from a table of paths, some held until
// released, recording what was asked. Frames to wait on it: support/Pump.h.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/Pump.h"

namespace support {

// A real HTTP server on 127.0.0.1 for one test, answering GETs from a table of paths set before
// the requests come. A path marked held answers only once release() is called or the server
// goes. Unknown paths get 404.
class ContentHost {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool held = false;
        int delayMs = 0;  // a slow host: answers this long after the request came (or at release())
    };

    ContentHost() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ContentHost() {
        release();
        server_.stop();
        thread_.join();
    }
    ContentHost(const ContentHost&) = delete;
    ContentHost& operator=(const ContentHost&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    void serve(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    void serve(const std::string& path, std::string body) { serve(path, Reply{200, std::move(body), false}); }

    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
    }

    // The paths asked for, queries left off, in order.
    std::vector<std::string> requested() const {
        std::lock_guard lock(mutex_);
        return requested_;
    }
    int count(const std::string& path) const {
        int n = 0;
        for (auto& p : requested()) n += p == path;
        return n;
    }
    // The request targets as sent, queries included.
    std::vector<std::string> targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        requested_.push_back(req.path);
        targets_.push_back(req.target);
        auto found = replies_.find(req.path);
        if (found == replies_.end()) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
            return;
        }
        Reply reply = found->second;
        if (reply.held) wake_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
        if (reply.delayMs > 0)
            wake_.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return released_; });
        res.status = reply.status;
        res.set_content(reply.body, "application/octet-stream");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requested_;
    std::vector<std::string> targets_;
};

}  // namespace support
