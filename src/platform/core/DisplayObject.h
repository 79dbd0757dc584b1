#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"

typedef struct _cairo cairo_t;

namespace platform {

class DisplayObjectContainer;
class Stage;

// What a node needs to draw its own content: the cairo context already holds the node's
// full transform; alpha is the product of the node's and its ancestors' alpha.
struct RenderContext {
    cairo_t* cr = nullptr;
    double alpha = 1.0;
    bool asMask = false;  // drawing a mask: coverage only, alpha ignored
};

class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    template <class T = DisplayObject>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }  // degrees
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setScaleX(double v);
    void setScaleY(double v);
    void setRotation(double degrees);
    void setAlpha(double v);
    void setVisible(bool v);

    // Shown size: the bounds in the parent's space. Setting one scales to that size (a text
    // field resizes its box instead).
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Bounds of this object and its children in the space of targetSpace (own space for null).
    Rectangle getBounds(const DisplayObject* targetSpace = nullptr) const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    Matrix localMatrix() const;
    Matrix concatenatedMatrix() const;  // to the root's space

    // Clips drawing and hit testing to the mask's shape; the mask itself is not drawn.
    std::shared_ptr<DisplayObject> mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);
    bool isMask() const { return maskOf_ > 0; }

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v);

    DisplayObjectContainer* parent() const { return parent_; }
    std::shared_ptr<DisplayObjectContainer> parentShared() const;
    Stage* stage() const;
    DisplayObject* root() const;

    // Sends the event to this object; bubbling events go on to each ancestor up to the stage.
    bool dispatchEvent(Event& event) override;
    using EventDispatcher::dispatchEvent;

    // --- for subclasses and the renderer ---
    virtual bool isContainer() const { return false; }
    // Can be the target of pointer events; a hit on a non-interactive object goes to its parent.
    virtual bool isInteractive() const { return false; }
    virtual Rectangle contentBounds() const { return {}; }
    // Where the content may paint: its bounds unless it draws beyond them.
    virtual Rectangle paintBounds() const { return contentBounds(); }
    virtual bool hitContent(Point local) const { return contentBounds().contains(local.x, local.y); }
    virtual void drawContent(RenderContext& ctx) {}
    // Something this object draws changed: caches above it are stale.
    void invalidate();
    void invalidateParent();
    bool dirty() const { return dirty_; }
    void clearDirty() { dirty_ = false; }
    // Changes whenever this object's own drawing changes (not its children's, not its place).
    virtual std::uint64_t drawRevision() const { return revision_; }
    // False while drawing it again with nothing changed would give other pixels (a kept picture
    // is made on the next sight): the stage then draws it again next frame.
    virtual bool drawSettled() const { return true; }
    // Where its own drawing now differs from what it drew at revision `shown`, in its own
    // space, when shown through the device matrix m; null when it cannot tell (all of it is
    // drawn again). A playing clip whose still artwork stays put answers with what moved.
    virtual std::optional<std::vector<Rectangle>> changedSince(std::uint64_t shown, const Matrix& m) {
        (void)shown;
        (void)m;
        return std::nullopt;
    }
    // On screen this frame: pictures it draws keep their pixels at hand.
    virtual void markShown() {}
    // Everything this object shows must be drawn again (its stacking or clipping changed).
    void invalidateSubtree() {
        ++subtreeRevision_;
        invalidate();
    }
    std::uint64_t subtreeRevision() const { return subtreeRevision_; }

    // What the stage saw of this object when it last drew it (device space), so a frame draws
    // only what changed.
    struct DrawRecord {
        Matrix m;
        double alpha = 0;
        std::uint64_t revision = 0, subtree = 0, mask = 0;
        Rectangle own, all;  // its own drawing; with everything it holds
        std::uint64_t stamp = 0;
        int seq = 0, lastSeq = 0;  // draw order of itself and of the last thing it holds
        bool covered = false;      // under an opaque full-screen picture
    };
    DrawRecord& drawRecord() { return record_; }

    // Renderer-owned cache for cacheAsBitmap.
    struct BitmapCache;
    std::unique_ptr<BitmapCache>& bitmapCache() { return cache_; }

protected:
    void listenerAdded(const std::string& type) override;

private:
    friend class DisplayObjectContainer;
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
    bool cacheAsBitmap_ = false;
    bool dirty_ = true;
    std::uint64_t revision_ = 0, subtreeRevision_ = 0;
    DrawRecord record_;
    int maskOf_ = 0;
    std::shared_ptr<DisplayObject> mask_;
    DisplayObjectContainer* parent_ = nullptr;
    std::weak_ptr<DisplayObjectContainer> parentWeak_;
    std::unique_ptr<BitmapCache> cache_;
};

class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    bool isContainer() const override { return true; }
    bool isInteractive() const override { return true; }

    // Adding a child that has a parent moves it. Returns the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Null when the object is not a child of this one.
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    bool contains(const DisplayObject* obj) const;  // itself or a descendant
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

private:
    void detach(std::size_t index);
    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
};

class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;
    // Graphics of a sprite are drawn under its children.
    class Graphics& graphics();
    const class Graphics* graphicsIfAny() const { return graphics_.get(); }

    Rectangle contentBounds() const override;
    bool hitContent(Point local) const override;
    void drawContent(RenderContext& ctx) override;

    // Drag with the pointer: the centre (lockCenter) or the grabbed point follows it,
    // clamped to bounds in the parent's space.
    void startDrag(bool lockCenter = false, std::optional<Rectangle> bounds = std::nullopt);
    void stopDrag();

private:
    std::unique_ptr<class Graphics> graphics_;
};

// Bounds of a node's content and children (not masks) through m; with paint, of what they
// paint (the renderer's groups and caches).
Rectangle subtreeBounds(const DisplayObject& node, const Matrix& m, bool paint = false);

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}

}  // namespace platform
