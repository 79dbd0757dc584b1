/*
 * Drives the advert managers with scripted advert services and a scripted reachability probe, then
 * checks that a request ends once and leaves the music volume and screen borders right. The
 * fixture configures the services before it initialises the managers, counts end signals, and
 * steps frames by hand while tapping open adverts away. Table tests run their rows inside one
 * fixture and call TearDown themselves after each row, so counters and saved flags that a row
 * depends on are set again by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/game/Phone.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/adverts/AdmobManager.h"
#include "classes/managers/adverts/AdvertManager.h"
#include "classes/managers/adverts/FirstRunAdvert.h"
#include "classes/managers/adverts/OguryAdsManager.h"
#include "classes/vexlo/ui/message/LoadingSpin.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/KeyValueStore.h"
#include "platform/services/AdvertNetwork.h"
#include "platform/services/NativeOverlay.h"
#include "platform/services/Reachability.h"
#include "tesmo/sound/SoundManager.h"

using platform::runtime;
using platform::services::AdAnswer;
using platform::services::AdmobService;
using platform::services::AdvertSettings;
using platform::services::OguryService;
using platform::services::ProbeScript;
using platform::services::UrlProbe;

namespace {

// Integer division gives 8000 / 33 = 242, and the two extra frames make 244, so a run of this
// length goes past the time-out instead of stopping just short of it.
constexpr int kProbeTimeoutFrames = 8000 / 33 + 2;
const std::vector<bool> kOnline = {true};
const std::vector<bool> kOffline = {false};
const std::vector<bool> kSilent = {};

// A phone with the advert services set as asked, the saved state and the house banner picture.
class Adverts : public ::testing::Test {
protected:
    void SetUp() override {
        platform::BitmapData banner(800, 90, false, 0xff20c040);
        auto png = platform::encodePng(banner);
        phone.folders.installed(AdmobManager::HOUSE_BANNER, std::string(png.begin(), png.end()));
        Save::init();
        Save::music_vol(1);
        SoundManager::updateMusicVolume(1);
        // A count rather than a flag, so that a request which ends twice shows up as 2.
        ends = AdvertManager::adEndSignal.add([this] { ++endCount; });
    }
    // The table tests call this after each row and the framework calls it again at the end, so it
    // has to work on managers that are already reset. SetUp is not repeated between rows: the
    // phone, the end-signal connection and endCount carry over.
    void TearDown() override {
        AdvertManager::reset();
        platform::services::configureAdverts({});
        platform::services::NativeOverlay::reset();
        UrlProbe::script(std::nullopt);
        Size::update_borders(0);
        platform::KeyValueStore::closeAll();
    }

    // The services and the probe script are set before init because the border is already expected
    // to match them when this returns; BannerByServiceBehaviour reads it straight away.
    void start(const AdvertSettings& settings, std::vector<bool> probe) {
        platform::services::configureAdverts(settings);
        UrlProbe::script(ProbeScript{std::move(probe), 2});
        AdvertManager::init(phone.stage);
    }
    // The cast is unchecked and the result is dereferenced at once, so this is for use only after
    // start.
    AdmobManager& admob() { return static_cast<AdmobManager&>(*AdvertManager::admob()); }
    OguryAdsManager& ogury() { return static_cast<OguryAdsManager&>(*AdvertManager::ogury()); }
    // The sprite must also be attached to the manager: one that was created but has been taken off
    // the display list does not count as shown.
    bool houseBannerShown() {
        auto& a = admob();
        return a.defaultSprite && a.defaultSprite->parent() == &a;
    }
    // Runs frames, noting whether music was ever silent, and taps an open advert away after
    // tapAfter frames of showing.
    void run(int frames, int tapAfter = 5) {
        // Local to the call, so the showing time starts again from 0 with each run. With tapAfter
        // 5 the click goes out on the fifth frame that finds an advert open, and again on later
        // frames if one is still open.
        int shownFor = 0;
        for (int i = 0; i < frames; ++i) {
            runtime().runFrame();
            // Sampled before the tap below, so a frame in which the advert gets closed still
            // records the silence. Both flags stay set until a test clears them.
            if (SoundManager::musicVol() == 0) mutedSeen = true;
            auto& a = AdmobService::instance().advert();
            auto& o = OguryService::instance().advert();
            if (a.isOpen() || o.isOpen()) {
                shownSeen = true;
                if (++shownFor >= tapAfter) {
                    auto view = a.isOpen() ? a.view() : o.view();
                    platform::Event click(platform::events::CLICK, true);
                    view->dispatchEvent(click);
                }
            }
        }
    }

    phonetest::Phone phone{540, 960};
    platform::ScopedConnection ends;
    int endCount = 0;
    bool mutedSeen = false;
    bool shownSeen = false;
};

// Sets up the banner network only. fullScreenNetwork keeps its default, and tests that want the
// full-screen network switch it on afterwards. With presents false a filled interstitial never
// comes up when shown.
AdvertSettings network(AdAnswer banner, AdAnswer interstitial, bool presents = true) {
    AdvertSettings s;
    s.bannerNetwork = true;
    s.banner = banner;
    s.interstitial = interstitial;
    s.presents = presents;
    return s;
}

}  // namespace

// One service behaviour and the screen space it should cost. A row such as "banner fails" starts
// with 50 px reserved for the service's banner and ends with 60 px, because the taller house strip
// takes its place.
struct BannerCase {
    const char* name;
    AdvertSettings settings;
    std::vector<bool> probe;
    int padAtStart;  // taken off the screen before any screen is built
    int padAfter;
    bool house;
    bool serviceBanner;
};

TEST_F(Adverts, BannerByServiceBehaviour) {
    // At 540 x 960 the strip is sf(45) = 60 px; the desktop banner is 50 px at 160 dpi.
    const std::vector<BannerCase> cases = {
        {"no network", {}, kOnline, 60, 60, true, false},
        {"banner arrives", network(AdAnswer::Fill, AdAnswer::Fill), kOnline, 50, 50, false, true},
        {"banner fails", network(AdAnswer::Fail, AdAnswer::Silent), kOnline, 50, 60, true, false},
        {"offline, banner still arrives", network(AdAnswer::Fill, AdAnswer::Silent), kOffline, 50, 50, false, true},
        {"nothing answers: the probe times out", network(AdAnswer::Silent, AdAnswer::Silent), kSilent, 50, 60, true,
         false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.settings, c.probe);
        // Read before show_banner and before any frame has run, so this is the space a screen laid
        // out right after init would see.
        EXPECT_EQ(Size::stageHeight() - Size::stageHeightAd(), c.padAtStart);
        AdvertManager::show_banner();
        EXPECT_EQ(AdvertManager::admob()->parent(), phone.stage.get());
        // 244 + 10 = 254 frames, long enough for the row where neither the services nor the probe
        // answer.
        run(kProbeTimeoutFrames + 10);
        EXPECT_EQ(Size::stageHeight() - Size::stageHeightAd(), c.padAfter);
        EXPECT_EQ(houseBannerShown(), c.house);
        EXPECT_EQ(AdmobService::instance().bannerShown(), c.serviceBanner);
        // Banners must not raise the end signal, which belongs to full-screen requests. endCount
        // is never cleared in this loop, so one stray signal would also fail the rows after it.
        EXPECT_EQ(endCount, 0);
        TearDown();
    }
}

TEST_F(Adverts, HouseBannerIsFittedBottomCentredOnItsDarkStrip) {
    start({}, kOnline);
    AdvertManager::show_banner();
    run(3);
    // ASSERT rather than EXPECT, since the lines below dereference the sprite and its first child.
    ASSERT_TRUE(houseBannerShown());
    ASSERT_EQ(admob().defaultSprite->numChildren(), 1);
    auto picture = admob().defaultSprite->getChildAt(0);
    // 800 x 90 fitted into 540 x 60: 533.3 x 60, its bottom on the screen's bottom.
    EXPECT_NEAR(picture->width(), 533.3, 0.1);
    // The height is the tighter limit: 60 / 90 = 0.667 against 540 / 800 = 0.675, so the picture
    // fills the strip's height and leaves a small gap on both sides.
    EXPECT_DOUBLE_EQ(picture->height(), 60);
    EXPECT_DOUBLE_EQ(picture->y() + picture->height(), 960);
    EXPECT_NEAR(picture->x() + picture->width() / 2, 270, 0.5);
    // The side gaps are (540 - 533.3) / 2 = 3.3 px wide, so column 2 shows the strip and column
    // 270 the picture. The strip covers rows 900 to 959, which puts row 890 just above it.
    auto& frame = phone.render();
    EXPECT_EQ(frame.getPixel32(2, 955), 0xff111111u);   // the strip beside the picture
    EXPECT_EQ(frame.getPixel32(270, 930), 0xff20c040u);  // the picture
    EXPECT_NE(frame.getPixel32(270, 890) & 0xffffff, 0x111111u);  // nothing above the strip
}

// One interstitial request, from the call to its end. In these rows interstitialLoading ends up
// false only when there is no network or the load failed; a filled interstitial that was not shown
// leaves it true.
struct RequestCase {
    const char* name;
    AdvertSettings settings;
    std::vector<bool> probe;   // for the request's own probe, after the banner's
    int framesToEnd;           // upper bound; 0: ends inside the call
    bool shown;                // the advert came up
    bool muted;                // music silent while the advert showed
    bool loadingAfter;         // interstitialLoading once it has ended
    int loads;                 // interstitial loads asked in all
};

TEST_F(Adverts, InterstitialRequestsEndOnceWhateverTheServiceDoes) {
    const std::vector<RequestCase> cases = {
        {"no network", {}, kOnline, 0, false, false, false, 0},
        {"ready, shown, tapped away", network(AdAnswer::Fill, AdAnswer::Fill), kOnline, 40, true, true, true, 2},
        {"not ready", network(AdAnswer::Fill, AdAnswer::Silent), kOnline, 0, false, false, true, 1},
        {"load failed: ends, loads again", network(AdAnswer::Fail, AdAnswer::Fail), kOnline, 0, false, false, false, 2},
        {"probe lost before the show", network(AdAnswer::Fill, AdAnswer::Fill), kOffline, 10, false, false, true, 1},
        {"probe lost after the show", network(AdAnswer::Fill, AdAnswer::Fill), {true, false}, 40, true, true, true, 2},
        {"probe never answers", network(AdAnswer::Fill, AdAnswer::Fill), kSilent, kProbeTimeoutFrames + 5, false,
         false, true, 1},
        {"shown advert never comes up", network(AdAnswer::Fill, AdAnswer::Fill, false), kOnline,
         int(AdvertManager::REQUEST_WATCHDOG_MS / 33) + 5, false, false, true, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.settings, kOnline);
        AdvertManager::show_banner();
        // Gives the banner, its probe and the first interstitial load time to settle, so that what
        // follows is caused by the request alone.
        run(20);
        endCount = 0;
        mutedSeen = shownSeen = false;
        // Replaces the online script used for the banner. A row with {true, false} loses the
        // connection only after the first answer has let the advert through.
        UrlProbe::script(ProbeScript{c.probe, 2});
        AdvertManager::show_full_advert();
        if (c.framesToEnd == 0) {
            EXPECT_EQ(endCount, 1);
        }
        // Runs no frames when framesToEnd is 0, so the check above and the one below then see the
        // same moment.
        run(c.framesToEnd);
        EXPECT_EQ(endCount, 1);
        EXPECT_EQ(mutedSeen, c.muted);
        EXPECT_EQ(SoundManager::musicVol(), 1);
        // Nothing more: every later answer of the services is ignored.
        run(int(AdvertManager::REQUEST_WATCHDOG_MS / 33) + 5);
        EXPECT_EQ(endCount, 1);
        EXPECT_EQ(shownSeen, c.shown);
        EXPECT_FALSE(AdvertManager::request_open());
        EXPECT_EQ(admob().interstitialLoading, c.loadingAfter);
        // Counts from start, including the load made before the request. A shown advert gives 2,
        // the first load and the one that replaces it; a failed load also gives 2, as the request
        // asks again.
        EXPECT_EQ(AdmobService::instance().interstitialLoads(), c.loads);
        TearDown();
    }
}

TEST_F(Adverts, MusicReturnsToTheSavedSettingAfterTheAdvert) {
    start(network(AdAnswer::Fill, AdAnswer::Fill), kOnline);
    run(10);
    // The saved setting and the playing volume are separate, so both are set. With 0 saved, code
    // that put back a fixed full volume after the advert would fail here.
    Save::music_vol(0);
    SoundManager::updateMusicVolume(0);
    AdvertManager::show_full_advert();
    run(40);
    EXPECT_EQ(endCount, 1);
    EXPECT_EQ(SoundManager::musicVol(), 0);
}

TEST_F(Adverts, BackClosesAnOpenAdvertBeforeTheAppSeesIt) {
    start(network(AdAnswer::Fill, AdAnswer::Fill), kOnline);
    run(10);
    AdvertManager::show_full_advert();
    // tapAfter is larger than the number of frames, so run never taps and the advert is left open
    // for the back key.
    run(8, 1000);
    ASSERT_TRUE(AdmobService::instance().advert().isOpen());
    EXPECT_EQ(SoundManager::musicVol(), 0);
    // The advert swallows touches: the stage under it gets none.
    EXPECT_EQ(phone.stage->hitTarget(270, 700), AdmobService::instance().advert().view().get());
    EXPECT_FALSE(platform::NativeApplication::instance().keyDown(platform::keys::BACK));
    EXPECT_FALSE(platform::NativeApplication::instance().exitRequested());
    // The close is checked only after a few frames, together with the end signal and the returned
    // music.
    run(3);
    EXPECT_FALSE(AdmobService::instance().advert().isOpen());
    EXPECT_EQ(endCount, 1);
    EXPECT_EQ(SoundManager::musicVol(), 1);
}

// One request to the full-screen network. The other network is tried only when this one answers
// that it has no advert: being offline or getting no answer ends the request even with fallback
// on.
struct OguryCase {
    const char* name;
    AdAnswer advert;
    bool fallback;
    AdAnswer admobInterstitial;
    std::vector<bool> probe;
    bool muted;
    bool eulaAfter;  // the saved first-run flag once it has ended
};

TEST_F(Adverts, FullScreenNetworkRequestsEndOnce) {
    const std::vector<OguryCase> cases = {
        {"found, shown, tapped away", AdAnswer::Fill, true, AdAnswer::Silent, kOnline, true, false},
        {"offline", AdAnswer::Fill, true, AdAnswer::Fill, kOffline, false, true},
        {"none found, no fallback", AdAnswer::Fail, false, AdAnswer::Fill, kOnline, false, true},
        {"none found, the other network's is shown", AdAnswer::Fail, true, AdAnswer::Fill, kOnline, true, true},
        {"none found, the other network has none", AdAnswer::Fail, true, AdAnswer::Silent, kOnline, false, true},
        {"never answers", AdAnswer::Silent, true, AdAnswer::Fill, kOnline, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertSettings s = network(AdAnswer::Fill, c.admobInterstitial);
        s.fullScreenNetwork = true;
        s.fullScreen = c.advert;
        start(s, kOnline);
        EXPECT_TRUE(OguryService::instance().started());
        run(10);
        // Set again for each row. It is expected to turn false only when this network's own advert
        // was shown; the other network's advert leaves it true.
        Save::showOguryEula(true);
        endCount = 0;
        mutedSeen = false;
        UrlProbe::script(ProbeScript{c.probe, 2});
        AdvertManager::show_ogury_advert(c.fallback);
        EXPECT_NE(ogury().load_spin, nullptr);
        // Long enough for the watchdog to end the row in which the service stays silent.
        run(int(AdvertManager::REQUEST_WATCHDOG_MS / 33) + 5);
        EXPECT_EQ(endCount, 1);
        EXPECT_EQ(mutedSeen, c.muted);
        EXPECT_EQ(SoundManager::musicVol(), 1);
        EXPECT_EQ(Save::showOguryEula(), c.eulaAfter);
        // The spinner must go on every way out, including the time-out, and nothing may stay
        // attached to the manager.
        EXPECT_EQ(ogury().load_spin, nullptr);
        EXPECT_EQ(ogury().numChildren(), 0);
        TearDown();
    }
}

TEST_F(Adverts, FullScreenRequestGoesToTheFullScreenNetworkWhenThereIsOne) {
    AdvertSettings s = network(AdAnswer::Fill, AdAnswer::Fill);
    s.fullScreenNetwork = true;
    start(s, kOnline);
    run(10);
    // The interstitial is filled as well, so the checks below prove a choice between two networks
    // that could both have shown something.
    AdvertManager::show_full_advert();
    EXPECT_TRUE(AdvertManager::fallback());
    EXPECT_EQ(AdvertManager::ogury()->parent(), phone.stage.get());
    run(20, 1000);
    EXPECT_TRUE(OguryService::instance().advert().isOpen());
    EXPECT_FALSE(AdmobService::instance().advert().isOpen());
}

TEST_F(Adverts, FirstRunWaitsForTheAdvertOnlyWhileItIsDue) {
    struct Case {
        const char* name;
        bool network;
        bool due;
        bool builtAtOnce;
    };
    const std::vector<Case> cases = {
        {"first run, no network: ends at once", false, true, true},
        {"first run with a network", true, true, false},
        {"later runs", true, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertSettings s;
        s.fullScreenNetwork = c.network;
        start(s, kOnline);
        Save::showOguryEula(c.due);
        bool built = false;
        {
            // The inner scope destroys the gate before the managers are reset, and built is
            // declared outside it because the callback holds a reference to it.
            FirstRunAdvert gate;
            gate.wait([&] { built = true; });
            EXPECT_EQ(built, c.builtAtOnce);
            // The default tapAfter closes the advert within these frames, which is what releases
            // the gate in the row that has to wait.
            run(20);
            EXPECT_TRUE(built);
            EXPECT_FALSE(gate.waiting());
        }
        EXPECT_FALSE(Save::showOguryEula());
        TearDown();
    }
}

TEST_F(Adverts, FirstRunScreenGoneBeforeTheAdvertEndsHearsNothing) {
    AdvertSettings s;
    s.fullScreenNetwork = true;
    start(s, kOnline);
    Save::showOguryEula(true);
    bool built = false;
    {
        FirstRunAdvert gate;
        gate.wait([&] { built = true; });
    }
    // The advert outlives the gate and still ends once, but the destroyed gate must not call back.
    run(40);
    EXPECT_FALSE(built);
    EXPECT_EQ(endCount, 1);
}
