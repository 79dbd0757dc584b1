#pragma once
#include "platform/core/DisplayObject.h"
#include "platform/core/Geometry.h"

// The base of the advert services: a sprite the facade puts on the stage, whose operations do
// nothing until a service overrides them.
class AdvertCore : public platform::Sprite {
public:
    AdvertCore();
    ~AdvertCore() override;

    virtual void init() {}
    virtual void destroy() {}
    virtual void show_banner() {}
    virtual bool supported() { return false; }
    virtual void show_full_advert() {}
    virtual void show_video_advert() {}
    // The request was ended from outside (its watchdog): drop its listeners, end nothing.
    virtual void abandon_request() {}

protected:
    // The banner strip along the bottom of the screen, measured when the service is made.
    platform::Rectangle _default_rect;
};
