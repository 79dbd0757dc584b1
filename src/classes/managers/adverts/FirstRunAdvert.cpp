/*
 * Holds back a screen's build until the first-run advert has ended.
 */
#include "classes/managers/adverts/FirstRunAdvert.h"

#include "classes/managers/Save.h"
#include "classes/managers/adverts/AdvertManager.h"

void FirstRunAdvert::wait(std::function<void()> build) {
    if (!Save::showOguryEula() || !AdvertManager::active()) {
        build();
        return;
    }
    // Connected before the request is made, because show_ogury_advert can end it, and so dispatch
    // the signal, before it returns.
    end_ = AdvertManager::adEndSignal.add([this, build = std::move(build)] {
        end_.disconnect();
        Save::showOguryEula(false);
        build();
    });
    AdvertManager::show_ogury_advert(false);
}
