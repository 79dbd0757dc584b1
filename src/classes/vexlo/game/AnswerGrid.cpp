/*
 * Builds the word puzzle's play area and runs its input. setup lays everything out, and start_game
 * then lets words and buzzer listen. A press lifts a word and watches it each frame until the
 * stage reports the release, which puts it in the bar or back in its cell. A word's answer_num is
 * its place in the bar, counted from 1, or -1 outside it; answer_bar_amount_ counts the settled
 * words, and amount_addition_ is 1 while a dragged word needs room. After a change to either,
 * calc_hitarea must run before auto_position_answers, which reads the places it makes.
 */
#include "classes/vexlo/game/AnswerGrid.h"

#include <algorithm>
#include <cmath>

#include "classes/Embed.h"
#include "classes/managers/AnalyticsManager.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/game/HintButton.h"
#include "classes/vexlo/game/WordButton.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/tween/DisplayTween.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/utils/ArrayControl.h"

namespace {
using platform::Rectangle;

constexpr double COVER_SLIDE_S = 0.25;
constexpr double COVER_WAIT_S = 0.2;
constexpr double PLACEHOLDER_ALPHA = 0.3;
constexpr double RED_IDLE_ALPHA = 0.8;

// The puzzle file's separators all split alike; items keep their spaces, and an empty item is
// a word with no text.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> items;
    std::string item;
    for (char c : text) {
        if (c == ',' || c == '.' || c == '|') {
            items.push_back(std::move(item));
            // A moved-from string has an unspecified value, so it is cleared before the next item
            // is collected.
            item.clear();
        } else {
            item += c;
        }
    }
    items.push_back(std::move(item));
    return items;
}

double centreX(const Rectangle& r) { return r.x + r.width / 2; }
double centreY(const Rectangle& r) { return r.y + r.height / 2; }
}  // namespace

int AnswerGrid::BTN_PADDING() { return Size::sf(5); }
int AnswerGrid::BTN_SPEED() { return Size::sf(30); }

AnswerGrid::AnswerGrid() = default;

AnswerGrid::~AnswerGrid() {
    // Nothing of the grid may run once it has gone, whoever still holds its pieces.
    if (auto s = watched_stage_.lock()) s->removeEventListener(platform::events::MOUSE_UP, this, &AnswerGrid::mouse_up);
    for (auto* t : {&flight_, &cover_slide_})
        if (*t) (*t)->kill();
    if (cover_return_) cover_return_->kill();
}

