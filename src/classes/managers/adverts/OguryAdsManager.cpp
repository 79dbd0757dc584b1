/*
 * Shows one full-screen advert at a time through the platform's OguryService. A request connects
 * the listeners, puts up a spinner and asks the probe; only an answer other than a lost connection
 * leads to the service being asked. The request then ends when no advert is found or when the
 * advert closes, or passes to the banner service if AdvertManager allows a fallback.
 */
#include "classes/managers/adverts/OguryAdsManager.h"

#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/adverts/AdvertManager.h"
#include "classes/vexlo/ui/message/LoadingSpin.h"
#include "platform/services/AdvertNetwork.h"
#include "tesmo/sound/SoundManager.h"

#ifndef GAME_ADVERT_PROBE_URL
#define GAME_ADVERT_PROBE_URL "http://127.0.0.1:8642/"
#endif

using platform::services::OguryService;

namespace {
OguryService& service() { return OguryService::instance(); }
const std::string kProbePage = GAME_ADVERT_PROBE_URL;
}  // namespace

OguryAdsManager::OguryAdsManager() = default;

OguryAdsManager::~OguryAdsManager() = default;

bool OguryAdsManager::supported() { return service().isSupported(); }

void OguryAdsManager::init() {
    if (supported()) service().start();
}

void OguryAdsManager::show_full_advert() {
    found_ = service().adFound.add([this] { onFound(); });
    notFound_ = service().noAdFound.add([this] { onNotFound(); });
    closed_ = service().adClosed.add([this] { onClosed(); });
    // Clears a spinner left from an earlier request, so that two are never up together.
    remove_spin();
    load_spin = platform::make<LoadingSpin>();
    load_spin->setX(Size::stageWidth() / 2);
    load_spin->setY(Size::stageHeight() / 2);
    addChild(load_spin);
    probe_ = internet.signal.add([this](const std::string& status) { onProbe(status); });
    internet.check_url(kProbePage);
}

void OguryAdsManager::onProbe(const std::string& status) {
    probe_.disconnect();
    if (status == CheckConnection::LOST_CONNECTION) {
        // The service has not been asked yet, so nothing more can come of this request: listeners
        // and spinner go before it ends.
        stop_events();
        remove_spin();
        AdvertManager::end_request();
        return;
    }
    service().showInterstitial();
}

// The listeners and the spinner go first in both cases. On a fallback the request is not ended
// here: it stays open and the banner service ends it.
void OguryAdsManager::onNotFound() {
    probe_.disconnect();
    stop_events();
    remove_spin();
    if (AdvertManager::fallback())
        AdvertManager::show_admob_advert();
    else
        AdvertManager::end_request();
}

// closed_ stays connected, as closing the advert is what ends the request from here on. The saved
// first-run mark is cleared once an advert has been found, whichever call asked for it.
void OguryAdsManager::onFound() {
    probe_.disconnect();
    found_.disconnect();
    notFound_.disconnect();
    AdvertManager::advert_shown();
    SoundManager::updateMusicVolume(0);
    Save::showOguryEula(false);
}

void OguryAdsManager::onClosed() {
    probe_.disconnect();
    stop_events();
    // Undoes the mute from onFound with the player's saved volume, before the end of the request
    // lets the app go on.
    SoundManager::updateMusicVolume(Save::music_vol());
    remove_spin();
    AdvertManager::end_request();
}

void OguryAdsManager::stop_events() {
    found_.disconnect();
    notFound_.disconnect();
    closed_.disconnect();
}

void OguryAdsManager::remove_spin() {
    if (!load_spin) return;
    if (auto* parent = load_spin->parent()) parent->removeChild(load_spin.get());
    load_spin.reset();
}

void OguryAdsManager::abandon_request() {
    probe_.disconnect();
    stop_events();
    remove_spin();
}
