/*
 * Builds the home screen from both ends: the logo hangs from the top, and the two mode buttons
 * stack up from the bottom edge. The host loads on its own and goes behind the rest when its clip
 * arrives. Each of the three wired buttons switches to another state, and onDispose takes their
 * listeners off and stops the host.
 */
#include "classes/screens/ScreenIntro.h"

#include "classes/Embed.h"
#include "classes/ImpactFont.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Size.h"
#include "classes/screens/HostRise.h"
#include "classes/vexlo/ui/CurrencyDisplay.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Event.h"
#include "tesmo/strond/StateManager.h"
#include "tesmo/ui/fitArea.h"
#include "tesmo/utils/wholeHalf.h"

namespace {

// Makes a mode button 0.8 of the stage wide, with x at the stage's middle, as the layout counts
// positions from a button's centre. A button without width keeps its scale, which avoids a
// division by zero. The caller sets y afterwards from the scaled height.
std::shared_ptr<ButtonBase> longButton(const char* frame, const char* text_key) {
    auto btn = platform::make<ButtonBase>(
        frame, TextInfo{.size = 22, .font = ImpactFont::fontName, .txt = Lang::text(text_key)}, frame);
    if (btn->width() > 0) btn->scale(0.8 * Size::stageWidth() / btn->width());
    btn->setX(wholeHalf(Size::stageWidth()));
    return btn;
}

}  // namespace

ScreenIntro::ScreenIntro()
    : host_(std::make_unique<HostRise>(*this, [](platform::MovieClip& clip) {
          fitArea(clip, {0, 0, double(Size::stageWidth()), 0.9 * Size::stageHeight()});
      })) {}

ScreenIntro::~ScreenIntro() = default;

void ScreenIntro::createScreen() {
    const double W = Size::stageWidth(), H = Size::stageHeight();
    settings_btn_ = platform::make<SettingsButton>();
    addChild(settings_btn_);
    currency_ = platform::make<CurrencyDisplay>(*settings_btn_);
    addChild(currency_);

    logo_ = Embed::getAssetAsSprite("logo", Embed::TOP_L);
    // Fitted before the centring below, which reads the final width.
    fitArea(*logo_, {0, 0, 0.8 * W, 0.3 * H});
    logo_->setX(wholeHalf(W - logo_->width()));
    logo_->setY(Size::sf(60));
    addChild(logo_);

    host_->load();

    multi_btn_ = longButton("btn_next_long_norm", "intro_multi");
    // With H at 1000, a scaled margin of 20 and a button 100 high, y is 930 and the lower edge
    // lies at 980.
    multi_btn_->setY(H - Size::sf(20) - wholeHalf(multi_btn_->height()));
    addChild(multi_btn_);
    single_btn_ = longButton("btn_red_long_norm", "intro_single");
    // Counts from the multi button, which must be placed first. With both 100 high and a scaled
    // gap of 10, y is 930 - 50 - 10 - 50 = 820.
    single_btn_->setY(multi_btn_->y() - multi_btn_->height() / 2 - Size::sf(10) - single_btn_->height() / 2);
    addChild(single_btn_);

    single_btn_->addEventListener(platform::events::CLICK, this, &ScreenIntro::onSingle);
    multi_btn_->addEventListener(platform::events::CLICK, this, &ScreenIntro::onMulti);
    settings_btn_->addEventListener(platform::events::CLICK, this, &ScreenIntro::onSettings);
}

void ScreenIntro::onDispose() {
    if (settings_btn_) settings_btn_->removeEventListener(platform::events::CLICK, this, &ScreenIntro::onSettings);
    if (single_btn_) single_btn_->removeEventListener(platform::events::CLICK, this, &ScreenIntro::onSingle);
    if (multi_btn_) multi_btn_->removeEventListener(platform::events::CLICK, this, &ScreenIntro::onMulti);
    // Stops listening to the loader too, so a clip that is still loading is not added to a screen
    // that has been left.
    host_->cleanUp();
}

void ScreenIntro::onSettings(platform::Event&) { StateManager::state("ScreenSettings"); }

void ScreenIntro::onSingle(platform::Event&) { StateManager::state("ScreenPack"); }

void ScreenIntro::onMulti(platform::Event&) { StateManager::state("ScreenMultiLogin"); }
