#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>

namespace platform {

// The address that names an object as a tween target or delayed-call owner, whatever
// static type it is seen through (a Sprite and the DisplayObject base of it are one target).
template <class T>
const void* timerIdentity(const T* p) {
    if (p == nullptr) return nullptr;
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(p);
    } else {
        return static_cast<const void*>(p);
    }
}

// What a tween or delayed call belongs to. Held weakly: once it has gone the work does nothing
// and is dropped. A default (or null) owner means nobody: the work runs until done or killed.
class TimerOwner {
public:
    TimerOwner() = default;
    TimerOwner(std::nullptr_t) {}  // NOLINT: implicit on purpose
    template <class T>
    TimerOwner(const std::shared_ptr<T>& p)  // NOLINT: implicit on purpose
        : life_(p), id_(timerIdentity(p.get())), tracked_(p != nullptr) {}
    template <class T>
    TimerOwner(const std::weak_ptr<T>& w)  // NOLINT: implicit on purpose
        : TimerOwner(w.lock()) {
        // An owner that has already gone stays tracked, so the work is dead from the start.
        tracked_ = tracked_ || w.owner_before(std::weak_ptr<T>{}) || std::weak_ptr<T>{}.owner_before(w);
    }

    const void* id() const { return id_; }
    bool tracked() const { return tracked_; }
    bool alive() const { return !tracked_ || !life_.expired(); }

    // A strong reference to hold while the work touches its owner; nullopt once it has gone.
    std::optional<std::shared_ptr<const void>> lock() const {
        if (!tracked_) return std::shared_ptr<const void>{};
        auto p = life_.lock();
        if (!p) return std::nullopt;
        return p;
    }

private:
    std::weak_ptr<const void> life_;
    const void* id_ = nullptr;
    bool tracked_ = false;
};

}  // namespace platform
