/*
 * Runs the bottom banner and the loaded-ahead interstitials on the platform's AdmobService, and
 * fills the banner strip with a house picture when the service is unsupported, its banner fails or
 * the probe reports a lost connection. Both halves work alike: connect to the service's signals,
 * ask, and disconnect once the answer has settled the matter. init starts the first interstitial
 * load. A full-screen request then passes the ready check, the probe and the presented and
 * dismissed events, and close_request ends it through AdvertManager and asks for the next load.
 */
#include "classes/managers/adverts/AdmobManager.h"

#include <algorithm>

#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/adverts/AdvertManager.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Graphics.h"
#include "platform/services/AdvertNetwork.h"
#include "tesmo/bitmap/bitmapDispose.h"
#include "tesmo/mobile/updates/IMGUpdate.h"
#include "tesmo/sound/SoundManager.h"

#ifndef GAME_ADMOB_BANNER_ID
// A build can define its own ids and probe page; these values apply only where it does not.
#define GAME_ADMOB_BANNER_ID "desktop-banner"
#endif
#ifndef GAME_ADMOB_BANNER_ID2
#define GAME_ADMOB_BANNER_ID2 "desktop-banner-2"
#endif
#ifndef GAME_ADMOB_INTERSTITIAL_ID
#define GAME_ADMOB_INTERSTITIAL_ID "desktop-interstitial"
#endif
#ifndef GAME_ADMOB_INTERSTITIAL_ID2
#define GAME_ADMOB_INTERSTITIAL_ID2 "desktop-interstitial-2"
#endif
#ifndef GAME_ADVERT_PROBE_URL
#define GAME_ADVERT_PROBE_URL "http://127.0.0.1:8642/"
#endif

using platform::services::AdmobService;

namespace {
AdmobService& service() { return AdmobService::instance(); }
const std::string kInterstitialId = GAME_ADMOB_INTERSTITIAL_ID;
const std::string kInterstitialId2 = GAME_ADMOB_INTERSTITIAL_ID2;
const std::string kProbePage = GAME_ADVERT_PROBE_URL;
}  // namespace

const std::string AdmobManager::ANDROID_ID = GAME_ADMOB_BANNER_ID;
const std::string AdmobManager::ANDROID_IC = GAME_ADMOB_BANNER_ID2;

AdmobManager::AdmobManager() = default;

AdmobManager::~AdmobManager() {
    if (picture_) picture_->cleanUp();
}

bool AdmobManager::supported() { return service().isSupported(); }

// Without the service the house banner is built here, and show_banner later does nothing. With it,
// the border is reserved at the standard banner height before any banner has arrived, and the
// first interstitial begins to load.
void AdmobManager::init() {
    if (!supported()) {
        build_house_banner();
        return;
    }
    service().init(ANDROID_ID, ANDROID_IC);
    Size::update_borders(service().standardBannerHeight());
    preload();
}

void AdmobManager::destroy() {
    if (supported()) service().removeBanner();
    Size::update_borders(0);
}

// The banner.

void AdmobManager::show_banner() {
    if (!supported()) return;
    // The listeners are connected before the probe and the banner are asked for, so an answer
    // given inside either call is not missed.
    bannerReceived_ = service().received.add([this] { onBannerReceived(); });
    bannerFailed_ = service().failedToReceive.add([this] { onBannerFailed(); });
    bannerProbe_ = internet.signal.add([this](const std::string& status) { onBannerProbe(status); });
    internet.check_url(kProbePage);
    service().showBanner();
}

void AdmobManager::stop_banner() {
    bannerReceived_.disconnect();
    bannerFailed_.disconnect();
    bannerProbe_.disconnect();
}

// The first answer settles the banner, so its listeners go. The backdrop is drawn only for the
// first banner and sits at index 0, under the other children. The house banner is removed last,
// after the strip behind it has been filled.
void AdmobManager::onBannerReceived() {
    stop_banner();
    int h = service().standardBannerHeight();
    if (!backdrop_) {
        backdrop_ = platform::make<platform::Sprite>();
        backdrop_->graphics().beginFill(STRIP_COLOR, 1);
        backdrop_->graphics().drawRect(0, Size::stageHeight() - h, Size::stageWidth(), h);
        backdrop_->graphics().endFill();
        addChildAt(backdrop_, 0);
    }
    Size::update_borders(h);
    if (defaultSprite) {
        if (picture_) picture_->cleanUp();
        removeChild(defaultSprite.get());
        defaultSprite.reset();
    }
}

void AdmobManager::onBannerFailed() {
    stop_banner();
    adFailed = true;
    build_house_banner();
}

void AdmobManager::onBannerProbe(const std::string& status) {
    // Only the probe's own listener is dropped. The banner's listeners stay connected, so a banner
    // that arrives after a lost connection was reported still replaces the house banner.
    bannerProbe_.disconnect();
    if (status == CheckConnection::LOST_CONNECTION) build_house_banner();
}

// The house banner: our own picture in the strip, fitted and bottom-centred.

