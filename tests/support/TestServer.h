#pragma once
// A real HTTP server with fixed test routes (echo, 404, slow, big, redirects), a free port with
// nothing listening, and fetch()/get() to send a request and pump until its answer.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/core/Runtime.h"
#include "platform/net/Http.h"
#include "support/Pump.h"
#include "support/RefusedHost.h"

namespace support {

// A real HTTP server on 127.0.0.1 at a free port, run on its own thread for one test.
//   /echo        the request as JSON: method, contentType, target, body, params (decoded pairs)
//   /status/404  a 404 with the body "missing"
//   /slow        answers only when the test ends (or after a few seconds)
//   /big?n=N     N bytes; &chunked=1 sends them without a length
//   /redirect?to=URL, /loop (redirects to itself)
class TestServer {
public:
    TestServer() {
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Get("/status/404", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("missing", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(3), [this] { return ending_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request& req, httplib::Response& res) {
            auto n = static_cast<std::size_t>(std::stoul(req.get_param_value("n")));
            if (req.has_param("chunked")) {
                res.set_chunked_content_provider("text/plain", [n](std::size_t, httplib::DataSink& sink) {
                    std::string piece(1000, 'x');
                    for (std::size_t sent = 0; sent < n; sent += piece.size())
                        if (!sink.write(piece.data(), std::min(piece.size(), n - sent))) return false;
                    sink.done();
                    return true;
                });
            } else {
                res.set_content(std::string(n, 'x'), "text/plain");
            }
        });
        server_.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("to"));
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // One request per connection: a kept-alive one would hold stop() for seconds.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is a no-op until the loop runs, and would then leave it running for good.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~TestServer() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    static void echo(const httplib::Request& req, httplib::Response& res) {
        nlohmann::json params = nlohmann::json::array();
        for (const auto& [name, value] : req.params) params.push_back({name, value});
        nlohmann::json out = {{"method", req.method},
                              {"contentType", req.get_header_value("Content-Type")},
                              {"target", req.target},
                              {"body", req.body},
                              {"params", params}};
        res.set_content(out.dump(), "application/json");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable released_;
    bool ending_ = false;
};

struct Outcome {
    int calls = 0;
    platform::HttpResponse response;
};

// Sends and pumps until the callback has come, then a few frames more.
inline Outcome fetch(platform::HttpRequest request) {
    Outcome out;
    platform::Http::send(std::move(request), [&out](const platform::HttpResponse& r) {
        ++out.calls;
        out.response = r;
    });
    pumpUntil([&] { return out.calls > 0; });
    platform::runtime().advanceFrames(3);  // a second call would show here
    return out;
}

inline platform::HttpRequest get(std::string url, platform::HttpVariables variables = {}) {
    platform::HttpRequest r;
    r.url = std::move(url);
    r.variables = std::move(variables);
    return r;
}

}  // namespace support
