/*
 * Lays out one round's page: makeTitle scales the speech bubble and reports where its panel and
 * text ended up, and create fits a 3 x 3 grid into the space between them. Each button's look
 * comes from the pack's saved score and from ScreenGameMenu::levelAvailable, a flag shared by all
 * pages. The first unplayed level takes the flag and clears it, so the pages must be created in
 * round order with the flag set beforehand. A tap travels from the button's name through onLevel
 * to signal.
 */
#include "classes/screens/game/ScreenRoundMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "classes/Embed.h"
#include "classes/ImpactFont.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "platform/core/Event.h"
#include "tesmo/display/RectSpirte.h"

namespace {

constexpr unsigned kDarkGrey = 0x333333;
constexpr const char* kColours[] = {"blue", "purple", "red", "light_blue"};
// Indexed by the numeric value of Look, so the order here must match the enum's.
constexpr const char* kLooks[] = {"highlighted", "active", "inactive"};

// Where the "speech_bubble" picture's panel lies in its 384 x 352 frame: the rest of the
// frame is its shadow and the tail hanging from the panel's lower edge.
constexpr double kFrameW = 384, kFrameH = 352;
constexpr double kPanelX = 10, kPanelY = 10, kPanelW = 364, kPanelH = 294;
// The rim and the inner line take this much of the panel on every side.
constexpr double kRim = 12;

// Maps a rectangle given in picture units onto the bubble as drawn, with separate scales for width
// and height. For a bubble drawn 192 x 176 at the origin both scales are 0.5, so the panel becomes
// x 5, y 5, 182 wide and 147 high.
platform::Rectangle partOf(const platform::Rectangle& frame, double x, double y, double w, double h) {
    const double sx = frame.width / kFrameW, sy = frame.height / kFrameH;
    return {frame.x + x * sx, frame.y + y * sy, w * sx, h * sy};
}

}  // namespace

// The bonus level ignores the round. For other levels an index outside 0 to 3 is clamped to the
// nearest colour, and round 1 with Look::Active gives "btn_purple_active".
std::string ScreenRoundMenu::frameOf(int the_round, int level, Look look) {
    std::string colour = level == RoundInstance::BONUS_LEVEL ? "yellow" : kColours[std::clamp(the_round, 0, 3)];
    return "btn_" + colour + "_" + kLooks[static_cast<int>(look)];
}

ScreenRoundMenu::Title ScreenRoundMenu::makeTitle(const std::string& text_frame, double fit_w, double fit_h) {
    auto inner = platform::make<platform::Sprite>();
    auto bubble = Embed::getAssetAsSprite("speech_bubble", Embed::TOP_L);
    auto text = Embed::getAssetAsSprite(text_frame, Embed::CENTER);
    text->setX(std::floor(bubble->width() / 2));
    inner->addChild(bubble);
    inner->addChild(text);
    // The text sticks out above the bubble: shift both so the pair starts at 0.
    platform::Rectangle box = inner->getBounds(inner.get());
    // If the text rises 20 above the bubble, box.y is -20 and both parts move down by 20, keeping
    // their relative position.
    for (auto* part : {bubble.get(), text.get()}) {
        part->setX(part->x() - box.x);
        part->setY(part->y() - box.y);
    }
    double scale = 1;
    // The smaller ratio makes both sides fit: a 400 x 400 box in 600 x 300 gets min(1.5, 0.75) =
    // 0.75. Small art is enlarged in the same way. Empty bounds keep scale 1, which avoids a
    // division by zero.
    if (box.width > 0 && box.height > 0) scale = std::min(fit_w / box.width, fit_h / box.height);
    inner->setScaleX(scale);
    inner->setScaleY(scale);
    inner->setX(-std::floor(box.width * scale / 2));
    Title title;
    title.sprite = platform::make<platform::Sprite>();
    title.sprite->addChild(inner);
    title.sprite->setMouseChildren(false);
    title.sprite->setMouseEnabled(false);
    title.bubbleWidth = bubble->width() * scale;
    // Measured in the outer sprite's space, so the inner sprite's scale and centring are already
    // included; this has to follow the calls that set them.
    const platform::Rectangle textBox = text->getBounds(title.sprite.get());
    const platform::Rectangle bubbleBox = bubble->getBounds(title.sprite.get());
    title.textBottom = textBox.y + textBox.height;
    title.bubbleBottom = bubbleBox.y + bubbleBox.height;
    title.panel = partOf(bubbleBox, kPanelX, kPanelY, kPanelW, kPanelH);
    title.inside = partOf(bubbleBox, kPanelX + kRim, kPanelY + kRim, kPanelW - 2 * kRim, kPanelH - 2 * kRim);
    return title;
}

