#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "classes/vexlo/ui/BasicText.h"
#include "platform/core/DisplayObject.h"

namespace platform {
class Event;
}

// The on/off tile of the settings screen, centred on its origin: a tile with an optional label
// and an on and an off icon. The look is all it keeps; the setting belongs to its owner. Until
// the owner calls selected() or unselected() both icons show.
class ButtonSelect : public platform::Sprite {
public:
    ButtonSelect(const std::optional<TextInfo>& txt_info, std::string_view icon_slected,
                 std::string_view icon_unselected);

    // Shows the on icon and hides the off one.
    void selected();
    // Shows the off icon and hides the on one.
    void unselected();
    // Hand cursor and press feedback on.
    void enable();
    // Hand cursor and press feedback off, back to the normal tile.
    void disable();

protected:
    std::shared_ptr<platform::Sprite> norm;
    std::shared_ptr<platform::Sprite> over;
    std::shared_ptr<BasicText> label;
    std::shared_ptr<platform::Sprite> norm_tag;
    std::shared_ptr<platform::Sprite> over_tag;

private:
    std::shared_ptr<platform::Sprite> makeIcon(std::string_view name, double tileW, double tileH);
    void onPress(platform::Event& e);
    void onOver(platform::Event& e);
    void onRelease(platform::Event& e);
    void onRemoved(platform::Event& e);
    void showPressed(bool pressed);
};