void AnswerGrid::setup(std::string_view answer_str, std::string_view word_str, int word_limit,
                       const Rectangle& space, const Rectangle& timer_rect, int timebar_height, bool pyramid) {
    pyramid_ = pyramid;
    screen_w_ = Size::stageWidth();
    answer_x = static_cast<int>(timer_rect.width / 2);
    answer_y = Size::sf(2);
    answer_h = static_cast<int>(timer_rect.height) - Size::sf(2);
    build_words(answer_str, word_str, word_limit);

    int margin = Size::sf(20);
    panel_ = {double(margin), double(timebar_height + margin), screen_w_ - 2 * margin,
              space.height - timebar_height - 2 * margin};
    // A short words list still keeps the level's rows, so the grid looks the same.
    int cells = std::max(static_cast<int>(options_.size()), word_limit);
    // Three words to a row, rounded up, plus a top row for the hint button: 10 cells give (10 + 2)
    // / 3 + 1 = 5 rows.
    rows_ = (cells + 2) / 3 + 1;
    cell_w_ = static_cast<int>(panel_.width / 3);
    cell_h_ = static_cast<int>(panel_.height / rows_);
    btn_width_ = cell_w_ - Size::sf(10);
    btn_height_ = cell_h_ - Size::sf(10);

    for (auto& btn : options_) {
        btn->create(cell_w_, cell_h_ - Size::sf(10) / 2.0);
        btn->setup_size(btn_width_, btn_height_);
        addChild(btn);
    }
    place_in_cells(true);

    hint_ = platform::make<HintButton>(Rectangle{0, 0, panel_.width - Size::sf(10), double(btn_height_)}, pyramid_);
    hint_->setX(std::trunc(screen_w_ / 2));
    hint_->setY(panel_.y + btn_height_ / 2.0);
    // The balance must exceed the price; one that only equals it leaves the button dimmed and
    // without a listener.
    if (CurrencyManager::currency() > CurrencyManager::hint_price(pyramid_)) {
        hint_->addEventListener(platform::events::CLICK, this, &AnswerGrid::show_hint);
    } else {
        hint_->setAlpha(0.5);
    }
    addChild(hint_);

    int pad = BTN_PADDING();
    bounds_ = {double(pad), space.y - timer_rect.height, screen_w_ - 2 * pad,
               double(Size::stageHeightAd()) - space.y - 2 * pad};

    amount_demo_ = platform::make<platform::Sprite>();
    amount_demo_->setMouseEnabled(false);
    amount_demo_->setMouseChildren(false);
    // splitWords returns at least one item even for empty text, so k is never zero in the division
    // below.
    int k = static_cast<int>(answer_words_.size());
    int w = std::min(static_cast<int>(screen_w_ / k), btn_width_);
    int left = answer_x - (k * w) / 2;
    for (int j = 0; j < k; ++j) {
        auto box = Embed::getAssetAsSprite9Grid("btn_next_down",
                                                Rectangle{double(left + j * w), double(answer_y), double(w), double(answer_h)});
        box->setAlpha(PLACEHOLDER_ALPHA);
        amount_demo_->addChild(box);
    }
    addChild(amount_demo_);

    build_cover(space, timer_rect.height);
    // The order matters: auto_position_answers needs the places from calc_hitarea and also sets
    // the visibility of amount_demo_, while red_norm_ exists only after build_cover. The cover is
    // added last so that it lies over the words and the hint.
    calc_hitarea();
    auto_position_answers();
    red_norm_->setAlpha(RED_IDLE_ALPHA);
    addChild(cover_);

    addEventListener(platform::events::REMOVED_FROM_STAGE, this, &AnswerGrid::on_removed);
    watching_ = true;
}

void AnswerGrid::build_words(std::string_view answer_str, std::string_view word_str, int word_limit) {
    answer_words_ = splitWords(answer_str);
    options_.clear();
    int n = 0;
    for (const auto& word : answer_words_) {
        options_.push_back(platform::make<WordButton>(word, n, n + 1, true));
        ++n;
    }
    auto words = splitWords(word_str);
    // The answer's words always go in, even beyond the limit; distractors only fill what is left.
    // With a limit of 12 and 3 answer words, up to 9 are drawn.
    int wanted = word_limit - static_cast<int>(answer_words_.size());
    if (wanted <= 0) return;
    // A list shorter than the grid gives what it has.
    auto order = ArrayControl::randomVector(0, static_cast<int>(words.size()) - 1);
    int take = std::min(wanted, static_cast<int>(order.size()));
    for (int i = 0; i < take; ++i) {
        options_.push_back(platform::make<WordButton>(words[order[i]], n, -1, false));
        ++n;
    }
}

void AnswerGrid::place_in_cells(bool moveGridWords) {
    auto cells = ArrayControl::createVector(0, static_cast<int>(options_.size()) - 1);
    // Cells are filled in order with words taken in random order, so no two words share a cell.
    // For i = 4, row and col are both 1; row + 1 then skips the hint's row, giving the middle cell
    // of the second word row.
    auto order = ArrayControl::randomizeVector(cells);
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto& btn = options_[order[i]];
        int row = static_cast<int>(i) / 3;
        int col = static_cast<int>(i) - 3 * row;
        int x = static_cast<int>(panel_.x) + col * cell_w_ + cell_w_ / 2;
        int y = static_cast<int>(panel_.y) + (row + 1) * cell_h_ + cell_h_ / 2;
        // Words in the bar, pressed or flying keep their place; only where they go back changes.
        if (moveGridWords && btn->answer_num == -1 && !btn->moving) {
            btn->setup_pos(x, y);
        } else {
            btn->setup_return_pos(x, y);
        }
    }
}

