#pragma once
#include <memory>

#include "platform/core/DisplayObject.h"

class BasicText;
class CurrencyText;

// The hint bar of the grid, centred on its origin: "Hint?" left of the centre line, the price in
// coins right of it. Dimmed while the balance is below the price. The grid listens for its
// "click".
class HintButton : public platform::Sprite {
public:
    HintButton(const platform::Rectangle& rect, bool pyramid);

    // Dims it when the balance is below the price.
    void hint_clicked();

    bool pyramid;

    const std::shared_ptr<BasicText>& label() const { return label_; }
    const std::shared_ptr<CurrencyText>& price() const { return price_; }

private:
    std::shared_ptr<BasicText> label_;
    std::shared_ptr<CurrencyText> price_;
};
