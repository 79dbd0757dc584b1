/*
 * Plays a pack's final climb: the player picks a box on each pyramid layer and solves its puzzle,
 * until the top layer is won or the single clock runs out. phase_ carries control from the intro
 * through choosing, loading, playing and returning, and late callbacks back out by testing it,
 * timed_out_ or released_. A puzzle passes through pyramid_clicked, img_load, puzzle_loaded,
 * wait_frame and image_ready; a win below the top and a pass both come back through show_pyramid,
 * while a win at the top and time_up lead to to_end. Boxes count from 1 in the pyramid's signal
 * but from 0 in PackManager::currentLevelNum.
 */
#include "classes/screens/game/ScreenGamePyramid.h"
#include "classes/screens/game/ScreenWork.h"

#include <cmath>

#include "classes/managers/AnalyticsManager.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/screens/game/ScreenGame.h"
#include "classes/screens/game/ScreenGameEnd.h"
#include "classes/vexlo/game/AnswerGrid.h"
#include "classes/vexlo/game/Cover.h"
#include "classes/vexlo/game/GameTimer.h"
#include "classes/vexlo/game/Pyramid.h"
#include "classes/vexlo/ui/buttons/nav/PassButton.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Event.h"
#include "platform/core/Graphics.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/tween/DisplayTween.h"
#include "tesmo/mobile/updates/LoaderEvents.h"
#include "tesmo/mobile/updates/SWFUpdate.h"
#include "tesmo/sound/SoundInstance.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"

using namespace platform;

namespace {


// Null when the pack number is out of range. The pointer leads into packVec, so it is looked up at
// each use instead of being kept.
PackInstance* thePack() {
    const int n = PackManager::currentPackNum;
    if (n < 0 || n >= static_cast<int>(PackManager::packVec.size())) return nullptr;
    return &PackManager::packVec[static_cast<std::size_t>(n)];
}

PyramidInstance* currentPyramid() {
    PackInstance* pack = thePack();
    return pack ? &pack->getPyramid() : nullptr;
}

}  // namespace

ScreenGamePyramid::ScreenGamePyramid() = default;

ScreenGamePyramid::~ScreenGamePyramid() {
    // release normally empties these first; this covers a screen destroyed without it.
    for (auto& t : tweens_) t->kill();
    if (return_call_) return_call_->kill();
}

// The clock hangs directly under the picture: a picture 400 high and a bar of 60 give 460.
// createScreen and show_pyramid both place the pyramid from this value, so it returns to where it
// first stood.
double ScreenGamePyramid::clockBottom() const {
    return ScreenGame::IMG_RECT().height + (timer_ ? timer_->barHeight : 0);
}

// ---- build and intro ----

