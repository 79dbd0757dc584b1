/*
 * Keeps a list of listeners and runs those that match an event's type. Removal only marks an entry
 * dead, and compact() erases dead entries once no dispatch is running, so a listener may add or
 * remove others while the list is in use. dispatchEvent sets the target, then invokeListeners
 * calls a snapshot of the live entries in the order they were added.
 */
#include "platform/core/EventDispatcher.h"

#include <algorithm>

#include "platform/core/Error.h"

namespace platform {

ListenerId EventDispatcher::nextId_ = 1;

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn) {
    return addEventListener(type, ListenerKey{}, std::move(fn));
}

ListenerId EventDispatcher::addEventListener(const std::string& type, ListenerKey key, Listener fn) {
    // An empty key skips this search, so unkeyed adds make a new entry each time. Dead entries
    // don't match, so a key removed during a dispatch can be added again at once.
    if (!key.empty())
        for (auto& e : listeners_)
            if (e->alive && e->type == type && e->key == key) return e->id;
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->type = type;
    entry->key = key;
    entry->fn = std::move(fn);
    listeners_.push_back(entry);
    listenerAdded(type);
    return entry->id;
}

ListenerId EventDispatcher::addEventListenerOnce(const std::string& type, Listener fn) {
    ListenerId id = addEventListener(type, std::move(fn));
    listeners_.back()->once = true;
    return id;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    for (auto& e : listeners_)
        if (e->alive && e->id == id) {
            e->alive = false;
            compact();
            return true;
        }
    return false;
}

bool EventDispatcher::removeEventListener(const std::string& type, ListenerKey key) {
    for (auto& e : listeners_)
        if (e->alive && e->type == type && e->key == key) {
            e->alive = false;
            compact();
            return true;
        }
    return false;
}

void EventDispatcher::removeListenersOf(const void* owner) {
    // A null owner also matches unkeyed listeners, whose key has a null owner.
    for (auto& e : listeners_)
        if (e->key.owner == owner) e->alive = false;
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& e : listeners_) e->alive = false;
    compact();
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
    for (auto& e : listeners_)
        if (e->type == type) e->alive = false;
    compact();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](auto& e) { return e->alive && e->type == type; });
}

bool EventDispatcher::hasEventListener(const std::string& type, ListenerKey key) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](auto& e) { return e->alive && e->type == type && e->key == key; });
}

bool EventDispatcher::dispatchEvent(Event& event) {
    setTarget(event, this);
    invokeListeners(event);
    return !event.isDefaultPrevented();
}

void EventDispatcher::invokeListeners(Event& event) {
    if (listeners_.empty()) return;
    // Hold ourselves and iterate a snapshot: a listener may remove anything, this object included.
    std::shared_ptr<EventDispatcher> keep;
    // shared_from_this() would throw for an object that no shared_ptr owns, such as one on the
    // stack.
    if (!weak_from_this().expired()) keep = shared_from_this();
    setCurrentTarget(event, this);
    std::vector<std::shared_ptr<Entry>> snapshot;
    // A listener added by a callback isn't in this snapshot, so this pass doesn't run it.
    for (auto& e : listeners_)
        if (e->alive && e->type == event.type()) snapshot.push_back(e);
    ++dispatchDepth_;
    for (auto& e : snapshot) {
        if (!e->alive) continue;
        // Marked dead before the call, so a nested dispatch of the same type can't run it twice.
        if (e->once) e->alive = false;
        auto fn = e->fn;
        guarded([&] { fn(event); });
        if (event.immediatePropagationStopped()) break;
    }
    --dispatchDepth_;
    compact();
}

void EventDispatcher::compact() {
    // With two dispatches nested, the inner one's compact() sees depth 1 and leaves the list
    // alone; the outer one's sees 0 and erases.
    if (dispatchDepth_ > 0) return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](auto& e) { return !e->alive; }),
                     listeners_.end());
}

}  // namespace platform
