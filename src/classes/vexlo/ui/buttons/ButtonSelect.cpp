/*
 * Keeps two looks apart: showPressed swaps the tiles norm and over while a touch is on, and
 * selected or unselected swaps the icons norm_tag and over_tag. A press does not change the
 * selection; that is left to the caller. The pointer listeners come and go with enable and
 * disable, and removal from the display disables the tile.
 */
#include "classes/vexlo/ui/buttons/ButtonSelect.h"

#include "classes/Embed.h"
#include "classes/ImpactFont.h"
#include "platform/core/Event.h"
#include "platform/core/Stage.h"
#include "tesmo/ui/fitArea.h"
#include "tesmo/utils/wholeHalf.h"

ButtonSelect::ButtonSelect(const std::optional<TextInfo>& txt_info, std::string_view icon_slected,
                           std::string_view icon_unselected) {
    norm = Embed::getAssetAsSprite("btn_settings1", Embed::CENTER);
    over = Embed::getAssetAsSprite("btn_settings1_down", Embed::CENTER);
    over->setVisible(false);
    addChild(norm);
    addChild(over);
    double tileW = norm->width(), tileH = norm->height();
    if (txt_info) {
        TextInfo info = *txt_info;
        if (!info.size) info.size = 18;
        if (!info.font) info.font = ImpactFont::fontName;
        // Overrides the caller's maxWidth, so a long label shrinks to fit the tile.
        info.maxWidth = 0.8 * tileW;
        label = platform::make<BasicText>(info.txt.value_or(""), info);
        label->setX(wholeHalf(-label->width()));
        // On a tile 100 tall the label's middle lies 23 below the centre, while the icon spans at
        // most -35 to 5.
        label->setY(0.23 * tileH - label->height() / 2);
        addChild(label);
    }
    // Both icons stay visible until selected() or unselected() is first called.
    norm_tag = makeIcon(icon_slected, tileW, tileH);
    over_tag = makeIcon(icon_unselected, tileW, tileH);
    // The tile's look swaps under the finger: the tile itself must be the target of both the
    // press and the release, or no click comes.
    setMouseChildren(false);
    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &ButtonSelect::onRemoved);
    enable();
}

std::shared_ptr<platform::Sprite> ButtonSelect::makeIcon(std::string_view name, double tileW, double tileH) {
    auto icon = Embed::getAssetAsSprite(name, Embed::CENTER);
    fitArea(*icon, {0, 0, 0.4 * tileW, 0.4 * tileH});
    // Anchored at its centre, so only fitArea's scale is kept.
    icon->setX(0);
    icon->setY(-0.15 * tileH);
    addChild(icon);
    return icon;
}

void ButtonSelect::selected() {
    norm_tag->setVisible(true);
    over_tag->setVisible(false);
}

void ButtonSelect::unselected() {
    norm_tag->setVisible(false);
    over_tag->setVisible(true);
}

void ButtonSelect::enable() {
    setButtonMode(true);
    setUseHandCursor(true);
    addEventListener(platform::events::MOUSE_DOWN, this, &ButtonSelect::onPress);
    addEventListener(platform::events::ROLL_OVER, this, &ButtonSelect::onOver);
    addEventListener(platform::events::MOUSE_UP, this, &ButtonSelect::onRelease);
    addEventListener(platform::events::ROLL_OUT, this, &ButtonSelect::onRelease);
}

void ButtonSelect::disable() {
    setButtonMode(false);
    setUseHandCursor(false);
    removeEventListener(platform::events::MOUSE_DOWN, this, &ButtonSelect::onPress);
    removeEventListener(platform::events::ROLL_OVER, this, &ButtonSelect::onOver);
    removeEventListener(platform::events::MOUSE_UP, this, &ButtonSelect::onRelease);
    removeEventListener(platform::events::ROLL_OUT, this, &ButtonSelect::onRelease);
    // With the release listeners gone, letting go could no longer restore the look, so it is
    // restored here.
    showPressed(false);
}

void ButtonSelect::onPress(platform::Event&) { showPressed(true); }

void ButtonSelect::onOver(platform::Event&) {
    // stage() is null off the display; the mouse test keeps a mere hover from looking like a
    // press.
    if (platform::Stage* s = stage(); s && s->mouseIsDown()) showPressed(true);
}

void ButtonSelect::onRelease(platform::Event&) { showPressed(false); }

// Disabling also brings back the unpressed tile; one put back on the display needs enable() again.
void ButtonSelect::onRemoved(platform::Event&) {
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &ButtonSelect::onRemoved);
    disable();
}

void ButtonSelect::showPressed(bool pressed) {
    norm->setVisible(!pressed);
    over->setVisible(pressed);
}
