#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

// Identifies a listener so that adding it again is a no-op and it can be removed by name:
// an owner pointer plus a tag (by default, made from a member function pointer).
struct ListenerKey {
    const void* owner = nullptr;
    std::uint64_t tag = 0;
    bool operator==(const ListenerKey&) const = default;
    bool empty() const { return owner == nullptr && tag == 0; }
};

template <class M>
std::uint64_t memberTag(M method) {
    // A member pointer has no portable integer value; hash its bytes (FNV-1a).
    unsigned char bytes[sizeof(M)];
    std::memcpy(bytes, &method, sizeof(M));
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

inline std::uint64_t nameTag(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char b : name) h = (h ^ b) * 1099511628211ull;
    return h | 1;
}

using ListenerId = std::uint64_t;

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    // Unkeyed: always added; remove it by the id.
    ListenerId addEventListener(const std::string& type, Listener fn);
    // Keyed: a second add with the same type and key changes nothing.
    ListenerId addEventListener(const std::string& type, ListenerKey key, Listener fn);
    ListenerId addEventListenerOnce(const std::string& type, Listener fn);

    // obj->method(Event&) as listener; keyed by (obj, method). When obj is an EventDispatcher
    // already held by a shared_ptr, the listener holds it weakly and does nothing once obj has
    // gone; any other owner (or one binding from its constructor) must remove its listeners
    // before it goes, as screens do in onDispose.
    template <class T, class E>
    ListenerId addEventListener(const std::string& type, T* obj, void (T::*method)(E&)) {
        return addEventListener(type, ListenerKey{obj, memberTag(method)}, bindMember(obj, method));
    }
    template <class T, class E>
    bool removeEventListener(const std::string& type, T* obj, void (T::*method)(E&)) {
        return removeEventListener(type, ListenerKey{obj, memberTag(method)});
    }
    template <class T, class E>
    bool hasEventListener(const std::string& type, T* obj, void (T::*method)(E&)) const {
        return hasEventListener(type, ListenerKey{obj, memberTag(method)});
    }

    bool removeEventListener(ListenerId id);
    bool removeEventListener(const std::string& type, ListenerKey key);
    // Every listener whose key names this owner.
    void removeListenersOf(const void* owner);
    void removeAllEventListeners();
    void removeAllEventListeners(const std::string& type);

    bool hasEventListener(const std::string& type) const;
    bool hasEventListener(const std::string& type, ListenerKey key) const;

    // Sends the event to this object only (display objects bubble; see DisplayObject).
    virtual bool dispatchEvent(Event& event);
    bool dispatchEvent(const std::string& type) {
        Event e(type);
        return dispatchEvent(e);
    }

protected:
    // Told after a new listener is added (display objects use it for enterFrame).
    virtual void listenerAdded(const std::string& type) {}
    // Runs this object's listeners for the event, as its current target.
    void invokeListeners(Event& event);
    static void setTarget(Event& e, EventDispatcher* t) { e.target_ = t; }
    static void setCurrentTarget(Event& e, EventDispatcher* t) { e.currentTarget_ = t; }

private:
    struct Entry {
        ListenerId id;
        std::string type;
        ListenerKey key;
        Listener fn;
        bool once = false;
        bool alive = true;
    };

    template <class T, class E>
    static Listener bindMember(T* obj, void (T::*method)(E&)) {
        if constexpr (std::is_base_of_v<EventDispatcher, T>) {
            std::weak_ptr<EventDispatcher> weak = obj->weak_from_this();
            bool tracked = !weak.expired();
            return [obj, method, weak, tracked](Event& e) {
                std::shared_ptr<EventDispatcher> keep;
                if (tracked) {
                    keep = weak.lock();
                    if (!keep) return;
                }
                if constexpr (std::is_same_v<E, Event>) {
                    (obj->*method)(e);
                } else if (auto* typed = dynamic_cast<E*>(&e)) {
                    (obj->*method)(*typed);
                }
            };
        } else {
            return [obj, method](Event& e) {
                if constexpr (std::is_same_v<E, Event>) {
                    (obj->*method)(e);
                } else if (auto* typed = dynamic_cast<E*>(&e)) {
                    (obj->*method)(*typed);
                }
            };
        }
    }

    void compact();

    std::vector<std::shared_ptr<Entry>> listeners_;
    int dispatchDepth_ = 0;
    static ListenerId nextId_;
};

}  // namespace platform
