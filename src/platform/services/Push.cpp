/*
 * Holds the single push extension behind a static that is not left empty: it starts as one that
 * does nothing and returns to that when null is installed.
 */
#include "platform/services/Push.h"

namespace platform {

namespace {

class NoPush : public PushExtension {
public:
    bool isSupported() const override { return false; }
    bool notificationsAvailable() const override { return false; }
    void registerDevice(const std::string&, const std::string&, bool) override {}
};

std::unique_ptr<PushExtension>& installed() {
    static std::unique_ptr<PushExtension> extension = std::make_unique<NoPush>();
    return extension;
}

}  // namespace

PushExtension& push() { return *installed(); }

// The previous extension is destroyed here, so a reference from push() must not be kept across an
// install.
void installPush(std::unique_ptr<PushExtension> extension) {
    installed() = extension ? std::move(extension) : std::make_unique<NoPush>();
}

}  // namespace platform
