#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "platform/core/Geometry.h"

// A button of a message box, centred on its origin: a stretched panel of the box's button
// frames at the given size, a pressed panel shown while a touch is on it, and an optional label.
// Kind "left" and "centre" show their frames as they are; "right" shows the left frames mirrored,
// so one pair of frames makes both halves of a two-button bar.
class MessageButton : public ButtonBase {
public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* CENTRE = "centre";

    // Only btn_rect's width and height are used. The label takes txt_info's txt, in size 22
    // and "Impact" unless txt_info says otherwise; none without txt_info.
    MessageButton(std::string_view left_right, const platform::Rectangle& btn_rect,
                  const std::optional<TextInfo>& txt_info = std::nullopt);

    const std::string& kind() const { return kind_; }

private:
    std::string kind_;
};
