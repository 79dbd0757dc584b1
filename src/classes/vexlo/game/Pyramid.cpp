/*
 * Lays out numbered boxes as three stacked faces each and slides prize strips across their rows.
 * create must come first, because the strips take their size from the spacing and screen width it
 * stores. enable_pyramid_layer then picks the row that listens for clicks, and a click goes
 * through btn_clicked, which highlights the box and sends its number on signal. The three face
 * vectors share one index, running from the highest box down.
 */
#include "classes/vexlo/game/Pyramid.h"

#include <cmath>
#include <string>

#include "classes/Embed.h"
#include "classes/ImpactFont.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/BasicText.h"
#include "platform/core/Event.h"
#include "platform/core/Graphics.h"
#include "platform/tween/DisplayTween.h"

namespace {

// The leftmost and rightmost box numbers of rows 1 (top) to 5 (bottom).
constexpr int kLeftmost[] = {15, 13, 10, 6, 1};
constexpr int kRightmost[] = {15, 14, 12, 9, 5};

constexpr unsigned kNumberColour = 0xFFCC00;
constexpr unsigned kAmountColour = 0xFAE445;

// The size is set on the inner picture and the holder keeps its own scale, so a number added to
// the holder is not stretched with the picture.
std::shared_ptr<platform::Sprite> face(const char* type, double side) {
    auto picture = Embed::getAssetAsSprite(std::string("btn_pyramid_") + type, Embed::CENTER);
    if (picture->width() > 0 && picture->height() > 0) {
        picture->setWidth(side);
        picture->setHeight(side);
    }
    auto holder = platform::make<platform::Sprite>();
    holder->addChild(picture);
    holder->setMouseChildren(false);
    return holder;
}

}  // namespace

Pyramid::Pyramid() { addEventListener(platform::events::REMOVED_FROM_STAGE, this, &Pyramid::onRemoved); }

Pyramid::~Pyramid() {
    for (auto& t : stripTweens_)
        if (t) t->kill();
}

// Box 8 falls between 6 and 9, which is row 4. A number outside 1 to 15 gives 0, which centreOf
// turns into the origin.
int Pyramid::rowOf(int box) {
    for (int r = 1; r <= LAYERS; ++r)
        if (box >= kLeftmost[r - 1] && box <= kRightmost[r - 1]) return r;
    return 0;
}

platform::Point Pyramid::centreOf(int box) const {
    int r = rowOf(box);
    if (r == 0) return {};
    int h = s_ / 2;
    // c counts boxes leftwards from the row's right end, which lies half a box further right with
    // each row down. With s_ 100, box 6 is in row 4 with c 3, so x is 150 - 300 = -150 and y is
    // 400 - 50 = 350.
    int c = kRightmost[r - 1] - box;
    return {double((r - 1) * h - c * s_), double(r * s_ - h)};
}

void Pyramid::create(int s) {
    s_ = s;
    screenWidth_ = Size::stageWidth();
    // Faces are a tenth larger than the spacing, so neighbours overlap slightly.
    const double side = 1.1 * s;
    for (int i = 0; i < BOXES; ++i) {
        int box = BOXES - i;
        platform::Point at = centreOf(box);

        auto open = face("active", side);
        auto number = platform::make<BasicText>(std::to_string(box),
                                                TextInfo{.size = 30, .color = kNumberColour, .font = ImpactFont::fontName});
        number->setX(-std::floor(number->width() / 2));
        number->setY(-std::floor(number->height() / 2));
        open->addChild(number);
        open->setName(std::to_string(box));

        auto chosen = face("highlight", side);
        chosen->setVisible(false);
        // Only the open face takes the mouse, and it stays mouse-enabled even at alpha 0; whether
        // a box answers depends on its listener.
        chosen->setMouseEnabled(false);

        auto locked = face("inactive", side);
        locked->setAlpha(0);
        locked->setMouseEnabled(false);

        for (auto* f : {&open, &chosen, &locked}) {
            (*f)->setX(at.x);
            (*f)->setY(at.y);
        }
        activeVec.push_back(open);
        highlightVec.push_back(chosen);
        inactiveVec.push_back(locked);
    }
    // The open faces lie above the others.
    for (auto& f : inactiveVec) addChild(f);
    for (auto& f : highlightVec) addChild(f);
    for (auto& f : activeVec) addChild(f);
}

