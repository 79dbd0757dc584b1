/*
 * Starts sounds by id, keeps them alive on shared lists and takes them off when they end. A play
 * is enlisted first and started second, so the list's listener is in place before any end can be
 * reported. That listener removes by id, not by instance, so with two plays of one id the wrong
 * one may leave the list; offList then keeps that one alive until its own end. The caps and
 * setting readers shape the volume when playSFX or playMusic starts a sound, and a later cap
 * change is pushed to the listed plays.
 */
#include "tesmo/sound/SoundManager.h"

#include <algorithm>
#include <utility>

#include "platform/io/Files.h"
#include "platform/sound/Sound.h"
#include "tesmo/sound/SoundTable.h"

namespace {

struct Lists {
    SoundManager::SoundList effects;
    SoundManager::SoundList music;
    // Plays taken off their list by another play's end: they play on and still signal theirs.
    SoundManager::SoundList offList;
    SoundManager::Setting musicSetting;
    SoundManager::Setting soundSetting;
};

// Never destroyed: listed plays would otherwise be stopped at exit after the sound service
// that voices them has gone.
Lists& lists() {
    static Lists& l = *new Lists;
    return l;
}

double setting(const SoundManager::Setting& read) { return read ? read() : 1.0; }

// Drops the held plays that can never sound again: over, and held by no one who could resume them.
void pruneOffList() {
    auto& held = lists().offList;
    // A count of 1 means this list is the only owner. A paused play that its caller still holds
    // counts at least 2 and stays, as it may be resumed.
    held.erase(std::remove_if(held.begin(), held.end(),
                              [](const auto& s) { return s->disposed() || (!s->playing() && s.use_count() == 1); }),
               held.end());
}

void letGo(const SoundInstance* instance) {
    auto& held = lists().offList;
    // Matched by address, because the play that just ended is still referenced by the code
    // reporting its end, so the count test in pruneOffList would not drop it.
    held.erase(std::remove_if(held.begin(), held.end(), [&](const auto& s) { return s.get() == instance; }),
               held.end());
    pruneOffList();
}

// The list's own end listener goes first, so it runs before any caller's.
void enlist(SoundManager::SoundList& list, const std::shared_ptr<SoundInstance>& instance,
            void (*removal)(const std::string&)) {
    // The instance owns this signal, so capturing it strongly would make it keep itself alive.
    instance->signal.add([removal, weak = std::weak_ptr(instance)](const std::string& sndName) {
        removal(sndName);
        // Whichever play the removal took, the one that ended is over.
        if (auto ended = weak.lock()) letGo(ended.get());
    });
    list.push_back(instance);
}

void empty(SoundManager::SoundList& list) {
    // The list is emptied before the first dispose, so nothing that runs during one can change the
    // vector being walked.
    auto going = std::move(list);
    list.clear();
    for (const auto& instance : going) instance->dispose();
}

// The instance removed need not be the one that ended; one still playing (or that its holder may
// resume) is held until its own end, which it still signals.
void removeFirst(SoundManager::SoundList& list, const std::string& sndName) {
    // Say A and B both play "money", listed in that order, and B ends first: A leaves the list and
    // moves to offList, still sounding, while B stays listed. When A ends, B is taken off and
    // pruned unless someone else holds it, and letGo drops A.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s->sndName() == sndName; });
    if (it == list.end()) return;
    auto removed = std::move(*it);
    list.erase(it);
    // A disposed play has no end left to signal, so it is simply released.
    if (!removed->disposed()) lists().offList.push_back(std::move(removed));
    pruneOffList();
}

std::shared_ptr<SoundInstance> first(const SoundManager::SoundList& list, const std::string& sndName) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s->sndName() == sndName; });
    return it == list.end() ? nullptr : *it;
}

void applyCap(const SoundManager::SoundList& list, double value) {
    for (const auto& instance : list) {
        instance->maxVolume(value);
        instance->volume(value);
    }
}

std::shared_ptr<SoundInstance> start(SoundManager::SoundList& list, void (*removal)(const std::string&),
                                     const std::string& sndName, double volume, bool loop) {
    auto instance = std::make_shared<SoundInstance>();
    enlist(list, instance, removal);
    instance->playSnd(sndName, volume, loop);
    return instance;
}

}  // namespace

std::optional<std::string> SoundManager::assetOf(const std::string& sndName) {
    if (auto file = soundFileOf(sndName)) return std::string(*file);
    return std::nullopt;
}

void SoundManager::useSettings(Setting music_vol, Setting sound_vol) {
    lists().musicSetting = std::move(music_vol);
    lists().soundSetting = std::move(sound_vol);
}

