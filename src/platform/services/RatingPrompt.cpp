/*
 * Reports no rating prompt and drops requests without an answer.
 */
#include "platform/services/RatingPrompt.h"

namespace platform {

bool RatingPrompt::isSupported() { return false; }

void RatingPrompt::show(const std::string&, const std::string&) {}

}  // namespace platform