void ScreenGamePyramid::createScreen() {
    const double w = Size::stageWidth();
    const Rectangle img = ScreenGame::IMG_RECT();
    // Read once, so that every puzzle of this climb follows the same setting.
    play_anim_ = Save::play_anim();
    PyramidInstance* pyr = currentPyramid();
    // Leaving here keeps the timer, pyramid and button null, which is one reason why release tests
    // them.
    if (!pyr) return;
    pack_id_ = PackManager::currentPackName();

    pass_btn_ = make<PassButton>();
    pass_btn_->setName("btn_pass");
    // Hidden and deaf until image_ready, as there is nothing to pass before a puzzle is in play.
    pass_btn_->setVisible(false);
    pass_btn_->setMouseEnabled(false);
    addChild(pass_btn_);

    timer_ = make<GameTimer>();
    time_up_ = timer_->signal.add(step(&ScreenGamePyramid::time_up));
    timer_->setup();
    timer_->setY(img.height);
    // Waits beyond the left edge; end_intro slides it in.
    timer_->setX(-timer_->width());
    addChild(timer_);

    // Fixed before any win of this climb is stored, so the amounts on the strips and the scores
    // given later follow the same rule.
    played_before = pyr->getNextLevel() > 0;
    SoundManager::stopMusic();
    SoundManager::playMusic(SoundManager::loop_pyramid, true);

    std::array<std::string, Pyramid::LAYERS> texts;
    for (int k = 0; k < Pyramid::LAYERS; ++k) {
        // The first box of a layer stands for the whole layer on its strip; img_load works out the
        // amount again for the box actually picked.
        amounts[k] = layerValue(pyr->levelMaxScore(LAYER_FIRST[k]), played_before);
        texts[k] = std::to_string(amounts[k]);
    }
    // The height left under the clock, split into five rows. With 1000 in all, a picture of 400, a
    // bar of 60 and a margin of 20, a row gets 520 / 5 = 104. The cast rounds down, so the rows do
    // not outgrow the space.
    int s = static_cast<int>((Size::stageHeightAd() - (img.height + timer_->barHeight) - Size::sf(20)) / 5);
    pyramid_ = make<Pyramid>();
    pyramid_->create(s);
    pyramid_->setX(std::trunc(w / 2));
    pyramid_->setY(clockBottom() + Size::sf(10));
    pyramid_->create_strips(texts);
    addChild(pyramid_);

    // Set before the load starts, because intro_loaded refuses a clip in any other phase.
    phase_ = Phase::Intro;
    clipLoad_.start("anim/round5_intro", true, [this](std::shared_ptr<MovieClip> c) { intro_loaded(std::move(c)); });
}

void ScreenGamePyramid::intro_loaded(std::shared_ptr<MovieClip> clip) {
    if (phase_ != Phase::Intro) return;
    intro_clip_ = clip;
    clip->setScaleX(ScreenGame::IMG_SCALE());
    clip->setScaleY(ScreenGame::IMG_SCALE());
    clip->setX(0);
    clip->setY(0);
    // Index 0 puts the picture behind the clock, the pyramid and the pass button.
    addChildAt(clip, 0);
    intro_mask_ = pictureMask();
    clip->setMask(intro_mask_);
    watching_intro_ = true;
    addEventListener(events::ENTER_FRAME, this, &ScreenGamePyramid::watch_intro);
    if (auto* st = stage()) {
        // Remembered so that the listener can be taken off this same stage later, even when the
        // screen is no longer on it. The reference is weak and does not keep the stage alive.
        tap_stage_ = st->self<DisplayObject>();
        st->addEventListener(events::MOUSE_DOWN, this, &ScreenGamePyramid::on_stage_tap);
    }
}

void ScreenGamePyramid::watch_intro(Event&) {
    if (!intro_clip_ || !pyramid_) return;
    const std::string label = intro_clip_->currentFrameLabel();
    // Frame labels in the clip drive the pyramid: "climb3" lights the box in DEMO_BOXES[2], less
    // one for the 0-based button, and "show3" brings up strip 3.
    for (int k = 1; k <= 5; ++k) {
        if (label == "climb" + std::to_string(k)) pyramid_->highlight_btn(DEMO_BOXES[k - 1] - 1);
        if (label == "show" + std::to_string(k)) pyramid_->show_strip(k);
    }
    if (label == "swoosh") SoundManager::playSFX(SoundManager::VX_SFX_Sweep1, false);
    if (intro_clip_->currentFrame() >= intro_clip_->totalFrames()) end_intro();
}

void ScreenGamePyramid::on_stage_tap(Event&) {
    if (phase_ != Phase::Intro || !intro_clip_) return;
    // A tap skips to the last frame, so the picture left standing behind the pyramid is the same
    // as after a full viewing.
    intro_clip_->gotoAndStop(intro_clip_->totalFrames());
    end_intro();
}

