#include "platform/core/Stage.h"

#include <cairo.h>

#include <algorithm>

#include "platform/core/Graphics.h"
#include "platform/core/Renderer.h"
#include "platform/core/Runtime.h"

namespace platform {

namespace {
Stage*& currentStage() {
    static Stage* s = nullptr;
    return s;
}

// Whether a stage point lies inside a node's shapes, the node being drawn through m (masks clip
// hit tests with this; a mask's own visibility doesn't matter).
bool shapeCovers(const DisplayObject& node, Point global, const Matrix& m, bool ignoreVisibility) {
    if (!ignoreVisibility && !node.visible()) return false;
    if (!m.isInvertible()) return false;
    if (node.hitContent(m.inverted().apply(global))) return true;
    if (node.isContainer())
        for (auto& k : static_cast<const DisplayObjectContainer&>(node).children())
            if (!k->isMask() && shapeCovers(*k, global, m * k->localMatrix(), false)) return true;
    return false;
}

struct Hit {
    bool hit = false;
    DisplayObject* target = nullptr;
};

// Topmost first. A hit on a non-interactive object (a shape, a picture) is claimed by the nearest
// interactive, mouse-enabled ancestor. A mouseEnabled=false object's own drawing lets the point
// fall through to what lies below; to make a whole container click-through, also turn off its
// mouseChildren.
Hit hitTest(DisplayObject& node, Point global, const Matrix& parentM) {
    if (!node.visible() || node.isMask()) return {};
    Matrix m = parentM * node.localMatrix();
    if (!m.isInvertible()) return {};
    if (auto mask = node.mask()) {
        // Placed as the renderer places it: where it is on the display list, else in the masked
        // object's parent space.
        Matrix mm = mask->parent() ? mask->concatenatedMatrix() : parentM * mask->localMatrix();
        if (!shapeCovers(*mask, global, mm, true)) return {};
    }
    bool interactive = node.isInteractive();
    if (node.isContainer()) {
        auto& c = static_cast<DisplayObjectContainer&>(node);
        auto kids = c.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Hit h = hitTest(**it, global, m);
            if (!h.hit) continue;
            if (!c.mouseChildren()) {
                if (c.mouseEnabled()) return {true, &node};
                return {};
            }
            if (h.target) return h;
            if (c.mouseEnabled()) return {true, &node};
            return {true, nullptr};
        }
    }
    if (!node.mouseEnabled()) return {};
    if (node.hitContent(m.inverted().apply(global))) return {true, interactive ? &node : nullptr};
    return {};
}

bool handCursorFor(DisplayObject* t) {
    for (DisplayObject* n = t; n; n = n->parent())
        if (n->buttonMode() && n->useHandCursor()) return true;
    return false;
}
}  // namespace

Stage::Stage(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
    currentStage() = this;
    inputTicker_ = runtime().addTicker(Runtime::Phase::Input, [this](double dt) { processQueue(dt); });
}

Stage::~Stage() {
    runtime().removeTicker(inputTicker_);
    if (currentStage() == this) currentStage() = nullptr;
}

Stage* Stage::current() { return currentStage(); }

std::shared_ptr<Stage> Stage::create(int width, int height) { return std::make_shared<Stage>(width, height); }

int Stage::frameRate() const { return runtime().frameRate(); }
void Stage::setFrameRate(int fps) { runtime().setFrameRate(fps); }

DisplayObject* Stage::hitTarget(double x, double y) {
    Hit h = hitTest(*this, {x, y}, Matrix{});
    return h.target ? h.target : this;
}

void Stage::dispatchMouse(DisplayObject* target, const char* type, bool bubbles) {
    MouseEvent e(type, bubbles, mouseX_, mouseY_);
    target->dispatchEvent(e);
}

void Stage::updateRollOver(DisplayObject* target) {
    std::vector<std::shared_ptr<DisplayObject>> now;
    for (DisplayObject* n = target; n; n = n->parent())
        if (!n->weak_from_this().expired()) now.push_back(n->self());
    std::reverse(now.begin(), now.end());
    std::vector<std::shared_ptr<DisplayObject>> before;
    for (auto& w : overChain_)
        if (auto s = w.lock()) before.push_back(s);
    auto inChain = [](const std::vector<std::shared_ptr<DisplayObject>>& chain, const DisplayObject* o) {
        return std::any_of(chain.begin(), chain.end(), [o](auto& s) { return s.get() == o; });
    };
    overChain_.clear();
    for (auto& s : now) overChain_.push_back(s);
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        if (!inChain(now, it->get())) dispatchMouse(it->get(), events::ROLL_OUT, false);
    for (auto& s : now)
        if (!inChain(before, s.get())) dispatchMouse(s.get(), events::ROLL_OVER, false);
    handCursor_ = handCursorFor(target);
}

void Stage::pointerDown(double x, double y) {
    mouseX_ = x, mouseY_ = y;
    auto keep = self<Stage>();
    DisplayObject* t = hitTarget(x, y);
    auto target = t->self();
    updateRollOver(t);
    pressed_ = true;
    downTarget_ = target;
    dispatchMouse(target.get(), events::MOUSE_DOWN, true);
}

void Stage::pointerMove(double x, double y) {
    mouseX_ = x, mouseY_ = y;
    auto keep = self<Stage>();
    updateDrag();
    DisplayObject* t = hitTarget(x, y);
    auto target = t->self();
    updateRollOver(t);
    dispatchMouse(target.get(), events::MOUSE_MOVE, true);
}

