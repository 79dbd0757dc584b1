/*
 * Implements the display tree: placement, bounds, masks, child lists, event travel and the marks
 * that tell a renderer what is stale. A container owns its children through shared_ptr, while a
 * child points back with a raw pointer and a weak one, so adding and detaching must keep all three
 * in step. Setters mark ancestors dirty up to the root, and geometry comes from multiplying local
 * matrices along the same parent chain. Listeners can change the tree in the middle of an
 * operation, so the code copies lists and looks indexes up again around its events.
 */
#include "platform/core/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Error.h"
#include "platform/core/Graphics.h"
#include "platform/core/Renderer.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"

namespace platform {

// ---- enterFrame broadcast: every object with an enterFrame listener hears it, on the stage or not.
namespace {
// Holds listeners weakly, so waiting for frames does not keep an object alive. add() hooks into
// the runtime once, on the first listener, and tick() prunes the list after each pass.
struct FrameBroadcast {
    std::vector<std::weak_ptr<EventDispatcher>> listeners;
    bool registered = false;

    void add(const std::shared_ptr<EventDispatcher>& d) {
        for (auto& w : listeners)
            if (!w.owner_before(d) && !d.owner_before(w)) return;
        listeners.push_back(d);
        if (!registered) {
            registered = true;
            runtime().addTicker(Runtime::Phase::EnterFrame, [this](double) { tick(); });
        }
    }
    void tick() {
        // A listener may register another object during the pass, and push_back on the list being
        // walked would break the loop; the newcomer is first heard on the next tick.
        auto snapshot = listeners;
        for (auto& w : snapshot) {
            auto d = w.lock();
            if (!d || !d->hasEventListener(events::ENTER_FRAME)) continue;
            Event e(events::ENTER_FRAME);
            d->dispatchEvent(e);
        }
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                       [](auto& w) {
                                           auto d = w.lock();
                                           return !d || !d->hasEventListener(events::ENTER_FRAME);
                                       }),
                        listeners.end());
    }
};
FrameBroadcast& frameBroadcast() {
    static FrameBroadcast b;
    return b;
}

// Tells the parent before its children. The child list is copied and each parent rechecked, as a
// listener may move nodes; the stage test at the top also stops the walk once a listener has taken
// the branch off.
void notifyAdded(const std::shared_ptr<DisplayObject>& node) {
    if (!node->stage()) return;
    Event e(events::ADDED_TO_STAGE);
    node->dispatchEvent(e);
    if (!node->isContainer()) return;
    auto* c = static_cast<DisplayObjectContainer*>(node.get());
    auto kids = c->children();
    for (auto& k : kids)
        if (k->parent() == c) notifyAdded(k);
}

// Runs while the branch is still attached, so listeners can reach stage() and parent().
void notifyRemoved(const std::shared_ptr<DisplayObject>& node) {
    Event e(events::REMOVED_FROM_STAGE);
    node->dispatchEvent(e);
    if (!node->isContainer()) return;
    auto* c = static_cast<DisplayObjectContainer*>(node.get());
    auto kids = c->children();
    for (auto& k : kids)
        if (k->parent() == c) notifyRemoved(k);
}

}  // namespace

// Each node's own box is mapped straight into the target space instead of boxing a box at each
// level, which keeps rotated children tight. Invisible children count, masks do not.
Rectangle subtreeBounds(const DisplayObject& node, const Matrix& m, bool paint) {
    Rectangle r;
    Rectangle own = paint ? node.paintBounds() : node.contentBounds();
    if (own.width > 0 || own.height > 0) r = m.applyToRect(own);
    if (node.isContainer())
        for (auto& k : static_cast<const DisplayObjectContainer&>(node).children()) {
            if (k->isMask()) continue;
            Matrix km = m * k->localMatrix();
            if (!km.isFinite()) continue;
            r = r.united(subtreeBounds(*k, km, paint));
        }
    return r;
}

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() {
    // A counter, not a flag, because one object can mask several others.
    if (mask_) --mask_->maskOf_;
}

void DisplayObject::listenerAdded(const std::string& type) {
    // shared_from_this throws while the object is under construction or not held by a shared_ptr,
    // so the weak pointer is tested first.
    if (type == events::ENTER_FRAME && !weak_from_this().expired()) frameBroadcast().add(shared_from_this());
}