void ScreenGamePyramid::end_intro() {
    // Both the last frame and a tap lead here. show_layer moves the phase on, so a second arrival
    // does nothing.
    if (phase_ != Phase::Intro) return;
    if (auto st = tap_stage_.lock()) st->removeEventListener(events::MOUSE_DOWN, this, &ScreenGamePyramid::on_stage_tap);
    tap_stage_.reset();
    removeEventListener(events::ENTER_FRAME, this, &ScreenGamePyramid::watch_intro);
    watching_intro_ = false;
    // Whatever the intro has shown so far is cleared, including when a tap cut it short, so that
    // the first choice starts on a plain pyramid.
    pyramid_->remove_strips();
    for (int box : DEMO_BOXES) pyramid_->remove_highlight_btn(box - 1);
    if (timed_out_) return;
    slide(timer_, 0.5, {{"x", 0}}, {.delay = 0.75});
    // Started and paused at once: the clock holds its full time while the first box is chosen, and
    // image_ready sets it running.
    timer_->start_game(CLIMB_SECONDS);
    timer_->pause_game();
    show_layer();
}

// ---- choosing ----

void ScreenGamePyramid::show_layer() {
    // A climb that ran out of time takes no more choices.
    if (timed_out_ || released_) return;
    phase_ = Phase::Choosing;
    // current_layer counts down as the player climbs, and 1 is the top. After a pass it is
    // unchanged, so the same layer is offered again.
    pyramid_->enable_pyramid_layer(current_layer);
    pyramid_->setMouseChildren(true);
    // A new connection for each offer, since pyramid_clicked cuts it at the first tap.
    picked_ = pyramid_->signal.add([this](int box) { pyramid_clicked(box); });
}

void ScreenGamePyramid::pyramid_clicked(int box) {
    if (phase_ != Phase::Choosing || timed_out_) return;
    // Only the first tap of an offer counts, and no other box shows as chosen.
    picked_.disconnect();
    pyramid_->setMouseChildren(false);
    phase_ = Phase::Loading;
    SoundManager::playSFX(SoundManager::choose_box, false);
    // Box 7 is stored as 6, the index used by the pack data and the highlight calls.
    PackManager::currentLevelNum = box - 1;
    // The delay leaves the chosen box in view for a moment. Loading starts only once the pyramid
    // has gone below the stage.
    slide(pyramid_, 0.3, {{"y", double(Size::stageHeight())}},
          {.delay = 0.5, .onComplete = step(&ScreenGamePyramid::img_load)});
}

// ---- a puzzle ----

void ScreenGamePyramid::img_load() {
    if (timed_out_) return;
    PyramidInstance* pyr = currentPyramid();
    if (!pyr) return;
    const int p = PackManager::currentLevelNum;
    const std::string puzzleID = pyr->getLevelVX(p);
    scoreCount = layerValue(pyr->levelMaxScore(p), played_before);
    wordLimit = pyr->getLevelWordLimit(p);
    // The first puzzle replaces the intro clip and later ones replace the puzzle before;
    // removeClip accepts whichever is not there.
    removeClip(intro_clip_, intro_mask_);
    removeClip(puzzle_clip_, puzzle_mask_);
    const std::string path = "vexlos/" + pack_id_ + "/swf/" + puzzleID;
    AnalyticsManager::track_event("round", "started", path);
    auto puzzle = ScreenGame::readPuzzle(pack_id_, puzzleID);
    if (!puzzle) return;  // nothing to play: the round waits for the clock or Back
    answer_str = ScreenGame::wordList(puzzle->answer);
    word_str = ScreenGame::wordList(puzzle->words);
    clipLoad_.start(path, play_anim_, [this](std::shared_ptr<MovieClip> c) { puzzle_loaded(std::move(c)); });
}

