#include "platform/core/Stage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// ---- drawing only what changed

namespace {
std::uint64_t nextStamp = 0;  // across stages: a record from another stage is never current
// About three seconds at the stage's frame rate: a picture swiped away and back keeps its pixels.
constexpr int kFramesBeforeRelease = 90;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
std::uint64_t mix(std::uint64_t h, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return mix(h, bits);
}
std::uint64_t mix(std::uint64_t h, const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) h = mix(h, v);
    return h;
}

// Everything that decides a mask's coverage, in one number.
std::uint64_t maskContent(const DisplayObject& node, std::uint64_t h) {
    h = mix(h, node.drawRevision());
    h = mix(h, node.subtreeRevision());
    if (!node.isContainer()) return h;
    for (auto& k : static_cast<const DisplayObjectContainer&>(node).children()) {
        h = mix(h, std::uint64_t(k->visible()) + 2 * std::uint64_t(k->isMask()));
        h = mix(h, k->localMatrix());
        h = maskContent(*k, h);
    }
    return h;
}

std::uint64_t maskSignature(const DisplayObject& node, const Matrix& parentM) {
    auto mask = node.mask();
    if (!mask) return 0;
    // Placed as the renderer places it.
    Matrix mm = mask->parent() ? mask->concatenatedMatrix() : parentM * mask->localMatrix();
    return maskContent(*mask, mix(std::uint64_t(1), mm)) | 1;
}

// Device bounds grown to whole pixels, with room for filtering and snapping to the pixel grid.
Rectangle padded(const Rectangle& r) {
    if (r.isEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height))
        return {};
    double l = std::floor(r.x) - 2, t = std::floor(r.y) - 2;
    return {l, t, std::ceil(r.right()) + 2 - l, std::ceil(r.bottom()) + 2 - t};
}

bool touches(const Rectangle& a, const Rectangle& b) {
    return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}
}  // namespace

struct Stage::Visit {
    DisplayObject* node;
    DisplayObject::DrawRecord record;
};

// The game lays a full-screen opaque picture under everything: what lies below it never shows,
// and clearing first would be wasted.
bool Stage::isBackdrop(DisplayObject& node, const Matrix& m) const {
    auto* b = dynamic_cast<Bitmap*>(&node);
    if (!b || b->cacheAsBitmap() || b->mask() || !m.isAxisAligned()) return false;
    auto data = b->bitmapData();
    if (!data || data->disposed() || data->transparent()) return false;
    // The picture covers whole device pixels (see Bitmap::drawPicture).
    Rectangle r = m.applyToRect(b->contentBounds());
    return std::round(r.x) <= 0 && std::round(r.y) <= 0 && std::round(r.right()) >= width_ &&
           std::round(r.bottom()) >= height_;
}

// Records what each drawn object shows this frame, in draw order, as the renderer walks it.
// plain: nothing above clips, groups or caches it and every alpha is 1.
void Stage::visit(DisplayObject& node, const Matrix& m, double alpha, bool plain, std::vector<Visit>& out,
                  int& seq, int& backdrop) {
    if (!m.isInvertible() || alpha <= 0) return;
    std::size_t index = out.size();
    out.push_back({&node, {}});
    auto& r = out.back().record;
    r.m = m;
    r.alpha = alpha;
    r.revision = node.drawRevision();
    r.subtree = node.subtreeRevision();
    Matrix parentM = m * (node.localMatrix().isInvertible() ? node.localMatrix().inverted() : Matrix{});
    r.mask = maskSignature(node, parentM);
    Rectangle own = node.contentBounds();
    r.own = own.isEmpty() ? Rectangle{} : padded(m.applyToRect(own));
    r.seq = seq++;
    if (plain && alpha >= 1 && isBackdrop(node, m)) backdrop = r.seq;
    Rectangle all = r.own;
    if (node.isContainer()) {
        bool plainKids = plain && alpha >= 1 && !node.mask() && !node.cacheAsBitmap();
        for (auto& k : static_cast<DisplayObjectContainer&>(node).children()) {
            if (!k->visible() || k->isMask()) continue;
            visit(*k, m * k->localMatrix(), alpha * k->alpha(), plainKids, out, seq, backdrop);
        }
        for (std::size_t i = index + 1; i < out.size(); ++i)
            if (out[i].node->parent() == &node) all = all.united(out[i].record.all);
    }
    auto& done = out[index].record;
    done.all = all;
    done.lastSeq = seq - 1;
}

