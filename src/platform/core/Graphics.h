#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/core/Geometry.h"

namespace platform {

class BitmapData;

// Vector drawing: shapes drawn between beginFill and endFill form one even-odd filled path
// (two circles make a ring); strokes follow the line style in force when a shape is drawn.
class Graphics {
public:
    explicit Graphics(DisplayObject* owner) : owner_(owner) {}

    void clear();
    void beginFill(unsigned rgb, double alpha = 1.0);
    // The picture fills the shapes, placed by the matrix; repeat tiles it, smooth filters it.
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, Matrix m = {}, bool repeat = true, bool smooth = false);
    void endFill();
    // thickness 0 draws a hairline; a negative one (or no call) draws no stroke.
    void lineStyle(double thickness = -1, unsigned rgb = 0, double alpha = 1.0);

    void drawRect(double x, double y, double w, double h);
    // ellipseW/ellipseH: the size of the ellipse that rounds each corner.
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = -1);
    void drawCircle(double cx, double cy, double r);
    void drawEllipse(double x, double y, double w, double h);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);  // quadratic

    bool empty() const { return groups_.empty(); }
    Rectangle bounds() const;
    bool hit(Point p) const;
    void draw(RenderContext& ctx) const;
    // The filled outline as the current cairo path (masks clip with it).
    void appendFillPath(cairo_t* cr) const;

private:
    struct Segment {
        enum Kind { Move, Line, Curve, Close } kind;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    struct Stroke {
        double thickness = -1;
        unsigned rgb = 0;
        double alpha = 1;
    };
    struct Item {
        std::vector<Segment> segments;
        Stroke stroke;
    };
    struct Fill {
        bool hasFill = false;
        unsigned rgb = 0;
        double alpha = 1;
        std::shared_ptr<BitmapData> bitmap;
        Matrix bitmapMatrix;
        bool repeat = true;
        bool smooth = false;
        std::vector<Item> items;
    };
    Fill& currentGroup();
    Item& openItem();
    void addClosedItem(std::vector<Segment> segs);
    void changed();
    static void appendItem(cairo_t* cr, const Item& item);

    DisplayObject* owner_;
    std::vector<Fill> groups_;
    Fill pendingFill_;
    bool fillOpen_ = false;
    Stroke stroke_;
    bool penOpen_ = false;  // an open moveTo/lineTo item is being extended
    double penX_ = 0, penY_ = 0;
    mutable std::optional<Rectangle> boundsCache_;
};

// A display object that only draws vector graphics.
class Shape : public DisplayObject {
public:
    Shape() : graphics_(this) {}
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rectangle contentBounds() const override { return graphics_.bounds(); }
    bool hitContent(Point local) const override { return graphics_.hit(local); }
    void drawContent(RenderContext& ctx) override { graphics_.draw(ctx); }

private:
    Graphics graphics_;
};

}  // namespace platform