void SoundManager::init() {
    // Without an application folder the sound service keeps its present folder, but signal is
    // still dispatched, so listeners are not left waiting.
    if (!platform::Files::applicationRoot().empty())
        platform::Sound::setSoundFolder(platform::Files::applicationRoot() / "sounds");
    signal.dispatch();
}

std::shared_ptr<SoundInstance> SoundManager::playSFX(const std::string& sndName, bool loop, double volume) {
    // With volume 0.8, cap 0.5 and setting 1 the effect starts at 0.5. A setting of 0 still starts
    // the play, silently, so its end is signalled as usual.
    const double v = std::min({volume, soundVol_, setting(lists().soundSetting)});
    return start(lists().effects, &removeSound, sndName, v, loop);
}

std::shared_ptr<SoundInstance> SoundManager::playMusic(const std::string& sndName, bool loop) {
    const double v = std::min(musicVol_, setting(lists().musicSetting));
    return start(lists().music, &removeMusic, sndName, v, loop);
}

std::shared_ptr<SoundInstance> SoundManager::fadeSFX(const std::string& sndName, double start_volume,
                                                     double end_volume, double max_volume, int duration,
                                                     bool loop) {
    auto instance = std::make_shared<SoundInstance>();
    enlist(lists().effects, instance, &removeSound);
    instance->fadeNewSnd(sndName, start_volume, end_volume, max_volume, duration, loop);
    return instance;
}

std::shared_ptr<SoundInstance> SoundManager::fadeMusic(const std::string& sndName, double start_volume,
                                                       double end_volume, double max_volume, int duration,
                                                       bool loop, bool fade_others) {
    // This must run before the new instance is enlisted, or the new music would be faded out and
    // disposed with the rest. max_volume becomes the cap of the old music too: a piece at 0.8 with
    // max_volume 0.5 drops to 0.5 as its fade begins.
    if (fade_others)
        for (const auto& playing : lists().music)
            playing->fadeSnd(playing->volume(), 0, max_volume, duration, true);
    auto instance = std::make_shared<SoundInstance>();
    enlist(lists().music, instance, &removeMusic);
    instance->fadeNewSnd(sndName, start_volume, end_volume, max_volume, duration, loop);
    return instance;
}

std::function<void()> SoundManager::playClipSound(const std::string& sndName) {
    // Held weakly, so the returned function does not prolong the play and does nothing once the
    // instance is gone.
    std::weak_ptr<SoundInstance> played = playSFX(sndName, false);
    return [played] {
        auto instance = played.lock();
        if (!instance) return;
        instance->dispose();
        auto& effects = lists().effects;
        // dispose sends no signal, so the list's end listener will not do this. Removing by
        // pointer leaves another play of the same id alone.
        effects.erase(std::remove(effects.begin(), effects.end(), instance), effects.end());
    };
}

void SoundManager::stopSFX() { empty(lists().effects); }

void SoundManager::stopMusic() { empty(lists().music); }

void SoundManager::stopAll() {
    stopSFX();
    stopMusic();
}

void SoundManager::customSFX(const std::shared_ptr<SoundInstance>& instance) {
    // The instance is only listed here, neither started nor capped. Enlist it before adding other
    // listeners if the list's own must run first.
    if (instance) enlist(lists().effects, instance, &removeSound);
}

void SoundManager::customMusic(const std::shared_ptr<SoundInstance>& instance) {
    if (instance) enlist(lists().music, instance, &removeMusic);
}

void SoundManager::removeSound(const std::string& sndName) { removeFirst(lists().effects, sndName); }

void SoundManager::removeMusic(const std::string& sndName) { removeFirst(lists().music, sndName); }

std::shared_ptr<SoundInstance> SoundManager::getSound(const std::string& sndName) {
    return first(lists().effects, sndName);
}

std::shared_ptr<SoundInstance> SoundManager::getMusic(const std::string& sndName) {
    return first(lists().music, sndName);
}

void SoundManager::updateSndVolume(double value) {
    // Kept for effects started later; applyCap reaches only those listed now.
    soundVol_ = value;
    applyCap(lists().effects, value);
}

void SoundManager::updateMusicVolume(double value) {
    musicVol_ = value;
    applyCap(lists().music, value);
}

void SoundManager::updateVolume(double value) {
    updateSndVolume(value);
    updateMusicVolume(value);
}

// This is the live list, which changes as plays start, end or are stopped; copy it before a loop
// that may do any of these.
const SoundManager::SoundList& SoundManager::soundVector() { return lists().effects; }

const SoundManager::SoundList& SoundManager::musicVector() { return lists().music; }
