#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Bitmap.h"
#include "platform/core/DisplayObject.h"

namespace platform {

// The root of the display tree: the screen in pixels, the pointer, and the frame picture.
// Pointer input reaches it from the backend (or a test) and is turned into mouseDown, mouseUp,
// click, rollOver/rollOut and mouseMove on the topmost object under the pointer.
class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height);
    ~Stage() override;

    // The stage of this run (the last one made).
    static Stage* current();
    static std::shared_ptr<Stage> create(int width, int height);

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    unsigned color() const { return color_; }
    void setColor(unsigned rgb) { color_ = rgb; }
    int frameRate() const;
    void setFrameRate(int fps);

    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    bool mouseIsDown() const { return pressed_; }

    // Pointer input, handled at once.
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    // Queued: handled in the next frame's input phase, in order (backends and scripts).
    enum class PointerKind { Down, Move, Up };
    void queuePointer(PointerKind kind, double x, double y);

    // The topmost interactive object under a stage point (the stage itself when nothing else).
    DisplayObject* hitTarget(double x, double y);
    bool wantsHandCursor() const { return handCursor_; }

    // Brings the frame picture up to date with the tree and returns it. Only the places where
    // something changed are drawn again (all of it when most of the screen changed); a frame in
    // which nothing changed is left as it was.
    BitmapData& render();
    std::shared_ptr<BitmapData> frame() const { return frame_; }
    // Whether the last render() changed the picture, and the whole-pixel regions it drew (the
    // whole screen for a full redraw).
    bool frameChanged() const { return frameChanged_; }
    const std::vector<Rectangle>& changedRegions() const { return changed_; }
    // The next render() draws everything.
    void invalidateFrame() { fullNext_ = true; }
    // Off: every render() draws everything (to compare against).
    void setPartialRedraw(bool on) { partial_ = on; }

    // Drag support for Sprite::startDrag.
    void beginDrag(Sprite* s, bool lockCenter, std::optional<Rectangle> bounds);
    void endDrag(Sprite* s);

private:
    void updateRollOver(DisplayObject* target);
    void dispatchMouse(DisplayObject* target, const char* type, bool bubbles);
    void updateDrag();
    void processQueue(double);
    struct Visit;
    void visit(DisplayObject& node, const Matrix& m, double alpha, bool plain, std::vector<Visit>& out,
               int& seq, int& backdrop);
    bool isBackdrop(DisplayObject& node, const Matrix& m) const;
    void collectChanges(std::vector<Visit>& visits, int backdropSeq, std::vector<Rectangle>& damage);

    int width_, height_;
    unsigned color_ = 0x000000;
    double mouseX_ = 0, mouseY_ = 0;
    bool pressed_ = false;
    bool handCursor_ = false;
    std::weak_ptr<DisplayObject> downTarget_;
    std::vector<std::weak_ptr<DisplayObject>> overChain_;  // root first
    struct Drag {
        std::weak_ptr<DisplayObject> sprite;
        bool lockCenter = false;
        std::optional<Rectangle> bounds;
        Point grab;  // the grabbed point in the sprite's parent space, relative to its position
    };
    std::optional<Drag> drag_;
    struct Queued {
        PointerKind kind;
        double x, y;
    };
    std::vector<Queued> queue_;
    std::uint64_t inputTicker_ = 0;
    std::shared_ptr<BitmapData> frame_;
    // What the last frame showed, to find what changed.
    struct Shown {
        std::weak_ptr<EventDispatcher> node;
        DisplayObject* object;
        Rectangle own;
        bool covered;
    };
    std::vector<Shown> shown_;
    std::uint64_t stamp_ = 0;
    unsigned shownColor_ = 0;
    Matrix shownMatrix_;
    double shownAlpha_ = 1;
    bool fullNext_ = true;
    bool partial_ = true;
    bool frameChanged_ = false;
    std::vector<Rectangle> changed_;
};

// The application as the phone sees it: lifecycle events ("activate", "deactivate",
// "exiting"), the Back key as a "keyDown" KeyboardEvent whose default action (leaving the app)
// a listener can cancel with preventDefault(), keeping the screen awake, and leaving.
class NativeApplication : public EventDispatcher {
public:
    static NativeApplication& instance();

    void activate();
    void deactivate();
    bool active() const { return active_; }
    // Sends the key; returns true when no listener cancelled its default action.
    bool keyDown(int keyCode);
    // Closing the window: "exiting", then leave.
    void exiting();
    void exit();
    bool exitRequested() const { return exitRequested_; }
    void clearExitRequest() { exitRequested_ = false; }

    // A native view over the app (an advert, a leaderboard) sees keys first; true when it took
    // the key, which then never reaches the app.
    std::function<bool(int keyCode)> nativeKeyHandler;

    bool keepAwake() const { return keepAwake_; }
    void setKeepAwake(bool v);
    std::function<void(bool)> onKeepAwakeChanged;

private:
    NativeApplication() = default;
    bool active_ = true;
    bool exitRequested_ = false;
    bool keepAwake_ = false;
};

}  // namespace platform
