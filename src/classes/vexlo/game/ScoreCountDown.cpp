/*
 * Turns the clock's progress into a falling amount and, if built, moves a line with that amount
 * under it. scoreCount has to be set before setup, which otherwise builds no drawing; the value is
 * still worked out without one.
 */
#include "classes/vexlo/game/ScoreCountDown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "classes/ImpactFont.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "platform/core/Graphics.h"

namespace {
TextInfo amountInfo() {
    TextInfo info;
    info.font = ImpactFont::fontName;
    info.size = 25;
    return info;
}
}  // namespace

ScoreCountDown::ScoreCountDown() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void ScoreCountDown::setup(const platform::Rectangle& fill) {
    if (scoreCount <= -1) return;
    drawing_ = platform::make<platform::Sprite>();
    double thick = Size::sf(3);
    auto& g = drawing_->graphics();
    g.beginFill(0xFFFFFF, 1);
    g.drawRect(-thick / 2, 0, thick, fill.height + Size::sf(5));
    g.endFill();
    amount_ = platform::make<CurrencyText>(std::to_string(scoreCount), amountInfo(), "pound");
    amount_->setY(fill.height + Size::sf(10));
    drawing_->addChild(amount_);
    centreAmount();
    drawing_->setVisible(false);
    addChild(drawing_);
}

void ScoreCountDown::score_start() {
    if (drawing_) drawing_->setVisible(true);
}

void ScoreCountDown::score_update(int x, double progress) {
    // The value is stored before the drawing is checked, so score() stays current without a
    // drawing.
    score_ = valueAt(progress);
    if (!drawing_) return;
    drawing_->setX(x);
    amount_->updateText(std::to_string(score_), amountInfo());
    centreAmount();
}

int ScoreCountDown::score() const {
    // A negative score_ means no update has come yet, so the value is worked out from the clock's
    // progress instead.
    if (score_ >= 0) return score_;
    return std::max(0, valueAt(progress_ ? progress_() : 0));
}

int ScoreCountDown::valueAt(double progress) const {
    double p = std::clamp(progress, 0.0, 1.0);
    // Fractions are dropped: 500 at progress 0.25 gives 375, and 99 at 0.5 gives 49. A scoreCount
    // of -1 ends up as 0.
    return std::max(0, static_cast<int>(std::trunc(scoreCount - scoreCount * p)));
}

void ScoreCountDown::centreAmount() { amount_->setX(-std::trunc(amount_->width() / 2)); }