void Pyramid::create_strips(const std::array<std::string, LAYERS>& amounts) {
    // Strips are built once; a second call leaves the first amounts in place.
    if (!strips_.empty()) return;
    const double w = screenWidth_;
    for (int k = 1; k <= LAYERS; ++k) {
        auto strip = platform::make<platform::Sprite>();
        strip->graphics().beginFill(0xFFFFFF, 0.5);
        strip->graphics().drawRect(0, 0, w, 0.92 * s_);
        strip->graphics().endFill();
        // A black copy under the coloured one, as a shadow.
        for (unsigned colour : {0x000000u, kAmountColour}) {
            auto text = platform::make<BasicText>(
                amounts[k - 1], TextInfo{.size = 35, .color = colour, .font = ImpactFont::fontName, .multi = true});
            text->setX(std::floor((w - text->width()) / 2));
            // The coloured copy sits Size::sf(1) lower than the black one, which leaves the black
            // showing along its upper edge.
            text->setY(std::floor((s_ - text->height()) / 2) + (colour == kAmountColour ? Size::sf(1) : 0));
            strip->addChild(text);
        }
        strip->setMouseChildren(false);
        strip->setMouseEnabled(false);
        strip->setX(stripHiddenX(k));
        // Layer 1 lands on the bottom row, four spacings down, and layer 5 on the top row.
        strip->setY((LAYERS - k) * s_ + Size::sf(3));
        addChild(strip);
        strips_.push_back(strip);
    }
}

double Pyramid::stripShownX() const { return std::floor(-screenWidth_ / 2.0); }

// Odd layers wait on the right and even ones on the left. On a 320 wide screen a shown strip
// starts at -160, and a hidden one at 480 or -480.
double Pyramid::stripHiddenX(int layer) const { return (layer % 2 == 1 ? 1.5 : -1.5) * screenWidth_; }

// With the_row 3, rows 3 to 5 look open, only row 3 listens, and strips 1 and 2 slide over rows 5
// and 4.
void Pyramid::enable_pyramid_layer(int the_row) {
    for (int i = 0; i < static_cast<int>(activeVec.size()); ++i) {
        int row = rowOf(BOXES - i);
        bool open = row >= the_row;
        // Open or locked is kept in alpha, while highlighting uses visibility. Because the two are
        // separate, remove_highlight_btn brings back whichever face was left opaque here.
        activeVec[i]->setAlpha(open ? 1 : 0);
        inactiveVec[i]->setAlpha(open ? 0 : 1);
        listen(i, row == the_row);
    }
    // Strip k covers row 6 - k: those under the open row slide in.
    for (int k = 1; k <= LAYERS; ++k)
        if (the_row <= LAYERS - k) show_strip(k);
}

void Pyramid::show_strip(int layer) { slideStrip(layer, stripShownX()); }

void Pyramid::remove_strips() {
    // A slide still under way is ended first, so that it does not drive the same x as the new one.
    for (auto& t : stripTweens_)
        if (t && t->active()) t->finish(false);
    for (int k = 1; k <= static_cast<int>(strips_.size()); ++k) slideStrip(k, stripHiddenX(k));
}

void Pyramid::slideStrip(int layer, double x) {
    // Before create_strips the list is empty, so enable_pyramid_layer can run without strips and
    // its slides are skipped here.
    if (layer < 1 || layer > static_cast<int>(strips_.size())) return;
    stripTweens_[layer - 1] = platform::Tween::to(strips_[layer - 1], SLIDE_TIME, {{"x", x}});
}

void Pyramid::highlight_btn(int box_index) {
    // Index 0 means box 1, which is stored last, at 14. The check below ignores numbers outside
    // the pyramid and calls made before create.
    int i = BOXES - 1 - box_index;
    if (i < 0 || i >= static_cast<int>(activeVec.size())) return;
    activeVec[i]->setVisible(false);
    inactiveVec[i]->setVisible(false);
    highlightVec[i]->setVisible(true);
}

void Pyramid::remove_highlight_btn(int box_index) {
    int i = BOXES - 1 - box_index;
    if (i < 0 || i >= static_cast<int>(activeVec.size())) return;
    activeVec[i]->setVisible(true);
    inactiveVec[i]->setVisible(true);
    highlightVec[i]->setVisible(false);
}

void Pyramid::listen(int index, bool on) {
    auto& open = activeVec[index];
    if (on) {
        open->addEventListener(platform::events::CLICK, this, &Pyramid::btn_clicked);
    } else {
        open->removeEventListener(platform::events::CLICK, this, &Pyramid::btn_clicked);
    }
}

void Pyramid::btn_clicked(platform::Event& e) {
    auto* open = e.currentTargetAs<platform::DisplayObject>();
    for (int i = 0; i < static_cast<int>(activeVec.size()); ++i)
        if (activeVec[i].get() == open) {
            int box = BOXES - i;
            // The chosen face is set before the signal goes out, so a listener may change or undo
            // it. Returning straight after the dispatch means the face list is not read again once
            // listeners have run.
            highlight_btn(box - 1);
            signal.dispatch(box);
            return;
        }
}

void Pyramid::onRemoved(platform::Event& e) {
    // Only the pyramid's own removal counts; an event targeting another object must not tear it
    // down.
    if (e.target() != this) return;
    removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &Pyramid::onRemoved);
    signal.removeAll();
    for (int i = 0; i < static_cast<int>(activeVec.size()); ++i) listen(i, false);
    for (auto& t : stripTweens_)
        if (t) t->kill();
}