void AdmobManager::build_house_banner() {
    // This can run twice, for a lost probe and then for a failed banner, so the earlier sprite and
    // picture load are cleared first. The plain strip shows at once and the picture joins it when
    // read; if the load cannot start or fails, the strip stays plain.
    Size::update_borders(Size::sf(45));
    if (defaultSprite) removeChild(defaultSprite.get());
    if (picture_) picture_->cleanUp();
    defaultSprite = platform::make<platform::Sprite>();
    defaultSprite->graphics().beginFill(STRIP_COLOR, 1);
    defaultSprite->graphics().drawRect(_default_rect.x, _default_rect.y, _default_rect.width, _default_rect.height);
    defaultSprite->graphics().endFill();
    addChild(defaultSprite);
    picture_ = platform::make<IMGUpdate>();
    picture_->addEventListener(IMGUpdate::FILE_READY, this, &AdmobManager::onHouseBannerRead);
    picture_->addEventListener(IMGUpdate::FILE_LOAD_ERROR, this, &AdmobManager::onHouseBannerFailed);
    if (!picture_->loadQuickFile(HOUSE_BANNER, false)) picture_.reset();
}

void AdmobManager::onHouseBannerRead(platform::Event&) {
    // The response is taken before the loader is let go, so the picture outlives it. A picture
    // without width or height is refused, because the scale below divides by both.
    auto picture = picture_ ? picture_->response : nullptr;
    picture_.reset();
    if (!picture || !defaultSprite || picture->width() <= 0 || picture->height() <= 0) return;
    // The smaller ratio keeps the whole picture inside the strip: 1280 by 100 in a strip of 640 by
    // 45 gives min(0.5, 0.45) = 0.45, so 576 by 45. The position is worked out after scaling,
    // which here leaves 32 free on each side.
    double scale = std::min(_default_rect.width / picture->width(), _default_rect.height / picture->height());
    picture->setSmoothing(true);
    disposeOnRemoval(*picture);
    picture->setScaleX(scale);
    picture->setScaleY(scale);
    picture->setX(std::round((Size::stageWidth() - picture->width()) / 2));
    picture->setY(Size::stageHeight() - picture->height());
    defaultSprite->addChild(picture);
}

void AdmobManager::onHouseBannerFailed(platform::Event&) { picture_.reset(); }

// Interstitials.

void AdmobManager::preload() {
    // The flag stays true after a successful load, so it means loading, or loaded and not yet
    // used, and a second call then starts nothing. A failed load clears it, so that a later call
    // can try again.
    if (interstitialLoading) return;
    interstitialLoading = true;
    adFailed = false;
    preloadReceived_ = service().received.add([this] { stop_preload(); });
    preloadFailed_ = service().failedToReceive.add([this] {
        stop_preload();
        interstitialLoading = false;
        adFailed = true;
    });
    service().loadInterstitial(kInterstitialId, kInterstitialId2);
}

void AdmobManager::stop_preload() {
    preloadReceived_.disconnect();
    preloadFailed_.disconnect();
}

void AdmobManager::show_full_advert() {
    if (!supported()) {
        AdvertManager::end_request();
        return;
    }
    if (adFailed) {
        AdvertManager::end_request();
        preload();
        return;
    }
    // An interstitial that is still loading is not waited for: the request ends and the caller
    // goes on at once.
    if (!service().isInterstitialReady()) {
        AdvertManager::end_request();
        return;
    }
    presented_ = service().interstitialPresented.add([this] { onPresented(); });
    dismissed_ = service().interstitialDismissed.add([this] { onDismissed(); });
    requestProbe_ = internet.signal.add([this](const std::string& status) { onRequestProbe(status); });
    internet.check_url(kProbePage);
}

// The show is asked only once the probe has answered: from then on the service's own events
// decide, so a probe that fails while a cached advert can still show never leaves it unmuted
// and unheard.
void AdmobManager::onRequestProbe(const std::string& status) {
    requestProbe_.disconnect();
    if (status == CheckConnection::LOST_CONNECTION) {
        close_request(false);
        return;
    }
    service().showPendingInterstitial();
}

void AdmobManager::onPresented() {
    // Once the advert is on the screen, only its dismissal ends the request. advert_shown stops
    // the watchdog, which would otherwise end the request under an advert the player is still
    // watching.
    presented_.disconnect();
    requestProbe_.disconnect();
    AdvertManager::advert_shown();
    SoundManager::updateMusicVolume(0);
}

void AdmobManager::onDismissed() { close_request(true); }

// After a dismissal clearLoading is true: the loaded interstitial is used up and preload must
// fetch another. After a lost probe it is false: the loaded one is still unused, and with the flag
// left set preload returns at once. The listeners go and the music volume returns before the
// request ends, so code that runs on adEndSignal finds both done.
void AdmobManager::close_request(bool clearLoading) {
    if (clearLoading) interstitialLoading = false;
    stop_request();
    SoundManager::updateMusicVolume(Save::music_vol());
    AdvertManager::end_request();
    preload();
}

void AdmobManager::stop_request() {
    presented_.disconnect();
    dismissed_.disconnect();
    requestProbe_.disconnect();
}

void AdmobManager::abandon_request() { stop_request(); }
