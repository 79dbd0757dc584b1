#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/DisplayObject.h"

class BasicText;

// One word of the grid, centred on its origin. It carries its word as its name, so a script
// can find it. The grid reads and writes its fields; the button only draws and drags itself.
class WordButton : public platform::Sprite {
public:
    static int TEXT_PADDING();

    WordButton(std::string text, int vec_num, int correct_num, bool correct);

    // Builds the two backgrounds (the lit one hidden) and the word at this size.
    void create(double width, double height);
    // Moves it there and makes that its return position.
    void setup_pos(int x, int y);
    void setup_return_pos(int x, int y);
    // Resizes both backgrounds about the centre (their corners keep their size) and fits the
    // word in: shrunk uniformly when wider than width less TEXT_PADDING, centred across.
    void setup_size(double width, double height);
    // Notes the press time and drags it with its centre on the finger, kept within bounds.
    void mouse_down(const platform::Rectangle& bounds);
    // Shows the lit background for good.
    void highlight();
    bool check_correct() const { return answer_num == correct_num; }

    const std::string& text() const { return text_; }
    // The size last given (the backgrounds' size).
    double btnWidth() const { return width_; }
    double btnHeight() const { return height_; }

    int vec_num;
    int answer_num = -1;  // -1 in the grid, else its place in the bar from 1
    std::int64_t time_stamp = 0;
    int addition = 0;
    int return_x = 0;
    int return_y = 0;
    bool moving = false;
    int correct_num;
    bool over_grid = false;
    bool was_set = false;
    bool correct;
    bool glow_sprite = false;

private:
    std::string text_;
    std::shared_ptr<platform::Sprite> norm_;
    std::shared_ptr<platform::Sprite> lit_;
    std::shared_ptr<BasicText> field_;
    double width_ = 0;
    double height_ = 0;
};
