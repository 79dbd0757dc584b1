#pragma once
#include <exception>
#include <functional>
#include <string>

namespace platform {

// Every dispatch point (events, signals, tweens, delayed calls, completions, frames) runs
// handlers through guarded(): an escaping exception goes to one hook and the loop goes on.
using UncaughtErrorHook = std::function<void(const std::string& type, const std::string& message)>;

void setUncaughtErrorHook(UncaughtErrorHook hook);
void reportUncaught(std::exception_ptr error) noexcept;

template <class F>
void guarded(F&& f) noexcept {
    try {
        f();
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}

}  // namespace platform
