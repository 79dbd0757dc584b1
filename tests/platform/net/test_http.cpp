/*
 * Drives the HTTP client against a local test server and checks what a request hands to its
 * callback: body, status, kind of failure and error text. Most tests go through fetch, whose
 * result holds a call count beside the response, so a lost or doubled callback shows up as well as
 * a wrong answer. Callbacks run from the runtime's frame loop, so tests that use Http::send
 * directly have to run frames before they look at the outcome. The count of pending requests is
 * static state shared by the tests, and the fixture checks that each test leaves it at zero.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/TestServer.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/net/Http.h"

using namespace std::chrono_literals;
using support::fetch;
using support::get;
using support::pumpUntil;
using platform::Http;
using platform::HttpFailure;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::HttpVariables;
using platform::runtime;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Takes its argument by value, so the sort works on a copy. Pairs compare by name and then by
// value, which makes two lists equal when they hold the same pairs, repeats included, whatever
// order they came in.
Pairs sortedPairs(HttpVariables v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Each entry of the echoed params array is itself an array of name and value. The parser throws on
// text that is not JSON, so callers assert that the response is ok first.
Pairs echoedParams(const HttpResponse& r) {
    Pairs out;
    auto echo = nlohmann::json::parse(r.text());
    for (auto& p : echo["params"]) out.emplace_back(p[0], p[1]);
    return sortedPairs(out);
}

// Sent raw, these would spoil a query: & splits pairs, = splits a name from its value, a space may
// not stand in a request target, and the last value is one character made of three UTF-8 bytes.
const HttpVariables awkward = {{"name", "Zoë & Ana"}, {"eq", "a=b"}, {"sp ace", "x y"}, {"snow", "\xE2\x98\x83"}};

class HttpTest : public ::testing::Test {
protected:
    // Runs while server still exists, since the fixture's members are destroyed after TearDown. A
    // request still pending here could call back later into locals of a test that has returned.
    void TearDown() override { EXPECT_EQ(Http::pendingCount(), 0u) << "a request outlived its test"; }
    support::TestServer server;
};

}  // namespace

TEST_F(HttpTest, GetSendsVariablesEncodedInTheQuery) {
    auto out = fetch(get(server.url("/echo"), awkward));
    ASSERT_EQ(out.calls, 1);
    ASSERT_TRUE(out.response.ok) << out.response.error;
    EXPECT_EQ(out.response.status, 200);
    EXPECT_EQ(out.response.failure, HttpFailure::None);
    auto echo = nlohmann::json::parse(out.response.text());
    EXPECT_EQ(echo["method"], "GET");
    EXPECT_EQ(echoedParams(out.response), sortedPairs(awkward));
    // A raw space would end the target early in the request line.
    EXPECT_EQ(std::string(echo["target"]).find(' '), std::string::npos);
}

TEST_F(HttpTest, GetKeepsAQueryAlreadyInTheUrl) {
    auto out = fetch(get(server.url("/echo?first=1"), {{"second", "2 2"}}));
    ASSERT_TRUE(out.response.ok) << out.response.error;
    // The added pair has to join the query that is already there. With a second ? in its place,
    // the value of first would no longer read back as plain 1.
    EXPECT_EQ(echoedParams(out.response), (Pairs{{"first", "1"}, {"second", "2 2"}}));
}

TEST_F(HttpTest, PostSendsVariablesAsAFormBody) {
    HttpRequest request = get(server.url("/echo"), awkward);
    request.method = HttpRequest::Method::Post;
    auto out = fetch(request);
    ASSERT_TRUE(out.response.ok) << out.response.error;
    auto echo = nlohmann::json::parse(out.response.text());
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["contentType"], "application/x-www-form-urlencoded");
    // A POST carries its variables in the body alone; a copy of them in the query would show up
    // here.
    EXPECT_EQ(echo["target"], "/echo");
    EXPECT_EQ(echo["body"], platform::formEncode(awkward));
    EXPECT_EQ(echoedParams(out.response), sortedPairs(awkward));
}

TEST_F(HttpTest, ErrorStatusFailsButKeepsStatusAndBody) {
    auto out = fetch(get(server.url("/status/404")));
    ASSERT_EQ(out.calls, 1);
    EXPECT_FALSE(out.response.ok);
    // A reply did arrive, so unlike a timeout or a refused connection the status and the body stay
    // readable although ok is false.
    EXPECT_EQ(out.response.failure, HttpFailure::Status);
    EXPECT_EQ(out.response.status, 404);
    EXPECT_EQ(out.response.error, "status 404");
    EXPECT_EQ(out.response.text(), "missing");
}

TEST_F(HttpTest, SlowReplyTimesOut) {
    HttpRequest request = get(server.url("/slow"));
    // The /slow reply has to take longer than these 300 ms for the timeout to win.
    request.timeoutMs = 300;
    auto out = fetch(request);
    ASSERT_EQ(out.calls, 1);
    EXPECT_FALSE(out.response.ok);
    EXPECT_EQ(out.response.failure, HttpFailure::Timeout);
    EXPECT_EQ(out.response.error, "timeout");
    EXPECT_TRUE(out.response.body.empty());
}

TEST_F(HttpTest, ClosedPortIsRefused) {
    auto out = fetch(get("http://127.0.0.1:" + std::to_string(support::unusedPort()) + "/"));
    ASSERT_EQ(out.calls, 1);
    EXPECT_FALSE(out.response.ok);
    EXPECT_EQ(out.response.failure, HttpFailure::Refused);
    EXPECT_EQ(out.response.error, "refused");
    // No reply was ever read, so there is no status to report and it stays 0.
    EXPECT_EQ(out.response.status, 0);
}

TEST_F(HttpTest, OnlyHttpUrlsAreTriedAndTheRefusalComesOnTheNextFrame) {
    struct Case {
        std::string url;
        HttpFailure failure;
    };
    // Uses the port of the running test server, so an ftp attempt would find a listener. The
    // failure must come from the scheme and not from a failed connection.
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/";
    // Upper-case FILE shows that schemes match in either case. An address without a scheme, or a
    // scheme without a host, counts as a bad URL instead.
    std::vector<Case> cases = {{"file:///etc/hostname", HttpFailure::UnsupportedScheme},
                               {ftp, HttpFailure::UnsupportedScheme},
                               {"FILE:///etc/hostname", HttpFailure::UnsupportedScheme},
                               {"127.0.0.1/echo", HttpFailure::BadUrl},
                               {"http://", HttpFailure::BadUrl},
                               {"", HttpFailure::BadUrl}};
    for (const auto& c : cases) {
        int calls = 0;
        HttpResponse response;
        auto handle = Http::send(get(c.url), [&](const HttpResponse& r) {
            ++calls;
            response = r;
        });
        // Nothing is called inside send, so a caller has the handle in hand before its callback
        // can run.
        EXPECT_EQ(calls, 0) << c.url;
        EXPECT_TRUE(handle.active());
        runtime().runFrame();
        ASSERT_EQ(calls, 1) << c.url;
        EXPECT_FALSE(response.ok);
        EXPECT_EQ(response.failure, c.failure) << c.url;
        EXPECT_TRUE(response.body.empty());
        EXPECT_FALSE(handle.active());
    }
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyToHttp) {
    // The target travels as an encoded variable, so it may hold a query of its own, as the first
    // use below does.
    auto to = [&](const std::string& target) { return get(server.url("/redirect"), {{"to", target}}); };
    auto followed = fetch(to(server.url("/echo?via=redirect")));
    ASSERT_TRUE(followed.response.ok) << followed.response.error;
    EXPECT_EQ(echoedParams(followed.response), (Pairs{{"via", "redirect"}}));

    struct Case {
        HttpRequest request;
        HttpFailure failure;
    };
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/";
    // The scheme check has to hold for each hop; otherwise it would cover just the URL the caller
    // passed in.
    std::vector<Case> cases = {{to("file:///etc/hostname"), HttpFailure::UnsupportedScheme},
                               {to(ftp), HttpFailure::UnsupportedScheme},
                               {get(server.url("/loop")), HttpFailure::TooManyRedirects}};
    for (auto& c : cases) {
        // Should the redirect limit fail to stop /loop, the request ends after a second with
        // Timeout, which the failure check below catches.
        c.request.timeoutMs = 1000;
        auto out = fetch(c.request);
        ASSERT_EQ(out.calls, 1) << c.request.url;
        EXPECT_FALSE(out.response.ok);
        EXPECT_EQ(out.response.failure, c.failure) << c.request.url << ": " << out.response.error;
        EXPECT_TRUE(out.response.body.empty());
    }

    HttpRequest unfollowed = to(server.url("/echo"));
    // With no redirects allowed, the 302 is itself the answer and counts as ok. Running out of
    // allowed redirects is a failure instead.
    unfollowed.maxRedirects = 0;
    auto kept = fetch(unfollowed);
    EXPECT_TRUE(kept.response.ok) << kept.response.error;
    EXPECT_EQ(kept.response.status, 302);
}

TEST_F(HttpTest, ReplyBeyondTheCapIsCutOff) {
    // The cap is inclusive: 5000 bytes under a cap of 5000 pass and 5001 fail, whether the reply
    // declares its length or comes in chunks.
    struct Case {
        std::size_t size;
        std::size_t cap;
        bool chunked;
        bool ok;
    };
    // The last case fails after part of the reply has arrived: none of it may be handed on.
    for (auto c : {Case{5000, 5000, false, true}, Case{5001, 5000, false, false}, Case{5000, 5000, true, true},
                   Case{5001, 5000, true, false}, Case{400000, 100000, true, false}}) {
        HttpVariables v = {{"n", std::to_string(c.size)}};
        // A chunked reply announces no total length, so the cap can only be kept by counting bytes
        // as they arrive.
        if (c.chunked) v.emplace_back("chunked", "1");
        HttpRequest request = get(server.url("/big"), v);
        request.maxBytes = c.cap;
        auto out = fetch(request);
        SCOPED_TRACE(testing::Message() << c.size << " of " << c.cap << (c.chunked ? " chunked" : " with length"));
        ASSERT_EQ(out.calls, 1);
        EXPECT_EQ(out.response.ok, c.ok) << out.response.error;
        EXPECT_EQ(out.response.body.size(), c.ok ? c.size : 0u);
        if (!c.ok) {
            EXPECT_EQ(out.response.failure, HttpFailure::TooLarge);
            EXPECT_EQ(out.response.error, "too large");
            // The status came in ahead of the body, so it is kept although the body is dropped.
            EXPECT_EQ(out.response.status, 200);
        }
    }
}

TEST_F(HttpTest, AbortedRequestNeverCallsBack) {
    int aborted = 0;
    auto handle = Http::send(get(server.url("/echo")), [&](const HttpResponse&) { ++aborted; });
    // Copies of a handle stand for the same request, so an abort through one must show through the
    // other.
    auto copy = handle;
    runtime().runFrame();  // under way
    handle.abort();
    EXPECT_FALSE(handle.active());
    EXPECT_FALSE(copy.active());
    EXPECT_EQ(Http::pendingCount(), 0u);

    // No frame runs before this abort, so it has to take back a refusal that is still waiting to
    // be delivered.
    auto early = Http::send(get("file:///etc/hostname"), [&](const HttpResponse&) { ++aborted; });
    auto earlyCopy = early;
    early.abort();
    EXPECT_FALSE(earlyCopy.active());

    // Waiting for a later request to be answered gives the aborted ones time to call back by
    // mistake; only then does a count of 0 mean something.
    auto control = fetch(get(server.url("/echo")));
    ASSERT_EQ(control.calls, 1);
    EXPECT_TRUE(control.response.ok);
    EXPECT_EQ(aborted, 0);
}

TEST_F(HttpTest, CallbackMayAbortARequestDueInTheSameFrame) {
    int secondCalls = 0;
    // Declared ahead of the first send because that callback captures it by reference, and
    // assigned before any frame can run the callback.
    platform::HttpHandle second;
    int firstCalls = 0;
    Http::send(get("ftp://a/"), [&](const HttpResponse&) {
        ++firstCalls;
        second.abort();
    });
    second = Http::send(get("ftp://b/"), [&](const HttpResponse&) { ++secondCalls; });
    // Both refusals are due on the first of these frames, and the first callback aborts the second
    // in between. The other two frames would expose a late call.
    runtime().advanceFrames(3);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(HttpTest, RequestSentDuringAFrameAnswersOnALaterOne) {
    // Sent before the completions phase of its frame (from enterFrame) and during it (from a callback).
    std::uint64_t tickerFrame = 0;
    std::uint64_t fromTicker = 0;
    std::uint64_t outerFrame = 0;
    std::uint64_t fromCallback = 0;
    auto ticker = runtime().addTicker(platform::Runtime::Phase::EnterFrame, [&](double) {
        // The ticker runs each frame; a recorded frame number also serves as the flag that it has
        // already sent its request.
        if (tickerFrame != 0) return;
        tickerFrame = runtime().frameCount();
        Http::send(get("file:///a"), [&](const HttpResponse&) { fromTicker = runtime().frameCount(); });
    });
    Http::send(get(server.url("/echo")), [&](const HttpResponse&) {
        outerFrame = runtime().frameCount();
        Http::send(get("file:///b"), [&](const HttpResponse&) { fromCallback = runtime().frameCount(); });
    });
    bool done = pumpUntil([&] { return fromTicker != 0 && fromCallback != 0; });
    // Removed before the ASSERT, which returns from the test on failure and would leave a ticker
    // that refers to dead locals.
    runtime().removeTicker(ticker);
    ASSERT_TRUE(done);
    // An answer in the completions phase of the sending frame would make the two numbers equal.
    EXPECT_EQ(fromTicker, tickerFrame + 1);
    EXPECT_EQ(fromCallback, outerFrame + 1);
}

TEST_F(HttpTest, ThrowingCallbackGoesToTheErrorHookAndOthersStillRun) {
    std::vector<std::string> errors;
    // The hook is global and refers to a local vector, so it is cleared again before the test can
    // return.
    platform::setUncaughtErrorHook(
        [&](const std::string&, const std::string& message) { errors.push_back(message); });
    bool otherRan = false;
    // Sent ahead of the other request, so that the exception has a callback after it to disturb.
    Http::send(get("file:///a"), [](const HttpResponse&) { throw std::runtime_error("from callback"); });
    Http::send(get("file:///b"), [&](const HttpResponse&) { otherRan = true; });
    runtime().runFrame();
    platform::setUncaughtErrorHook(nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"from callback"});
    EXPECT_TRUE(otherRan);
}