void AnswerGrid::build_cover(const Rectangle& space, double barHeight) {
    double coverH = space.height - barHeight;
    cover_ = platform::make<platform::Sprite>();
    cover_->setMouseChildren(false);
    cover_->addChild(Embed::getAssetAsSprite9Grid("silver_panel", Rectangle{space.x, barHeight, space.width, coverH}));
    double side = 0.85 * std::min(space.width, coverH);
    // Both pictures get the same size and centre, so swapping their visibility looks like the
    // button going down.
    for (auto* red : {&red_norm_, &red_down_}) {
        *red = Embed::getAssetAsSprite(red == &red_norm_ ? "red_button_norm" : "red_button_down", Embed::CENTER);
        (*red)->setWidth(side);
        (*red)->setHeight(side);
        (*red)->setX(centreX(space));
        (*red)->setY(barHeight + coverH / 2);
        cover_->addChild(*red);
    }
    red_down_->setVisible(false);
    red_norm_->setName("buzzer");  // scripts find it by name
    slide_w_ = space.width;
}

void AnswerGrid::calc_hitarea() {
    // An empty bar still gets one place, so there is something to drop the first word on.
    int n = std::max(1, answer_bar_amount_ + amount_addition_);
    // Places are as wide as a grid button until the screen runs out. On a 640 wide screen with 200
    // wide buttons, two places are 200 each and start 200 left of answer_x, while four shrink to
    // 160 each.
    double p = std::min(screen_w_ / n, double(btn_width_));
    int total = static_cast<int>(n * p);
    int first = answer_x - total / 2;
    places_.clear();
    for (int i = 0; i < n; ++i) places_.push_back({std::trunc(first + i * p), double(answer_y), p, double(answer_h)});
}

void AnswerGrid::auto_position_answers() {
    for (auto& btn : options_) {
        // Held and flying words are skipped, since the drag or the tween is setting their
        // position.
        if (btn->answer_num <= -1 || btn->moving) continue;
        // addition draws a word one place further right without changing its answer_num: number 2
        // with addition 1 lands at index 2, the third place. It is used up here, so mouse_monitor
        // sets it again on each frame that needs the gap.
        int idx = btn->answer_num + btn->addition - 1;
        btn->addition = 0;
        if (idx < 0 || idx >= static_cast<int>(places_.size())) continue;
        const Rectangle& place = places_[idx];
        btn->setup_size(place.width - BTN_PADDING(), answer_h);
        btn->setX(centreX(place));
        btn->setY(centreY(place));
    }
    // The faint boxes show only while the bar is empty and no dragged word is over it.
    amount_demo_->setVisible(answer_bar_amount_ + amount_addition_ == 0);
}

// Tests the centre of the held word against the places. A hit also changes state: it writes the
// word's answer_num and sets amount_addition_ to 1, which both callers rely on.
bool AnswerGrid::over_answer_grid() {
    if (!active_) return false;
    double x = active_->x(), y = active_->y();
    int last = static_cast<int>(places_.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const Rectangle& p = places_[i];
        bool inBand = y > p.y && y < p.bottom();
        // The end places reach out sideways without limit, so a word dropped beside the bar but
        // level with it joins at that end.
        bool across = (x > p.x && x < p.right()) || (i == last && x > p.x) || (i == 0 && x < p.x);
        if (inBand && across) {
            active_->answer_num = i + 1;
            amount_addition_ = 1;
            return true;
        }
    }
    return false;
}

void AnswerGrid::finish_flight() {
    if (flight_ && flight_->active()) flight_->finish();
    flight_.reset();
}

void AnswerGrid::tween_answer(const std::shared_ptr<WordButton>& btn) {
    // flight_ holds a single tween, so an earlier flight is brought to its end before its handle
    // is replaced.
    finish_flight();
    int idx = btn->answer_num - 1;
    if (idx < 0 || idx >= static_cast<int>(places_.size())) return;
    const Rectangle& place = places_[idx];
    // The distance is measured to the bar's centre, not to the word's own place. Divided by pixels
    // per frame and then by frames per second it gives seconds: 600 pixels at 30 per frame is 20
    // frames, or a third of a second at 60 frames per second.
    double d = std::hypot(answer_x - btn->x(), answer_y - btn->y());
    double seconds = d / std::max(1, BTN_SPEED()) / platform::runtime().frameRate();
    btn->moving = true;
    btn->setup_size(place.width - BTN_PADDING(), answer_h);
    // The callback holds the word weakly, so it does not keep the word alive by itself.
    std::weak_ptr<WordButton> flying = btn;
    flight_ = platform::Tween::to(btn, seconds, {{"x", centreX(place)}, {"y", centreY(place)}},
                                  {.onComplete = [flying] {
                                      if (auto b = flying.lock()) b->moving = false;
                                  }});
}

