#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The push service's extension: registration only; nothing comes back.
class PushExtension {
public:
    virtual ~PushExtension() = default;
    virtual bool isSupported() const = 0;
    virtual bool notificationsAvailable() const = 0;
    virtual void registerDevice(const std::string& appId, const std::string& senderId, bool flag) = 0;
};

// The extension the app uses: an unsupported one until another is installed.
PushExtension& push();
void installPush(std::unique_ptr<PushExtension> extension);

// The desktop stand-in: keeps each registration it is given, and sends nothing anywhere.
class DesktopPush : public PushExtension {
public:
    struct Registration {
        std::string appId, senderId;
        bool flag;
    };
    bool isSupported() const override { return supported; }
    bool notificationsAvailable() const override { return available; }
    void registerDevice(const std::string& appId, const std::string& senderId, bool flag) override {
        registrations.push_back({appId, senderId, flag});
    }
    bool supported = true;
    bool available = true;
    std::vector<Registration> registrations;
};

}  // namespace platform
