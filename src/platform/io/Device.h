#pragma once
#include <functional>
#include <string>

namespace platform {

// The facts the game asks the phone about itself. The backend sets what it emulates
// (--screen WxH); the defaults are the standard portrait phone.
class Device {
public:
    Device();

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    double dpi() const { return dpi_; }
    void setScreen(int width, int height, double dpi);

    // e.g. "Linux x86_64 desktop".
    const std::string& os() const { return os_; }
    void setOs(std::string os) { os_ = std::move(os); }

    // The heap limit the phone grants the app, as its runtime writes it ("256m").
    const std::string& heapSize() const { return heapSize_; }
    void setHeapSize(std::string size) { heapSize_ = std::move(size); }
    // The phone answers this on a later frame; so does the stand-in.
    void requestHeapSize(std::function<void(std::string)> answer);

private:
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    double dpi_ = 160;
    std::string os_;
    std::string heapSize_ = "256m";
};

// The process's device.
Device& device();

}  // namespace platform