// Uses the return position last set by place_in_cells, so a word held during a shuffle goes to its
// new cell. It leaves answer_bar_amount_ alone, because mouse_down has already taken a lifted bar
// word off the count.
void AnswerGrid::send_back(WordButton& btn) {
    btn.setX(btn.return_x);
    btn.setY(btn.return_y);
    btn.setup_size(btn_width_, btn_height_);
    btn.answer_num = -1;
    btn.addition = 0;
    btn.moving = false;
}

std::vector<std::string> AnswerGrid::bar_words() const {
    std::vector<std::string> words(static_cast<std::size_t>(std::max(0, answer_bar_amount_)));
    for (const auto& btn : options_) {
        int i = btn->answer_num - 1;
        if (i >= 0 && i < static_cast<int>(words.size())) words[i] = btn->text();
    }
    return words;
}

// The bar is judged by what it reads: either copy of a repeated word fits either of its places.
void AnswerGrid::check_answer() {
    if (solved_) return;
    // Each place must hold exactly one word before the text is compared. Two words both numbered 1
    // in a bar of two give counts of 2 and 0, which is rejected, as is a number beyond the bar.
    std::vector<int> held(static_cast<std::size_t>(std::max(0, answer_bar_amount_)), 0);
    for (const auto& btn : options_) {
        int i = btn->answer_num - 1;
        if (i < 0) continue;
        if (i >= static_cast<int>(held.size())) return;
        ++held[i];
    }
    if (std::any_of(held.begin(), held.end(), [](int n) { return n != 1; })) return;
    if (bar_words() != answer_words_) return;
    // Set before the signal goes out, so a check made by a listener returns at once and the signal
    // is not sent twice.
    solved_ = true;
    listen_words(false);
    signal.dispatch();
}

void AnswerGrid::listen_words(bool on) {
    for (auto& btn : options_) {
        if (on) {
            btn->addEventListener(platform::events::MOUSE_DOWN, this, &AnswerGrid::mouse_down);
        } else {
            btn->removeEventListener(platform::events::MOUSE_DOWN, this, &AnswerGrid::mouse_down);
        }
    }
}

void AnswerGrid::mouse_down(platform::MouseEvent& e) {
    e.stopPropagation();
    auto* pressed = e.currentTargetAs<WordButton>();
    if (!pressed || !stage()) return;
    auto btn = pressed->self<WordButton>();
    // A word still flying lands first, so the drag and the flight never both move it; a word
    // still held (its release never came) goes back.
    finish_flight();
    let_go();
    active_ = btn;
    btn->over_grid = false;
    if (btn->answer_num > -1) {
        SoundManager::playSFX(SoundManager::choose_word, false);
        // Lifting a word closes the numbering behind it: with A, B, C in the bar, lifting A makes
        // B 1 and C 2 and leaves a count of 2.
        for (auto& other : options_)
            if (other != btn && other->answer_num > btn->answer_num) --other->answer_num;
        --answer_bar_amount_;
        btn->answer_num = -1;
        btn->was_set = true;
        btn->moving = true;
    } else if (answer_bar_amount_ < MAX_BAR_WORDS) {
        SoundManager::playSFX(SoundManager::choose_word, false);
        btn->was_set = false;
        btn->moving = true;
    } else {
        active_.reset();
        return;
    }
    btn->mouse_down(bounds_);
    // The held word is raised above the other words, then the cover above it, so a cover sliding
    // back also hides the word being dragged.
    setChildIndex(btn, numChildren() - 1);
    setChildIndex(cover_, numChildren() - 1);
    addEventListener(platform::events::ENTER_FRAME, this, &AnswerGrid::mouse_monitor);
    auto s = stage()->self();
    // The release is heard on the stage because the pointer may be off the word by then. The stage
    // is remembered so the listener can still be removed once stage() no longer gives it.
    s->addEventListener(platform::events::MOUSE_UP, this, &AnswerGrid::mouse_up);
    watched_stage_ = s;
}

