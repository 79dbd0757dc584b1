#pragma once
#include <memory>
#include <string>

namespace platform {

class EventDispatcher;

namespace events {
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* CLICK = "click";
inline constexpr const char* ROLL_OVER = "rollOver";
inline constexpr const char* ROLL_OUT = "rollOut";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* EXITING = "exiting";
inline constexpr const char* KEY_DOWN = "keyDown";
}  // namespace events

class Event {
public:
    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    // The object the event was sent to, and the one whose listeners run now.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    template <class T>
    T* targetAs() const { return dynamic_cast<T*>(target_); }
    template <class T>
    T* currentTargetAs() const { return dynamic_cast<T*>(currentTarget_); }

    // Listeners on the current object still run; no later object hears it.
    void stopPropagation() { stopped_ = true; }
    // Not even the remaining listeners of the current object.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }

    void preventDefault() { defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool defaultPrevented_ = false;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

// Pointer events carry the stage position and the position in the current target's space.
class MouseEvent : public Event {
public:
    MouseEvent(std::string type, bool bubbles, double stageX, double stageY)
        : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY) {}
    double stageX;
    double stageY;
    // Position in the space of the current target; updated as the event travels.
    double localX = 0;
    double localY = 0;
};

class KeyboardEvent : public Event {
public:
    KeyboardEvent(std::string type, int keyCode) : Event(std::move(type), false), keyCode(keyCode) {}
    int keyCode;
};

namespace keys {
// The phone's Back key, and the other code some devices send for it.
inline constexpr int BACK = 16777238;
inline constexpr int BACK_ALT = 94;
}  // namespace keys

}  // namespace platform
