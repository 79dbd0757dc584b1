/*
 * Plays the answer grid on a simulated phone: words are tapped or dragged between their cells and
 * the answer bar, hints are bought, and the cover slides away and returns. make builds a covered
 * grid and counts its solve signals; play also starts the game and taps the cover away, which must
 * happen before words respond. Input goes through the stage in stage coordinates, while the grid
 * reports positions relative to itself, so the helpers add TOP. Time moves only when a test
 * advances it, which lets the tests look at flights and timers half-way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Save.h"
#include "classes/vexlo/game/AnswerGrid.h"
#include "classes/vexlo/game/HintButton.h"
#include "classes/vexlo/game/PlayContent.h"
#include "classes/vexlo/game/WordButton.h"
#include "platform/core/Stage.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"

namespace {

using platform::Point;
using platform::Rectangle;
using phonetest::Phone;

// 540 x 960: sf(2) = 2, sf(5) = 6, sf(10) = 13, sf(20) = 27, sf(30) = 40. The picture area ends
// at 303; the grid has the 657 pixels below it and a time bar 54 high.
constexpr int W = 540, H = 960, TOP = 303, BAR = 54;
// Both rectangles are in the grid's own coordinates, so they start at 0 although the grid sits at
// TOP on the stage.
const Rectangle kSpace{0, 0, W, H - TOP};
const Rectangle kTimer{0, 0, W, BAR};

// Fixture with a fresh phone, balance and solve counter for each test. Several tests build more
// than one grid and take the earlier one off the stage first, so that it cannot receive the later
// one's taps.
class GridTest : public ::testing::Test {
protected:
    // 100 coins are enough for hints at the normal price of 25; tests about prices set their own
    // balance.
    void SetUp() override { phone.balance(100); }

    // Leaves the grid covered and not yet started. The solve counter returns to 0 here, so it
    // counts for the newest grid only.
    std::shared_ptr<AnswerGrid> make(const std::string& answer, const std::string& words, int limit = 9,
                                     bool pyramid = false) {
        auto g = platform::make<AnswerGrid>();
        g->setY(TOP);
        g->setup(answer, words, limit, kSpace, kTimer, BAR, pyramid);
        phone.stage->addChild(g);
        solves = 0;
        g->signal.add([this] { ++solves; });
        return g;
    }
    // Armed, and the cover tapped away.
    std::shared_ptr<AnswerGrid> play(const std::string& answer, const std::string& words, int limit = 9) {
        auto g = make(answer, words, limit);
        g->start_game();
        // The red button needs this time after start_game to brighten and begin listening; the
        // second wait lets the cover slide fully off.
        Phone::seconds(0.3);
        phone.tap(redButton(*g));
        Phone::seconds(0.5);
        // Called to discard the buzzer's sound, so that a test's first check sees only the sounds
        // of its own actions.
        phone.sounds();
        return g;
    }
    // The button's x is relative to the cover, which slides sideways, so the cover's current x is
    // added. The result is right even in mid-slide.
    static Point redButton(const AnswerGrid& g) {
        auto r = g.red_button();
        return {r->x() + g.buzzer_cover()->x(), TOP + r->y()};
    }
    static Point at(const platform::DisplayObject& b) { return {b.x(), TOP + b.y()}; }
    // Copies are counted from 0 in the order of options(), where answer words come before
    // distractors. The result is null if there is no such copy, so callers that dereference it
    // must name a word that exists.
    static std::shared_ptr<WordButton> word(const AnswerGrid& g, const std::string& text, int nth = 0) {
        for (auto& b : g.options())
            if (b->text() == text && nth-- == 0) return b;
        return nullptr;
    }
    void tapWord(const AnswerGrid& g, const std::string& text, int nth = 0) { phone.tap(at(*word(g, text, nth))); }
    // Held for 0.6 s while it moves to the point, then let go there.
    void drag(const WordButton& b, Point to) {
        // The start is read before the press, because the word's own position changes as it is
        // dragged.
        Point from = at(b);
        phone.stage->pointerDown(from.x, from.y);
        // The first 10 steps cover the distance and the other 8 hold still at the target: step 5
        // is half-way, and steps 10 to 18 all give t = 1. The whole drag outlasts the 0.5 s below
        // which a release sends the word back.
        for (int i = 1; i <= 18; ++i) {
            double t = std::min(1.0, i / 10.0);
            phone.stage->pointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            Phone::frames(1);
        }
        phone.stage->pointerUp(to.x, to.y);
    }
    static Point barPoint(double x) { return {x, TOP + BAR / 2.0}; }

    Phone phone{W, H, playtest::content()};
    int solves = 0;
};

// One layout case. rows includes the row taken by the hint button, so 9 words in three columns
// need 3 + 1 = 4 rows. cellH is 549 / rows rounded down, and btnH is 13 less: 549 / 4 gives 137,
// and 137 - 13 = 124.
struct Sizes {
    int answerWords, limit;
    int rows, cellH, btnH;
};

class GridSizes : public GridTest, public ::testing::WithParamInterface<Sizes> {};

// Panel 486 x 549 from (27, 81): cells 162 wide; 549 / rows high.
const Sizes kSizes[] = {
    {1, 9, 4, 137, 124},  {2, 9, 4, 137, 124},  {3, 9, 4, 137, 124},  {4, 9, 4, 137, 124},
    {1, 12, 5, 109, 96},  {2, 12, 5, 109, 96},  {3, 12, 5, 109, 96},  {4, 12, 5, 109, 96},
    {1, 15, 6, 91, 78},   {2, 15, 6, 91, 78},   {3, 15, 6, 91, 78},   {4, 15, 6, 91, 78},
};

TEST_P(GridSizes, LaysAnswerWordsAndDrawnDistractorsIntoShuffledCellsUnderTheHintRow) {
    const Sizes& s = GetParam();
    std::vector<std::string> answer = {"A1", "A2", "A3", "A4"};
    answer.resize(s.answerWords);
    std::string answerText;
    for (auto& a : answer) answerText += (answerText.empty() ? "" : ",") + a;
    // Sixteen names are listed and at most fourteen are needed (limit 15 with one answer word), so
    // the draw has a choice and need not repeat. The names are split at several kinds of
    // separator.
    auto g = make(answerText, "d0|d1.d2,d3,d4,d5,d6,d7,d8,d9,d10,d11,d12,d13,d14,d15", s.limit);

    ASSERT_EQ(static_cast<int>(g->options().size()), s.limit);
    EXPECT_EQ(g->rows(), s.rows);
    EXPECT_EQ(g->btn_width(), 162 - 13);
    EXPECT_EQ(g->btn_height(), s.btnH);
    std::set<std::string> distractors;
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < s.limit; ++i) {
        auto& b = *g->options()[i];
        EXPECT_EQ(b.vec_num, i);
        EXPECT_EQ(b.name(), b.text());
        bool isAnswer = i < s.answerWords;
        EXPECT_EQ(b.correct, isAnswer);
        // Answer words carry their place in the answer counted from 1, and distractors carry -1.
        EXPECT_EQ(b.correct_num, isAnswer ? i + 1 : -1);
        if (isAnswer) EXPECT_EQ(b.text(), answer[i]);
        else distractors.insert(b.text());
        EXPECT_EQ(b.answer_num, -1);
        // A cell centre of the three columns, below the hint's row.
        int col = (b.return_x - 27 - 81) / 162, row = (b.return_y - 81 - s.cellH / 2) / s.cellH;
        // The division rounds, so the centre is rebuilt to catch a word that is slightly off: 275
        // would give column 1, whose centre is 27 + 162 + 81 = 270.
        EXPECT_EQ(b.return_x, 27 + col * 162 + 81);
        EXPECT_EQ(b.return_y, 81 + row * s.cellH + s.cellH / 2);
        EXPECT_GE(row, 1);
        EXPECT_LT(row, s.rows);
        EXPECT_EQ(b.x(), b.return_x);
        EXPECT_EQ(b.y(), b.return_y);
        EXPECT_DOUBLE_EQ(b.btnWidth(), 149);
        // A set drops duplicates, so two words sharing a cell would leave it smaller than the
        // limit.
        cells.insert({col, row});
    }
    EXPECT_EQ(static_cast<int>(cells.size()), s.limit);  // one word per cell
    EXPECT_EQ(static_cast<int>(distractors.size()), s.limit - s.answerWords);  // drawn without repeats
    EXPECT_EQ(g->amount_demo()->numChildren(), s.answerWords);
    EXPECT_TRUE(g->amount_demo()->visible());
    EXPECT_EQ(g->answer_x, 270);
    // With a top of 2 and a height of 52, words in the bar centre on 2 + 26 = 28, the height that
    // later tests move the pointer to.
    EXPECT_EQ(g->answer_y, 2);
    EXPECT_EQ(g->answer_h, 52);
    // The hint bar fills the first row; the cover lies over the grid but not the bar.
    EXPECT_EQ(g->hint_button()->x(), 270);
    EXPECT_EQ(g->hint_button()->y(), 81 + s.btnH / 2.0);
    Rectangle cover = g->buzzer_cover()->getBounds(g.get());
    EXPECT_NEAR(cover.y, BAR, 1e-9);
    EXPECT_NEAR(cover.bottom(), kSpace.height, 1e-9);
    // The last child is drawn on top and gets the pointer first, which is how the cover blocks the
    // words beneath it.
    EXPECT_EQ(g->getChildAt(g->numChildren() - 1), g->buzzer_cover());
    EXPECT_DOUBLE_EQ(g->red_button()->alpha(), 0.8);
    // The drag area runs from 6 to 6 + 528 = 534, leaving the same margin at both sides, and
    // starts above the grid's own top edge.
    EXPECT_EQ(g->drag_bounds(), (Rectangle{6, -BAR, W - 12.0, H - 12.0}));
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

INSTANTIATE_TEST_SUITE_P(Grid, GridSizes, ::testing::ValuesIn(kSizes));

TEST_F(GridTest, AShortWordsListFillsWhatItCanAndKeepsTheRows) {
    struct Case {
        const char* words;
        int limit;
        std::size_t buttons;
        int rows;
    };
    // The button count follows the words available, but the row count follows the limit: "x,y,z,"
    // yields x, y, z and a blank, so 3 + 4 = 7 buttons, still in the 6 rows of limit 15.
    for (Case c : {Case{"x,y", 9, 5, 4}, Case{"", 12, 4, 5}, Case{"x,y,z,", 15, 7, 6}}) {
        SCOPED_TRACE(c.words);
        auto g = make("a,b,c", c.words, c.limit);
        EXPECT_EQ(g->options().size(), c.buttons);
        EXPECT_EQ(g->rows(), c.rows);
        phone.stage->removeChild(g);
    }
    // A separator at the end draws a blank word, as any other.
    auto g = make("a,b", "x,", 4);
    // The two answer words take options 0 and 1. The distractors come in random order, hence the
    // comparison as a multiset.
    ASSERT_EQ(g->options().size(), 4u);
    std::multiset<std::string> drawn{g->options()[2]->text(), g->options()[3]->text()};
    EXPECT_EQ(drawn, (std::multiset<std::string>{"", "x"}));
}

TEST_F(GridTest, BarPlacesShareTheWidthUpToAWordEach) {
    auto g = play("a,b,c,d", "e,f,g,h,i");
    // Left edge and width of each place, by number of words. Up to three words keep the button
    // width of 149 and are centred on 270: two start at 270 - 149 = 121, and one at 195.5, rounded
    // to 196. Four would need 596 of the 540 pixels, so each gets 540 / 4 = 135.
    std::vector<std::pair<double, double>> expected[] = {
        {{196, 149}},
        {{121, 149}, {270, 149}},
        {{47, 149}, {196, 149}, {345, 149}},
        {{0, 135}, {135, 135}, {270, 135}, {405, 135}},
    };
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n + 1);
        tapWord(*g, std::string(1, char('a' + n)));
        ASSERT_EQ(g->places().size(), expected[n].size());
        for (std::size_t i = 0; i < expected[n].size(); ++i) {
            EXPECT_EQ(g->places()[i].x, expected[n][i].first);
            EXPECT_EQ(g->places()[i].width, expected[n][i].second);
            EXPECT_EQ(g->places()[i].y, 2);
            EXPECT_EQ(g->places()[i].height, 52);
        }
    }
}

TEST_F(GridTest, ATapFliesAWordToTheEndOfTheBarAndATapInTheBarSendsItBack) {
    auto g = play("a,b,c", "x,y,z,u,v,w");
    auto a = word(*g, "a"), x = word(*g, "x");
    tapWord(*g, "x");
    EXPECT_EQ(phone.sounds(), (std::vector<std::string>{"choose_word", "drop_word"}));
    // Tapped while x is still flying, to show that a second flight does not leave the first one
    // unfinished.
    tapWord(*g, "a");
    // Places in the bar count from 1 in the order of arrival, and -1 means that the word is in the
    // grid.
    EXPECT_EQ(x->answer_num, 1);
    EXPECT_EQ(a->answer_num, 2);
    EXPECT_EQ(g->answer_bar_amount(), 2);
    EXPECT_FALSE(g->amount_demo()->visible());
    Phone::seconds(0.5);
    EXPECT_FALSE(a->moving);
    // Words are positioned by their centre and places by their left edge, so half the width is
    // added: the second of two places starts at 270.
    EXPECT_DOUBLE_EQ(a->x(), 270 + 149 / 2.0);
    EXPECT_DOUBLE_EQ(a->y(), 2 + 26);
    EXPECT_DOUBLE_EQ(a->btnWidth(), 149 - 6);
    EXPECT_DOUBLE_EQ(a->btnHeight(), 52);
    EXPECT_DOUBLE_EQ(x->x(), 121 + 149 / 2.0);  // the first flight ended when the second began

    tapWord(*g, "x");  // back at once, and the bar closes up
    EXPECT_EQ(x->answer_num, -1);
    EXPECT_EQ(x->x(), x->return_x);
    EXPECT_EQ(x->y(), x->return_y);
    EXPECT_DOUBLE_EQ(x->btnHeight(), g->btn_height());
    EXPECT_EQ(a->answer_num, 1);
    // With one word left, a moves from the second of two places to the single centred one.
    EXPECT_DOUBLE_EQ(a->x(), 196 + 149 / 2.0);
    EXPECT_EQ(g->answer_bar_amount(), 1);
    EXPECT_EQ(solves, 0);
}

TEST_F(GridTest, APressOnAWordInFlightLandsItFirst) {
    auto g = play("a,b", "x,y,z,u,v,w,t");
    auto a = word(*g, "a");
    tapWord(*g, "a");
    Phone::frames(1);
    // Makes sure the flight is really under way; otherwise the check for no active tweens would
    // prove nothing.
    ASSERT_TRUE(a->moving);
    Point mid = at(*a);
    phone.stage->pointerDown(mid.x, mid.y);
    EXPECT_EQ(platform::Tween::activeCount(), 0u);  // landed, not left half-way under the finger
    phone.stage->pointerUp(mid.x, mid.y);
    EXPECT_EQ(a->answer_num, -1);  // and the tap took it out again
    EXPECT_EQ(a->x(), a->return_x);
}

TEST_F(GridTest, AHeldWordDroppedOnTheBarIsInsertedAndAQuickOneGoesBack) {
    auto g = play("a,b,c", "x,y,z,u,v,w");
    tapWord(*g, "a");
    tapWord(*g, "b");
    Phone::seconds(0.5);
    auto c = word(*g, "c");

    // Within 0.5 s of the press: back to its cell, though let go over the bar.
    Point from = at(*c);
    phone.stage->pointerDown(from.x, from.y);
    phone.stage->pointerMove(100, TOP + 28);
    Phone::frames(3);
    // Three words would have places at 47, 196 and 345, each 149 wide, so a finger at 100 is over
    // the first. The held word takes number 1 provisionally and a moves to the second place.
    EXPECT_EQ(c->answer_num, 1);  // the bar makes room under the finger meanwhile
    EXPECT_EQ(word(*g, "a")->answer_num, 1);
    EXPECT_DOUBLE_EQ(word(*g, "a")->x(), 196 + 149 / 2.0);
    phone.stage->pointerUp(100, TOP + 28);
    EXPECT_EQ(c->answer_num, -1);
    EXPECT_EQ(c->x(), c->return_x);
    EXPECT_DOUBLE_EQ(word(*g, "a")->x(), 121 + 149 / 2.0);  // the room closed

    // Held: inserted where it is let go, the later words one place right.
    drag(*c, barPoint(100));
    EXPECT_EQ(c->answer_num, 1);
    EXPECT_EQ(word(*g, "a")->answer_num, 2);
    EXPECT_EQ(word(*g, "b")->answer_num, 3);
    EXPECT_EQ(g->answer_bar_amount(), 3);
    EXPECT_EQ(g->bar_words(), (std::vector<std::string>{"c", "a", "b"}));

    // Held and let go below the bar: straight back to its cell.
    auto b = word(*g, "b");
    // 300 below the grid's top is well under the bar, which ends at 54, so the long hold does not
    // keep the word there.
    drag(*b, {270, TOP + 300});
    EXPECT_EQ(b->answer_num, -1);
    EXPECT_EQ(b->x(), b->return_x);
    EXPECT_EQ(g->bar_words(), (std::vector<std::string>{"c", "a"}));
    EXPECT_DOUBLE_EQ(word(*g, "a")->x(), 270 + 149 / 2.0);

    // Let go right of the last place's left edge: the last place.
    drag(*b, barPoint(W - 7));
    EXPECT_EQ(g->bar_words(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(solves, 0);
}

TEST_F(GridTest, AFullBarTakesNoFifthWordAndAWrongBarIsNotSolved) {
    auto g = play("a,b,c", "x,y,z,u,v,w");
    for (const char* w : {"x", "a", "b", "c"}) tapWord(*g, w);
    EXPECT_EQ(g->answer_bar_amount(), 4);
    EXPECT_EQ(solves, 0);  // the answer at its places, but a distractor too
    // Clears the sounds of the four taps, so the check below is about the fifth word alone.
    phone.sounds();
    auto y = word(*g, "y");
    Point p = at(*y);
    tapWord(*g, "y");
    EXPECT_TRUE(phone.sounds().empty());
    EXPECT_EQ(y->answer_num, -1);
    EXPECT_EQ(y->x(), p.x);
    // Words in the bar still move: the distractor out makes it right at that release.
    tapWord(*g, "x");
    EXPECT_EQ(solves, 1);
}

TEST_F(GridTest, TheRightBarSolvesOnceAndThenNoWordAnswers) {
    auto g = play("a,b", "x,y,z,u,v,w,t");
    // Both answer words are in the bar but in the wrong order, which must not count as solved.
    tapWord(*g, "b");
    tapWord(*g, "a");
    EXPECT_EQ(solves, 0);
    tapWord(*g, "b");  // b out: "a"
    tapWord(*g, "b");  // "a b"
    EXPECT_EQ(solves, 1);
    EXPECT_TRUE(g->solved());
    // After the solve, neither a grid word nor a bar word may respond. The wait gives a wrongly
    // started flight time to finish before the checks.
    tapWord(*g, "x");
    tapWord(*g, "a");
    Phone::seconds(1);
    EXPECT_EQ(word(*g, "x")->answer_num, -1);
    EXPECT_EQ(g->bar_words(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(solves, 1);
}

TEST_F(GridTest, ARepeatedWordFitsEitherOfItsPlaces) {
    // The two copies of HOME are separate buttons with different correct_num values. Either order
    // must solve, so the bar has to be judged by its text and not by which button stands where.
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "second copy first" : "in order");
        auto g = play("HOME,SWEET,HOME", "x,y,z,u,v,w");
        tapWord(*g, "HOME", swapped ? 1 : 0);
        tapWord(*g, "SWEET");
        tapWord(*g, "HOME", swapped ? 0 : 1);
        EXPECT_EQ(solves, 1);
        phone.stage->removeChild(g);
    }
    // A distractor spelt like an answer word reads the same, so it counts the same.
    auto g = play("SEE,EYE,TO,EYE", "EYE,x,y,z,u");
    tapWord(*g, "SEE");
    // Copies 0 and 1 are the answer's own, since answer words come first in options(), so copy 2
    // is the distractor.
    tapWord(*g, "EYE", 2);  // the distractor
    tapWord(*g, "TO");
    tapWord(*g, "EYE", 1);
    EXPECT_EQ(solves, 1);
}

TEST_F(GridTest, AHintLightsTheNextAnswerWordInTheGridAndCharges) {
    // Pays for three hints at 25 with one coin over: 76, 51, 26, 1.
    phone.balance(76);
    auto g = play("a,b,c", "x,y,z,u,v,w");
    tapWord(*g, "a");
    phone.tap(at(*g->hint_button()));
    EXPECT_FALSE(word(*g, "a")->glow_sprite);  // in the bar already: the next one in the grid
    EXPECT_TRUE(word(*g, "b")->glow_sprite);
    EXPECT_EQ(CurrencyManager::currency(), 51);
    EXPECT_DOUBLE_EQ(g->hint_button()->alpha(), 1);
    phone.tap(at(*g->hint_button()));
    EXPECT_TRUE(word(*g, "c")->glow_sprite);
    EXPECT_EQ(CurrencyManager::currency(), 26);
    EXPECT_DOUBLE_EQ(g->hint_button()->alpha(), 1);  // 26 is still above the price
    phone.tap(at(*g->hint_button()));
    EXPECT_TRUE(word(*g, "a")->glow_sprite);  // none left in the grid: the first unlit one
    EXPECT_EQ(CurrencyManager::currency(), 1);
    EXPECT_DOUBLE_EQ(g->hint_button()->alpha(), 0.5);
    // A button that has gone dim stays off even when the balance rises again.
    phone.balance(1000);
    phone.tap(at(*g->hint_button()));  // no longer listening
    EXPECT_EQ(CurrencyManager::currency(), 1000);
    // No word moved.
    EXPECT_EQ(g->bar_words(), std::vector<std::string>{"a"});
}

TEST_F(GridTest, HintPriceRules) {
    {
        SCOPED_TRACE("balance at the price: dimmed, and it does not answer");
        // A new button is bright only when the balance is above the price, so exactly 25 is not
        // enough.
        phone.balance(25);
        auto g = play("a,b", "x,y,z,u,v,w,t");
        EXPECT_DOUBLE_EQ(g->hint_button()->alpha(), 0.5);
        phone.tap(at(*g->hint_button()));
        EXPECT_EQ(CurrencyManager::currency(), 25);
        EXPECT_FALSE(word(*g, "a")->glow_sprite);
        phone.stage->removeChild(g);
    }
    {
        SCOPED_TRACE("left exactly at the price: bright, and a further tap does nothing");
        // 50 - 25 leaves 25. A button that has just been used stays bright at that balance, yet
        // buying still needs more than the price, so the second tap changes nothing.
        phone.balance(50);
        auto g = play("a,b", "x,y,z,u,v,w,t");
        phone.tap(at(*g->hint_button()));
        EXPECT_EQ(CurrencyManager::currency(), 25);
        EXPECT_DOUBLE_EQ(g->hint_button()->alpha(), 1);
        phone.tap(at(*g->hint_button()));
        EXPECT_EQ(CurrencyManager::currency(), 25);
        EXPECT_FALSE(word(*g, "b")->glow_sprite);
        phone.stage->removeChild(g);
    }
    {
        SCOPED_TRACE("every answer word lit: nothing more is spent");
        phone.balance(1000);
        auto g = play("a,b", "x,y,z,u,v,w,t");
        // Three taps for two answer words: only two are charged, 1000 - 2 * 25 = 950.
        for (int i = 0; i < 3; ++i) phone.tap(at(*g->hint_button()));
        EXPECT_EQ(CurrencyManager::currency(), 950);
        phone.stage->removeChild(g);
    }
    {
        SCOPED_TRACE("final-round price");
        phone.balance(300);
        // play has no argument for the final round, so its steps are repeated here. The price is
        // 250: 300 becomes 50, which is below the price and dims the button.
        auto g = make("a,b", "x,y,z,u,v,w,t", 9, true);
        EXPECT_DOUBLE_EQ(g->hint_button()->alpha(), 1);
        g->start_game();
        Phone::seconds(0.3);
        phone.tap(redButton(*g));
        Phone::seconds(0.5);
        phone.tap(at(*g->hint_button()));
        EXPECT_EQ(CurrencyManager::currency(), 50);
        EXPECT_DOUBLE_EQ(g->hint_button()->alpha(), 0.5);
    }
}

TEST_F(GridTest, TheCoverComesBack25SecondsAfterEachTapWithTheGridWordsReshuffled) {
    auto g = make("a,b", "x,y,z,u,v,w,t");
    auto cover = g->buzzer_cover();
    auto a = word(*g, "a");
    phone.tap(at(*a));  // covered, and nothing listens yet
    phone.tap(redButton(*g));
    Phone::seconds(1);
    EXPECT_EQ(cover->x(), 0);
    EXPECT_EQ(a->answer_num, -1);
    EXPECT_TRUE(phone.sounds().empty());

    g->start_game();
    EXPECT_DOUBLE_EQ(g->red_button()->alpha(), 0.8);
    Phone::seconds(0.3);
    EXPECT_DOUBLE_EQ(g->red_button()->alpha(), 1);
    phone.tap(at(*a));  // under the cover: blocked
    EXPECT_EQ(a->answer_num, -1);

    // The cover's return is timed from this tap, so the later wait is computed from it and not
    // from the start of the game.
    double tapped = Phone::now();
    phone.tap(redButton(*g));
    EXPECT_EQ(phone.sounds(), std::vector<std::string>{"VX_SFX_Buzzer"});
    // The cover holds still for about 0.2 s after the tap and only then slides, so it is still at
    // 0 here and fully away 0.3 s later.
    Phone::seconds(0.19);
    EXPECT_NEAR(cover->x(), 0, 1e-9);
    Phone::seconds(0.3);
    EXPECT_EQ(cover->x(), W);
    tapWord(*g, "a");
    EXPECT_EQ(a->answer_num, 1);

    // Mid-drag at 25 s: grid words take new cells, the bar's and the held word keep theirs.
    auto x = word(*g, "x");
    Point held = at(*x);
    phone.stage->pointerDown(held.x, held.y);
    std::vector<std::pair<int, int>> before;
    for (auto& b : g->options()) before.push_back({b->return_x, b->return_y});
    // Stops 40 ms short of the 25 s mark, where the cover must still be away. The next two frames,
    // about 33 ms each, carry the time past it.
    platform::runtime().advanceMs(tapped + 25000 - Phone::now() - 40);
    EXPECT_EQ(cover->x(), W);
    Phone::frames(2);
    EXPECT_LT(cover->x(), W);
    phone.tap(redButton(*g));  // sliding back: not listening (the release lets the held word go)
    EXPECT_EQ(phone.sounds(), std::vector<std::string>{"drop_word"});
    Phone::seconds(0.3);
    EXPECT_NEAR(cover->x(), 0, 1e-9);
    EXPECT_EQ(g->getChildAt(g->numChildren() - 1), cover);
    // The new cells are random and a word may draw its old one again, so the test asks only that
    // at least one word changed.
    int moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        auto& b = *g->options()[i];
        moved += before[i] != std::make_pair(b.return_x, b.return_y);
        // Words in the bar or in flight are not at their cells, so only resting grid words are
        // compared.
        if (b.answer_num == -1 && !b.moving) {
            EXPECT_EQ(b.x(), b.return_x);
            EXPECT_EQ(b.y(), b.return_y);
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_DOUBLE_EQ(a->x(), 196 + 149 / 2.0);
    phone.tap(redButton(*g));  // listening again
    EXPECT_FALSE(phone.sounds().empty());
}

TEST_F(GridTest, RemovedMidAnimationItLeavesNothingRunning) {
    auto g = play("a,b", "x,y,z,u,v,w,t");
    tapWord(*g, "a");  // a flight, and the cover's return pending
    Phone::frames(1);
    // These two checks make the zeros after the removal meaningful: a tween and a delayed call
    // really were pending.
    ASSERT_GT(platform::Tween::activeCount(), 0u);
    ASSERT_GT(platform::DelayedCall::activeCount(), 0u);
    double ax = word(*g, "a")->x();
    phone.stage->removeChild(g);
    EXPECT_EQ(platform::Tween::activeCount(), 0u);
    EXPECT_EQ(platform::DelayedCall::activeCount(), 0u);
    EXPECT_EQ(g->signal.numListeners(), 0u);
    // Long enough to pass the 25 s at which the cover would have come back.
    Phone::seconds(30);
    EXPECT_EQ(word(*g, "a")->x(), ax);  // stopped where it was
    EXPECT_EQ(g->buzzer_cover()->x(), W);

    // A word held: the stage-wide watches go with it.
    auto h = play("a,b", "x,y,z,u,v,w,t");
    Point p = at(*word(*h, "x"));
    phone.stage->pointerDown(p.x, p.y);
    Phone::frames(1);
    ASSERT_TRUE(phone.stage->hasEventListener(platform::events::MOUSE_UP));
    ASSERT_TRUE(h->hasEventListener(platform::events::ENTER_FRAME));
    // The release listener sits on the stage, not on the grid, so it would outlive the grid unless
    // removal took it off.
    phone.stage->removeChild(h);
    EXPECT_FALSE(phone.stage->hasEventListener(platform::events::MOUSE_UP));
    EXPECT_FALSE(h->hasEventListener(platform::events::ENTER_FRAME));
    // The release arrives after the grid has left and must find nothing to act on.
    phone.stage->pointerUp(p.x, p.y);

    // Destroyed while playing, off the stage: nothing of it runs on.
    auto k = make("a,b", "x,y,z,u,v,w,t");
    k->start_game();
    Phone::seconds(0.3);
    phone.tap(redButton(*k));
    // Observes the grid without owning it. If a timer, tween or listener still held a reference,
    // the grid would survive the reset and expired() would be false.
    std::weak_ptr<AnswerGrid> gone = k;
    phone.stage->removeChild(k);
    k.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(platform::Tween::activeCount(), 0u);
    EXPECT_EQ(platform::DelayedCall::activeCount(), 0u);
    Phone::seconds(30);
    EXPECT_TRUE(phone.faults.empty()) << phone.faults.front();
}

TEST_F(GridTest, DisableOptionsEndsInputButAFlyingWordStillLands) {
    auto g = play("a,b", "x,y,z,u,v,w,t");
    tapWord(*g, "a");
    // A word held over the bar when play ends goes back to its cell, and the bar closes up.
    auto x = word(*g, "x");
    Point p = at(*x);
    phone.stage->pointerDown(p.x, p.y);
    // Over the bar beside a, so the bar already shows two places although x has not been dropped.
    phone.stage->pointerMove(400, TOP + 28);
    Phone::frames(2);
    ASSERT_EQ(g->places().size(), 2u);
    // Called with the pointer still down, so it must itself finish the drag that the release would
    // normally end.
    g->disable_options();
    EXPECT_EQ(x->x(), x->return_x);
    EXPECT_EQ(x->answer_num, -1);
    EXPECT_EQ(g->places().size(), 1u);
    EXPECT_FALSE(phone.stage->hasEventListener(platform::events::MOUSE_UP));
    phone.stage->pointerMove(300, TOP + 300);
    EXPECT_EQ(x->x(), x->return_x);  // no longer dragged
    phone.stage->pointerUp(300, TOP + 300);
    EXPECT_EQ(g->signal.numListeners(), 0u);
    EXPECT_EQ(platform::DelayedCall::activeCount(), 0u);
    // The flight of a began before play ended and is allowed to finish, unlike the cover's pending
    // return, which is already cancelled.
    Phone::seconds(0.5);
    auto a = word(*g, "a");
    EXPECT_FALSE(a->moving);
    EXPECT_DOUBLE_EQ(a->x(), 196 + 149 / 2.0);
    // Neither words nor the hint button may respond any more, though nothing covers them.
    tapWord(*g, "b");
    phone.tap(at(*g->hint_button()));
    EXPECT_EQ(word(*g, "b")->answer_num, -1);
    EXPECT_FALSE(word(*g, "b")->glow_sprite);
}

}  // namespace
