/*
 * Answers each share with a cancelled result, posted so that listeners hear it after share() has
 * returned.
 */
#include "platform/services/ShareService.h"

#include "platform/core/Runtime.h"

namespace platform {

bool ShareService::isSupported() { return false; }

bool ShareService::isShareAvailable() { return false; }

void ShareService::share(const std::string&, const std::string&, double, double) {
    runtime().post([] { result.dispatch(CANCELLED); });
}

}  // namespace platform
