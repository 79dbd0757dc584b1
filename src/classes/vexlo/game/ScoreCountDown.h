#pragma once
#include <functional>
#include <memory>

#include "platform/core/DisplayObject.h"

class CurrencyText;

// The value marker: a puzzle's full value falling in a straight line to 0 with the clock, drawn
// (when shown) as a white line on the fill's edge with the amount under it.
class ScoreCountDown : public platform::Sprite {
public:
    ScoreCountDown();

    // Builds the hidden drawing when there is a full value; fill gives the fill's height.
    void setup(const platform::Rectangle& fill);
    void score_start();
    // Moves the line to x and recomputes the value at the clock's progress (0 to 1).
    void score_update(int x, double progress);
    // The value a solve pays now: the last update's, or before any, the one at the clock's own
    // progress; never below 0.
    int score() const;
    // Where the value is read before the first update (the clock that runs it).
    void read_progress_from(std::function<double()> progress) { progress_ = std::move(progress); }

    int scoreCount = -1;  // the full value; -1 none

    const std::shared_ptr<platform::Sprite>& drawing() const { return drawing_; }
    const std::shared_ptr<CurrencyText>& amount() const { return amount_; }

private:
    int valueAt(double progress) const;
    void centreAmount();

    int score_ = -1;
    std::function<double()> progress_;
    std::shared_ptr<platform::Sprite> drawing_;
    std::shared_ptr<CurrencyText> amount_;
};
