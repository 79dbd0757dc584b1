#pragma once
#include <memory>

#include "platform/core/Signal.h"
#include "platform/core/Stage.h"

// The advert facade. No advert service stands behind it yet: it stays inactive, shows no
// banner (so no banner pad is taken off the screen), and every interstitial request ends at
// once with its one adEndSignal. The Kindle build shows no adverts at all: a full-screen
// request there does nothing and dispatches nothing (callers only ask while active).
class AdvertManager {
public:
    static void init(const std::shared_ptr<platform::Stage>& stage);
    static void show_banner();
    // Callers request interstitials only while this is true, and otherwise go on at once.
    static bool active();

    // Each request ends in exactly one dispatch of adEndSignal.
    static void show_full_advert();
    static void show_ogury_advert(bool fallback = true);
    static void show_admob_advert();
    static void show_video_advert();

    static inline platform::Signal<> adEndSignal;
};
