/*
 * Measures the strip shared by the services: full stage width, Size::sf(45) high, ending at the
 * stage's bottom edge.
 */
#include "classes/managers/adverts/core/AdvertCore.h"

#include "classes/managers/Size.h"

AdvertCore::AdvertCore()
    : _default_rect{0, static_cast<double>(Size::stageHeight() - Size::sf(45)), static_cast<double>(Size::stageWidth()),
                    static_cast<double>(Size::sf(45))} {}

AdvertCore::~AdvertCore() = default;