void AnswerGrid::mouse_monitor(platform::Event&) {
    if (!active_) return;
    if (over_answer_grid()) {
        active_->over_grid = true;
        // Words at or after the hovered place shift right to open a gap: with A and B in the bar
        // and the held word over place 2, B is drawn at place 3. Their answer_num stays as it was
        // until the drop.
        amount_addition_ = 1;
        for (auto& other : options_)
            if (other != active_ && other->answer_num >= active_->answer_num) other->addition = 1;
        calc_hitarea();
        // Runs only on the first frame after the word leaves the bar; it closes the gap and takes
        // back the provisional answer_num.
        auto_position_answers();
    } else if (active_->over_grid) {
        active_->over_grid = false;
        amount_addition_ = 0;
        active_->answer_num = -1;
        for (auto& other : options_) other->addition = 0;
        active_->setup_size(btn_width_, answer_h);
        calc_hitarea();
        auto_position_answers();
    }
}

void AnswerGrid::stop_watches() {
    removeEventListener(platform::events::ENTER_FRAME, this, &AnswerGrid::mouse_monitor);
    if (auto s = watched_stage_.lock()) s->removeEventListener(platform::events::MOUSE_UP, this, &AnswerGrid::mouse_up);
    watched_stage_.reset();
}

void AnswerGrid::mouse_up(platform::Event&) {
    stop_watches();
    auto btn = active_;  // the bar tests below read the active word
    amount_addition_ = 0;
    if (!btn) return;
    btn->stopDrag();
    // Time alone decides what a tap is: a release within TAP_MS counts as one however far the word
    // has moved.
    if (platform::runtime().getTimer() - btn->time_stamp < TAP_MS) {
        click_add_answer(btn);
    } else if (over_answer_grid()) {
        drag_add_answer(btn);
    } else {
        // The room it may have opened in the bar closes too.
        send_back(*btn);
        calc_hitarea();
        auto_position_answers();
        // Taking a word out can also solve the puzzle: if the answer is A B and the bar reads A X
        // B, dragging X away completes it.
        check_answer();
    }
    SoundManager::playSFX(SoundManager::drop_word, false);
    active_.reset();
}

void AnswerGrid::click_add_answer(const std::shared_ptr<WordButton>& btn) {
    finish_flight();
    if (btn->answer_num == -1 && !btn->was_set) {
        // The count grows before the places are rebuilt, so the new last place exists when
        // tween_answer looks it up: a third word gets number 3 and index 2.
        ++answer_bar_amount_;
        calc_hitarea();
        btn->answer_num = answer_bar_amount_;
        tween_answer(btn);
    } else {
        send_back(*btn);
        calc_hitarea();
    }
    auto_position_answers();
    check_answer();
}

void AnswerGrid::drag_add_answer(const std::shared_ptr<WordButton>& btn) {
    // over_answer_grid has just set amount_addition_ to 1, so the places already include the new
    // word. The next two lines turn that temporary place into a counted one, and the total stays
    // the same.
    calc_hitarea();
    amount_addition_ = 0;
    ++answer_bar_amount_;
    // Here the gap becomes real: dropping on place 2 of A, B renumbers B from 2 to 3.
    for (auto& other : options_)
        if (other != btn && other->answer_num >= btn->answer_num) ++other->answer_num;
    tween_answer(btn);
    // The dropped word is still marked as moving and is left to its tween; the others snap to
    // their new places.
    auto_position_answers();
    check_answer();
}

void AnswerGrid::start_game() {
    listen_words(true);
    cover_->addEventListener(platform::events::CLICK, this, &AnswerGrid::hide_cover);
    red_norm_->setAlpha(1);
    show_cover();
}

