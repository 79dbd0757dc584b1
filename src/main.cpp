/*
 * Parses the command line and hands the app to runApp. Help goes to standard output with code 0,
 * bad options to standard error with kExitBadInput.
 */
#include <iostream>

#include "AndroidMain.h"
#include "platform/backend/App.h"

int main(int argc, char** argv) {
    platform::LaunchOptions defaults;
    defaults.appId = "picture-sayings";
    auto parsed = platform::parseLaunchOptions(argc, argv, defaults);
    const char* program = argc > 0 ? argv[0] : "picture-sayings";
    if (parsed.helpAsked) {
        std::cout << platform::launchUsage(program);
        return 0;
    }
    if (!parsed.options) {
        std::cerr << program << ": " << parsed.error << "\n" << platform::launchUsage(program);
        return platform::kExitBadInput;
    }
    // A factory, not an object: AndroidMain must be built after the device is set up.
    return platform::runApp(*parsed.options, [](platform::Stage&) { return platform::make<AndroidMain>(); });
}
