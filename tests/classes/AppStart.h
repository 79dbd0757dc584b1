#pragma once
#include <memory>
#include <string>

#include "AndroidMain.h"
#include "Main.h"
#include "classes/Global.h"
#include "classes/managers/BackManager.h"
#include "classes/managers/packs/PackFixtures.h"
#include "classes/managers/packs/PackManager.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Error.h"
#include "platform/core/Stage.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Device.h"
#include "support/RefusedHost.h"
#include "tesmo/mobile/updates/SwfManager.h"
#include "support/ContentFolders.h"
#include "support/game/Services.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"

namespace apptest {

using platform::make;
using platform::NativeApplication;

struct DeviceFacts {
    std::string os = "Linux x86_64 desktop";
    std::string heap = "256m";
};

// One start of the real app on a 540 x 960 phone of the given device kind (Android unless
// told, whatever the build's kind): installed content in a temp application folder, an empty
// storage folder and a content host that refuses, on the virtual clock.
class Start {
public:
    explicit Start(DeviceFacts facts = {}, std::string kind = Global::DEVICE_ANDROID) {
        Global::device = std::move(kind);
        folders_.installed("xml/lang_en.xml",
                           "<language><timestamp>0</timestamp><leave_msg>Leave?</leave_msg></language>");
        folders_.installed("xml/packs2.xml", pack_fixtures::packListXml({{"p1", "0"}}));
        folders_.installed("vexlos/p1/pack.xml", pack_fixtures::packFileXml("p1"));
        folders_.installed("xml/update.xml", "<versions><xmls><xml version=\"0\" global=\"" + Global::asset_url +
                                                 "app/xml/packs2.xml\" local=\"xml/packs2.xml\"/></xmls></versions>");
        platform::BitmapData splash(100, 151, false, 0xffcc2200);
        auto png = platform::encodePng(splash);
        folders_.installed("embed/default_long_large.png", std::string(png.begin(), png.end()));
        Global::asset_url = refusedHost();
        platform::device().setScreen(540, 960, 160);
        platform::device().setOs(facts.os);
        platform::device().setHeapSize(facts.heap);
        support::resetGameServices();
        app().clearExitRequest();
    }
    ~Start() {
        if (stage) stage->removeChildren();
        entry.reset();
        support::resetGameServices();
        app().setKeepAwake(false);
        app().clearExitRequest();
        Global::asset_url = savedHost_;
        Global::device = savedKind_;
        SwfManager::setActive(false);
        SwfManager::clear();
        platform::device().setOs(savedOs_);
        platform::device().setHeapSize(savedHeap_);
    }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    static NativeApplication& app() { return NativeApplication::instance(); }

    void launch() {
        stage = platform::Stage::create(540, 960);
        entry = make<AndroidMain>();
        stage->addChildAt(entry, 0);
    }
    // Frames until Main exists; false when it never came.
    bool untilMain(int maxFrames = 60) {
        for (int i = 0; i < maxFrames && !entry->main(); ++i) platform::runtime().runFrame();
        return entry->main() != nullptr;
    }
    // Frames until the first screen is up. The refused version request, or at worst its 5 s
    // wait on the frame clock, ends the update.
    bool untilStarted(int maxFrames = 400) {
        if (!untilMain()) return false;
        for (int i = 0; i < maxFrames && !entry->main()->started(); ++i) platform::runtime().runFrame();
        return entry->main()->started();
    }

    // Content added here before launch() replaces what the start installs.
    const support::ContentFolders& folders() const { return folders_; }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<AndroidMain> entry;

private:
    std::string savedHost_ = Global::asset_url;
    std::string savedKind_ = Global::device;
    std::string savedOs_ = platform::device().os();
    std::string savedHeap_ = platform::device().heapSize();
    support::ContentFolders folders_;
};

}  // namespace apptest
