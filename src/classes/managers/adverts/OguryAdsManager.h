#pragma once
#include <memory>

#include "classes/managers/adverts/core/AdvertCore.h"
#include "platform/core/Signal.h"
#include "tesmo/mobile/connection/CheckConnection.h"

class LoadingSpin;

// The full-screen-only service: it asks the probe first, then for an advert, with a spinner
// under the wait.
class OguryAdsManager : public AdvertCore {
public:
    OguryAdsManager();
    ~OguryAdsManager() override;

    void init() override;
    void destroy() override {}
    bool supported() override;
    void show_full_advert() override;
    void abandon_request() override;

    std::shared_ptr<LoadingSpin> load_spin;
    CheckConnection internet;

private:
    void onProbe(const std::string& status);
    void onFound();
    void onNotFound();
    void onClosed();
    void stop_events();
    void remove_spin();

    platform::ScopedConnection found_, notFound_, closed_, probe_;
};
