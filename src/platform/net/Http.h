#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/UrlEncode.h"

namespace platform {

struct HttpRequest {
    enum class Method { Get, Post };

    std::string url;
    Method method = Method::Get;
    // Sent URL-encoded: in the query for a GET, as an application/x-www-form-urlencoded body for a POST.
    HttpVariables variables;
    // Wall-clock limit for the whole transfer, redirects included.
    double timeoutMs = 10000;
    // A longer reply is cut off and fails as TooLarge.
    std::size_t maxBytes = 8 * 1024 * 1024;
    // 0 hands a 3xx back as the reply instead of following it.
    int maxRedirects = 5;
};

enum class HttpFailure {
    None,
    BadUrl,
    UnsupportedScheme,  // anything but http and https, also as a redirect target
    UnknownHost,
    Refused,
    Timeout,
    TooLarge,
    TooManyRedirects,
    Status,  // the server answered with 400 or above
    Network,
};

struct HttpResponse {
    bool ok = false;
    int status = 0;  // 0 when no reply came
    // Kept for a Status failure; empty after any other failure, so a partial reply is never used.
    std::vector<std::uint8_t> body;
    HttpFailure failure = HttpFailure::None;
    std::string error;  // "timeout", "refused", "status 404", "too large", "bad url", ...

    std::string text() const { return std::string(body.begin(), body.end()); }
};

namespace detail {
struct HttpTransfer;
}

// Refers to one request; copies refer to the same one. Dropping it does not cancel the request.
class HttpHandle {
public:
    HttpHandle() = default;
    explicit HttpHandle(std::weak_ptr<detail::HttpTransfer> transfer) : transfer_(std::move(transfer)) {}

    // The callback will not run after this. Harmless on a finished or empty handle.
    void abort();
    // True until the callback has started or the request was aborted.
    bool active() const;

private:
    std::weak_ptr<detail::HttpTransfer> transfer_;
};

// HTTP over libcurl's multi interface, driven by the frame loop: transfers advance in the
// completions phase without blocking, and each request's callback runs exactly once (unless
// aborted) on a frame after the one that sent it, even when it fails at once.
class Http {
public:
    using Done = std::function<void(const HttpResponse&)>;

    static HttpHandle send(HttpRequest request, Done done);
    // Requests whose callback is still due.
    static std::size_t pendingCount();
};

}  // namespace platform
