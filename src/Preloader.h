#pragma once
#include <memory>
#include <string>

#include "platform/core/Bitmap.h"
#include "platform/core/DisplayObject.h"
#include "platform/core/Graphics.h"

// The splash: one of the four installed splash pictures, chosen by the screen's size and
// shape, fitted and centred over a black full-screen rectangle. The rectangle shows at once;
// the picture when its owner asks, once the black has been drawn (decoding it is slow). It
// frees its picture when it leaves the display.
class Preloader : public platform::Sprite {
public:
    // Where the splash pictures lie in the application folder.
    static constexpr const char* PICTURE_FOLDER = "embed/";

    Preloader();
    ~Preloader() override;

    // "default", then "_long" when the long side exceeds 1.4 times the short side, then
    // "_small" for a long side of 512 pixels or less, else "_large". Either orientation.
    static std::string pictureName(int screenWidth, int screenHeight);

    // Decodes the picture and shows it over the black, once, while on the display. Without
    // its file the splash stays black.
    void showPicture();

    // While shown (tests).
    std::shared_ptr<platform::Bitmap> picture() const { return picture_; }

private:
    void onAddedToStage(platform::Event&);
    void onRemovedFromStage(platform::Event&);

    std::shared_ptr<platform::Shape> backdrop_;
    std::shared_ptr<platform::Bitmap> picture_;
    bool pictureAsked_ = false;
};
