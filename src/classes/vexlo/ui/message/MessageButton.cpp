#include "classes/vexlo/ui/message/MessageButton.h"

#include <memory>

#include "classes/Embed.h"
#include "platform/core/Bitmap.h"
#include "tesmo/bitmap/bitmapDispose.h"
#include "tesmo/utils/wholeHalf.h"

namespace {

// The stretched frame drawn once into a picture of the button's size, centred on the origin
// (mirrored about it for the right-hand button).
std::shared_ptr<platform::Bitmap> panelPicture(std::string_view frame, int w, int h, bool mirrored) {
    auto panel = Embed::getAssetAsSprite9Grid(frame, {0, 0, double(w), double(h)});
    auto pixels = std::make_shared<platform::BitmapData>(w, h, true, 0);
    pixels->draw(*panel);
    auto picture = platform::make<platform::Bitmap>(pixels, platform::PixelSnapping::Auto, true);
    disposeOnRemoval(*picture);
    double left = wholeHalf(-w);
    if (mirrored) {
        picture->setScaleX(-1);
        picture->setX(-left);
    } else {
        picture->setX(left);
    }
    picture->setY(wholeHalf(-h));
    return picture;
}

const char* normFrame(std::string_view kind) {
    return kind == MessageButton::CENTRE ? "btn_message_popup_full_norm" : "btn_message_popup_norm";
}
const char* downFrame(std::string_view kind) {
    return kind == MessageButton::CENTRE ? "btn_message_popup_full_down" : "btn_message_popup_down";
}

}  // namespace

MessageButton::MessageButton(std::string_view left_right, const platform::Rectangle& btn_rect,
                             const std::optional<TextInfo>& txt_info)
    : ButtonBase(normFrame(left_right), txt_info, downFrame(left_right)), kind_(left_right) {
    // The base made the frames at their own size: the button shows them stretched instead.
    removeChild(norm);
    removeChild(over);
    int w = static_cast<int>(btn_rect.width), h = static_cast<int>(btn_rect.height);
    bool mirrored = kind_ == RIGHT;
    norm = panelPicture(normFrame(kind_), w, h, mirrored);
    over = panelPicture(downFrame(kind_), w, h, mirrored);
    over->setVisible(false);
    addChildAt(norm, 0);
    addChildAt(over, 1);
}