void AnswerGrid::hide_cover(platform::Event&) {
    SoundManager::playSFX(SoundManager::VX_SFX_Buzzer, false);
    // Further clicks are ignored until activate_cover listens again. The cover waits 0.2 s, slides
    // off by its own width in 0.25 s, and its return is timed from this press, not from the end of
    // the slide.
    cover_->removeEventListener(platform::events::CLICK, this, &AnswerGrid::hide_cover);
    cover_->setMouseEnabled(false);
    red_norm_->setVisible(false);
    red_down_->setVisible(true);
    cover_slide_ = platform::Tween::to(cover_, COVER_SLIDE_S, {{"x", slide_w_}}, {.delay = COVER_WAIT_S});
    if (cover_return_) cover_return_->kill();
    cover_return_ = platform::DelayedCall::call(COVER_RETURN_S, this, &AnswerGrid::show_cover);
}

void AnswerGrid::show_cover() {
    setChildIndex(cover_, numChildren() - 1);
    cover_->setMouseEnabled(true);
    red_down_->setVisible(false);
    red_norm_->setVisible(true);
    red_norm_->setAlpha(RED_IDLE_ALPHA);
    // The tween's callback holds the grid weakly, so a slide still running does not keep the grid
    // alive.
    std::weak_ptr<AnswerGrid> grid = self<AnswerGrid>();
    cover_slide_ = platform::Tween::to(cover_, COVER_SLIDE_S, {{"x", 0}}, {.onComplete = [grid] {
                                                                              if (auto g = grid.lock()) g->activate_cover();
                                                                          }});
}

void AnswerGrid::activate_cover() {
    // Runs once the cover is fully back, so the words change cells out of sight and the buzzer
    // cannot be pressed before that.
    shuffle();
    red_norm_->setAlpha(1);
    cover_->addEventListener(platform::events::CLICK, this, &AnswerGrid::hide_cover);
}

void AnswerGrid::shuffle() { place_in_cells(true); }

void AnswerGrid::show_hint(platform::Event&) {
    int price = CurrencyManager::hint_price(pyramid_);
    if (CurrencyManager::currency() <= price) return;
    // Takes the first answer word still in the grid that has no glow, and falls back to one in the
    // bar. If every answer word glows already, it returns before any coins are spent.
    std::shared_ptr<WordButton> chosen;
    for (auto& btn : options_)
        if (btn->correct && !btn->glow_sprite && btn->answer_num == -1) {
            chosen = btn;
            break;
        }
    if (!chosen)
        for (auto& btn : options_)
            if (btn->correct && !btn->glow_sprite) {
                chosen = btn;
                break;
            }
    if (!chosen) return;
    chosen->highlight();
    CurrencyManager::spend(price, stage());
    if (CurrencyManager::currency() < price) {
        hint_->hint_clicked();
        hint_->removeEventListener(platform::events::CLICK, this, &AnswerGrid::show_hint);
    }
    AnalyticsManager::track_event("hint", "clicked", "");
}

void AnswerGrid::disable_options() {
    // The flag lets this be called again, as on_removed does when the owner has already called it.
    // The null checks below cover a call before setup.
    if (watching_) removeEventListener(platform::events::REMOVED_FROM_STAGE, this, &AnswerGrid::on_removed);
    watching_ = false;
    signal.removeAll();
    if (cover_slide_) cover_slide_->kill();
    if (cover_return_) cover_return_->kill();
    listen_words(false);
    if (cover_) cover_->removeEventListener(platform::events::CLICK, this, &AnswerGrid::hide_cover);
    if (hint_) hint_->removeEventListener(platform::events::CLICK, this, &AnswerGrid::show_hint);
    let_go();
}

// A word held now goes back to its cell, and the bar closes up.
void AnswerGrid::let_go() {
    // Runs even when no word is held, so no frame or release listener outlives the drag. No
    // check_answer follows, so a word forced back this way does not send the signal.
    stop_watches();
    auto btn = std::move(active_);
    active_.reset();
    if (!btn) return;
    btn->stopDrag();
    amount_addition_ = 0;
    send_back(*btn);
    calc_hitarea();
    auto_position_answers();
}

void AnswerGrid::on_removed(platform::Event&) {
    disable_options();
    // disable_options lets a flying word land; once the grid is off the stage the flight is cut
    // short instead.
    if (flight_) flight_->kill();
}
