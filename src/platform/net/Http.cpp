/*
 * Runs HTTP requests through one curl multi handle without blocking the frame loop. start() builds
 * a shared transfer, checks its URL and hands it to curl, or files it as already failed. A ticker
 * then drives curl, moves ended transfers from running_ to finished_ and calls their callbacks on
 * a later frame. Those lists keep a transfer alive, while a handle only watches it through a weak
 * pointer. A transfer's state goes from Running to Finished to Over, or straight to Over when it
 * is aborted, and Over is final.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/core/Error.h"
#include "platform/core/Runtime.h"

namespace platform {

namespace detail {
// Curl holds raw pointers into this object (the POST body, the error buffer and the object itself
// as callback data), so it cannot be copied and stays at one heap address behind a shared_ptr.
struct HttpTransfer {
    // Running: curl has it and running_ lists it. Finished: the response is filled in and the
    // callback is due. Over: the callback has started or the request was dropped.
    enum class State { Running, Finished, Over };

    Http::Done done;
    State state = State::Running;
    std::uint64_t sentFrame = 0;
    std::string url;
    std::string postBody;  // curl reads it in place, so it lives as long as the easy handle
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse response;

    HttpTransfer() = default;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer() { release(); }

    // The easy handle goes first because it still refers to the header list, and it must already
    // be out of the multi handle. Both pointers are nulled, so the destructor can repeat the call
    // without harm.
    void release() {
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        curl_slist_free_all(headers);
        headers = nullptr;
    }
};
}  // namespace detail

namespace {

using detail::HttpTransfer;
using TransferPtr = std::shared_ptr<HttpTransfer>;

constexpr const char* allowedProtocols = "http,https";

const char* failureText(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None: return "";
        case HttpFailure::BadUrl: return "bad url";
        case HttpFailure::UnsupportedScheme: return "unsupported scheme";
        case HttpFailure::UnknownHost: return "unknown host";
        case HttpFailure::Refused: return "refused";
        case HttpFailure::Timeout: return "timeout";
        case HttpFailure::TooLarge: return "too large";
        case HttpFailure::TooManyRedirects: return "too many redirects";
        case HttpFailure::Status: return "status";
        case HttpFailure::Network: return "network";
    }
    return "";
}

// The detail follows the fixed text after a space: Status with "404" gives "status 404".
void fail(HttpResponse& response, HttpFailure failure, const std::string& detail = {}) {
    response.ok = false;
    response.failure = failure;
    response.error = failureText(failure);
    if (!detail.empty()) response.error += " " + detail;
    if (failure != HttpFailure::Status) response.body.clear();
}

// Checked before curl sees the URL: curl would guess a scheme for "example.com/x".
HttpFailure checkUrl(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return HttpFailure::Network;
    HttpFailure result = HttpFailure::BadUrl;
    char* scheme = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
        std::string s = scheme;
        result = (s == "http" || s == "https") ? HttpFailure::None : HttpFailure::UnsupportedScheme;
    }
    curl_free(scheme);
    curl_url_cleanup(parsed);
    return result;
}

HttpFailure failureFor(CURLcode code, bool tooLarge) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL: return HttpFailure::UnsupportedScheme;
        case CURLE_URL_MALFORMAT: return HttpFailure::BadUrl;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpFailure::UnknownHost;
        case CURLE_COULDNT_CONNECT: return HttpFailure::Refused;
        case CURLE_OPERATION_TIMEDOUT: return HttpFailure::Timeout;
        case CURLE_FILESIZE_EXCEEDED: return HttpFailure::TooLarge;
        case CURLE_TOO_MANY_REDIRECTS: return HttpFailure::TooManyRedirects;
        // onBody stops an overlong reply by returning 0, which curl reports as a plain write
        // error. Only the flag tells that case from a real one.
        case CURLE_WRITE_ERROR: return tooLarge ? HttpFailure::TooLarge : HttpFailure::Network;
        default: return HttpFailure::Network;
    }
}

// At least 1 ms (0 would mean no limit to curl), at most a day.
long timeoutFor(double ms) {
    constexpr double day = 24.0 * 3600 * 1000;
    // Rounds up, so 2500.4 becomes 2501 and 0.2 becomes 1; zero and finite negative values also
    // become 1. NaN and infinity get the full day, 86,400,000 ms, which still fits a 32-bit long.
    double limited = std::isfinite(ms) ? std::clamp(std::ceil(ms), 1.0, day) : day;
    return static_cast<long>(limited);
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    std::size_t n = size * count;
    auto& body = t->response.body;
    // The body never grows past maxBytes, so the subtraction cannot wrap. Comparing against the
    // room left also avoids an overflow that adding n to the size could cause. With maxBytes 10
    // and 8 bytes held, a chunk of 3 is refused whole.
    if (n > t->maxBytes - body.size()) {
        t->tooLarge = true;
        return 0;  // anything but n makes curl stop the transfer
    }
    body.insert(body.end(), data, data + n);
    return n;
}

class HttpEngine {
public:
    static HttpEngine& instance() {
        static HttpEngine engine;
        return engine;
    }

    TransferPtr start(HttpRequest request, Http::Done done) {
        auto t = std::make_shared<HttpTransfer>();
        t->done = std::move(done);
        t->sentFrame = runtime().frameCount();
        t->maxBytes = request.maxBytes;
        std::string query = formEncode(request.variables);
        if (request.method == HttpRequest::Method::Get) {
            t->url = appendQuery(request.url, query);
        } else {
            t->url = std::move(request.url);
            t->postBody = std::move(query);
        }

        // Each failure branch files the transfer in finished_ instead of calling back here, so the
        // caller gets its handle before it hears of the failure.
        if (HttpFailure f = checkUrl(t->url); f != HttpFailure::None) {
            finishEarly(t, f);
        } else if (!configure(*t, request)) {
            finishEarly(t, HttpFailure::Network, "setup");
        } else if (curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
            finishEarly(t, HttpFailure::Network, "setup");
        } else {
            // From here the map keeps the transfer alive, even if the caller drops its handle at
            // once.
            running_.emplace(t->easy, t);
        }
        return t;
    }

    void abort(const TransferPtr& t) {
        if (t->state == HttpTransfer::State::Over) return;
        if (t->state == HttpTransfer::State::Running)
            detach(*t);
        else
            finished_.erase(std::remove(finished_.begin(), finished_.end(), t), finished_.end());
        // deliver() may already have taken this transfer out of finished_ into its own batch,
        // where the erase above cannot reach it. The state is what makes deliver() skip it.
        t->state = HttpTransfer::State::Over;
        auto dropped = std::move(t->done);  // its captures may abort other requests as they go
    }

    std::size_t pendingCount() const { return running_.size() + finished_.size(); }

private:
    HttpEngine() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        ticker_ = runtime().addTicker(Runtime::Phase::Completions, [this](double) { tick(); });
    }

    ~HttpEngine() {
        runtime().removeTicker(ticker_);
        // Callbacks' captures may abort requests as they go: by then every request is over.
        std::vector<Http::Done> dropped;
        auto close = [&](const TransferPtr& t) {
            t->state = HttpTransfer::State::Over;
            dropped.push_back(std::move(t->done));
        };
        for (auto& [easy, t] : running_) {
            // Curl wants an easy handle out of the multi handle before it is cleaned up, and the
            // multi handle itself cleaned up last.
            curl_multi_remove_handle(multi_, easy);
            t->release();
            close(t);
        }
        for (auto& t : finished_) close(t);
        running_.clear();
        finished_.clear();
        dropped.clear();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    bool configure(HttpTransfer& t, const HttpRequest& request) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        bool ok = true;
        // Once one option fails, ok stays false and the later ones are skipped, so a single check
        // at the end covers them all.
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curl_easy_setopt(t.easy, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, t.url.c_str());
        set(CURLOPT_PROTOCOLS_STR, allowedProtocols);
        set(CURLOPT_REDIR_PROTOCOLS_STR, allowedProtocols);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_TIMEOUT_MS, timeoutFor(request.timeoutMs));
        set(CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
        set(CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, request.maxRedirects)));
        set(CURLOPT_ACCEPT_ENCODING, "");
        set(CURLOPT_WRITEFUNCTION, onBody);
        set(CURLOPT_WRITEDATA, &t);
        set(CURLOPT_ERRORBUFFER, t.errorText);
        // Refuses a declared length up front; the write callback catches the rest.
        if (t.maxBytes > 0) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
        if (request.method == HttpRequest::Method::Post) {
            // No "Expect: 100-continue": it costs a round trip, or a second with servers that ignore it.
            t.headers = curl_slist_append(nullptr, "Expect:");
            // A null list means the append failed. Curl accepts null for the header option, so
            // only this test catches it.
            ok = ok && t.headers;
            set(CURLOPT_HTTPHEADER, t.headers);
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
            set(CURLOPT_POSTFIELDS, t.postBody.c_str());
        }
        return ok;
    }

    void finishEarly(const TransferPtr& t, HttpFailure failure, const std::string& detail = {}) {
        t->release();
        fail(t->response, failure, detail);
        t->state = HttpTransfer::State::Finished;
        finished_.push_back(t);
    }

    // The map entry is erased before release() nulls the easy pointer that serves as its key.
    // Erasing may drop the list's last reference, so the caller must hold a TransferPtr of its
    // own, as abort() and collect() do.
    void detach(HttpTransfer& t) {
        curl_multi_remove_handle(multi_, t.easy);
        running_.erase(t.easy);
        t.release();
    }

    // Must run before detach(), since it reads the status from the easy handle. The status is kept
    // on failures too: a 200 reply cut off for its size ends as TooLarge with status 200. A 3xx
    // that was not followed counts as ok.
    void complete(HttpTransfer& t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        auto& r = t.response;
        r.status = static_cast<int>(status);
        if (code != CURLE_OK) {
            HttpFailure f = failureFor(code, t.tooLarge);
            std::string detail;
            if (f == HttpFailure::Network) detail = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
            fail(r, f, detail);
        } else if (r.status >= 400) {
            fail(r, HttpFailure::Status, std::to_string(r.status));
        } else {
            r.ok = true;
        }
    }

    void tick() {
        // Collecting first lets a transfer that ends in this tick be delivered in the same tick,
        // provided it was sent on an earlier frame.
        if (!running_.empty()) collect();
        if (!finished_.empty()) deliver();
    }

    void collect() {
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        int queued = 0;
        // Only moves transfers between the lists and runs no callbacks, so no callback can change
        // running_ during this loop.
        while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;  // msg dies with the handle's removal
            auto it = running_.find(easy);
            if (it == running_.end()) continue;
            // Keeps the transfer alive once detach() has erased its map entry.
            TransferPtr t = it->second;
            complete(*t, code);
            detach(*t);
            t->state = HttpTransfer::State::Finished;
            finished_.push_back(t);
        }
    }

    // Never on the frame a request was sent in, so no callback runs inside send() or its frame.
    void deliver() {
        std::uint64_t frame = runtime().frameCount();
        // Puts the due transfers in front and keeps the order in which they finished. A bad URL
        // sent on frame 10 stays in the list through that frame and is delivered at the next tick
        // with another frame number.
        auto notYet = std::stable_partition(finished_.begin(), finished_.end(),
                                            [&](const TransferPtr& t) { return t->sentFrame != frame; });
        // Callbacks may send or abort requests and so change finished_, which is why the loop
        // walks a separate batch.
        std::vector<TransferPtr> due(finished_.begin(), notYet);
        finished_.erase(finished_.begin(), notYet);
        for (auto& t : due) {
            if (t->state == HttpTransfer::State::Over) continue;  // aborted by an earlier callback
            // Set before the call, so active() is already false inside the callback and an abort()
            // from there returns at once.
            t->state = HttpTransfer::State::Over;
            // Moved out, so the callback's captures are freed right after it returns, even if
            // something else still holds the transfer.
            auto done = std::move(t->done);
            if (done) guarded([&] { done(t->response); });
        }
    }

    CURLM* multi_ = nullptr;
    Runtime::TickerId ticker_ = 0;
    std::unordered_map<CURL*, TransferPtr> running_;
    std::vector<TransferPtr> finished_;
};

}  // namespace

void HttpHandle::abort() {
    // The local shared pointer keeps the transfer alive during the abort. If the transfer is
    // already gone, the engine is not touched.
    if (auto t = transfer_.lock()) HttpEngine::instance().abort(t);
    transfer_.reset();
}

bool HttpHandle::active() const {
    // Both tests are needed: the transfer may be gone, or still be held while its callback runs.
    auto t = transfer_.lock();
    return t && t->state != HttpTransfer::State::Over;
}

HttpHandle Http::send(HttpRequest request, Done done) {
    return HttpHandle(HttpEngine::instance().start(std::move(request), std::move(done)));
}

std::size_t Http::pendingCount() { return HttpEngine::instance().pendingCount(); }

}  // namespace platform
