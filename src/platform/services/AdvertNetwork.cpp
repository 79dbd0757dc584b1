/*
 * Plays two advert networks on the desktop, drawing plain sprites as the adverts and answering as
 * the settings say. A request waits a number of frames, then shows its advert and signals success,
 * signals failure, or stays silent. Each service numbers its configurations and a waiting answer
 * remembers the number it started under, so configure() cancels old answers by raising it. Both
 * services show full-screen adverts through their own FullScreenAdvert, which reports its closing
 * through a callback.
 */
#include "platform/services/AdvertNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Graphics.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/io/Device.h"
#include "platform/services/NativeOverlay.h"
#include "platform/text/TextField.h"

namespace platform::services {

namespace {

int screenWidth() {
    Stage* s = Stage::current();
    return s ? s->stageWidth() : 0;
}
int screenHeight() {
    Stage* s = Stage::current();
    return s ? s->stageHeight() : 0;
}


}  // namespace

std::optional<AdvertSettings> advertSettingsFor(std::string_view mode) {
    // The defaults have both networks off, which is what "none" means. An unknown mode gives an
    // empty result, so a caller can tell it from "none".
    AdvertSettings s;
    if (mode == "none") return s;
    AdAnswer answer;
    if (mode == "fill")
        answer = AdAnswer::Fill;
    else if (mode == "fail")
        answer = AdAnswer::Fail;
    else if (mode == "silent")
        answer = AdAnswer::Silent;
    else
        return std::nullopt;
    s.bannerNetwork = s.fullScreenNetwork = true;
    s.banner = s.interstitial = s.fullScreen = answer;
    return s;
}

void FullScreenAdvert::open(std::string_view text, double closeAfterMs, std::function<void()> onClosed) {
    // An advert still open is closed first and its own callback runs, before onClosed_ is
    // replaced.
    close();
    onClosed_ = std::move(onClosed);
    int w = screenWidth(), h = screenHeight();
    view_ = make<Sprite>();
    view_->graphics().beginFill(0x1c2a3a);
    view_->graphics().drawRect(0, 0, w, h);
    view_->graphics().endFill();
    // Scales the text with the window: 1200 pixels give 3 and a title size of 84. Below 400 pixels
    // the factor stays 1.
    double unit = std::max(1.0, w / 400.0);
    auto title = overlayLabel(text, 28 * unit, 0xffffff, w);
    title->setY(std::round(h * 0.4));
    view_->addChild(title);
    auto hint = overlayLabel("Tap to close", 16 * unit, 0x9fb3c8, w);
    hint->setY(std::round(h * 0.4 + 48 * unit));
    view_->addChild(hint);
    // The whole window takes the touch: nothing under an advert can be played.
    view_->addEventListener(events::CLICK, [this](Event&) { close(); });
    NativeOverlay::show(view_, [this] { close(); });
    // Marks this opening. close() raises the counter as well, so a timer left over from an advert
    // closed by a tap cannot close a later one.
    auto opened = ++opened_;
    // Rounds the time up to whole frames: 10000 ms at 20 ms a frame is 500 frames. The timer waits
    // at least one frame, even for 0 ms.
    auto frames = static_cast<int>(std::ceil(closeAfterMs / runtime().frameDurationMs()));
    afterFrames(std::max(1, frames), [this, opened] {
        if (opened == opened_) close();
    });
}

void FullScreenAdvert::close() {
    // Makes a repeated close harmless and lets onClosed run once per opening.
    if (!view_) return;
    ++opened_;
    NativeOverlay::hide(view_.get());
    view_.reset();
    // The callback runs last, from a local copy, so it sees the advert as closed and may open
    // another without its new onClosed_ being wiped here.
    auto done = std::move(onClosed_);
    onClosed_ = {};
    if (done) done();
}

AdmobService& AdmobService::instance() {
    static AdmobService s;
    return s;
}

void AdmobService::configure(const AdvertSettings& settings) {
    ++generation_;  // before the close, so the open advert's dismissal is never sent
    advert_.close();
    settings_ = settings;
    ready_ = false;
    loads_ = 0;
    removeBanner();
}

// Runs fn after answerFrames frames unless configure() was called in between. The bare this needs
// the service to outlive the wait; the instance is a function-local static.
void AdmobService::later(std::function<void()> fn) {
    auto generation = generation_;
    afterFrames(settings_.answerFrames, [this, generation, fn = std::move(fn)] {
        if (generation == generation_) fn();
    });
}

void AdmobService::init(const std::string&, const std::string&) {}

// 320 pixels at 160 dpi, in proportion otherwise: 240 dpi gives 480.
int AdmobService::standardBannerWidth() const { return static_cast<int>(std::lround(320 * device().dpi() / 160)); }

int AdmobService::standardBannerHeight() const {
    if (settings_.bannerHeight > 0) return settings_.bannerHeight;
    return static_cast<int>(std::lround(50 * device().dpi() / 160));
}

void AdmobService::showBanner() {
    if (!isSupported()) return;
    later([this] {
        switch (settings_.banner) {
            case AdAnswer::Fill: {
                int w = std::min(standardBannerWidth(), screenWidth()), h = standardBannerHeight();
                // Takes down a banner from an earlier call, whose overlay could no longer be
                // hidden once banner_ is overwritten.
                removeBanner();
                banner_ = make<Sprite>();
                banner_->graphics().beginFill(0x2d6cdf);
                banner_->graphics().drawRect(0, 0, w, h);
                banner_->graphics().endFill();
                auto text = overlayLabel("Advert", h * 0.4, 0xffffff, w);
                text->setY(std::round(h * 0.25));
                banner_->addChild(text);
                banner_->setX((screenWidth() - w) / 2);
                banner_->setY(screenHeight() - h);
                NativeOverlay::show(banner_);
                // Sent after the banner is up, so a listener already finds bannerShown() true.
                received.dispatch();
                break;
            }
            case AdAnswer::Fail: failedToReceive.dispatch(); break;
            case AdAnswer::Silent: break;
        }
    });
}

void AdmobService::removeBanner() {
    if (!banner_) return;
    NativeOverlay::hide(banner_.get());
    banner_.reset();
}

void AdmobService::loadInterstitial(const std::string&, const std::string&) {
    if (!isSupported()) return;
    // Counts requests, not successes: failed and silent loads are included, while calls without a
    // network are not.
    ++loads_;
    later([this] {
        switch (settings_.interstitial) {
            case AdAnswer::Fill:
                ready_ = true;
                received.dispatch();
                break;
            case AdAnswer::Fail: failedToReceive.dispatch(); break;
            case AdAnswer::Silent: break;
        }
    });
}

void AdmobService::showPendingInterstitial() {
    if (!ready_) return;
    // One load pays for one show. It is used up even when presents is false and nothing appears.
    ready_ = false;
    if (!settings_.presents) return;
    // Taken now and not when the advert closes: configure() raises the number before closing the
    // advert, so a number read at that point would match and the dismissal would be sent.
    auto generation = generation_;
    later([this, generation] {
        advert_.open("Advert", settings_.closeAfterMs, [this, generation] {
            // The dismissal follows one frame after the closing, so its listeners do not run
            // inside close().
            afterFrames(1, [this, generation] {
                if (generation == generation_) interstitialDismissed.dispatch();
            });
        });
        interstitialPresented.dispatch();
    });
}

OguryService& OguryService::instance() {
    static OguryService s;
    return s;
}

void OguryService::configure(const AdvertSettings& settings) {
    ++generation_;
    advert_.close();
    settings_ = settings;
    started_ = false;
}

void OguryService::showInterstitial() {
    if (!isSupported()) return;
    // One number serves both waits, the answer and the later closing signal, so a configure()
    // during either of them silences the rest.
    auto generation = generation_;
    afterFrames(settings_.answerFrames, [this, generation] {
        if (generation != generation_) return;
        switch (settings_.fullScreen) {
            case AdAnswer::Fill:
                advert_.open("Advert", settings_.closeAfterMs, [this, generation] {
                    afterFrames(1, [this, generation] {
                        if (generation == generation_) adClosed.dispatch();
                    });
                });
                // The advert is already open when listeners hear of it.
                adFound.dispatch();
                break;
            case AdAnswer::Fail: noAdFound.dispatch(); break;
            case AdAnswer::Silent: break;
        }
    });
}

// Both services get the same settings, and each reads the switch and answers for its own network.
void configureAdverts(const AdvertSettings& settings) {
    AdmobService::instance().configure(settings);
    OguryService::instance().configure(settings);
}

}  // namespace platform::services
