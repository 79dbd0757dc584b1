/*
 * Brings the application up in stages that hand on to each other: setUp starts the services,
 * update runs the content update, and onUpdateComplete builds the packs and shows the first
 * screen. On Android a request for the heap size sits between the first two, so the start resumes
 * from a callback there. The services are reached through static calls, and the saved settings
 * supply the language and the volumes. Once up, the controller works through listeners on the
 * application object, which the destructor or cleanUp takes off again.
 */
#include "Main.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "classes/Embed.h"
#include "classes/Global.h"
#include "classes/managers/AnalyticsManager.h"
#include "classes/managers/BackManager.h"
#include "classes/managers/BackgroundManager.h"
#include "classes/managers/Facebook.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/UpdateManager.h"
#include "classes/managers/adverts/AdvertManager.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/managers/push/PushManager.h"
#include "platform/services/Push.h"
#include "platform/services/Social.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/screens/ScreenAbout.h"
#include "classes/screens/ScreenIntro.h"
#include "classes/screens/ScreenPack.h"
#include "classes/screens/ScreenSupport.h"
#include "classes/screens/game/ScreenGame.h"
#include "classes/screens/game/ScreenGameEnd.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/screens/game/ScreenGamePyramid.h"
#include "classes/screens/multi/ScreenFriendList.h"
#include "classes/screens/multi/ScreenGameList.h"
#include "classes/screens/multi/ScreenMultiEnd.h"
#include "classes/screens/multi/ScreenMultiGame.h"
#include "classes/screens/multi/ScreenMultiLogin.h"
#include "classes/screens/settings/ScreenSettings.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Error.h"
#include "platform/core/Stage.h"
#include "platform/io/Device.h"
#include "platform/io/Numbers.h"
#include "tesmo/mobile/updates/SwfManager.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"

using namespace platform;

namespace {

NativeApplication& app() { return NativeApplication::instance(); }

// The demangler allocates the name it returns, so it is freed here; freeing null after a failure
// does nothing. "St13runtime_error" becomes "std::runtime_error", and a name that cannot be read
// comes back unchanged.
std::string demangled(const std::string& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type;
    std::free(name);
    return out;
}

}  // namespace

Main::Main() { addEventListener(events::ADDED_TO_STAGE, this, &Main::onAddedToStage); }

// The application object holds listeners bound to this controller, so they have to go before it
// does, even when cleanUp never ran.
Main::~Main() { app().removeListenersOf(this); }

void Main::onAddedToStage(Event&) {
    // Taken off first, so being added to the stage again does not run the set-up twice.
    removeEventListener(events::ADDED_TO_STAGE, this, &Main::onAddedToStage);
    setUp();
}

void Main::setUp() {
    auto stageShared = stage()->self<Stage>();
    // The order matters from here: the language is read from the save, and Embed picks its picture
    // density from the screen that Size has measured.
    Save::init();
    Lang::language(Save::language());
    Size::init(*stageShared);
    Embed::init(std::move(ahead_.sheet));
    // Only the iOS build keeps its clips for the run; the others unload a clip that leaves.
    SwfManager::setActive(Global::device == Global::DEVICE_IOS);
    // Given as functions rather than numbers, so the saved volumes can be asked for as they stand
    // at the time.
    SoundManager::useSettings([] { return Save::music_vol(); }, [] { return Save::sound_vol(); });
    SoundManager::init();
    // Clip frames play their sounds as effects, under the caps and settings like every other.
    MovieClip::setSoundHook(&SoundManager::playClipSound);
    BackgroundManager::init(*this, std::move(ahead_.noise));
    AdvertManager::init(stageShared);
    AnalyticsManager::init();
    // The desktop's social network and push service stand in for the phone's extensions. This
    // device has no store rating prompt: it is skipped, and nothing later depends on it.
    platform::installSocial(std::make_unique<platform::DesktopSocial>(GAME_SOCIAL_HOST));
    platform::installPush(std::make_unique<platform::DesktopPush>());
    Facebook::init();
    GameManager::create(stageShared);
    PushManager::init();

    // Comes after BackgroundManager::init, since switching off also stops the background's tween.
    // The heap rule can do the same later, on Android.
    if (weakOs(device().os())) switchAnimationsOff();

    app().addEventListener(events::ACTIVATE, this, &Main::onActivate);
    app().addEventListener(events::DEACTIVATE, this, &Main::onDeactivate);
    app().addEventListener(events::KEY_DOWN, this, &Main::manual_back);
    app().addEventListener(events::EXITING, this, &Main::onExiting);
    setUncaughtErrorHook(&Main::onUncaughtError);
    app().setKeepAwake(true);

    if (Global::device == Global::DEVICE_ANDROID) {
        // The answer may come after the controller is gone. The weak pointer makes such an answer
        // do nothing, and keeps the waiting request from holding the controller alive.
        std::weak_ptr<Main> weak = self<Main>();
        device().requestHeapSize([weak](std::string heapSize) {
            if (auto self = weak.lock()) self->onDeviceFacts(heapSize);
        });
    } else {
        update();
    }
}