void Stage::pointerUp(double x, double y) {
    mouseX_ = x, mouseY_ = y;
    auto keep = self<Stage>();
    updateDrag();
    DisplayObject* t = hitTarget(x, y);
    auto target = t->self();
    bool wasPressed = pressed_;
    pressed_ = false;
    auto down = downTarget_.lock();
    downTarget_.reset();
    dispatchMouse(target.get(), events::MOUSE_UP, true);
    // A click needs the press and the release on the same object, still on the stage.
    if (wasPressed && down && down == target && target->stage() == this) dispatchMouse(target.get(), events::CLICK, true);
    updateRollOver(hitTarget(x, y));
}

void Stage::queuePointer(PointerKind kind, double x, double y) { queue_.push_back({kind, x, y}); }

void Stage::processQueue(double) {
    auto q = std::move(queue_);
    queue_.clear();
    for (auto& e : q) {
        switch (e.kind) {
            case PointerKind::Down: pointerDown(e.x, e.y); break;
            case PointerKind::Move: pointerMove(e.x, e.y); break;
            case PointerKind::Up: pointerUp(e.x, e.y); break;
        }
    }
}

void Stage::beginDrag(Sprite* s, bool lockCenter, std::optional<Rectangle> bounds) {
    Drag d;
    d.sprite = s->self();
    d.lockCenter = lockCenter;
    d.bounds = bounds;
    Point inParent = s->parent() ? s->parent()->globalToLocal({mouseX_, mouseY_}) : Point{mouseX_, mouseY_};
    d.grab = {s->x() - inParent.x, s->y() - inParent.y};
    drag_ = d;
    updateDrag();
}

void Stage::endDrag(Sprite* s) {
    if (drag_ && drag_->sprite.lock().get() == s) drag_.reset();
}

void Stage::updateDrag() {
    if (!drag_) return;
    auto s = drag_->sprite.lock();
    if (!s || s->stage() != this) {
        drag_.reset();
        return;
    }
    Point p = s->parent() ? s->parent()->globalToLocal({mouseX_, mouseY_}) : Point{mouseX_, mouseY_};
    double nx = p.x, ny = p.y;
    if (drag_->lockCenter) {
        // The centre of the sprite's own bounds sits on the pointer.
        Rectangle b = s->getBounds(s.get());
        nx -= (b.x + b.width / 2) * s->scaleX();
        ny -= (b.y + b.height / 2) * s->scaleY();
    } else {
        nx += drag_->grab.x;
        ny += drag_->grab.y;
    }
    if (drag_->bounds) {
        const Rectangle& r = *drag_->bounds;
        nx = std::clamp(nx, r.x, std::max(r.x, r.right()));
        ny = std::clamp(ny, r.y, std::max(r.y, r.bottom()));
    }
    s->setX(nx);
    s->setY(ny);
}

bool Stage::coveredByOpaqueBackdrop() const {
    // The game lays a full-screen opaque picture under everything: clearing first would be wasted.
    if (children().empty() || alpha() < 1) return false;
    auto* b = dynamic_cast<const Bitmap*>(children().front().get());
    if (!b || !b->visible() || b->alpha() < 1 || b->mask() || b->isMask() || b->cacheAsBitmap()) return false;
    auto data = b->bitmapData();
    if (!data || data->disposed() || data->transparent()) return false;
    Matrix m = localMatrix() * b->localMatrix();
    if (!m.isAxisAligned()) return false;
    Rectangle r = m.applyToRect(b->contentBounds());
    return r.x <= 0 && r.y <= 0 && r.right() >= width_ && r.bottom() >= height_;
}

BitmapData& Stage::render() {
    if (!frame_ || frame_->width() != width_ || frame_->height() != height_)
        frame_ = std::make_shared<BitmapData>(width_, height_, false);
    cairo_t* cr = cairo_create(frame_->surface());
    if (!coveredByOpaqueBackdrop()) {
        Rgba c = Rgba::fromRgb(color_);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_paint(cr);
    }
    auto& kids = children();
    for (std::size_t i = 0; i < kids.size(); ++i) renderNode(cr, *kids[i], localMatrix(), alpha());
    cairo_destroy(cr);
    cairo_surface_flush(frame_->surface());
    return *frame_;
}

// ---- the application

NativeApplication& NativeApplication::instance() {
    static NativeApplication app;
    return app;
}

void NativeApplication::activate() {
    if (active_) return;
    active_ = true;
    dispatchEvent(events::ACTIVATE);
}

void NativeApplication::deactivate() {
    if (!active_) return;
    active_ = false;
    dispatchEvent(events::DEACTIVATE);
}

bool NativeApplication::keyDown(int keyCode) {
    if (nativeKeyHandler && nativeKeyHandler(keyCode)) return false;
    KeyboardEvent e(events::KEY_DOWN, keyCode);
    dispatchEvent(e);
    bool proceed = !e.isDefaultPrevented();
    // The Back key's own action on a phone is leaving the app.
    if (proceed && (keyCode == keys::BACK || keyCode == keys::BACK_ALT)) exit();
    return proceed;
}

void NativeApplication::exiting() {
    dispatchEvent(events::EXITING);
    exit();
}

void NativeApplication::exit() { exitRequested_ = true; }

void NativeApplication::setKeepAwake(bool v) {
    if (keepAwake_ == v) return;
    keepAwake_ = v;
    if (onKeepAwakeChanged) onKeepAwakeChanged(v);
}

}  // namespace platform
