#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/core/Signal.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"

class HintButton;
class WordButton;

namespace platform {
class Event;
class MouseEvent;
}  // namespace platform

// The play surface under the picture: the answer's words and drawn distractors as word buttons
// in a shuffled grid of three columns under a buzzer cover, the answer bar of up to four places
// over the time bar, and the hint. Its origin is the top-left corner of the time bar. Words move
// by tap or drag; `signal` says, once, that the bar reads as the answer.
class AnswerGrid : public platform::Sprite {
public:
    static constexpr int MAX_BAR_WORDS = 4;
    static constexpr int TAP_MS = 500;
    static constexpr double COVER_RETURN_S = 25;
    static int BTN_PADDING();
    static int BTN_SPEED();

    AnswerGrid();
    ~AnswerGrid() override;

    // Builds everything; nothing takes input yet.
    void setup(std::string_view answer_str, std::string_view word_str, int word_limit, const platform::Rectangle& space,
               const platform::Rectangle& timer_rect, int timebar_height, bool pyramid);
    // Words and the red button take input; the cover comes back, reshuffling the grid.
    void start_game();
    // Ends all input, the cover's slide and return, and forgets the signal's listeners. A word
    // in flight still lands.
    void disable_options();

    platform::Signal<> signal;
    int answer_x = 0;
    int answer_y = 0;
    int answer_h = 0;

    // For the owner and tests.
    const std::vector<std::shared_ptr<WordButton>>& options() const { return options_; }
    const std::vector<platform::Rectangle>& places() const { return places_; }
    int answer_bar_amount() const { return answer_bar_amount_; }
    int btn_width() const { return btn_width_; }
    int btn_height() const { return btn_height_; }
    int rows() const { return rows_; }
    const platform::Rectangle& grid_panel() const { return panel_; }
    const platform::Rectangle& drag_bounds() const { return bounds_; }
    const std::shared_ptr<HintButton>& hint_button() const { return hint_; }
    const std::shared_ptr<platform::Sprite>& amount_demo() const { return amount_demo_; }
    const std::shared_ptr<platform::Sprite>& buzzer_cover() const { return cover_; }
    const std::shared_ptr<platform::Sprite>& red_button() const { return red_norm_; }
    bool solved() const { return solved_; }
    // The bar's words from place 1, as the player reads them.
    std::vector<std::string> bar_words() const;

private:
    void build_words(std::string_view answer_str, std::string_view word_str, int word_limit);
    void place_in_cells(bool moveGridWords);
    void build_cover(const platform::Rectangle& space, double barHeight);
    void calc_hitarea();
    void auto_position_answers();
    bool over_answer_grid();
    void tween_answer(const std::shared_ptr<WordButton>& btn);
    void finish_flight();
    void send_back(WordButton& btn);
    void check_answer();

    void mouse_down(platform::MouseEvent& e);
    void mouse_monitor(platform::Event& e);
    void mouse_up(platform::Event& e);
    void click_add_answer(const std::shared_ptr<WordButton>& btn);
    void drag_add_answer(const std::shared_ptr<WordButton>& btn);
    void stop_watches();
    void let_go();

    void hide_cover(platform::Event& e);
    void show_cover();
    void activate_cover();
    void shuffle();
    void show_hint(platform::Event& e);
    void on_removed(platform::Event& e);
    void listen_words(bool on);

    std::vector<std::shared_ptr<WordButton>> options_;
    std::vector<std::string> answer_words_;
    int answer_bar_amount_ = 0;
    int amount_addition_ = 0;
    std::vector<platform::Rectangle> places_;
    platform::Rectangle panel_;
    int cell_w_ = 0;
    int cell_h_ = 0;
    int rows_ = 0;
    int btn_width_ = 0;
    int btn_height_ = 0;
    double screen_w_ = 0;
    double slide_w_ = 0;
    platform::Rectangle bounds_;
    std::shared_ptr<WordButton> active_;

    platform::TweenHandle flight_;
    platform::TweenHandle cover_slide_;
    platform::DelayedCallHandle cover_return_;

    std::shared_ptr<HintButton> hint_;
    bool pyramid_ = false;
    bool hint_listening_ = false;
    std::shared_ptr<platform::Sprite> amount_demo_;
    std::shared_ptr<platform::Sprite> cover_;
    std::shared_ptr<platform::Sprite> red_norm_;
    std::shared_ptr<platform::Sprite> red_down_;

    std::weak_ptr<platform::DisplayObject> watched_stage_;
    bool watching_ = false;
    bool solved_ = false;
};
