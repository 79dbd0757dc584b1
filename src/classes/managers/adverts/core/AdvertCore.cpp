#include "classes/managers/adverts/core/AdvertCore.h"

AdvertCore::AdvertCore() = default;

AdvertCore::~AdvertCore() = default;
