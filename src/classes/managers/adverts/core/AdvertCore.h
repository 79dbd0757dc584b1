#pragma once
#include "platform/core/DisplayObject.h"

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
};
