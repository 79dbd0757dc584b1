// A representative phone frame at 1080 x 1920: a full-screen opaque picture, 60 smoothed
// pictures at fractional positions and scales, 20 text fields, 10 nine-slice panels and a
// masked region. BM_FullFrameCopy is the floor: read every figure as a multiple of it (it moves
// with the machine's load, the multiples much less).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Bitmap.h"
#include "platform/core/Graphics.h"
#include "platform/core/Stage.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {
std::shared_ptr<BitmapData> picture(int w, int h, int seed, bool transparent) {
    auto d = std::make_shared<BitmapData>(w, h, transparent);
    d->perlinNoise(w / 3.0, h / 3.0, 2, seed, false, true, BitmapData::Red | BitmapData::Green | BitmapData::Blue);
    if (transparent) {
        // Round the corners away so the picture has real alpha to blend.
        auto holder = make<Shape>();
        holder->graphics().beginFill(0, 1);
        holder->graphics().drawRect(0, 0, w, h);
        holder->graphics().drawRoundRect(0, 0, w, h, w / 2.0, h / 2.0);
        auto clear = std::make_shared<BitmapData>(w, h);
        clear->draw(*holder);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (clear->getPixel32(x, y) >> 24) d->setPixel32(x, y, 0);
    }
    return d;
}

enum Part { Background = 1, Pictures = 2, Texts = 4, Panels = 8, Masked = 16, All = 31 };

std::shared_ptr<Stage> buildFrame(int parts) {
    Fonts::registerFont("/usr/share/fonts/truetype/beteckna/BetecknaGS.ttf", "Futura Medium");
    Fonts::registerFont("/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf", "Impact");
    auto stage = Stage::create(1080, 1920);
    if (parts & Background) stage->addChild(make<Bitmap>(picture(1080, 1920, 1, false), PixelSnapping::Auto, true));

    auto icon = picture(120, 120, 2, true);
    for (int i = 0; i < 60 && (parts & Pictures); ++i) {
        auto b = make<Bitmap>(icon, PixelSnapping::Never, true);
        b->setX(13.37 + (i % 6) * 170.25);
        b->setY(101.5 + (i / 6) * 171.75);
        b->setScaleX(0.75 + (i % 5) * 0.11);
        b->setScaleY(0.75 + (i % 5) * 0.11);
        stage->addChild(b);
    }

    auto panelPic = picture(90, 90, 3, true);
    for (int i = 0; i < 10 && (parts & Panels); ++i) {
        auto p = make<NineSlice>(panelPic, Rectangle{30, 30, 30, 30});
        p->setX(40 + (i % 2) * 520);
        p->setY(200 + (i / 2) * 330);
        p->setWidth(480);
        p->setHeight(150 + i * 7.5);
        stage->addChild(p);
    }

    for (int i = 0; i < 20 && (parts & Texts); ++i) {
        auto t = make<TextField>();
        TextFormat f;
        f.font = i % 2 ? "Impact" : "Futura Medium";
        f.size = 48;
        f.color = 0xffffff;
        f.align = TextFormat::Center;
        t->setDefaultTextFormat(f);
        t->setMultiline(true);
        t->setWordWrap(true);
        t->setWidth(500);
        t->setHtmlText(i % 3 ? "Prize fund <b>12,500</b>" : "A bird in the hand<br/>is worth two in the bush");
        t->setX(40 + (i % 2) * 520);
        t->setY(60 + (i / 2) * 185);
        stage->addChild(t);
    }

    auto picArea = make<Sprite>();
    auto scene = make<Bitmap>(picture(640, 360, 4, false), PixelSnapping::Never, true);
    scene->setScaleX(1080.0 / 640);
    scene->setScaleY(1080.0 / 640);
    scene->setX(-20.5);
    picArea->addChild(scene);
    auto mask = make<Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRoundRect(0, 0, 1080, 607.5, 60);
    picArea->setY(1200);
    picArea->addChild(mask);
    picArea->setMask(mask);
    if (parts & Masked) stage->addChild(picArea);
    return stage;
}
}  // namespace

// One full-frame copy: 1080 x 1920 opaque pixels from one picture to another.
static void BM_FullFrameCopy(benchmark::State& state) {
    BitmapData from(1080, 1920, false, 0xff336699), to(1080, 1920, false);
    for (auto _ : state) {
        to.copyPixels(from, from.rect(), {0, 0});
        benchmark::DoNotOptimize(to.surface());
    }
}
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Everything drawn, every frame (what an unchanged frame cost before frames were drawn only
// where something changed).
static void BM_PhoneFrameFullRedraw(benchmark::State& state) {
    auto stage = buildFrame(static_cast<int>(state.range(0)));
    stage->setPartialRedraw(false);
    stage->render();
    for (auto _ : state) {
        auto& frame = stage->render();
        benchmark::DoNotOptimize(frame.surface());
    }
}
// The whole frame, then each part alone to see where the time goes.
BENCHMARK(BM_PhoneFrameFullRedraw)
    ->ArgName("parts")
    ->Arg(All)
    ->Arg(Background)
    ->Arg(Pictures)
    ->Arg(Texts)
    ->Arg(Panels)
    ->Arg(Masked)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The frame as the stage draws it when nothing changed.
static void BM_PhoneFrameUnchanged(benchmark::State& state) {
    auto stage = buildFrame(All);
    stage->render();
    for (auto _ : state) {
        auto& frame = stage->render();
        benchmark::DoNotOptimize(frame.surface());
    }
}
BENCHMARK(BM_PhoneFrameUnchanged)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One picture and one text moving by fractions of a pixel over the still frame.
static void BM_PhoneFrameOneMoving(benchmark::State& state) {
    auto stage = buildFrame(All);
    stage->render();
    auto picture = stage->getChildAt(20);
    auto text = stage->getChildAt(75);
    double step = 0.37;
    for (auto _ : state) {
        picture->setX(picture->x() + step);
        text->setY(text->y() + step);
        step = -step;
        auto& frame = stage->render();
        benchmark::DoNotOptimize(frame.surface());
    }
}
BENCHMARK(BM_PhoneFrameOneMoving)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The noise background the game makes at start (1080 x 1920, three octaves, blue only).
static void BM_NoiseBackground(benchmark::State& state) {
    BitmapData pixels(1080, 1920, false);
    for (auto _ : state) {
        pixels.perlinNoise(400, 400, 3, 417, false, true, BitmapData::Blue, false);
        benchmark::DoNotOptimize(pixels.surface());
    }
}
BENCHMARK(BM_NoiseBackground)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame with every element moving by a fraction of a pixel each frame, so nothing
// drawn last frame can be reused: the cost of a frame in the middle of a busy animation.
static void BM_PhoneFrameAllMoving(benchmark::State& state) {
    auto stage = buildFrame(All);
    stage->setPartialRedraw(state.range(0) != 0);
    stage->render();
    double step = 0.37;
    for (auto _ : state) {
        for (int i = 1; i < stage->numChildren(); ++i) {
            auto child = stage->getChildAt(i);
            child->setX(child->x() + step);
        }
        step = -step;
        auto& frame = stage->render();
        benchmark::DoNotOptimize(frame.surface());
    }
}
BENCHMARK(BM_PhoneFrameAllMoving)->ArgName("partial")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