void Main::onDeviceFacts(const std::string& heapSize) {
    if (weakHeap(heapSize)) switchAnimationsOff();
    update();
}

// The manager is kept in a member because the update may end long after this returns. The listener
// goes on before the update starts, so an end that comes at once is heard too.
void Main::update() {
    updateManager_ = make<UpdateManager>();
    updateManager_->addEventListener(events::COMPLETE, this, &Main::onUpdateComplete);
    updateManager_->update_xmls();
}

void Main::onUpdateComplete(Event&) {
    updateManager_->removeEventListener(events::COMPLETE, this, &Main::onUpdateComplete);
    if (!stage()) return;  // taken off before the update ended: there is nowhere to show a screen
    // The pack model gets its way to read and write the saved progress before it is built.
    PackManager::setProgressStore(
        {[] { return Save::progress(); }, [](const std::string& text) { Save::progress(text); }});
    // Content from the host feeds the pack model: should it ever throw, the first screen still
    // comes, with whatever packs were read.
    guarded([] { PackManager::init(); });
    startMusic();
    // The switcher has to know its screens before one of them is asked for.
    registerScreens(stage()->self<Stage>());
    StateManager::state<ScreenPack>();
    // Set before the dispatch, so a listener that asks started() already gets true. The banner is
    // asked for only after the dispatch.
    completed_ = true;
    dispatchEvent(events::COMPLETE);
    AdvertManager::show_banner();
}

// The end of the title music starts the ambient music, and the connection sits in a member so that
// it lasts beyond this call. If the title gives no handle, nothing is connected and the ambient
// music is not started here.
void Main::startMusic() {
    auto title = SoundManager::playMusic(SoundManager::VX_TITLES_25sec_FINAL, false);
    if (!title) return;
    titleEnd_ = title->signal.addOnce([](const std::string& id) {
        if (id == SoundManager::VX_TITLES_25sec_FINAL) SoundManager::playMusic(SoundManager::VX_AMBIENT, true);
    });
}

void Main::registerScreens(const std::shared_ptr<DisplayObjectContainer>& stage) {
    // The hooks use both forms of BackManager::page: with a name it is told the screen, without
    // one it answers whether there is somewhere to go back to, the same question manual_back asks.
    StateManager::setHooks({&AnalyticsManager::track_page, [](const std::string& screen) { BackManager::page(screen); },
                            [] { return BackManager::page(); }});
    StateManager::init(stage, {
                                  StateManager::screen<ScreenIntro>(),
                                  StateManager::screen<ScreenGame>(),
                                  StateManager::screen<ScreenGameMenu>(),
                                  StateManager::screen<ScreenGamePyramid>(),
                                  StateManager::screen<ScreenGameEnd>(),
                                  StateManager::screen<ScreenMultiLogin>(),
                                  StateManager::screen<ScreenMultiGame>(),
                                  StateManager::screen<ScreenFriendList>(),
                                  StateManager::screen<ScreenMultiEnd>(),
                                  StateManager::screen<ScreenGameList>(),
                                  StateManager::screen<ScreenPack>(),
                                  StateManager::screen<ScreenAbout>(),
                                  StateManager::screen<ScreenSupport>(),
                                  StateManager::screen<ScreenSettings>(),
                              });
}