void Stage::collectChanges(std::vector<Visit>& visits, int backdropSeq, std::vector<Rectangle>& damage) {
    std::uint64_t previous = stamp_;
    stamp_ = ++nextStamp;
    auto add = [&](const Rectangle& r) {
        if (!r.isEmpty()) damage.push_back(r);
    };
    std::vector<Shown> shown;
    shown.reserve(visits.size());
    for (auto& v : visits) {
        auto& now = v.record;
        now.stamp = stamp_;
        now.covered = now.seq < backdropSeq;
        DisplayObject::DrawRecord& was = v.node->drawRecord();
        if (was.stamp != previous) {
            if (!now.covered) add(now.own);
        } else if (was.subtree != now.subtree || was.mask != now.mask) {
            add(was.all);
            add(now.all);
        } else {
            bool moved = !(was.m.a == now.m.a && was.m.b == now.m.b && was.m.c == now.m.c && was.m.d == now.m.d &&
                           was.m.tx == now.m.tx && was.m.ty == now.m.ty);
            bool settled = v.node->drawSettled();
            std::optional<std::vector<Rectangle>> areas;
            // Only its drawing changed: it may know which part did.
            if (!moved && was.alpha == now.alpha && was.revision != now.revision && settled && !was.covered &&
                !now.covered)
                areas = v.node->changedSince(was.revision, now.m);
            if (areas) {
                for (auto& a : *areas) add(padded(now.m.applyToRect(a)));
            } else if (moved || was.alpha != now.alpha || was.revision != now.revision || !settled) {
                if (!was.covered) add(was.own);
                if (!now.covered) add(now.own);
            }
        }
        was = now;
        if (!now.own.isEmpty()) shown.push_back({v.node->weak_from_this(), v.node, now.own, now.covered});
    }
    // What was shown and is not any more: removed, hidden or gone.
    for (auto& s : shown_) {
        if (s.covered) continue;
        auto alive = s.node.lock();
        if (!alive || s.object->drawRecord().stamp != stamp_) add(s.own);
    }
    shown_ = std::move(shown);
}

BitmapData& Stage::render() {
    bool full = !partial_ || fullNext_ || !frame_ || frame_->width() != width_ || frame_->height() != height_ ||
                shownColor_ != color_ || shownAlpha_ != alpha();
    Matrix own = localMatrix();
    full = full || !(own.a == shownMatrix_.a && own.b == shownMatrix_.b && own.c == shownMatrix_.c &&
                     own.d == shownMatrix_.d && own.tx == shownMatrix_.tx && own.ty == shownMatrix_.ty);
    if (!frame_ || frame_->width() != width_ || frame_->height() != height_)
        frame_ = std::make_shared<BitmapData>(width_, height_, false);
    fullNext_ = false;
    shownColor_ = color_;
    shownAlpha_ = alpha();
    shownMatrix_ = own;

    std::vector<Visit> visits;
    int seq = 0, backdrop = -1;
    if (alpha() > 0 && own.isInvertible())
        for (auto& k : children())
            if (k->visible() && !k->isMask())
                visit(*k, own * k->localMatrix(), alpha() * k->alpha(), alpha() >= 1, visits, seq, backdrop);
    std::vector<Rectangle> damage;
    collectChanges(visits, backdrop, damage);

    Rectangle screen{0, 0, double(width_), double(height_)};
    // Decoded pictures nothing shows for a while give their memory back until they show again.
    for (auto& v : visits)
        if (v.record.seq >= backdrop && !v.record.own.intersection(screen).isEmpty()) v.node->markShown();
    BitmapData::releaseIdle(kFramesBeforeRelease);
    changed_.clear();
    if (!full) {
        for (auto& d : damage) {
            Rectangle r = d.intersection(screen);
            if (r.isEmpty()) continue;
            // Fold into what touches it, until nothing does.
            for (bool merged = true; merged;) {
                merged = false;
                for (std::size_t i = 0; i < changed_.size(); ++i)
                    if (touches(changed_[i], r)) {
                        r = r.united(changed_[i]);
                        changed_.erase(changed_.begin() + static_cast<long>(i));
                        merged = true;
                        break;
                    }
            }
            changed_.push_back(r);
        }
        double area = 0;
        for (auto& r : changed_) area += r.width * r.height;
        // Most of the screen: one plain full redraw costs less than many clipped pieces.
        full = area > 0.6 * width_ * height_ || changed_.size() > 32;
    }
    if (full) changed_.assign(1, screen);
    frameChanged_ = !changed_.empty();
    if (!frameChanged_) return *frame_;

    cairo_t* cr = cairo_create(frame_->surface());
    if (!full) {
        for (auto& r : changed_) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
    }
    if (backdrop < 0) {
        Rgba c = Rgba::fromRgb(color_);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_paint(cr);
    }
    // A full redraw culls against the screen too: what lies off it is not drawn (nor remade).
    FrameCull cull{stamp_, &changed_, std::max(backdrop, 0)};
    setFrameCull(&cull);
    auto& kids = children();
    for (std::size_t i = 0; i < kids.size(); ++i) renderNode(cr, *kids[i], own, alpha());
    setFrameCull(nullptr);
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
