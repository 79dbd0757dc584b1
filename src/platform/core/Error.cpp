#include "platform/core/Error.h"

#include <typeinfo>

namespace platform {
namespace {
UncaughtErrorHook& hook() {
    static UncaughtErrorHook h;
    return h;
}
}  // namespace

void setUncaughtErrorHook(UncaughtErrorHook h) { hook() = std::move(h); }

void reportUncaught(std::exception_ptr error) noexcept {
    std::string type = "unknown";
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        type = typeid(e).name();
        message = e.what();
    } catch (...) {
    }
    if (!hook()) return;
    try {
        hook()(type, message);
    } catch (...) {
        // A failing hook must not take the loop down with it.
    }
}

}  // namespace platform
