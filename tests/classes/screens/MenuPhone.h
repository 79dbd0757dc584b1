#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "classes/Embed.h"
#include "classes/managers/BackManager.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/io/Files.h"
#include "platform/io/KeyValueStore.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "support/TempFolder.h"
#include "support/game/Services.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"

// A phone running the game's screens on the generated content of this build tree, with an empty
// storage folder, the saved state, the text table, the pack model and every screen registered,
// on a fresh virtual clock. Nothing of Main runs but its screen registration.
namespace menutest {

namespace fs = std::filesystem;

inline fs::path generatedApp() { return fs::path(TEST_BINARY_DIR).parent_path() / "bin" / "app"; }

class MenuPhone {
public:
    explicit MenuPhone(int width = 540, int height = 960) {
        support::resetGameServices();
        platform::setUncaughtErrorHook([this](const std::string& t, const std::string& m) { faults.push_back(t + ": " + m); });
        platform::Files::setApplicationRoot(generatedApp());
        platform::Files::setStorageRoot(storage_.path());
        stage = platform::Stage::create(width, height);
        Size::init(*stage);
        Embed::init();
        Save::init();
        Lang::language("en");
        PackManager::setXmlReader({});
        PackManager::setProgressStore(
            {[] { return Save::progress(); }, [](const std::string& text) { Save::progress(text); }});
        PackManager::init();
        stage->addChild(platform::make<platform::Sprite>());
        Main::registerScreens(stage);
    }
    MenuPhone(const MenuPhone&) = delete;
    MenuPhone& operator=(const MenuPhone&) = delete;
    ~MenuPhone() {
        stage->removeChildren();
        support::resetGameServices();
        platform::KeyValueStore::closeAll();
        platform::Files::setStorageRoot({});
        platform::Files::setApplicationRoot({});
    }

    // Reads the pack model again, as a new start would.
    void restart() {
        platform::KeyValueStore::closeAll();
        Save::init();
        PackManager::init();
    }

    void frames(int n = 1) { platform::runtime().advanceFrames(n); }
    void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }

    // A tap at a stage point: press, a frame, release, a frame.
    void tap(double x, double y) {
        stage->pointerDown(x, y);
        frames();
        stage->pointerUp(x, y);
        frames();
    }
    void tap(const platform::DisplayObject& target) {
        auto b = target.getBounds(stage.get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // A press at x, a move per point, each a frame, then the release.
    void drag(double fromX, double y, const std::vector<double>& path) {
        stage->pointerDown(fromX, y);
        frames();
        for (double x : path) {
            stage->pointerMove(x, y);
            frames();
        }
        stage->pointerUp(path.empty() ? fromX : path.back(), y);
        frames();
    }

    template <class S>
    std::shared_ptr<S> screen() const {
        return std::dynamic_pointer_cast<S>(StateManager::currentState());
    }
    const std::string& current() const { return StateManager::currentStateName(); }
    const fs::path& storage() const { return storage_.path(); }

    std::shared_ptr<platform::Stage> stage;
    std::vector<std::string> faults;

private:
    TempFolder storage_;
};

}  // namespace menutest