void Main::manual_back(KeyboardEvent& notice) {
    // Stopped before the key is looked at, so this holds for other keys too. The default action is
    // prevented for the two Back keys alone, whichever branch follows.
    notice.stopImmediatePropagation();
    if (notice.keyCode != keys::BACK && notice.keyCode != keys::BACK_ALT) return;
    notice.preventDefault();
    if (BackManager::page())
        StateManager::goBack();
    else
        leave_app();
}

void Main::leave_app() {
    Stage* s = stage();
    if (!s) return;  // off the display there is nowhere to ask
    // The order of the labels ties them to the events: "leave_no" is the first button and answers
    // with BTN1_CLICKED, "leave_yes" the second. Changing one side alone would make "no" end the
    // app.
    auto prompt = make<MessageDisplay>(Lang::text("leave_msg"), Lang::text("leave_no"), Lang::text("leave_yes"));
    prompt->addEventListener(MessageDisplay::BTN1_CLICKED, this, &Main::onLeaveNo);
    prompt->addEventListener(MessageDisplay::BTN2_CLICKED, this, &Main::onLeaveYes);
    s->addChild(prompt);
}

void Main::onLeaveNo(Event& e) { closeLeavePrompt(e); }

void Main::onLeaveYes(Event& e) {
    closeLeavePrompt(e);
    app().exit();
}

// The prompt answering is the one the event came from, whichever was opened last.
void Main::closeLeavePrompt(Event& e) {
    auto* prompt = e.currentTargetAs<MessageDisplay>();
    if (!prompt) return;
    // Both listeners go, whichever button was pressed, so a prompt answers only once.
    prompt->removeEventListener(MessageDisplay::BTN1_CLICKED, this, &Main::onLeaveNo);
    prompt->removeEventListener(MessageDisplay::BTN2_CLICKED, this, &Main::onLeaveYes);
    if (auto* parent = prompt->parent()) parent->removeChild(prompt);
}

void Main::cleanUp() {
    app().removeEventListener(events::ACTIVATE, this, &Main::onActivate);
    app().removeEventListener(events::DEACTIVATE, this, &Main::onDeactivate);
    app().removeEventListener(events::KEY_DOWN, this, &Main::manual_back);
    // Dropped before exit() is called, so that call cannot lead through onExiting back into here.
    app().removeEventListener(events::EXITING, this, &Main::onExiting);
    app().exit();
}

void Main::onExiting(Event&) { cleanUp(); }

void Main::onActivate(Event&) {
    app().setKeepAwake(true);
    // The volumes come back from the save, so onDeactivate can set zero without remembering what
    // they were.
    SoundManager::updateMusicVolume(Save::music_vol());
    SoundManager::updateSndVolume(Save::sound_vol());
}

void Main::onDeactivate(Event&) {
    // Only sound is held back: timers and tweens go on in the background.
    app().setKeepAwake(false);
    SoundManager::updateVolume(0);
}

bool Main::weakOs(const std::string& os) {
    std::string lower = os;
    // Lower case makes the match ignore case, so "iPod4,1" is found by "ipod". The unsigned char
    // matters: std::tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("ipod") != std::string::npos || lower.find("ipad1") != std::string::npos;
}

// "64m" reads as 64 and is weak, "256m" reads as 256 and is not. Text that gives no number counts
// as not weak, so animations stay on.
bool Main::weakHeap(const std::string& heapSize) {
    std::string text = heapSize;
    if (auto m = text.find('m'); m != std::string::npos) text.erase(m, 1);
    auto megabytes = readNumber(text);
    return megabytes && *megabytes <= 64;
}

void Main::switchAnimationsOff() {
    Save::play_anim(false);
    BackgroundManager::stopTween();
}

// The type std::runtime_error with the message "bad pack" gives "Error: name: std::runtime_error,
// message: bad pack, stack: ".
std::string Main::errorText(const std::string& name, const std::string& message, const std::string& stack) {
    return "Error: name: " + name + ", message: " + message + ", stack: " + stack;
}

void Main::onUncaughtError(const std::string& type, const std::string& message) {
    // Handled here: nothing is shown or logged, and the app goes on from where the handler
    // stopped. Only errors that carry a type of their own are reported; C++ keeps no stack.
    if (type != "unknown") AnalyticsManager::track_error(errorText(demangled(type), message, ""));
}
