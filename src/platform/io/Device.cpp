#include "platform/io/Device.h"

#include <sys/utsname.h>

#include "platform/core/Runtime.h"

namespace platform {

namespace {

std::string hostOs() {
    struct utsname host {};
    if (::uname(&host) != 0) return "Linux desktop";
    return std::string(host.sysname) + " " + host.machine + " desktop";
}

}  // namespace

Device::Device() : os_(hostOs()) {}

void Device::setScreen(int width, int height, double dpi) {
    screenWidth_ = width;
    screenHeight_ = height;
    dpi_ = dpi;
}

void Device::requestHeapSize(std::function<void(std::string)> answer) {
    // The size is taken now, so the answer does not depend on this device outliving the frame.
    runtime().post([size = heapSize_, answer = std::move(answer)] {
        if (answer) answer(size);
    });
}

Device& device() {
    static Device d;
    return d;
}

}  // namespace platform