void DisplayObject::invalidate() {
    ++revision_;
    for (DisplayObject* n = this; n; n = n->parent_) n->dirty_ = true;
}

// A transform change leaves the object's own picture as it was; only what holds it is stale.
void DisplayObject::invalidateParent() {
    for (DisplayObject* n = parent_; n; n = n->parent_) n->dirty_ = true;
}

// NaN never equals the field, so it is stored every time; the isFinite checks in the bounds code
// are what handle it.
#define SETTER(name, field)                 \
    void DisplayObject::name(double v) {    \
        if (field == v) return;             \
        field = v;                          \
        invalidateParent();                 \
    }
SETTER(setX, x_)
SETTER(setY, y_)
SETTER(setScaleX, scaleX_)
SETTER(setScaleY, scaleY_)
SETTER(setRotation, rotation_)
#undef SETTER

void DisplayObject::setAlpha(double v) {
    // clamp would let NaN through, and NaN would then defeat the equality test below.
    v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
    if (alpha_ == v) return;
    alpha_ = v;
    invalidateParent();
}

void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    invalidateParent();
}

void DisplayObject::setCacheAsBitmap(bool v) {
    if (cacheAsBitmap_ != v) ++subtreeRevision_;
    cacheAsBitmap_ = v;
    if (!v) cache_.reset();
    invalidate();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    if (mask_ == m) return;
    // The count goes down before the pointer is replaced, since the assignment may destroy the old
    // mask.
    if (mask_) --mask_->maskOf_;
    mask_ = std::move(m);
    if (mask_) ++mask_->maskOf_;
    invalidateSubtree();
}

Matrix DisplayObject::localMatrix() const {
    // Scale applies first, then rotation; the position is written in afterwards, so it stays in
    // the parent's units.
    Matrix m = Matrix::rotationDegrees(rotation_) * Matrix::scaling(scaleX_, scaleY_);
    if (rotation_ == 0) m = Matrix::scaling(scaleX_, scaleY_);
    m.tx = x_;
    m.ty = y_;
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // Ancestors multiply from the left: a child at x 10 in a parent at x 100 with scaleX 2 has its
    // origin at 120.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix m;
    if (targetSpace && targetSpace != this) {
        // Goes up to the root and back down into the target, which assumes both share a root. A
        // target scaled to zero has no way back and gives an empty rectangle.
        Matrix target = targetSpace->concatenatedMatrix();
        if (!target.isInvertible()) return {};
        m = target.inverted() * concatenatedMatrix();
    }
    if (!m.isFinite()) return {};
    return subtreeBounds(*this, m);
}

double DisplayObject::width() const {
    Matrix m = localMatrix();
    return m.isFinite() ? subtreeBounds(*this, m).width : 0;
}
double DisplayObject::height() const {
    Matrix m = localMatrix();
    return m.isFinite() ? subtreeBounds(*this, m).height : 0;
}

void DisplayObject::setWidth(double w) {
    // Measured without this object's own scale: content 50 wide asked for 100 gets scale 2, or -2
    // if it was mirrored. Rotation is not considered, and empty content is left alone.
    Rectangle own = subtreeBounds(*this, Matrix{});
    if (own.width <= 0) return;
    double s = w / own.width;
    setScaleX(scaleX_ < 0 ? -s : s);
}

void DisplayObject::setHeight(double h) {
    Rectangle own = subtreeBounds(*this, Matrix{});
    if (own.height <= 0) return;
    double s = h / own.height;
    setScaleY(scaleY_ < 0 ? -s : s);
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }

