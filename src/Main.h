#pragma once
#include <memory>
#include <string>

#include "classes/Embed.h"
#include "platform/core/Bitmap.h"
#include "platform/core/DisplayObject.h"
#include "platform/core/Event.h"
#include "platform/core/Signal.h"

class UpdateManager;

// The application controller. When it reaches the stage it brings the services up in a fixed
// order, waits for the device facts and the content update, builds the pack model, starts the
// opening music, registers the screens and shows the pack screen, then dispatches "complete"
// once. For the rest of the run it handles the lifecycle notices, the Back key and every
// uncaught error.
class Main : public platform::Sprite {
public:
    Main();
    ~Main() override;

    // The slowest work of the set-up, done while the splash showed: the set-up's own steps take
    // them up in their turn (and do the work themselves for whatever is missing).
    struct HeadStart {
        Embed::Sheet sheet;
        std::shared_ptr<platform::BitmapData> noise;
    };
    // Before Main reaches the stage.
    void takeHeadStart(HeadStart ahead) { ahead_ = std::move(ahead); }

    // The key-down handler: no key goes further; Back goes to the back target of the current
    // screen, or asks to leave on the pack screen.
    void manual_back(platform::KeyboardEvent& notice);
    // Opens one more leave prompt on the stage, above everything shown. Each prompt answers for
    // itself: "no" takes that prompt away, "yes" takes it away and ends the app.
    void leave_app();
    // The exiting handler: drops the app-wide listeners and asks the platform to end the app.
    void cleanUp();

    // Registers the fourteen screens with the switcher on the stage, with the back rule and the
    // page tracking attached.
    static void registerScreens(const std::shared_ptr<platform::DisplayObjectContainer>& stage);
    // The weak-device rule: an os string naming an old iPod or the first iPad, or a heap limit
    // (its first "m" taken out) that reads as a number of at most 64.
    static bool weakOs(const std::string& os);
    static bool weakHeap(const std::string& heapSize);
    // What an uncaught error is reported as.
    static std::string errorText(const std::string& name, const std::string& message, const std::string& stack);

    bool started() const { return completed_; }

private:
    void onAddedToStage(platform::Event&);
    void setUp();
    void onDeviceFacts(const std::string& heapSize);
    void update();
    void onUpdateComplete(platform::Event&);
    void startMusic();
    void onActivate(platform::Event&);
    void onDeactivate(platform::Event&);
    void onExiting(platform::Event&);
    void onLeaveNo(platform::Event&);
    void onLeaveYes(platform::Event&);
    void closeLeavePrompt(platform::Event&);
    static void switchAnimationsOff();
    static void onUncaughtError(const std::string& type, const std::string& message);

    HeadStart ahead_;
    std::shared_ptr<UpdateManager> updateManager_;
    platform::ScopedConnection titleEnd_;
    bool completed_ = false;
};
