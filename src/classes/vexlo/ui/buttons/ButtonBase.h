#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "classes/vexlo/ui/BasicText.h"
#include "platform/core/DisplayObject.h"

namespace platform {
class Bitmap;
class Event;
}  // namespace platform

// The image button, centred on its origin: a sheet frame, an optional pressed frame and an
// optional label. While a touch is on it, it shows the pressed frame, or without one shrinks to
// 0.95 about its centre. It sends no events of its own: owners listen for "click", which it
// delivers even when disabled.
class ButtonBase : public platform::Sprite {
public:
    explicit ButtonBase(std::string_view btn_norm, const std::optional<TextInfo>& txt_info = std::nullopt,
                        std::string_view btn_over = {});

    // Hand cursor and press feedback on; every touch on the button targets the button itself.
    void enable();
    // Hand cursor and press feedback off; the look stays as it is.
    void disable();
    // Replaces the label (none without txt_info); the font defaults to "Impact", the size to 18.
    void update_txt(const std::optional<TextInfo>& txt_info);
    // Scales the button and makes that its normal scale; the pressed scale is 0.95 times it.
    void scale(double value);

protected:
    std::shared_ptr<platform::Bitmap> norm;
    std::shared_ptr<platform::Bitmap> over;
    std::shared_ptr<platform::Bitmap> text;

private:
    void makeLabel(TextInfo info);
    void onPress(platform::Event& e);
    void onOver(platform::Event& e);
    void onRelease(platform::Event& e);
    void onRemoved(platform::Event& e);
    void showPressed(bool pressed);

    double normalScale_ = 1;
    double pressedScale_ = 0.95;
};
