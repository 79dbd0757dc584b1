#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Error.h"

namespace platform {

namespace detail {
struct SlotBase {
    bool alive = true;
    bool once = false;
};
struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void disconnect(const SlotBase* slot) = 0;
};
}  // namespace detail

// A handle to one listener; copying it does not duplicate the listener.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, std::weak_ptr<detail::SlotBase> slot)
        : core_(std::move(core)), slot_(std::move(slot)) {}
    void disconnect() {
        auto core = core_.lock();
        auto slot = slot_.lock();
        if (core && slot) core->disconnect(slot.get());
        core_.reset();
        slot_.reset();
    }
    bool connected() const {
        auto slot = slot_.lock();
        return slot && slot->alive && !core_.expired();
    }

private:
    std::weak_ptr<detail::SignalCore> core_;
    std::weak_ptr<detail::SlotBase> slot_;
};

// Disconnects when it goes: keep one as a member so a listener ends with its owner.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: implicit on purpose
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::move(o.c_)) { o.c_ = {}; }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.disconnect();
            c_ = std::move(o.c_);
            o.c_ = {};
        }
        return *this;
    }
    ScopedConnection& operator=(Connection c) {
        c_.disconnect();
        c_ = std::move(c);
        return *this;
    }
    ~ScopedConnection() { c_.disconnect(); }
    void disconnect() { c_.disconnect(); }
    bool connected() const { return c_.connected(); }

private:
    Connection c_;
};

// A typed one-to-many callback list. Listeners run in the order they were added; one added
// during a dispatch first hears the next dispatch; one removed during a dispatch is not called
// again, even later in the same dispatch. A listener may be keyed (an owner pointer and a tag):
// adding the same key twice is a no-op and remove(key) takes it off.
template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    struct Key {
        const void* owner = nullptr;
        std::uintptr_t tag = 0;
        bool operator==(const Key&) const = default;
    };

    Signal() : core_(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection add(Fn fn) { return connect(std::move(fn), false, {}); }
    Connection addOnce(Fn fn) { return connect(std::move(fn), true, {}); }
    Connection add(Key key, Fn fn) { return connect(std::move(fn), false, key); }
    Connection addOnce(Key key, Fn fn) { return connect(std::move(fn), true, key); }

    bool remove(Key key) {
        for (auto& s : core_->slots)
            if (s->alive && s->keyed && s->key == key) {
                s->alive = false;
                core_->compact();
                return true;
            }
        return false;
    }
    bool has(Key key) const {
        for (auto& s : core_->slots)
            if (s->alive && s->keyed && s->key == key) return true;
        return false;
    }
    void removeAll() {
        for (auto& s : core_->slots) s->alive = false;
        core_->compact();
    }
    std::size_t numListeners() const {
        return static_cast<std::size_t>(std::count_if(core_->slots.begin(), core_->slots.end(),
                                                      [](auto& s) { return s->alive; }));
    }

    void dispatch(Args... args) {
        auto core = core_;  // the signal's owner may go during a listener
        auto snapshot = core->slots;
        ++core->depth;
        for (auto& s : snapshot) {
            if (!s->alive) continue;
            if (s->once) {
                s->alive = false;
            }
            auto fn = s->fn;  // the slot may be dropped while it runs
            guarded([&] { fn(args...); });
        }
        --core->depth;
        core->compact();
    }

private:
    struct Slot : detail::SlotBase {
        Fn fn;
        bool keyed = false;
        Key key;
    };
    struct Core : detail::SignalCore {
        std::vector<std::shared_ptr<Slot>> slots;
        int depth = 0;
        void disconnect(const detail::SlotBase* slot) override {
            for (auto& s : slots)
                if (s.get() == slot) s->alive = false;
            compact();
        }
        void compact() {
            if (depth > 0) return;
            slots.erase(std::remove_if(slots.begin(), slots.end(), [](auto& s) { return !s->alive; }),
                        slots.end());
        }
    };

    Connection connect(Fn fn, bool once, Key key) {
        bool keyed = key.owner != nullptr || key.tag != 0;
        if (keyed)
            for (auto& s : core_->slots)
                if (s->alive && s->keyed && s->key == key)
                    return Connection(core_, s);
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        slot->once = once;
        slot->keyed = keyed;
        slot->key = key;
        core_->slots.push_back(slot);
        return Connection(core_, slot);
    }

    std::shared_ptr<Core> core_;
};

}  // namespace platform
