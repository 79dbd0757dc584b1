/*
 * Runs a timed cycle whose steps schedule one another through step_. start_shuffle picks a tile
 * and tile_flash blinks it away; after a pause resume_hightlight sets a deadline, highlight_tile
 * hops between visible tiles until then, and the tile it lands on last goes to tile_flash.
 * current_num_ carries the chosen tile from step to step, and visibility alone records which tiles
 * are left. setup_cover has to run before start_shuffle, which otherwise finds no tile and starts
 * nothing.
 */
#include "classes/vexlo/tiles/TileControl.h"

#include <string>

#include "classes/managers/Size.h"
#include "classes/vexlo/tiles/Tile.h"
#include "platform/core/Event.h"
#include "platform/core/Graphics.h"
#include "platform/core/Runtime.h"
#include "platform/tween/DelayedCall.h"
#include "tesmo/utils/ArrayControl.h"

namespace {
// Of the level's time, what the first tile and every tile's blink and vanish take, in ms.
constexpr double UNROAMED_MS = 5400 + 9000;
}  // namespace

TileControl::TileControl() {
    // Only to look at: touches go to what lies below.
    setMouseEnabled(false);
    setMouseChildren(false);
}

// The pending step targets this object, so it is killed before the object goes.
TileControl::~TileControl() { stop_shuffle(); }

void TileControl::setup_cover(const platform::Rectangle& rect) {
    double w = rect.width / 3, h = rect.height / 3;
    for (int i = 0; i < tile_amount; ++i) {
        // For i = 5 this gives row 1, col 2 and the frame "bonus_tile23".
        int row = i / 3;
        int col = i - 3 * row;
        std::string frame = "bonus_tile" + std::to_string(row + 1) + std::to_string(col + 1);
        auto tile = platform::make<Tile>(frame, platform::Rectangle{rect.x + col * w, rect.y + row * h, w, h});
        tiles_.push_back(tile);
        addChild(tile);
    }
    auto outline = platform::make<platform::Sprite>();
    double line = Size::sf(1);
    auto& g = outline->graphics();
    g.lineStyle(line, 0xFFFFFF, 1);
    g.drawRect(rect.x + line / 2, rect.y + line / 2, rect.width - line, rect.height - line);
    addChild(outline);
    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &TileControl::on_removed);
}

int TileControl::remaining() const {
    int n = 0;
    for (auto& t : tiles_) n += t->visible();
    return n;
}

// Takes the first visible tile in the order randomVector gives; the current tile can come up
// again. -1 means none is visible.
int TileControl::random_tile() const {
    for (int i : ArrayControl::randomVector(0, tile_amount - 1))
        if (i < static_cast<int>(tiles_.size()) && tiles_[i]->visible()) return i;
    return -1;
}

void TileControl::next(double seconds, void (TileControl::*step)()) {
    step_ = platform::DelayedCall::call(seconds, this, step);
}

void TileControl::start_shuffle(int seconds) {
    stop_shuffle();
    // For 120 seconds: (120000 - 14400) / 9 = 11733 ms of roaming per tile. Under 14.4 seconds it
    // is negative, so the deadline has already passed and a tile is highlighted once before it
    // blinks.
    wait_time_ = (seconds * 1000.0 - UNROAMED_MS) / tile_amount;
    current_num_ = random_tile();
    if (current_num_ < 0) return;
    flash_counter_ = 0;
    tile_flash();
}

void TileControl::tile_flash() {
    if (current_num_ < 0) return;
    auto& tile = tiles_[current_num_];
    // With FLASH_AMOUNT at 3 the toggles go hidden, shown, hidden, 0.2 s apart. A tile hidden in
    // mid-blink already counts as gone in remaining().
    tile->setVisible(!tile->visible());
    ++flash_counter_;
    if (flash_counter_ < FLASH_AMOUNT) {
        next(FLASH_TIME, &TileControl::tile_flash);
    } else {
        tile->setVisible(false);
        next(SHRINK_TIME, &TileControl::resume_hightlight);
    }
}

void TileControl::resume_hightlight() {
    if (remaining() == 0) {
        step_.reset();
        return;
    }
    watch_time_ = platform::runtime().now() + wait_time_;
    highlight_tile();
}

void TileControl::highlight_tile() {
    if (current_num_ >= 0) tiles_[current_num_]->highlight->setVisible(false);
    current_num_ = random_tile();
    if (current_num_ < 0) return;
    tiles_[current_num_]->highlight->setVisible(true);
    if (platform::runtime().now() < watch_time_) {
        next(CHANGE_TIME, &TileControl::highlight_tile);
    } else {
        flash_counter_ = 0;
        tile_flash();
    }
}

void TileControl::stop_shuffle() {
    if (step_) step_->kill();
    step_.reset();
}

void TileControl::on_removed(platform::Event&) {
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &TileControl::on_removed);
    stop_shuffle();
}