void ScreenRoundMenu::create(int the_round, const platform::Rectangle& the_rect) {
    round_ = the_round;
    const double w = the_rect.width, h = the_rect.height;
    // The page's own extent, so the carousel spaces its pages a stage width apart.
    addChild(platform::make<RectSpirte>(platform::Rectangle{-std::floor(w / 2), 0, w, h}, 0x000000, 0));

    // Pages stay a stage width wide, so the title fits into that much.
    auto title = makeTitle("speech_bubble_round" + std::to_string(the_round + 1), std::min(1.2 * Size::stageWidth(), w), h);
    addChild(title.sprite);

    // The grid sits on the bubble's panel, under the title text, with a gap of one spacing
    // between it and the text and between it and the panel's rim; the tail stays empty.
    panel_ = title.panel;
    const int across = Size::sf(30), down = Size::sf(20);
    const double insideBottom = std::min(title.inside.y + title.inside.height, h);
    const double room = std::max(0.0, insideBottom - title.textBottom);
    const double roomW = std::min(title.inside.width, w);
    // Three buttons share each direction with four gaps, two between them and one at either end.
    // With gaps of 30 across and 20 down, a width of 600 and a height of 440 give min(160, 120) =
    // 120. When the gaps alone exceed the room the result is negative, and the next line raises it
    // to 1.
    size_ = static_cast<int>(std::min((roomW - 4 * across) / 3, (room - 4 * down) / 3));
    size_ = std::max(size_, 1);
    const double middle = std::floor(title.textBottom + room / 2);

    auto* pack = PackManager::packVec.empty() ? nullptr
                 : PackManager::currentPackNum >= 0 &&
                         PackManager::currentPackNum < static_cast<int>(PackManager::packVec.size())
                     ? &PackManager::packVec[static_cast<std::size_t>(PackManager::currentPackNum)]
                     : nullptr;

    for (int level = 0; level < RoundInstance::LEVELS; ++level) {
        // Without a valid current pack each level counts as unplayed, so no button can become
        // Active.
        const int score = pack ? pack->getRound(the_round).getScore(level) : -1;
        Look look = Look::Inactive;
        // The score is tested before the flag, so a played level stays open even when it follows
        // an unplayed one. With scores 50, 20, -1, -1 and the flag set, the looks are Active,
        // Active, Highlighted, Inactive.
        if (score >= 0) {
            look = Look::Active;
        } else if (ScreenGameMenu::levelAvailable) {
            look = Look::Highlighted;
            ScreenGameMenu::levelAvailable = false;
        }
        auto button = platform::make<ButtonBase>(frameOf(the_round, level, look));
        if (button->width() > 0) button->scale(size_ / button->width());
        const int row = level / 3, col = level % 3;
        // The middle column lies at x = 0 and the middle row at middle. Level 5 is row 1, column
        // 2, so a size of 120 and a gap of 30 put it at x = 150, y = middle.
        button->setX((col - 1) * (size_ + across));
        button->setY(middle + (row - 1) * (size_ + down));
        // onLevel reads the level back from this name, so it must remain the plain decimal index.
        button->setName(std::to_string(level));

        const bool bonus = level == RoundInstance::BONUS_LEVEL;
        std::string label = bonus ? "SUPER" : std::to_string(level + 1);
        std::shared_ptr<platform::Sprite> labelSprite;
        if (look == Look::Active) {
            label = std::to_string(score);
            labelSprite = platform::make<CurrencyText>(label, TextInfo{.size = 17, .font = ImpactFont::fontName}, "£");
        } else {
            auto text = platform::make<BasicText>(label, TextInfo{.size = 17, .color = kDarkGrey, .font = ImpactFont::fontName});
            auto holder = platform::make<platform::Sprite>();
            holder->addChild(text);
            labelSprite = holder;
            if (look == Look::Inactive) labelSprite->setAlpha(bonus ? 0.5 : 0.8);
        }
        // The label keeps its own size whatever the button's scale.
        const double s = button->scaleX() != 0 ? 1 / button->scaleX() : 1;
        labelSprite->setScaleX(s);
        labelSprite->setScaleY(s);
        labelSprite->setX(-labelSprite->width() / 2);
        labelSprite->setY(Size::sf(2) * s);
        labelSprite->setMouseEnabled(false);
        button->addChild(labelSprite);

        if (look == Look::Inactive) {
            button->disable();
        } else {
            button->addEventListener(platform::events::CLICK, this, &ScreenRoundMenu::onLevel);
        }
        addChild(button);
        // The four lists grow together, once per level, so one index addresses the same level in
        // all of them.
        buttons_.push_back(button);
        looks_.push_back(look);
        labels_.push_back(label);
        labelSprites_.push_back(labelSprite);
    }
}

void ScreenRoundMenu::onLevel(platform::Event& e) {
    // The listener sits on the button, so the current target is the button even when the tap hit
    // one of its children.
    auto* button = e.currentTargetAs<platform::DisplayObject>();
    if (!button) return;
    const int level = std::atoi(button->name().c_str());
    signal.dispatch(round_, level);
}

void ScreenRoundMenu::onDispose() {
    signal.removeAll();
    // buttons() hands out shared pointers, so a button can outlive the page; without its listener
    // it no longer calls back into it.
    for (auto& b : buttons_) b->removeEventListener(platform::events::CLICK, this, &ScreenRoundMenu::onLevel);
}
