/*
 * Declares the advert service that owns the banner strip and the interstitials. Its signal
 * connections fall into three groups, for the banner, the preload and the full-screen request, and
 * each group is dropped by its own stop method without touching the others.
 */
#pragma once
#include <memory>
#include <string>

#include "classes/managers/adverts/core/AdvertCore.h"
#include "platform/core/Signal.h"
#include "tesmo/mobile/connection/CheckConnection.h"

class IMGUpdate;

// The banner-and-interstitial service: the bottom banner, with the house banner in its strip
// whenever no service banner can show, and interstitials loaded ahead and shown on request.
class AdmobManager : public AdvertCore {
public:
    static constexpr const char* HOUSE_BANNER = "adverts/1.jpg";
    static constexpr unsigned STRIP_COLOR = 0x111111;

    AdmobManager();
    ~AdmobManager() override;

    void init() override;
    void destroy() override;
    void show_banner() override;
    bool supported() override;
    void show_full_advert() override;
    void abandon_request() override;

    // Set by a failed interstitial load and also by a failed banner. While it is set,
    // show_full_advert ends a request without trying to show anything; starting a preload clears
    // it.
    bool adFailed = false;
    bool interstitialLoading = false;
    // The house banner's strip, with the picture as its child once read; null while no house
    // banner is up.
    std::shared_ptr<platform::Sprite> defaultSprite;
    CheckConnection internet;

    static const std::string ANDROID_ID;
    static const std::string ANDROID_IC;

private:
    void build_house_banner();
    void onHouseBannerRead(platform::Event&);
    void onHouseBannerFailed(platform::Event&);
    void stop_banner();
    void onBannerReceived();
    void onBannerFailed();
    void onBannerProbe(const std::string& status);
    void preload();
    void stop_preload();
    void onRequestProbe(const std::string& status);
    void onPresented();
    void onDismissed();
    void stop_request();
    void close_request(bool clearLoading);

    // The strip behind a service banner, made when the first one arrives and then kept.
    std::shared_ptr<platform::Sprite> backdrop_;
    std::shared_ptr<IMGUpdate> picture_;
    platform::ScopedConnection bannerReceived_, bannerFailed_, bannerProbe_;
    platform::ScopedConnection preloadReceived_, preloadFailed_;
    platform::ScopedConnection requestProbe_, presented_, dismissed_;
};
