/*
 * Reports a URL's availability through one signal, fed either by the URL monitor or by a
 * process-wide script. start() first stops the previous check, so a probe follows one check at a
 * time.
 */
#include "platform/services/Reachability.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/services/NativeOverlay.h"

namespace platform::services {

namespace {
std::optional<ProbeScript>& scripted() {
    static std::optional<ProbeScript> s;
    return s;
}
}  // namespace

UrlProbe::~UrlProbe() { stop(); }

void UrlProbe::script(std::optional<ProbeScript> script) { scripted() = std::move(script); }

const std::optional<ProbeScript>& UrlProbe::script() { return scripted(); }

void UrlProbe::start(const std::string& url) {
    stop();
    if (auto& s = scripted()) {
        check_ = std::make_shared<bool>(true);
        if (s->reports.empty()) {
            // The time-out turned into frames and rounded up: at 16 ms a frame, 8000 ms is 500
            // frames, after which a single false is reported.
            auto frames = static_cast<int>(std::ceil(kTimeoutMs / runtime().frameDurationMs()));
            report(check_, {false}, frames);
        } else {
            report(check_, s->reports, s->framesApart);
        }
        return;
    }
    monitorAnswer_ = monitor_.availability.add([this](bool available) { availability.dispatch(available); });
    monitor_.start(url, kTimeoutMs);
}

void UrlProbe::report(std::shared_ptr<bool> alive, std::vector<bool> left, int framesApart) {
    if (left.empty()) return;
    std::weak_ptr<bool> weak = alive;
    // Holds the check weakly, so stop() or a newer start() silences it before it touches the
    // probe.
    afterFrames(framesApart, [this, weak, left = std::move(left), framesApart]() mutable {
        auto check = weak.lock();
        if (!check || !*check) return;
        bool available = left.front();
        left.erase(left.begin());
        // The next report is queued before the dispatch, so a listener that calls stop() cancels
        // that one too.
        report(check, left, framesApart);
        availability.dispatch(available);
    });
}

void UrlProbe::stop() {
    if (check_) *check_ = false;
    check_.reset();
    monitorAnswer_.disconnect();
    monitor_.stop();
}

}  // namespace platform::services
