#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DisplayObject.h"
#include "platform/core/Signal.h"

namespace platform::services {

// How an advert load answers on this desktop build.
enum class AdAnswer { Fill, Fail, Silent };

// The desktop advert networks' knobs. Players pick one with --adverts; tests set it directly.
struct AdvertSettings {
    bool bannerNetwork = false;  // the banner-and-interstitial network is there at all
    AdAnswer banner = AdAnswer::Fill;
    AdAnswer interstitial = AdAnswer::Fill;
    bool presents = true;  // false: a loaded interstitial asked to show never comes up
    bool fullScreenNetwork = false;  // the interstitial-only network is there at all
    AdAnswer fullScreen = AdAnswer::Fill;
    int answerFrames = 3;           // frames before a load or a show answers
    int bannerHeight = 0;           // pixels; 0: 50 times the screen density
    double closeAfterMs = 10000;    // an open full-screen advert closes itself after this
};

// "none" (no network: the default), "fill", "fail" or "silent" (nothing ever answers).
std::optional<AdvertSettings> advertSettingsFor(std::string_view mode);

// A window-wide advert that swallows input and closes on a tap, Back or its time-out.
class FullScreenAdvert {
public:
    void open(std::string_view label, double closeAfterMs, std::function<void()> onClosed);
    void close();
    bool isOpen() const { return view_ != nullptr; }
    const std::shared_ptr<Sprite>& view() const { return view_; }

private:
    std::shared_ptr<Sprite> view_;
    std::function<void()> onClosed_;
    std::uint64_t opened_ = 0;
};

// The banner-and-interstitial network: a bottom banner and interstitials loaded ahead and shown
// on request. Its received and failed events do not say whether a banner or an interstitial
// answered, as on the phone.
class AdmobService {
public:
    static AdmobService& instance();

    // Drops the banner, the open advert and every answer still due.
    void configure(const AdvertSettings& settings);
    const AdvertSettings& settings() const { return settings_; }

    bool isSupported() const { return settings_.bannerNetwork; }
    void init(const std::string& bannerUnit, const std::string& bannerUnit2);
    int standardBannerWidth() const;
    int standardBannerHeight() const;
    // A standard banner centred at the bottom of the screen.
    void showBanner();
    void removeBanner();
    void loadInterstitial(const std::string& unit, const std::string& unit2);
    bool isInterstitialReady() const { return ready_; }
    void showPendingInterstitial();

    Signal<> received;
    Signal<> failedToReceive;
    Signal<> interstitialPresented;
    Signal<> interstitialDismissed;

    // What a player sees, for tests.
    bool bannerShown() const { return banner_ != nullptr; }
    const FullScreenAdvert& advert() const { return advert_; }
    FullScreenAdvert& advert() { return advert_; }
    int interstitialLoads() const { return loads_; }

private:
    void later(std::function<void()> fn);

    AdvertSettings settings_;
    std::uint64_t generation_ = 0;
    bool ready_ = false;
    int loads_ = 0;
    std::shared_ptr<Sprite> banner_;
    FullScreenAdvert advert_;
};

// The interstitial-only network: asked to show, it finds an advert and shows it, or finds none.
class OguryService {
public:
    static OguryService& instance();

    void configure(const AdvertSettings& settings);
    bool isSupported() const { return settings_.fullScreenNetwork; }
    void start() { started_ = true; }
    bool started() const { return started_; }
    void showInterstitial();

    Signal<> adFound;
    Signal<> noAdFound;
    Signal<> adClosed;

    const FullScreenAdvert& advert() const { return advert_; }
    FullScreenAdvert& advert() { return advert_; }

private:
    AdvertSettings settings_;
    std::uint64_t generation_ = 0;
    bool started_ = false;
    FullScreenAdvert advert_;
};

// Sets both networks.
void configureAdverts(const AdvertSettings& settings);

}  // namespace platform::services