Point DisplayObject::globalToLocal(Point p) const {
    Matrix m = concatenatedMatrix();
    if (!m.isInvertible()) return {0, 0};
    return m.inverted().apply(p);
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentShared() const { return parentWeak_.lock(); }

DisplayObject* DisplayObject::root() const {
    const DisplayObject* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<DisplayObject*>(n);
}

// Null unless the topmost ancestor is a Stage; walks the chain on each call.
Stage* DisplayObject::stage() const { return dynamic_cast<Stage*>(root()); }

bool DisplayObject::dispatchEvent(Event& event) {
    setTarget(event, this);
    // The path is fixed when the event starts; each object on it is held while it runs.
    std::vector<std::shared_ptr<DisplayObject>> path;
    if (!weak_from_this().expired()) path.push_back(self());
    if (event.bubbles())
        for (DisplayObject* p = parent_; p; p = p->parent_)
            if (!p->weak_from_this().expired()) path.push_back(p->self());
    if (path.empty()) {
        invokeListeners(event);
        return !event.isDefaultPrevented();
    }
    auto* mouse = dynamic_cast<MouseEvent*>(&event);
    for (auto& node : path) {
        if (mouse) {
            Point l = node->globalToLocal({mouse->stageX, mouse->stageY});
            mouse->localX = l.x;
            mouse->localY = l.y;
        }
        node->invokeListeners(event);
        if (event.propagationStopped()) break;
    }
    return !event.isDefaultPrevented();
}

// ---- containers

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere outlive the container and must not keep a dangling parent.
    for (auto& c : children_) {
        c->parent_ = nullptr;
        c->parentWeak_.reset();
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    int index = numChildren();
    // A child already here leaves its slot first, so with three children the last index is 2, not
    // 3.
    if (child && child->parent_ == this) --index;
    return addChildAt(std::move(child), index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child || child.get() == this) return child;
    // A container cannot hold one of its own ancestors.
    if (child->isContainer() && static_cast<DisplayObjectContainer*>(child.get())->contains(this)) return child;
    if (child->parent_ == this) {
        setChildIndex(child, index);
        return child;
    }
    // The old parent can fire removal events here, and their listeners can change this list, so
    // the index is clamped only afterwards.
    if (auto old = child->parentShared()) old->removeChild(child);
    else if (child->parent_) child->parent_->removeChild(child.get());
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    if (!weak_from_this().expired())
        child->parentWeak_ = std::static_pointer_cast<DisplayObjectContainer>(shared_from_this());
    child->invalidate();
    // Links are set before this, so listeners already see the new parent and stage.
    if (stage()) notifyAdded(child);
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child) {
    return removeChild(child.get());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // This copy keeps the child alive through its events and past the erase.
    auto child = children_[index];
    if (stage()) {
        notifyRemoved(child);
        // A listener may already have moved or removed it.
        index = getChildIndex(child.get());
        if (index < 0) return child;
    }
    detach(static_cast<std::size_t>(index));
    return child;
}

void DisplayObjectContainer::detach(std::size_t index) {
    auto child = children_[index];
    children_.erase(children_.begin() + static_cast<long>(index));
    child->parent_ = nullptr;
    child->parentWeak_.reset();
    // The stage redraws where the child was; the container's own drawing is unchanged.
    for (DisplayObject* n = this; n; n = n->parent_) n->dirty_ = true;
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) {
        std::size_t before = children_.size();
        removeChildAt(numChildren() - 1);
        if (children_.size() >= before) break;  // a listener put it back: stop rather than loop
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    int from = getChildIndex(child.get());
    if (from < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index) return;
    // The index counts positions after the removal: moving A to 2 in A, B, C gives B, C, A.
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, child);
    child->invalidateSubtree();
}

bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
    // Climbs from the object up, so the cost is its depth rather than the size of this subtree.
    for (const DisplayObject* n = obj; n; n = n->parent()) {
        if (n == this) return true;
    }
    return false;
}

// ---- sprites

Sprite::Sprite() = default;
// Defined here because unique_ptr needs the complete Graphics type, which the header only
// declares.
Sprite::~Sprite() = default;

Graphics& Sprite::graphics() {
    if (!graphics_) graphics_ = std::make_unique<Graphics>(this);
    return *graphics_;
}

Rectangle Sprite::contentBounds() const { return graphics_ ? graphics_->bounds() : Rectangle{}; }
bool Sprite::hitContent(Point local) const { return graphics_ && graphics_->hit(local); }
void Sprite::drawContent(RenderContext& ctx) {
    if (graphics_) graphics_->draw(ctx);
}

void Sprite::startDrag(bool lockCenter, std::optional<Rectangle> bounds) {
    // Off the stage a drag request does nothing.
    if (auto* s = stage()) s->beginDrag(this, lockCenter, bounds);
}

void Sprite::stopDrag() {
    if (auto* s = stage()) s->endDrag(this);
}

}  // namespace platform