void ScreenGamePyramid::puzzle_loaded(std::shared_ptr<MovieClip> clip) {
    if (timed_out_) return;
    const double w = Size::stageWidth();
    const Rectangle img = ScreenGame::IMG_RECT();
    puzzle_clip_ = clip;
    clip->setScaleX(ScreenGame::IMG_SCALE());
    clip->setScaleY(ScreenGame::IMG_SCALE());
    clip->setX(0);
    clip->setY(0);
    // With animation off the clip is parked on its last frame instead of playing.
    if (!play_anim_) {
        clip->gotoAndStop(clip->totalFrames());
        clip->stopAll();
    }
    addChildAt(clip, 0);
    puzzle_mask_ = pictureMask();
    clip->setMask(puzzle_mask_);

    // The grid of the last win may still be fading out, in which case it is still a child of the
    // screen.
    if (grid_ && grid_->parent() == this) removeChild(grid_);
    grid_ = make<AnswerGrid>();
    won_ = grid_->signal.add(step(&ScreenGamePyramid::gameEndSuccess));
    grid_->setup(answer_str, word_str, wordLimit, {0, 0, w, Size::stageHeightAd() - img.height},
                 {0, 0, w, double(timer_->barHeight)}, timer_->barHeight, true);
    grid_->setY(img.height);
    addChild(grid_);

    waiting_frame_ = true;
    // The frame number is noted so that an ENTER_FRAME sent within this same frame does not count.
    // After a load in frame 120, play begins at 121 or later.
    wait_from_ = runtime().frameCount();
    addEventListener(events::ENTER_FRAME, this, &ScreenGamePyramid::wait_frame);
}

void ScreenGamePyramid::wait_frame(Event&) {
    if (runtime().frameCount() == wait_from_) return;
    removeEventListener(events::ENTER_FRAME, this, &ScreenGamePyramid::wait_frame);
    waiting_frame_ = false;
    image_ready();
}

void ScreenGamePyramid::image_ready() {
    // A load that outlived the clock is never armed.
    if (timed_out_ || released_) return;
    phase_ = Phase::Playing;
    grid_->start_game();
    timer_->resume_game();
    // Added again to stand above the grid, which joined the screen after it.
    addChild(pass_btn_);
    pass_btn_->setVisible(true);
    pass_btn_->setMouseEnabled(true);
    pass_btn_->addEventListener(events::CLICK, this, &ScreenGamePyramid::on_pass);
    // Null for the first puzzle, because only show_pyramid makes a cover.
    if (cover_) {
        // The callback holds this particular cover and mask. If show_pyramid has put a new cover
        // in place by then, the comparison below leaves the new one alone.
        auto cover = cover_;
        auto mask = cover_mask_;
        std::weak_ptr<ScreenGamePyramid> weak = self<ScreenGamePyramid>();
        slide(cover, 0.5, {{"y", -cover->height()}}, {.onComplete = [weak, cover, mask] {
                  auto me = weak.lock();
                  if (!me) return;
                  cover->setMask(nullptr);
                  if (cover->parent() == me.get()) me->removeChild(cover);
                  if (mask && mask->parent() == me.get()) me->removeChild(mask);
                  if (me->cover_ == cover) {
                      me->cover_.reset();
                      me->cover_mask_.reset();
                  }
              }});
    }
}

// ---- endings of a puzzle ----

void ScreenGamePyramid::gameEndSuccess() {
    if (phase_ != Phase::Playing || timed_out_) return;
    won_.disconnect();
    // On the top layer the climb is now won, so the clock may no longer turn it into a loss.
    if (current_layer == 1) time_up_.disconnect();
    // The layer sounds count upwards: current_layer 5 plays number 1, and 1 plays number 5.
    const int layer = 6 - current_layer;
    // A random value of 0.6 gives 2.4, then 2, and plays "crowd_win_3". The clamp keeps the number
    // within the four sounds even if the random value were 1.
    int crowd = std::clamp(static_cast<int>(std::floor(4 * runtime().random())), 0, 3);
    SoundManager::playSFX("crowd_win_" + std::to_string(crowd + 1), false);
    SoundManager::playSFX("pyramid_layer" + std::to_string(layer), false);

    pass_btn_->removeEventListener(events::CLICK, this, &ScreenGamePyramid::on_pass);
    pass_btn_->setVisible(false);
    pass_btn_->setMouseEnabled(false);
    grid_->disable_options();
    // Held by the callback, because puzzle_loaded may have put another grid in grid_ before the
    // fade ends.
    auto grid = grid_;
    std::weak_ptr<ScreenGamePyramid> weak = self<ScreenGamePyramid>();
    slide(grid, 0.5, {{"alpha", 0}}, {.delay = 0.5, .onComplete = [weak, grid] {
              if (auto me = weak.lock(); me && grid->parent() == me.get()) me->removeChild(grid);
          }});

    // currentLevelNum still names the solved box here. The score is set before the save and before
    // the board reads the pack's total.
    if (PyramidInstance* pyr = currentPyramid()) pyr->setScore(PackManager::currentLevelNum, scoreCount);
    PackManager::updateSave();
    // The prize fund goes to the board before this screen can give way to the next.
    if (GameManager::isSignedIn())
        if (PackInstance* pack = thePack()) GameManager::submit_score(pack->packID(), pack->packScore());

    // Lowered only on a win. At 0 there is no layer left to offer, and the screen goes straight to
    // the end.
    --current_layer;
    if (current_layer == 0) {
        phase_ = Phase::Complete;
        to_end();
        return;
    }
    phase_ = Phase::Returning;
    if (return_call_) return_call_->kill();
    return_call_ = DelayedCall::call(RETURN_DELAY_S, step(&ScreenGamePyramid::show_pyramid), self<ScreenGamePyramid>());
}

