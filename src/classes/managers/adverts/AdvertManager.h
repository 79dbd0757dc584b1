#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Signal.h"
#include "platform/core/Stage.h"

class AdvertCore;

// The advert facade: the bottom banner (or the house banner when no service banner can show)
// and full-screen adverts, through the two advert services. Nothing shows on the Kindle build.
class AdvertManager {
public:
    // A request that nothing answers ends after this, whatever the services still do.
    static constexpr double REQUEST_WATCHDOG_MS = 15000;

    // Before any screen is built: it sets the banner pad.
    static void init(const std::shared_ptr<platform::Stage>& stage);
    static void show_banner();
    // Callers request full-screen adverts only while this is true, and otherwise go on at once.
    static bool active();

    // Each request ends in exactly one dispatch of adEndSignal.
    static void show_full_advert();
    static void show_ogury_advert(bool fallback = true);
    static void show_admob_advert();
    static void show_video_advert();

    static inline platform::Signal<> adEndSignal;
    // Whether the current request may go on to the banner service's interstitial.
    static bool fallback() { return fallback_; }

    // For the services: a request's one end, and the moment its advert is on the screen (the
    // player closes it from there, so the watchdog stops).
    static void end_request();
    static void advert_shown();
    static bool request_open() { return requestOpen_; }

    static std::shared_ptr<AdvertCore> admob() { return _adMobInstance; }
    static std::shared_ptr<AdvertCore> ogury() { return _oguryAdInstance; }
    // Forgets the stage and the services (tests).
    static void reset();

private:
    static void open_request();
    static void on_watchdog(std::uint64_t request);

    static inline std::weak_ptr<platform::Stage> _stage;
    static inline std::shared_ptr<AdvertCore> _adMobInstance;
    static inline std::shared_ptr<AdvertCore> _oguryAdInstance;
    static inline bool fallback_ = false;
    static inline bool requestOpen_ = false;
    static inline std::uint64_t request_ = 0;
};
