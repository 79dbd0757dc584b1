#include "platform/net/UrlMonitor.h"

namespace platform {

namespace {
// A probe needs the status, not the page: a long page still proves the server is there.
constexpr std::size_t probeBytes = 64 * 1024;

bool answered(const HttpResponse& r) {
    bool goodStatus = r.status >= 200 && r.status < 400;
    return r.ok || (r.failure == HttpFailure::TooLarge && goodStatus);
}
}  // namespace

void UrlMonitor::start(const std::string& url, double timeoutMs) {
    stop();
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    request.maxBytes = probeBytes;
    request.maxRedirects = 0;  // a redirect is an answer
    request_ = Http::send(std::move(request), [this](const HttpResponse& r) {
        request_ = {};
        availability.dispatch(answered(r));
    });
}

void UrlMonitor::stop() { request_.abort(); }

}  // namespace platform