void ScreenGamePyramid::show_pyramid() {
    if (timed_out_) return;
    phase_ = Phase::Returning;
    const Rectangle img = ScreenGame::IMG_RECT();
    // A slide still running is brought to its end before its cover is taken away, so it does not
    // go on moving a discarded one.
    if (cover_slide_ && cover_slide_->active()) cover_slide_->finish();
    if (cover_) {
        cover_->setMask(nullptr);
        if (cover_->parent() == this) removeChild(cover_);
        if (cover_mask_ && cover_mask_->parent() == this) removeChild(cover_mask_);
    }
    cover_ = make<Cover>();
    cover_->create_cover(img);
    // The new cover starts above the picture and slides down over the finished puzzle, which stays
    // beneath it until img_load removes it. The mask limits the cover to the picture's area.
    cover_->setY(-cover_->height());
    addChild(cover_);
    cover_mask_ = pictureMask();
    cover_->setMask(cover_mask_);
    cover_slide_ = slide(cover_, 0.5, {{"y", 0}});
    // The next offer opens only when the pyramid is back in place.
    slide(pyramid_, 0.5, {{"y", clockBottom() + Size::sf(10)}}, {.onComplete = step(&ScreenGamePyramid::show_layer)});
}

void ScreenGamePyramid::on_pass(Event&) {
    if (phase_ != Phase::Playing) return;
    pass_btn_->removeEventListener(events::CLICK, this, &ScreenGamePyramid::on_pass);
    pass_btn_->setVisible(false);
    pass_btn_->setMouseEnabled(false);
    // A passed box loses its highlight, while a win leaves it as it is. Nothing is scored and the
    // layer stays the same.
    pyramid_->remove_highlight_btn(PackManager::currentLevelNum);
    won_.disconnect();
    if (grid_) {
        if (grid_->parent() == this) removeChild(grid_);
        grid_.reset();
    }
    show_pyramid();
}

void ScreenGamePyramid::time_up() {
    time_up_.disconnect();
    if (timed_out_ || released_) return;
    // Set before anything else is stopped. Slides, loads and delayed calls already under way are
    // not killed here; they find this flag when they arrive and do nothing.
    timed_out_ = true;
    phase_ = Phase::TimedOut;
    timer_->stop_game();
    if (pass_btn_) {
        pass_btn_->removeEventListener(events::CLICK, this, &ScreenGamePyramid::on_pass);
        pass_btn_->setVisible(false);
        pass_btn_->setMouseEnabled(false);
    }
    if (grid_) grid_->disable_options();
    won_.disconnect();
    picked_.disconnect();
    if (pyramid_) pyramid_->setMouseChildren(false);
    if (waiting_frame_) {
        removeEventListener(events::ENTER_FRAME, this, &ScreenGamePyramid::wait_frame);
        waiting_frame_ = false;
    }
    SoundManager::stopMusic();
    time_music_ = SoundManager::playMusic(SoundManager::VX_SFX_Timeup1, false);
    auto done = step(&ScreenGamePyramid::to_end);
    // Without a sound to wait for, no end signal would ever come, so the screen moves on at once.
    if (!time_music_) {
        SoundManager::playMusic(SoundManager::VX_AMBIENT, true);
        done();
        return;
    }
    sting_end_ = time_music_->signal.addOnce([this, done](const std::string&) {
        time_music_.reset();
        SoundManager::playMusic(SoundManager::VX_AMBIENT, true);
        // Last in the handler, since it hands over to the next screen.
        done();
    });
}

