/*
 * Builds an error hook that prints a readable type name and message the first time each pair of
 * them turns up.
 */
#include "platform/backend/ConsoleErrorHook.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>

namespace platform {

namespace {

std::string readableType(const std::string& mangled) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : mangled;
}

}  // namespace

UncaughtErrorHook consoleErrorHook(std::ostream& out) {
    // Shared, so copies of the hook remember the same errors; out is held by reference and must
    // outlive them.
    auto seen = std::make_shared<std::set<std::pair<std::string, std::string>>>();
    return [seen, &out](const std::string& type, const std::string& message) {
        if (!seen->emplace(type, message).second) return;
        out << "uncaught " << readableType(type) << ": " << message << std::endl;
    };
}

}  // namespace platform
