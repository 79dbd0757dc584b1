#include "classes/managers/adverts/AdvertManager.h"

#include "classes/Global.h"

void AdvertManager::init(const std::shared_ptr<platform::Stage>&) {}

void AdvertManager::show_banner() {}

bool AdvertManager::active() { return false; }

void AdvertManager::show_full_advert() {
    if (Global::device == Global::DEVICE_KINDLE) return;
    show_admob_advert();
}

void AdvertManager::show_ogury_advert(bool) { show_admob_advert(); }

void AdvertManager::show_admob_advert() { adEndSignal.dispatch(); }

void AdvertManager::show_video_advert() { show_full_advert(); }
