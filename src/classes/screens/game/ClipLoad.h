#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {
class MovieClip;
}
class SWFUpdate;

// One clip load at a time for a screen: starting another or abandon() drops the pending one,
// whose callback then never runs. A failed load ends quietly. Dropped with its owner.
class ClipLoad {
public:
    using Done = std::function<void(std::shared_ptr<platform::MovieClip>)>;

    ClipLoad() = default;
    ClipLoad(const ClipLoad&) = delete;
    ClipLoad& operator=(const ClipLoad&) = delete;
    ~ClipLoad() { abandon(); }

    void start(const std::string& path, bool animated, Done done);
    void abandon();
    bool pending() const { return loader_ != nullptr; }

private:
    std::shared_ptr<SWFUpdate> loader_;
    Done done_;
};
