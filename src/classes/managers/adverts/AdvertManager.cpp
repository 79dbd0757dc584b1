/*
 * Routes full-screen requests to one of two advert services and makes sure each opened request
 * ends once. A request opens with a new number and a watchdog, may be handed from the Ogury
 * service to the banner service while staying the same request, and ends in end_request, which
 * dispatches adEndSignal. Changing the number is how a pending watchdog is made void, so whatever
 * settles a request changes it. init must come first, since without it there is no stage and no
 * service.
 */
#include "classes/managers/adverts/AdvertManager.h"

#include <cmath>

#include "classes/Global.h"
#include "classes/managers/adverts/AdmobManager.h"
#include "classes/managers/adverts/OguryAdsManager.h"
#include "platform/core/Runtime.h"
#include "platform/services/NativeOverlay.h"
#include "tesmo/strond/StateManager.h"

namespace {
bool kindle() { return Global::device == Global::DEVICE_KINDLE; }
bool ios() { return Global::device == Global::DEVICE_IOS; }

// A service that is already on this stage keeps its place.
void putOnStage(const std::shared_ptr<platform::Stage>& stage, const std::shared_ptr<AdvertCore>& sprite) {
    if (stage && sprite && sprite->parent() != stage.get()) stage->addChild(sprite);
}
}  // namespace

// Drops an open request without dispatching adEndSignal. The number still moves on, so a watchdog
// already scheduled finds a mismatch and does nothing.
void AdvertManager::reset() {
    for (auto* s : {&_adMobInstance, &_oguryAdInstance})
        if (*s) {
            (*s)->abandon_request();
            if (auto* parent = (*s)->parent()) parent->removeChild(s->get());
            s->reset();
        }
    _stage.reset();
    fallback_ = false;
    requestOpen_ = false;
    ++request_;
}

void AdvertManager::init(const std::shared_ptr<platform::Stage>& stage) {
    reset();
    if (kindle()) return;
    _stage = stage;
    _adMobInstance = platform::make<AdmobManager>();
    _adMobInstance->init();
    _oguryAdInstance = platform::make<OguryAdsManager>();
    _oguryAdInstance->init();
}

void AdvertManager::show_banner() {
    auto stage = _stage.lock();
    if (kindle() || !stage || !_adMobInstance) return;
    // Right above the current screen: a box already open over it stays on top.
    if (_adMobInstance->parent() != stage.get()) {
        // A negative index means that the current screen is not a child of the stage; the banner
        // then goes on top.
        int at = stage->getChildIndex(StateManager::currentState().get());
        if (at >= 0)
            stage->addChildAt(_adMobInstance, at + 1);
        else
            stage->addChild(_adMobInstance);
    }
    _adMobInstance->show_banner();
}

bool AdvertManager::active() { return !kindle() && !_stage.expired() && _adMobInstance; }

void AdvertManager::show_full_advert() {
    if (kindle()) return;
    if (_oguryAdInstance && _oguryAdInstance->supported())
        show_ogury_advert(true);
    else
        show_admob_advert();
}

void AdvertManager::show_ogury_advert(bool fallback) {
    // Stored before the service is asked, because OguryAdsManager reads it through fallback() when
    // it finds no advert.
    fallback_ = fallback;
    open_request();
    if (_oguryAdInstance && _oguryAdInstance->supported() && !ios() && !kindle()) {
        putOnStage(_stage.lock(), _oguryAdInstance);
        _oguryAdInstance->show_full_advert();
    } else if (fallback) {
        show_admob_advert();
    } else {
        end_request();
    }
}

void AdvertManager::show_admob_advert() {
    // Does nothing on a hand-over, as the request is already open; a direct call opens its own.
    open_request();
    if (kindle() || !_adMobInstance) {
        end_request();
        return;
    }
    _adMobInstance->show_full_advert();
}

void AdvertManager::show_video_advert() { show_full_advert(); }

void AdvertManager::open_request() {
    if (requestOpen_) return;  // a hand-over (or a second request) stays the one request
    requestOpen_ = true;
    auto request = ++request_;
    // Rounded up so that the watchdog never fires early: at 16 ms a frame, 15000 / 16 = 937.5
    // becomes 938 frames.
    auto frames = static_cast<int>(std::ceil(REQUEST_WATCHDOG_MS / platform::runtime().frameDurationMs()));
    platform::services::afterFrames(frames, [request] { on_watchdog(request); });
}

// The request stays open and only its number changes: a watchdog set for request 7 now finds 8 and
// returns.
void AdvertManager::advert_shown() { ++request_; }

void AdvertManager::on_watchdog(std::uint64_t request) {
    if (!requestOpen_ || request != request_) return;
    // Both services are told, since a hand-over may have involved either. They drop their
    // listeners before the request ends, so a late answer cannot reach them.
    for (auto& s : {_adMobInstance, _oguryAdInstance})
        if (s) s->abandon_request();
    end_request();
}

void AdvertManager::end_request() {
    if (!requestOpen_) return;  // already ended: a late answer changes nothing
    // The request is closed before the dispatch, so a listener may open a new one from inside the
    // signal.
    requestOpen_ = false;
    ++request_;
    adEndSignal.dispatch();
}