void ScreenGamePyramid::to_end() { StateManager::state<ScreenGameEnd>(); }

// ---- pictures and work that ends with the screen ----

std::shared_ptr<Sprite> ScreenGamePyramid::pictureMask() {
    Rectangle img = ScreenGame::IMG_RECT();
    auto mask = make<Sprite>();
    mask->graphics().beginFill(0, 1);
    mask->graphics().drawRect(img.x, img.y, img.width, img.height);
    mask->graphics().endFill();
    // The mask is a child of its own, so whoever asks for one must also remove it; taking away the
    // masked clip is not enough.
    addChild(mask);
    return mask;
}

// Both references are cleared, so a repeated call does nothing. The clip is stopped, unmasked and
// detached before it is unloaded.
void ScreenGamePyramid::removeClip(std::shared_ptr<MovieClip>& clip, std::shared_ptr<Sprite>& mask) {
    if (clip) {
        clip->stopAll();
        clip->setMask(nullptr);
        if (clip->parent() == this) removeChild(clip);
        clip->unload();
        clip.reset();
    }
    if (mask) {
        if (mask->parent() == this) removeChild(mask);
        mask.reset();
    }
}

std::function<void()> ScreenGamePyramid::step(Step s) { return screenwork::step<ScreenGamePyramid>(self<ScreenGamePyramid>(), s); }

TweenHandle ScreenGamePyramid::slide(const std::shared_ptr<DisplayObject>& target, double seconds,
                                    std::vector<TweenValue> values, TweenOptions options) {
    // tweens_ goes along with each request, and release kills the tweens it holds.
    return screenwork::slide<ScreenGamePyramid>(self<ScreenGamePyramid>(), tweens_, target, seconds, std::move(values), std::move(options));
}

void ScreenGamePyramid::release() {
    if (released_) return;
    // Raised first, so that a second call returns at once and image_ready, show_layer and time_up
    // refuse to act during the teardown.
    released_ = true;
    if (auto st = tap_stage_.lock()) st->removeEventListener(events::MOUSE_DOWN, this, &ScreenGamePyramid::on_stage_tap);
    tap_stage_.reset();
    removeEventListener(events::ENTER_FRAME, this, &ScreenGamePyramid::watch_intro);
    removeEventListener(events::ENTER_FRAME, this, &ScreenGamePyramid::wait_frame);
    watching_intro_ = waiting_frame_ = false;
    for (auto& t : tweens_) t->kill();
    tweens_.clear();
    if (return_call_) return_call_->kill();
    return_call_.reset();
    time_up_.disconnect();
    if (timer_) timer_->stop_game();
    // Cut before stopMusic below, so that an end signal from the time-up sound cannot call to_end
    // for a screen already leaving.
    sting_end_.disconnect();
    time_music_.reset();
    // The load callbacks hold a bare this, so they must not run once the screen is gone.
    clipLoad_.abandon();
    if (intro_clip_) intro_clip_->stopAll();
    if (puzzle_clip_) puzzle_clip_->stopAll();
    if (pass_btn_) pass_btn_->removeListenersOf(this);
    won_.disconnect();
    picked_.disconnect();
    SoundManager::stopMusic();
    // The pyramid loop gives way to the ambient music however the screen is left.
    SoundManager::playMusic(SoundManager::VX_AMBIENT, true);
}

void ScreenGamePyramid::onDispose() { release(); }
