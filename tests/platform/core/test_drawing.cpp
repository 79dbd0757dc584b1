/*
 * Checks what the drawing classes put on screen and which object a touch reaches, by building
 * small scenes, rendering them in memory and reading pixels back. A scene hangs from a Stage;
 * calling render() draws it and returns the frame, and it also moves time forward for the caches
 * and for pictures that give up their pixels while unseen. Many tests therefore depend on how many
 * frames were rendered before a check. Pixel checks allow a distance of a step or two where
 * rounding may differ, and demand exact equality where two ways of drawing must agree. The helpers
 * at the top build coloured boxes, name touch targets and compare colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/core/Graphics.h"
#include "platform/core/Renderer.h"
#include "platform/core/Stage.h"

using namespace platform;

namespace {
// Draws the rectangle from the sprite's own origin and places it through setX and setY, so the
// position belongs to the transform and not to the shape. Tests can then move, scale or mirror a
// box without redrawing it. An alpha of 0 still leaves a filled shape, which the first hit test
// relies on.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h, double alpha = 1) {
    auto s = make<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x336699, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// Compares by address, because a stage is recognised by being the root and not by its name. The
// result is dereferenced when it is another object, so the scene has to give a target for the
// point asked.
std::string targetName(Stage& stage, double x, double y) {
    DisplayObject* t = stage.hitTarget(x, y);
    return t == &stage ? "stage" : t->name();
}

// Channel distance of two 0xAARRGGBB colours.
int colourDistance(std::uint32_t a, std::uint32_t b) {
    // Takes the largest difference over the four bytes, alpha included, and not their sum, so a
    // limit of 2 means that no channel is off by more than 2. For example 0xff0000ff against
    // 0xff000000 gives 255. The cast to int comes before the subtraction because unsigned values
    // would wrap below zero.
    int d = 0;
    for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)));
    return d;
}
}  // namespace

// Each row builds its own scene, touches one point and names the expected target. The points are
// picked so that a wrong rule gives another name, not just a missing one.
TEST(HitTest, Table) {
    // A 100 x 100 row under a mask that shows its top 40 pixels.
    auto maskedRow = [](Stage& s) {
        // The mask is on the display list here, beside the row and not inside it. Both start at
        // the origin, so a touch at y 60 is within the 100-pixel row but below the mask's 40
        // pixels and has to reach the stage, while y 20 lies in both.
        auto row = box("row", 0, 0, 100, 100);
        auto mask = make<Shape>();
        mask->graphics().beginFill(0);
        mask->graphics().drawRect(0, 0, 100, 40);
        s.addChild(mask);
        row->setMask(mask);
        s.addChild(row);
    };
    // The scene is kept as a function so that it can be built on a fresh stage when its row runs.
    // The text in what is printed on failure, since all rows share one assertion.
    struct Case {
        const char* what;
        std::function<void(Stage&)> build;
        double x, y;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"alpha-0 fill still takes touches", [](Stage& s) { s.addChild(box("blocker", 0, 0, 50, 50, 0)); }, 10, 10,
         "blocker"},
        {"outside every shape is the stage", [](Stage& s) { s.addChild(box("a", 0, 0, 50, 50)); }, 60, 60, "stage"},
        {"topmost wins",
         [](Stage& s) {
             // The boxes overlap from 20 to 50 on both axes, so the point 30, 30 lies in both and
             // the later child has to win.
             s.addChild(box("under", 0, 0, 50, 50));
             s.addChild(box("over", 20, 20, 50, 50));
         },
         30, 30, "over"},
        {"invisible is passed over",
         [](Stage& s) {
             s.addChild(box("under", 0, 0, 50, 50));
             s.addChild(box("hidden", 0, 0, 50, 50))->setVisible(false);
         },
         10, 10, "under"},
        {"mouseEnabled=false lets the touch fall through",
         [](Stage& s) {
             s.addChild(box("under", 0, 0, 50, 50));
             auto glass = box("glass", 0, 0, 50, 50);
             glass->setMouseEnabled(false);
             s.addChild(glass);
         },
         10, 10, "under"},
        {"mouseChildren=false makes the container the target",
         [](Stage& s) {
             // The touch lands on the label, a child with its own fill. With its children closed
             // to the mouse the button answers for them, although it has no graphics of its own.
             auto button = make<Sprite>();
             button->setName("button");
             button->addChild(box("label", 0, 0, 50, 20));
             button->setMouseChildren(false);
             s.addChild(button);
         },
         10, 10, "button"},
        {"a shape's hit goes to its container",
         [](Stage& s) {
             auto holder = make<Sprite>();
             holder->setName("holder");
             auto shape = make<Shape>();
             shape->graphics().beginFill(0);
             shape->graphics().drawCircle(25, 25, 20);
             holder->addChild(shape);
             s.addChild(holder);
         },
         25, 25, "holder"},
        {"a mask clips hit testing",
         maskedRow,
         10, 60, "stage"},
        {"inside the mask still hits",
         maskedRow,
         10, 20, "row"},
        {"a mask off the display list with shapes inside sits in the masked object's parent space",
         [](Stage& s) {
             // The holder's offset of 100 tells the two possible spaces apart. Placed in the
             // holder's space the mask covers x 100 to 150 and the touch at 120 hits; placed in
             // the stage's space it would cover 0 to 50 and the touch would be clipped away.
             auto holder = make<Sprite>();
             holder->setX(100);
             auto node = box("masked", 0, 0, 50, 50);
             auto mask = make<Sprite>();
             auto inner = make<Shape>();
             inner->graphics().beginFill(0);
             inner->graphics().drawRect(0, 0, 50, 50);
             mask->addChild(inner);
             node->setMask(mask);
             holder->addChild(node);
             s.addChild(holder);
         },
         120, 20, "masked"},
        {"a click-through container (both flags off) passes touches to what lies below",
         [](Stage& s) {
             s.addChild(box("under", 0, 0, 50, 50));
             // Closing the children alone would make the overlay the target, as with the button
             // above. Both flags have to be off for the touch to pass on to the box below.
             auto overlay = make<Sprite>();
             overlay->addChild(box("decor", 0, 0, 50, 50));
             overlay->setMouseEnabled(false);
             overlay->setMouseChildren(false);
             s.addChild(overlay);
         },
         10, 10, "under"},
        {"the ring's hole takes no touch",
         [](Stage& s) {
             auto ring = make<Sprite>();
             ring->setName("ring");
             // Both circles belong to one fill, so the inner one cuts a hole in the outer one. The
             // centre is within 20 pixels of the middle, inside both circles, and so counts as
             // outside the shape.
             ring->graphics().beginFill(0);
             ring->graphics().drawCircle(50, 50, 40);
             ring->graphics().drawCircle(50, 50, 20);
             s.addChild(ring);
         },
         50, 50, "stage"},
        {"scale 0 takes no touch",
         [](Stage& s) { s.addChild(box("flat", 0, 0, 50, 50))->setScaleX(0); }, 0, 10, "stage"},
        {"rotated and scaled child is hit where it is drawn",
         [](Stage& s) {
             // Scaling comes first, then the quarter turn, then the move, so a local point u, v
             // lands at 50 - v, 50 + 2u. The touch at 45, 70 is thus local 10, 5, the middle of
             // the 20 x 10 box. Without the turn the box would cover x 50 to 90 and miss it.
             auto b = box("turned", 50, 50, 20, 10);
             b->setRotation(90);
             b->setScaleX(2);
             s.addChild(b);
         },
         45, 70, "turned"},
    };
    for (auto& c : cases) {
        // A new stage per row keeps objects of one case from catching the touches of the next.
        auto stage = Stage::create(200, 200);
        c.build(*stage);
        EXPECT_EQ(targetName(*stage, c.x, c.y), c.expected) << c.what;
    }
}

// Follows one child through a parent that is moved and stretched, then mirrored. Seen from the
// parent the child's box stays 5, 5, 20 x 10; on the stage x becomes 10 + 2 * 5 = 20 and the width
// 2 * 20 = 40.
TEST(Geometry, BoundsSizeSettersAndPointConversion) {
    auto stage = Stage::create(200, 200);
    auto outer = make<Sprite>();
    outer->setX(10);
    outer->setScaleX(2);
    auto inner = box("inner", 5, 5, 20, 10);
    inner->setVisible(false);  // invisible children still count in bounds
    outer->addChild(inner);
    stage->addChild(outer);
    EXPECT_EQ(outer->getBounds(outer.get()), (Rectangle{5, 5, 20, 10}));
    EXPECT_EQ(outer->getBounds(stage.get()), (Rectangle{20, 5, 40, 10}));
    EXPECT_DOUBLE_EQ(outer->width(), 40);
    // The setter works out the scale from the unscaled content width: 80 / 20 = 4.
    outer->setWidth(80);
    EXPECT_DOUBLE_EQ(outer->scaleX(), 4);
    outer->setScaleX(-4);
    // The size gives 40 / 20 = 2, and the sign is taken from the scale before it. Dropping the
    // sign would turn a mirrored object back whenever its width is set.
    outer->setWidth(40);
    EXPECT_DOUBLE_EQ(outer->scaleX(), -2);  // keeps the mirror
    // The child's origin is at 5 in the parent, whose scale is now -2, so on the stage it lies at
    // 10 + -2 * 5 = 0. Going back divides by the scale, hence the small tolerance.
    Point g = inner->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(g.x, 10 - 10);
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

// The mirrored picture maps local x to 40 - x, so the blue half at 20 to 40 lands on 0 to 20 and
// the red half on 20 to 40. The mask ends at 30, which leaves x 25 red and cuts off x 35, although
// the picture reaches there too.
TEST(Drawing, MaskClipsAndMirroringFlips) {
    auto stage = Stage::create(100, 100);
    auto pic = std::make_shared<BitmapData>(40, 20, true, 0xffff0000);
    pic->fillRect({20, 0, 20, 20}, 0xff0000ff);  // left half red, right half blue
    auto bmp = make<Bitmap>(pic);
    bmp->setScaleX(-1);
    bmp->setX(40);  // mirrored in place: blue now on the left
    stage->addChild(bmp);
    auto mask = make<Shape>();
    mask->graphics().beginFill(0, 0);  // a mask's own alpha doesn't matter
    mask->graphics().drawRect(0, 0, 30, 20);
    stage->addChild(mask);
    bmp->setMask(mask);
    auto& frame = stage->render();
    EXPECT_LE(colourDistance(frame.getPixel32(5, 10), 0xff0000ff), 2);
    EXPECT_LE(colourDistance(frame.getPixel32(25, 10), 0xffff0000), 2);
    EXPECT_LE(colourDistance(frame.getPixel32(35, 10), 0xff000000), 2);  // outside the mask: stage colour
}

TEST(Drawing, NineSliceKeepsCornersAtScalesBelowAndAboveOne) {
    // A 30x30 picture: 10-pixel green corners, a red centre.
    auto pic = std::make_shared<BitmapData>(30, 30, true, 0xffff0000);
    // The first pair makes the list a list of int pairs, and an int variable may not narrow to
    // double inside braces, so the coordinates are cast.
    for (auto [x, y] : {std::pair{0, 0}, {20, 0}, {0, 20}, {20, 20}}) pic->fillRect({double(x), double(y), 10, 10}, 0xff00ff00);
    // 20 is exactly two 10-pixel corners side by side, so nothing remains between them. 200 leaves
    // 180 pixels for the middle. Plain stretching to 200 would give corners of about 67 pixels and
    // put green at 12, 12, where red is expected.
    for (double target : {20.0, 200.0}) {
        auto stage = Stage::create(220, 220);
        auto panel = make<NineSlice>(pic, Rectangle{10, 10, 10, 10});
        stage->addChild(panel);
        panel->setWidth(target);
        panel->setHeight(target);
        EXPECT_DOUBLE_EQ(panel->width(), target);
        auto& f = stage->render();
        if (target > 30) {
            // Corners stay 10 pixels: green just inside the corner, red just past it.
            EXPECT_LE(colourDistance(f.getPixel32(8, 8), 0xff00ff00), 2) << target;
            EXPECT_LE(colourDistance(f.getPixel32(12, 12), 0xffff0000), 2) << target;
            EXPECT_LE(colourDistance(f.getPixel32(int(target) - 3, int(target) - 3), 0xff00ff00), 2) << target;
            EXPECT_LE(colourDistance(f.getPixel32(int(target) - 12, int(target) - 12), 0xffff0000), 2) << target;
        } else {
            // Smaller than its corners: they shrink together and fill it, no centre left.
            EXPECT_LE(colourDistance(f.getPixel32(5, 5), 0xff00ff00), 2) << target;
            EXPECT_LE(colourDistance(f.getPixel32(14, 14), 0xff00ff00), 2) << target;
            EXPECT_LE(colourDistance(f.getPixel32(25, 25), 0xff000000), 2) << target;
        }
    }
}

// The three broken boxes are added before the good one, so an error that stopped the drawing or
// spoiled its state would also lose the green square. The pixel at 40, 40 lies where each broken
// box would be at an ordinary transform, and has to stay the stage's colour.
TEST(Drawing, BrokenTransformsAreSkippedWithoutBreakingTheFrame) {
    auto stage = Stage::create(50, 50);
    auto nanBox = box("nan", 0, 0, 50, 50);
    nanBox->setX(std::numeric_limits<double>::quiet_NaN());
    stage->addChild(nanBox);
    auto flat = box("flat", 0, 0, 50, 50);
    flat->setScaleY(0);
    stage->addChild(flat);
    auto infinite = box("inf", 0, 0, 50, 50);
    infinite->setScaleX(std::numeric_limits<double>::infinity());
    stage->addChild(infinite);
    auto fine = make<Sprite>();
    fine->graphics().beginFill(0x00ff00);
    fine->graphics().drawRect(10, 10, 10, 10);
    stage->addChild(fine);
    auto& f = stage->render();
    EXPECT_LE(colourDistance(f.getPixel32(15, 15), 0xff00ff00), 2);
    EXPECT_LE(colourDistance(f.getPixel32(40, 40), 0xff000000), 2);
}

// The squares overlap from x 10 to 20. Half of 0x33 over white gives a red of 153; if the alpha
// were applied to each child, the overlap would be covered twice and fall to 102. The second check
// makes sure that the squares are visible at all, as two white pixels would also be equal.
TEST(Drawing, TranslucentContainerIsComposedAsOneLayer) {
    auto stage = Stage::create(40, 20);
    stage->setColor(0xffffff);
    auto group = make<Sprite>();
    group->addChild(box("a", 0, 0, 20, 20));
    group->addChild(box("b", 10, 0, 20, 20));
    group->setAlpha(0.5);
    stage->addChild(group);
    auto& f = stage->render();
    // The overlap is no darker than either square alone.
    EXPECT_LE(colourDistance(f.getPixel32(15, 10), f.getPixel32(5, 10)), 2);
    EXPECT_GT(colourDistance(f.getPixel32(5, 10), 0xffffffff), 40);
}

// The copied block is 5 x 5 and lands on 5 to 10 in both directions, so 7, 7 lies inside it and 2,
// 2 keeps the green. The source is half transparent to tell replacing from blending: a blend over
// opaque green would end with full alpha.
TEST(BitmapData, CopyDrawFillAndFree) {
    auto src = std::make_shared<BitmapData>(10, 10, true, 0x80ff0000);
    auto dst = std::make_shared<BitmapData>(10, 10, true, 0xff00ff00);
    dst->copyPixels(*src, {0, 0, 5, 5}, {5, 5});
    EXPECT_LE(colourDistance(dst->getPixel32(7, 7), 0x80ff0000), 2);  // replaced, not blended
    EXPECT_EQ(dst->getPixel32(2, 2), 0xff00ff00u);

    // Drawing a subtree through a mirroring matrix.
    auto s = make<Sprite>();
    s->setX(999);  // the source's own position is not used
    s->graphics().beginFill(0x0000ff);
    s->graphics().drawRect(0, 0, 3, 10);
    auto snap = std::make_shared<BitmapData>(10, 10);
    // The matrix maps x to 10 - x, so the strip from 0 to 3 comes out at 7 to 10. Were the
    // sprite's own x of 999 added, nothing would land in the picture.
    snap->draw(*s, Matrix{-1, 0, 0, 1, 10, 0});
    EXPECT_EQ(snap->getPixel32(8, 5), 0xff0000ffu);
    EXPECT_EQ(snap->getPixel32(1, 5), 0x00000000u);

    auto stage = Stage::create(10, 10);
    stage->addChild(make<Bitmap>(snap));
    // The bitmap on the stage still holds the picture, so rendering has to cope with one that has
    // been freed. The pixel checked was blue before, and now the stage's black shows.
    snap->dispose();
    EXPECT_TRUE(snap->disposed());
    snap->fillRect({0, 0, 10, 10}, 0xffffffff);  // does nothing
    EXPECT_EQ(stage->render().getPixel32(8, 5), 0xff000000u);
}

TEST(BitmapData, PerlinNoiseIsSeededWritesOnlyChosenChannelsAndStitches) {
    // The pictures a and b share seed 7 and must agree in every pixel; c has seed 8 and must
    // differ in more than half of them. The contrast check keeps a nearly flat result from
    // passing.
    BitmapData a(64, 64, true), b(64, 64, true), c(64, 64, true);
    a.perlinNoise(16, 16, 3, 7, true, true, BitmapData::Green);
    b.perlinNoise(16, 16, 3, 7, true, true, BitmapData::Green);
    c.perlinNoise(16, 16, 3, 8, true, true, BitmapData::Green);
    int differs = 0, minG = 255, maxG = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint32_t p = a.getPixel32(x, y);
            ASSERT_EQ(p, b.getPixel32(x, y));
            ASSERT_EQ(p & 0xffff00ffu, 0xff000000u);  // only green written, opaque
            int g = (p >> 8) & 0xff;
            minG = std::min(minG, g);
            maxG = std::max(maxG, g);
            if (p != c.getPixel32(x, y)) ++differs;
        }
    EXPECT_GT(differs, 64 * 64 / 2);
    EXPECT_GT(maxG - minG, 60);
    // Stitched: the left column continues from the right one as smoothly as neighbours do.
    int seam = 0, inner = 0;
    // The edge columns 63 and 0 are compared like the neighbours 31 and 32 in the middle, which
    // gives a measure of how fast this noise changes. The margin of 12 allows for the two places
    // differing in steepness.
    for (int y = 0; y < 64; ++y) {
        seam = std::max(seam, colourDistance(a.getPixel32(0, y), a.getPixel32(63, y)));
        inner = std::max(inner, colourDistance(a.getPixel32(31, y), a.getPixel32(32, y)));
    }
    EXPECT_LE(seam, inner + 12);
}

// Tells reuse from redrawing by the identity of the cached surface: the same pointer after a move
// means that the picture was kept. The pixel checks then show that it is drawn at its new place,
// and that new graphics of the same size still replace it.
TEST(Drawing, CachedAsBitmapRedrawsOnlyWhenItsContentChanges) {
    auto stage = Stage::create(40, 40);
    auto piece = box("piece", 0, 0, 10, 10);
    piece->setCacheAsBitmap(true);
    stage->addChild(piece);
    stage->render();
    auto* first = piece->bitmapCache().get();
    ASSERT_NE(first, nullptr);
    // The surface pointer is saved before the second render and compared with the one read anew
    // from the sprite, so the check doesn't rely on the first cache object still being there.
    auto* surface = first->surface;
    piece->setX(20);  // moving it reuses the picture
    auto& f = stage->render();
    EXPECT_EQ(piece->bitmapCache()->surface, surface);
    EXPECT_LE(colourDistance(f.getPixel32(25, 5), 0xff336699), 2);
    piece->graphics().clear();
    piece->graphics().beginFill(0xff0000);
    piece->graphics().drawRect(0, 0, 10, 10);
    EXPECT_LE(colourDistance(stage->render().getPixel32(25, 5), 0xffff0000), 2);
}

TEST(Drawing, StillPicturesDrawnFromTheirDeviceCacheMatchDirectDrawingAndFollowChanges) {
    auto pic = std::make_shared<BitmapData>(16, 16, true, 0xff2080ff);
    pic->fillRect({0, 0, 8, 8}, 0xffff4000);
    auto panelPic = std::make_shared<BitmapData>(30, 30, true, 0xff00c040);
    auto stage = Stage::create(120, 120);
    // The odd positions and scales make the picture fall between device pixels, where drawing
    // through a cache could most easily differ from drawing directly. The bitmap reaches from
    // about 10 to 48 across and 8 to 38 down, the panel from 50.5 to 106 and 60.25 to 101.25, so
    // the later points 25, 25 and 75, 80 lie well inside.
    auto bmp = make<Bitmap>(pic, PixelSnapping::Never, true);
    bmp->setX(10.3);
    bmp->setY(7.6);
    bmp->setScaleX(2.37);
    bmp->setScaleY(1.91);
    bmp->setAlpha(0.8);
    stage->addChild(bmp);
    auto panel = make<NineSlice>(panelPic, Rectangle{10, 10, 10, 10});
    panel->setX(50.5);
    panel->setY(60.25);
    panel->setWidth(55.5);
    panel->setHeight(41);
    stage->addChild(panel);

    // Copies the pixels out, as render() returns a reference and the frames are compared after
    // later renders.
    auto snapshot = [&] {
        auto& f = stage->render();
        std::vector<std::uint32_t> px;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) px.push_back(f.getPixel32(x, y));
        return px;
    };
    auto direct = snapshot();  // first sight: drawn directly
    snapshot();                // second: the picture is kept
    // The third frame is compared with the first, because the second is the one that builds the
    // kept picture. Rendering twice and comparing those would say less about the cache.
    auto cached = snapshot();
    int worst = 0;
    for (std::size_t i = 0; i < direct.size(); ++i) worst = std::max(worst, colourDistance(direct[i], cached[i]));
    EXPECT_LE(worst, 1);

    // New pixels in the picture show at once, not the kept copy.
    pic->fillRect({0, 0, 16, 16}, 0xff000000);
    panelPic->fillRect({0, 0, 30, 30}, 0xffffffff);
    auto& f = stage->render();
    EXPECT_LE(colourDistance(f.getPixel32(25, 25), 0xff000000), 2);
    EXPECT_LE(colourDistance(f.getPixel32(75, 80), 0xffffffff), 2);
}

namespace {
// One scene on a stage: pictures, panels, shapes, a mask, a cached group, a translucent group.
struct Scene {
    std::shared_ptr<Stage> stage;
    std::shared_ptr<BitmapData> pic = std::make_shared<BitmapData>(16, 12, true, 0xc02080ff);
    std::shared_ptr<BitmapData> panelPic = std::make_shared<BitmapData>(30, 30, true, 0xff00c040);
    std::shared_ptr<Sprite> layer = make<Sprite>(), group = make<Sprite>(), cached = make<Sprite>();
    std::shared_ptr<Bitmap> bmp;
    std::shared_ptr<NineSlice> panel;
    std::shared_ptr<Sprite> a = box("a", 10, 10, 20, 14), b = box("b", 60.5, 40.25, 18, 18, 0.7);
    std::shared_ptr<Sprite> c = box("c", 2, 3, 12, 9), d = box("d", 20, 6, 10, 10);
    std::shared_ptr<Shape> mask = make<Shape>();

    explicit Scene(bool partial) {
        stage = Stage::create(120, 100);
        stage->setColor(0x202020);
        // This switch is the one thing that may differ between two scenes compared pixel by pixel;
        // all else in the constructor has to stay the same for both.
        stage->setPartialRedraw(partial);
        pic->fillRect({0, 0, 8, 6}, 0xffff4000);
        bmp = make<Bitmap>(pic, PixelSnapping::Never, true);
        bmp->setX(30.3);
        bmp->setY(50.6);
        bmp->setScaleX(2.37);
        bmp->setScaleY(1.91);
        panel = make<NineSlice>(panelPic, Rectangle{10, 10, 10, 10});
        panel->setX(5.5);
        panel->setY(70.25);
        panel->setWidth(40.5);
        stage->addChild(layer);
        layer->addChild(a);
        layer->addChild(bmp);
        layer->addChild(panel);
        layer->addChild(b);
        group->setX(70);
        group->setY(5);
        group->addChild(c);
        group->addChild(d);
        stage->addChild(group);
        cached->addChild(box("e", 0, 0, 14, 8));
        cached->setX(85.5);
        cached->setY(70);
        cached->setCacheAsBitmap(true);
        stage->addChild(cached);
        // The mask is drawn here but neither added nor set, so the first frames go without it
        // until a step attaches it to the group.
        mask->graphics().beginFill(0);
        mask->graphics().drawCircle(20, 20, 14);
    }
};

// Reads row by row, so equal vectors mean equal pictures provided that the sizes match.
std::vector<std::uint32_t> pixelsOf(BitmapData& f) {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) px.push_back(f.getPixel32(x, y));
    return px;
}
}  // namespace

// Drawing only what changed gives the very pixels of drawing everything, frame after frame.
TEST(Drawing, PartialRedrawMatchesFullRedrawThroughEveryKindOfChange) {
    // One scene redraws what changed and the other redraws all, and both go through the same
    // steps. The second is the reference, so no expected pixels need to be written down.
    Scene part(true), full(false);
    struct Step {
        const char* what;
        std::function<void(Scene&)> change;
        bool small;  // expected to redraw only a small part of the screen
    };
    auto same = [](Scene&) {};
    // The steps build on one another: the mask is reshaped after the step that sets it, and the
    // removed box stays away. Inserting or moving a step changes the scene for those after it.
    // Runs of small moves and of still frames are there to take pictures in and out of their
    // caches.
    std::vector<Step> steps = {
        {"first frame", same, false},
        {"nothing changed", same, true},
        {"a sub-pixel move", [](Scene& s) { s.a->setX(11.4); }, true},
        {"still again", same, true},
        {"a picture moves", [](Scene& s) { s.bmp->setX(33.7); }, true},
        {"and moves", [](Scene& s) { s.bmp->setX(34.1); s.panel->setY(71.6); }, true},
        {"and moves on", [](Scene& s) { s.bmp->setX(36.45); s.panel->setY(72.9); }, true},
        {"stopped", same, true},
        {"stopped, kept picture", same, true},
        {"alpha", [](Scene& s) { s.b->setAlpha(0.3); }, true},
        {"a child added", [](Scene& s) { s.layer->addChild(box("new", 40, 20, 9, 9)); }, true},
        {"a child added below", [](Scene& s) { s.layer->addChildAt(box("under", 12, 12, 30, 4), 0); }, true},
        {"a child removed", [](Scene& s) { s.layer->removeChild(s.a); }, true},
        {"restacked", [](Scene& s) { s.group->setChildIndex(s.c, 1); }, true},
        {"a mask set", [](Scene& s) { s.group->addChild(s.mask); s.group->setMask(s.mask); }, true},
        {"the mask moves", [](Scene& s) { s.mask->setX(-5.5); }, true},
        {"the mask reshaped",
         [](Scene& s) {
             s.mask->graphics().clear();
             s.mask->graphics().beginFill(0);
             s.mask->graphics().drawRect(0, 0, 25, 12);
         },
         true},
        {"masked content moves", [](Scene& s) { s.d->setY(2); }, true},
        {"the mask goes", [](Scene& s) { s.group->setMask(nullptr); }, true},
        {"pixels of a shown picture", [](Scene& s) { s.pic->fillRect({4, 4, 6, 4}, 0xff00ff00); }, true},
        {"a panel resized", [](Scene& s) { s.panel->setWidth(50); }, true},
        {"inside a cached group", [](Scene& s) { s.cached->addChild(box("f", 6, 2, 5, 5)); }, true},
        {"the cached group moves", [](Scene& s) { s.cached->setX(80.25); }, true},
        {"a translucent group", [](Scene& s) { s.group->setAlpha(0.5); }, true},
        {"hidden", [](Scene& s) { s.b->setVisible(false); }, true},
        {"shown", [](Scene& s) { s.b->setVisible(true); }, true},
        {"rotated", [](Scene& s) { s.panel->setRotation(12); }, true},
        {"the stage colour", [](Scene& s) { s.stage->setColor(0x102030); }, false},
        {"a whole layer removed", [](Scene& s) { s.stage->removeChild(s.layer); }, false},
        {"nothing again", same, true},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(part);
        step.change(full);
        auto& p = part.stage->render();
        auto& f = full.stage->render();
        // Equality is exact here, since an error of one step left at the edge of a redrawn region
        // would show as a seam and could build up over frames.
        EXPECT_EQ(pixelsOf(p), pixelsOf(f));
        // Adds up the regions and counts any overlap twice, so the limit of half the 12000 pixels
        // is on the strict side. Steps not marked small are left unchecked and may redraw any
        // amount.
        double area = 0;
        for (auto& r : part.stage->changedRegions()) area += r.width * r.height;
        if (step.small) {
            EXPECT_LT(area, 120 * 100 / 2);
        }
    }
}

TEST(Drawing, AMovingPictureOnceStoppedLooksLikeOneThatNeverMoved) {
    // The panel is placed relative to the bitmap, 20 to the left and 15 down. With x 30.3 and y
    // 50.6 that gives 10.3 and 65.6, the starting values the moving loop uses for it, so both
    // scenes end at the same place.
    auto build = [](double x, double y) {
        Scene s(true);
        s.bmp->setX(x);
        s.bmp->setY(y);
        s.bmp->setAlpha(0.8);
        s.panel->setX(x - 20);
        s.panel->setY(y + 15);
        return s;
    };
    Scene moved = build(30.3, 50.6);
    // The moves are uneven fractions of a pixel, each rendered, so the pictures are drawn at many
    // sub-pixel offsets before they stop at 5.9.
    for (double dx : {0.0, 0.4, 1.15, 2.7, 3.35, 5.9}) {
        moved.bmp->setX(30.3 + dx);
        moved.bmp->setY(50.6 - dx / 3);
        moved.panel->setX(10.3 + dx);
        moved.panel->setY(65.6 - dx / 3);
        moved.stage->render();
    }
    Scene still = build(30.3 + 5.9, 50.6 - 5.9 / 3);
    for (int i = 0; i < 3; ++i) {
        auto& a = moved.stage->render();
        auto& b = still.stage->render();
        // The first frame is rendered but not compared: the moved scene has just stopped and the
        // still one is drawn for the first time, so their caches may be at different stages. From
        // the next frame on nothing of the movement may remain.
        if (i > 0) {
            EXPECT_EQ(pixelsOf(a), pixelsOf(b)) << "frame " << i << " after stopping";
        }
    }
}

TEST(Drawing, AnUnchangedFrameIsNotDrawnAndWhatHidesUnderTheBackdropCostsNothing) {
    auto stage = Stage::create(60, 40);
    auto under = box("under", 5, 5, 10, 10);
    stage->addChild(under);
    // The backdrop sits inside a layer, not first on the stage.
    auto layer = make<Sprite>();
    // Made without transparency and as large as the stage, so it hides all that lies below it.
    // That is what lets a move underneath count as no change.
    auto back = make<Bitmap>(std::make_shared<BitmapData>(60, 40, false, 0xff405060));
    layer->addChild(back);
    auto top = box("top", 30, 10, 10, 10);
    layer->addChild(top);
    stage->addChild(layer);
    stage->render();
    EXPECT_TRUE(stage->frameChanged());
    stage->render();
    EXPECT_FALSE(stage->frameChanged());
    under->setX(20);  // hidden by the backdrop
    stage->render();
    EXPECT_FALSE(stage->frameChanged());
    top->setX(32);
    stage->render();
    ASSERT_TRUE(stage->frameChanged());
    // The count is asserted before the first region is read, as an empty list would make the index
    // invalid. The box went from 30..40 to 32..42, so the two places together span 30 to 42 and 10
    // to 20. With 2 pixels around them that gives x 28 to 44 and y 8 to 22, hence 16 x 14.
    ASSERT_EQ(stage->changedRegions().size(), 1u);
    EXPECT_EQ(stage->changedRegions()[0], (Rectangle{28, 8, 16, 14}));
    // The box below was moved to x 20 while hidden, and those frames drew nothing. It must appear
    // at the new place, so its position may not be lost along with the skipped drawing.
    back->setVisible(false);  // what was under it shows again
    EXPECT_LE(colourDistance(stage->render().getPixel32(25, 10), 0xff336699), 2);
}

// The noise's pixels stay exactly what they were when it was first written (the game's
// background is drawn from them): a checksum per kind of noise.
TEST(BitmapData, PerlinNoisePixelsStayTheSame) {
    struct Case {
        int w, h;
        double baseX, baseY;
        int octaves, seed;
        bool stitch, fractal, transparent;
        unsigned channels;
        bool gray;
        std::uint64_t sum;
    };
    // The rows vary the choices together: stitching, fractal sum, transparency, gray output, a
    // base that isn't whole, and a base larger than the picture. A changed sum means changed
    // pixels, so the sums may be replaced only if the background is meant to look different.
    const Case cases[] = {
        {90, 160, 40, 40, 3, 417, false, true, false, BitmapData::Blue, false, 1629055647223476069ull},
        {64, 48, 16, 9.5, 4, 7, true, false, true, BitmapData::Red | BitmapData::Alpha, false, 7078217476529034115ull},
        {33, 17, 5, 5, 2, 3, false, false, true, BitmapData::Green, true, 13280130053506849783ull},
        {50, 30, 200, 200, 1, 999, true, true, false, BitmapData::Red | BitmapData::Green | BitmapData::Blue, false, 17667255613679588687ull},
    };
    for (auto& c : cases) {
        BitmapData d(c.w, c.h, c.transparent);
        d.perlinNoise(c.baseX, c.baseY, c.octaves, c.seed, c.stitch, c.fractal, c.channels, c.gray);
        // Mixes in one whole pixel at a time and multiplies after it, so the order of the pixels
        // counts as well as their values. The unsigned product wraps at 64 bits by definition,
        // which gives the same sum on each platform.
        std::uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) h = (h ^ d.getPixel32(x, y)) * 1099511628211ull;
        EXPECT_EQ(h, c.sum) << c.w << "x" << c.h << " seed " << c.seed;
    }
}

namespace {
// A picture with a pattern in every pixel, made again by its remake, which counts its calls.
struct Remade {
    int remakes = 0;
    // Red follows x and green follows y, so a shifted, swapped or partly restored picture is
    // noticed. At 6 x 5 red runs to 200 and green to 120; from a width of 8 on, x * 40 would no
    // longer fit in a byte. Pixel 2, 2 is 0xff503c40, clearly not the stage's black.
    static std::shared_ptr<BitmapData> pattern(int w, int h) {
        auto d = std::make_shared<BitmapData>(w, h, true, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) d->setPixel32(x, y, 0xff000000u | std::uint32_t(x * 40) << 16 | std::uint32_t(y * 30) << 8 | 0x40);
        return d;
    }
    std::shared_ptr<BitmapData> make(int w = 6, int h = 5) {
        auto d = pattern(w, h);
        // The function keeps a pointer to this object for its counter, so the object has to stay
        // in place and outlive the picture. Here the tests declare it before the picture, which is
        // then released first.
        d->setRemake([this, w, h] {
            ++remakes;
            return pattern(w, h);
        });
        return d;
    }
};

// The stage need not contain the picture under test. Rendering an empty one is enough for pictures
// elsewhere to count as unseen, and several tests below use it that way.
void frames(Stage& stage, int n) {
    for (int i = 0; i < n; ++i) stage.render();
}
constexpr int kIdle = 100;  // more frames than a picture nothing shows keeps its pixels
}  // namespace

// A decoded picture nothing shows gives its pixels back, and shows the very same pixels again.
TEST(BitmapData, APictureNothingShowsLetsItsPixelsGoAndShowsTheSameOnceBack) {
    // Each way of hiding is paired with the way of showing again. Both functions also run on a
    // second stage with an ordinary picture, which then serves as the reference.
    struct Case {
        const char* what;
        std::function<void(Stage&, std::shared_ptr<Bitmap>&)> hide, show;
    };
    const std::vector<Case> cases = {
        {"off the stage", [](Stage&, std::shared_ptr<Bitmap>&) {},
         [](Stage& s, std::shared_ptr<Bitmap>& b) { s.addChild(b); }},
        {"hidden",
         [](Stage& s, std::shared_ptr<Bitmap>& b) {
             b->setVisible(false);
             s.addChild(b);
         },
         [](Stage&, std::shared_ptr<Bitmap>& b) { b->setVisible(true); }},
        {"off the screen, drawn in full frames too",
         [](Stage& s, std::shared_ptr<Bitmap>& b) {
             b->setX(500);
             s.addChild(b);
         },
         [](Stage&, std::shared_ptr<Bitmap>& b) { b->setX(3.5); }},
        {"scaled, shown from its device cache once back",
         [](Stage& s, std::shared_ptr<Bitmap>& b) {
             b->setScaleX(1.7);
             b->setX(-100);
             s.addChild(b);
         },
         [](Stage&, std::shared_ptr<Bitmap>& b) { b->setX(3.5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Remade r;
        auto data = r.make();
        auto picture = make<Bitmap>(data, PixelSnapping::Never, true);
        auto stage = Stage::create(30, 20);
        c.hide(*stage, picture);
        // The revision marks changes of the pixels. Letting them go and making them again must
        // leave it alone, or caches built from the same picture would be thrown away for nothing.
        std::uint64_t revision = data->revision();
        for (int i = 0; i < kIdle; ++i) {
            // Every tenth frame is drawn in full, so the picture off the screen is also passed
            // over by complete redraws and not just left out because nothing changed. Such a pass
            // must not count as showing it.
            if (i % 10 == 0) stage->invalidateFrame();
            stage->render();
        }
        EXPECT_FALSE(data->holdsPixels());
        EXPECT_FALSE(data->disposed());
        EXPECT_EQ(r.remakes, 0);

        c.show(*stage, picture);
        auto reference = make<Bitmap>(Remade::pattern(6, 5), PixelSnapping::Never, true);
        auto same = Stage::create(30, 20);
        c.hide(*same, reference);
        c.show(*same, reference);
        // Three frames cover direct drawing, the building of the device cache and drawing from it.
        // The count of one remake after them shows that the pixels are kept while the picture is
        // on screen.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pixelsOf(stage->render()), pixelsOf(same->render())) << "frame " << i;
        EXPECT_EQ(r.remakes, 1);
        EXPECT_EQ(data->revision(), revision);
        EXPECT_TRUE(data->holdsPixels());
    }
}

TEST(BitmapData, APictureOnScreenKeepsItsPixels) {
    Remade r;
    auto data = r.make();
    auto stage = Stage::create(30, 20);
    auto picture = make<Bitmap>(data, PixelSnapping::Never, true);
    picture->setScaleX(1.5);  // drawn from its device cache: the pixels are not read each frame
    stage->addChild(picture);
    // Runs three times as long as an unseen picture needs to lose its pixels. Being drawn from a
    // cache has to count as being shown, even though the picture's own pixels are not touched.
    frames(*stage, 3 * kIdle);
    EXPECT_TRUE(data->holdsPixels());
    EXPECT_EQ(r.remakes, 0);
}

// Once its pixels changed, a picture is its own: they are never let go nor replaced by a remake.
TEST(BitmapData, ChangedPixelsAreKeptAndNeverRemade) {
    auto other = std::make_shared<BitmapData>(6, 5, true, 0xff123456);
    auto drawn = box("drawn", 0, 0, 2, 2);
    // Each change is made to reach the pixel 1, 1, the one compared afterwards. The copy and the
    // drawings are shifted by 1, 1 for that reason, and the noise fills the whole picture.
    const std::vector<std::pair<const char*, std::function<void(BitmapData&)>>> changes = {
        {"setPixel32", [](BitmapData& d) { d.setPixel32(1, 1, 0xff123456); }},
        {"fillRect", [](BitmapData& d) { d.fillRect({1, 1, 1, 1}, 0xff123456); }},
        {"copyPixels", [&](BitmapData& d) { d.copyPixels(*other, {0, 0, 1, 1}, {1, 1}); }},
        {"draw a picture", [&](BitmapData& d) { d.draw(*other, Matrix{1, 0, 0, 1, 1, 1}, false); }},
        {"draw a display object", [&](BitmapData& d) { d.draw(*drawn, Matrix{1, 0, 0, 1, 1, 1}); }},
        {"perlinNoise", [](BitmapData& d) { d.perlinNoise(4, 4, 1, 3, false, true); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Remade r;
        auto data = r.make();
        change(*data);
        std::uint32_t changed = data->getPixel32(1, 1);
        // Makes sure that the change really altered the pixel. Otherwise a remade picture would
        // look the same as a kept one and the checks below would prove little.
        EXPECT_NE(changed, Remade::pattern(6, 5)->getPixel32(1, 1));
        EXPECT_FALSE(data->remakeable());
        auto stage = Stage::create(30, 20);
        frames(*stage, kIdle);
        EXPECT_TRUE(data->holdsPixels());
        EXPECT_EQ(data->getPixel32(1, 1), changed);
        EXPECT_EQ(r.remakes, 0);
    }
}

// A change to a picture whose pixels were let go starts from the remade pixels.
TEST(BitmapData, ReadingOrChangingALetGoPictureRemakesItFirst) {
    Remade r;
    auto data = r.make();
    auto stage = Stage::create(30, 20);
    frames(*stage, kIdle);
    ASSERT_FALSE(data->holdsPixels());
    auto copy = std::make_shared<BitmapData>(6, 5, true, 0);
    // Being the source of a copy counts as reading, so it brings the pixels back. The picture
    // stays remakeable after a mere read, which is why another idle spell lets them go again.
    copy->copyPixels(*data, data->rect(), {0, 0});
    EXPECT_EQ(pixelsOf(*copy), pixelsOf(*Remade::pattern(6, 5)));
    EXPECT_EQ(r.remakes, 1);

    frames(*stage, kIdle);
    ASSERT_FALSE(data->holdsPixels());
    // One pixel is written while the picture is empty. The comparison covers all 30, so it would
    // also catch a write into blank pixels whose other 29 were lost.
    data->setPixel32(0, 0, 0xffffffff);
    auto expected = Remade::pattern(6, 5);
    expected->setPixel32(0, 0, 0xffffffff);
    EXPECT_EQ(pixelsOf(*data), pixelsOf(*expected));
    EXPECT_EQ(r.remakes, 2);
}

TEST(BitmapData, ALetGoPictureThatCannotBeMadeTheSameStaysFreed) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<BitmapData>()> remake;
    };
    // A remake has to match in size and transparency to be taken. The last row throws, and the
    // exception may not leave render(); its lambda names the return type because a body that just
    // throws would deduce void.
    const std::vector<Case> cases = {
        {"nothing", [] { return nullptr; }},
        {"another size", [] { return Remade::pattern(7, 5); }},
        {"an opaque picture", [] { return std::make_shared<BitmapData>(6, 5, false, 0xff00ff00); }},
        {"a failure", []() -> std::shared_ptr<BitmapData> { throw std::runtime_error("no memory"); }},
    };
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<DisplayObject>(std::shared_ptr<BitmapData>)>>>
        shows = {
            {"bitmap", [](std::shared_ptr<BitmapData> d) { return make<Bitmap>(d); }},
            {"scaled bitmap",
             [](std::shared_ptr<BitmapData> d) {
                 auto b = make<Bitmap>(d, PixelSnapping::Never, true);
                 b->setScaleX(2.5);
                 return b;
             }},
            {"nine-slice panel",
             [](std::shared_ptr<BitmapData> d) {
                 // The slice grid leaves margins of 2 on all four sides of the 6 x 5 picture: 6 -
                 // 2 - 2 across and 5 - 2 - 1 down.
                 auto n = make<NineSlice>(d, Rectangle{2, 2, 2, 1});
                 n->setScaleX(3);
                 return n;
             }},
            {"bitmap fill",
             [](std::shared_ptr<BitmapData> d) {
                 auto s = make<Shape>();
                 s->graphics().beginBitmapFill(d);
                 s->graphics().drawRect(0, 0, 6, 5);
                 return s;
             }},
        };
    // Runs all 16 pairs, since each kind of object fetches its picture's pixels in its own way.
    // The point 2, 2 lies inside the drawn area in all four, so black there means that nothing was
    // drawn.
    for (const auto& c : cases)
        for (const auto& [how, show] : shows) {
            SCOPED_TRACE(std::string(c.what) + ", " + how);
            auto data = Remade::pattern(6, 5);
            data->setRemake(c.remake);
            auto stage = Stage::create(30, 20);
            frames(*stage, kIdle);
            stage->addChild(show(data));
            EXPECT_EQ(stage->render().getPixel32(2, 2), 0xff000000u);  // the stage's colour
            EXPECT_TRUE(data->disposed());
            EXPECT_EQ(data->getPixel32(2, 2), 0u);
        }
    // A picture disposed of while let go is never made again.
    Remade r;
    auto data = r.make();
    auto stage = Stage::create(30, 20);
    frames(*stage, kIdle);
    // Disposing is final even when there are no pixels to free at that moment. The read below
    // gives 0 and must not call the remake, as the counter shows.
    data->dispose();
    EXPECT_TRUE(data->disposed());
    EXPECT_EQ(data->getPixel32(2, 2), 0u);
    EXPECT_EQ(r.remakes, 0);
}

// A picture made later is not made while nothing shows it, and once shown looks like the
// picture made at once; one whose making fails draws nothing.
TEST(BitmapData, ADeferredPictureIsMadeAtItsFirstShowing) {
    int makes = 0;
    auto data = BitmapData::deferred(6, 5, true, [&makes] {
        ++makes;
        return Remade::pattern(6, 5);
    });
    // The size comes from the arguments, so layout can use it before the picture exists. It holds
    // no pixels and yet isn't disposed, which tells waiting apart from freed.
    EXPECT_EQ(data->width(), 6);
    EXPECT_EQ(data->height(), 5);
    EXPECT_FALSE(data->holdsPixels());
    EXPECT_FALSE(data->disposed());
    auto picture = make<Bitmap>(data, PixelSnapping::Never, true);
    picture->setX(3.5);
    auto stage = Stage::create(30, 20);
    frames(*stage, 3);
    EXPECT_EQ(makes, 0);

    stage->addChild(picture);
    auto reference = make<Bitmap>(Remade::pattern(6, 5), PixelSnapping::Never, true);
    reference->setX(3.5);
    auto same = Stage::create(30, 20);
    same->addChild(reference);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pixelsOf(stage->render()), pixelsOf(same->render())) << "frame " << i;
    EXPECT_EQ(makes, 1);
    EXPECT_TRUE(data->holdsPixels());

    // Making it gives another size: it stays empty and says it is freed.
    auto wrong = BitmapData::deferred(6, 5, true, [] { return Remade::pattern(7, 5); });
    stage->removeChildren();
    stage->addChild(make<Bitmap>(wrong, PixelSnapping::Never, true));
    // The temporary stage lives until the end of this statement, and pixelsOf copies the frame
    // before that. Keeping the returned reference instead would leave it pointing at a destroyed
    // stage.
    const auto blank = pixelsOf(Stage::create(30, 20)->render());
    EXPECT_EQ(pixelsOf(stage->render()), blank);
    EXPECT_TRUE(wrong->disposed());
    // An empty size counts as disposed from the start, before any attempt at making it.
    EXPECT_TRUE(BitmapData::deferred(0, 5, true, [] { return Remade::pattern(1, 5); })->disposed());
}
