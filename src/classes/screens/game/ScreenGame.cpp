/*
 * Plays one puzzle level from set-up to result, with phase_ saying which step is running.
 * createScreen() reads the level's data, an advert or an intro may follow, then the puzzle clip
 * loads, the board slides in and play begins. The answer grid and the timer can each signal an
 * ending, and game_comp lets only the first through. Clips come one at a time through clipLoad_,
 * and a callback may start the next load. Slides, waits and connections are kept in members so
 * that release() can end them; switch_, the delayed change of state, is kept apart from them.
 */
#include "classes/screens/game/ScreenGame.h"
#include "classes/screens/game/ScreenWork.h"

#include <algorithm>
#include <cmath>

#include "classes/Embed.h"
#include "classes/Global.h"
#include "classes/ImpactFont.h"
#include "classes/managers/CurrencyManager.h"
#include "classes/managers/Lang.h"
#include "classes/managers/Save.h"
#include "classes/managers/Size.h"
#include "classes/managers/adverts/AdvertManager.h"
#include "classes/managers/packs/PackManager.h"
#include "classes/managers/scores/GameManager.h"
#include "classes/screens/game/ScreenGameMenu.h"
#include "classes/vexlo/confetti/ConfettiManager.h"
#include "classes/vexlo/game/AnswerGrid.h"
#include "classes/vexlo/game/Cover.h"
#include "classes/vexlo/game/GameTimer.h"
#include "classes/vexlo/game/ScoreCountDown.h"
#include "classes/vexlo/tiles/TileControl.h"
#include "classes/vexlo/ui/BasicText.h"
#include "classes/vexlo/ui/CurrencyDisplay.h"
#include "classes/vexlo/ui/CurrencyText.h"
#include "classes/vexlo/ui/buttons/ButtonBase.h"
#include "classes/vexlo/ui/buttons/nav/HomeButton.h"
#include "classes/vexlo/ui/buttons/nav/SettingsButton.h"
#include "classes/vexlo/ui/message/MessageButton.h"
#include "classes/vexlo/ui/message/MessageDisplay.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Event.h"
#include "platform/core/Graphics.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/tween/DisplayTween.h"
#include "tesmo/mobile/updates/LoaderEvents.h"
#include "tesmo/mobile/updates/SWFUpdate.h"
#include "tesmo/mobile/updates/XMLUpdate.h"
#include "tesmo/sound/SoundInstance.h"
#include "tesmo/sound/SoundManager.h"
#include "tesmo/strond/StateManager.h"
#include "tesmo/ui/fitArea.h"

using namespace platform;

namespace {


// Text made up of nothing but spaces, tabs and line ends comes back empty.
std::string trimmed(std::string_view s) {
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// "." and "|" separate words as "," does.
std::string commas(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    std::replace(text.begin(), text.end(), '|', ',');
    return text;
}

double stageW() { return Size::stageWidth(); }

}  // namespace

// ---- the level's data ----

int ScreenGame::levelValue(const RoundInstance& round, int level) {
    // A score of 0 or more counts as played and halves the level's value. The last level also
    // carries the round's winnings, halved in the same way: with a maximum of 1000 and winnings of
    // 3000 it is worth 4000 on the first try and 500 + 1500 = 2000 after that.
    int value = round.levelMaxScore(level);
    bool played = round.getScore(level) >= 0;
    if (played) value /= 2;
    if (level == round.getLevelAmount() - 1) {
        int winnings = round.allRoundsScore();
        if (played) winnings /= 2;
        value += winnings;
    }
    return value;
}

bool ScreenGame::wantsInterstitial(bool advertsActive, int round, int level) {
    // Indices start at 0. Round 0 level 0 shows no advert, round 1 level 0 does, and level 5 does
    // in any round.
    return advertsActive && ((round > 0 && level == 0) || level == 5);
}

std::string ScreenGame::shownAnswer(std::string_view answer) {
    // Going through commas() first brings the three separators down to one, so "RED.CAR" and
    // "RED|CAR" both read "RED CAR".
    std::string text = commas(std::string(answer));
    std::replace(text.begin(), text.end(), ',', ' ');
    return text;
}

std::optional<ScreenGame::Puzzle> ScreenGame::readPuzzle(const std::string& packID, const std::string& puzzleID) {
    // Empty ids, a file that does not load and a root element other than "game" all give nullopt,
    // which createScreen() takes as nothing to play.
    if (packID.empty() || puzzleID.empty()) return std::nullopt;
    XmlRoot root = XMLUpdate::quickLoadXML("vexlos/" + packID + "/xml/" + puzzleID + ".xml");
    if (!root) return std::nullopt;
    auto game = root.node();
    if (std::string_view(game.name()) != "game") return std::nullopt;
    return Puzzle{trimmed(game.child("answer").text().get()), trimmed(game.child("words").text().get())};
}

std::string ScreenGame::wordList(std::string text) { return commas(std::move(text)); }

// The picture area is 640 by 360 scaled to the stage's width and sits at the top: a stage 1280
// wide gives a height of 720 and an IMG_SCALE() of 2. The board and the result hosts are placed
// from this height.
Rectangle ScreenGame::IMG_RECT() { return {0, 0, stageW(), 360.0 * stageW() / 640.0}; }

double ScreenGame::IMG_SCALE() { return stageW() / 640.0; }

ScreenGame::ScreenGame() = default;

ScreenGame::~ScreenGame() {
    // release() empties the two lists but leaves switch_ alone, so the handles are killed here as
    // well for a screen destroyed with work still waiting.
    if (switch_) switch_->kill();
    for (auto& t : tweens_) t->kill();
    for (auto& c : calls_) c->kill();
}

bool ScreenGame::switchPending() const { return switch_ && switch_->active(); }

// Until game_start() has made the timer this is just the lower edge of the picture.
double ScreenGame::timerBottom() const { return IMG_RECT().height + (timer_ ? timer_->barHeight : 0); }

// ---- set-up ----

void ScreenGame::createScreen() {
    // Pack, round and level are each checked before they are used as an index. A failed check
    // returns with timer_ and grid_ still null, a state that release() allows for.
    level_ = PackManager::currentLevelNum;
    round_ = PackManager::currentRoundNum;
    play_anim_ = Save::play_anim();
    int packNum = PackManager::currentPackNum;
    if (packNum < 0 || packNum >= static_cast<int>(PackManager::packVec.size())) return;
    auto& pack = PackManager::packVec[packNum];
    if (round_ < 0 || round_ >= pack.getRoundAmount()) return;
    auto& round = pack.getRound(round_);
    if (level_ < 0 || level_ >= round.getLevelAmount()) return;
    pack_id_ = pack.packID();

    auto puzzle = readPuzzle(pack_id_, round.getLevelVX(level_));
    if (!puzzle) return;  // nothing to play: the screen stays empty until Back
    answer_str = commas(puzzle->answer);
    word_str = commas(puzzle->words);

    // The values are taken before play changes them. A negative score means the level has not been
    // played, and packScoreCount is the pack's total as it stood before this try.
    currentScore = round.getScore(level_);
    scoreCount = levelValue(round, level_);
    wordLimit = round.getLevelWordLimit(level_);
    failedTime = round.getLevelTime(level_);
    if (failedTime <= 0) failedTime = DEFAULT_TIME;
    packScoreCount = pack.packScore();
    bonus = level_ == round.getLevelAmount() - 1;

    if (wantsInterstitial(AdvertManager::active(), round_, level_)) {
        phase_ = Phase::Advert;
        // The connection is made before the advert is shown, so an end signalled during that call
        // is still heard.
        advert_end_ = AdvertManager::adEndSignal.add(step(&ScreenGame::game_start));
        AdvertManager::show_full_advert();
    } else {
        game_start();
    }
}

void ScreenGame::game_start() {
    advert_end_.disconnect();
    // An existing timer_ means the board has been built, so a second call does nothing; nor does a
    // call that comes after release().
    if (released_ || timer_) return;
    const Rectangle img = IMG_RECT();
    const double w = stageW();

    marker_ = make<ScoreCountDown>();
    marker_->scoreCount = scoreCount;
    timer_ = make<GameTimer>();
    timer_->setup();
    timer_->setup_countdown(marker_);
    // Timer and grid are set up just off the left edge. They join the display list only in
    // puzzle_loaded(), which slides them to x = 0.
    timer_->setX(-w);
    timer_->setY(img.height);
    marker_->setY(img.height + Size::sf(3));
    marker_->setVisible(false);

    grid_ = make<AnswerGrid>();
    // The bonus level shows the score marker over the board, so there the grid's top offset comes
    // from the marker's height; on other levels it is the height of the timer bar.
    int top = bonus ? static_cast<int>(marker_->height()) - Size::sf(10) : timer_->barHeight;
    grid_->setup(answer_str, word_str, wordLimit, {0, 0, w, Size::stageHeightAd() - img.height},
                 {0, 0, w, double(timer_->barHeight)}, top, false);
    grid_->setX(-grid_->width());
    grid_->setY(img.height);
    solved_ = grid_->signal.add(step(&ScreenGame::on_solved));
    time_up_ = timer_->signal.add(step(&ScreenGame::on_time_up));

    // The intro opens the first level of a round each time it is entered, but a bonus level only
    // while its score is still -1.
    if (PackManager::currentLevelNum == 0 || (bonus && currentScore == -1))
        run_intro();
    else
        load_puzzle();
    SoundManager::stopMusic();
    SoundManager::playSFX(SoundManager::VX_SFX_Sweep1, false);
}

void ScreenGame::run_intro() {
    phase_ = Phase::Intro;
    if (auto* s = stage()) {
        // The stage is remembered so that the listener can be taken off the same object later. It
        // goes on before the load starts, so a tap moves on to the puzzle even while a clip is
        // pending or after a load that failed.
        tap_stage_ = s->self<DisplayObject>();
        s->addEventListener(events::MOUSE_DOWN, this, &ScreenGame::on_stage_tap);
    }
    clipLoad_.start("anim/MrZibboBonus", play_anim_,
             [this](std::shared_ptr<MovieClip> clip) { intro_host_loaded(std::move(clip)); });
}

void ScreenGame::intro_host_loaded(std::shared_ptr<MovieClip> clip) {
    host_clip_ = clip;
    const double had = Size::stageHeightAd();
    double h0 = clip->height();
    if (h0 > 0) {
        // The scaled height is the space under the picture plus 15% of the clip's own height. With
        // a banner line at 900, a picture 360 high and a clip 600 high, the scale is (540 + 90) /
        // 600 = 1.05 and the height 630; the slide then stops at 900 - 0.8 * 630 = 396, just under
        // the picture.
        double s = (had - IMG_RECT().height + 0.15 * h0) / h0;
        clip->setScaleX(s);
        clip->setScaleY(s);
    }
    clip->setX(std::trunc((stageW() - clip->width()) / 2));
    clip->setY(had);
    clip->gotoAndStop(1);
    addChildAt(clip, 0);
    bool anim = play_anim_;
    slide(clip, INTRO_SLIDE_S, {{"y", had - 0.8 * clip->height()}},
          {.onComplete = [clip, anim] {
              if (anim)
                  clip->gotoAndPlay(2);
              else
                  clip->gotoAndStop(clip->totalFrames());
          }});

    if (bonus) {
        SoundManager::stopMusic();
        SoundManager::playMusic(SoundManager::VX_TITLES_25sec_FINAL, false);
    }
    // Clip names count rounds from 1: round index 0 gives "anim/round1_intro", and the bonus level
    // of round index 2 gives "anim/bonus3_intro".
    std::string name = (bonus ? "anim/bonus" : "anim/round") + std::to_string(PackManager::currentRoundNum + 1) + "_intro";
    // Starting a load from inside a load's callback is allowed, as ClipLoad has let go of the
    // finished one by then. This clip is asked for as animated whatever play_anim_ says, because
    // watch_intro() waits for its last frame.
    clipLoad_.start(name, true, [this](std::shared_ptr<MovieClip> c) { intro_clip_loaded(std::move(c)); });
}

void ScreenGame::intro_clip_loaded(std::shared_ptr<MovieClip> clip) {
    intro_clip_ = clip;
    placeInPicture(*clip);
    intro_mask_ = pictureMask();
    clip->setMask(intro_mask_);
    // The mask is a separate child that stays over the picture area, so the clip shows only as it
    // slides down into it. This must follow placeInPicture(), which sets y to 0.
    clip->setY(-clip->height());
    addChildAt(clip, 0);
    slide(clip, INTRO_SLIDE_S, {{"y", 0}});
    watching_intro_ = true;
    addEventListener(events::ENTER_FRAME, this, &ScreenGame::watch_intro);
}

void ScreenGame::watch_intro(Event&) {
    if (!intro_clip_) return;
    if (intro_clip_->currentFrameLabel() == "swoosh") SoundManager::playSFX(SoundManager::VX_SFX_Sweep1, false);
    // Reaching the last frame ends the watch, so the steps below run once. The phase stays Intro
    // while the host sinks, and a tap can still cut that short.
    if (intro_clip_->currentFrame() < intro_clip_->totalFrames()) return;
    removeEventListener(events::ENTER_FRAME, this, &ScreenGame::watch_intro);
    watching_intro_ = false;
    if (host_clip_)
        slide(host_clip_, INTRO_SINK_S, {{"y", double(Size::stageHeightAd())}},
              {.onComplete = step(&ScreenGame::end_intro)});
    else
        end_intro();
}

void ScreenGame::on_stage_tap(Event&) {
    // One listener serves both the intro and the count-up; a tap in any other phase does nothing.
    if (phase_ == Phase::Intro)
        end_intro();
    else if (phase_ == Phase::CountUp)
        finish_count_up();
}

void ScreenGame::end_intro() {
    // A tap, the end of the host's sinking and watch_intro() can all lead here. The first call
    // moves the phase on to Loading through load_puzzle(), and later ones stop at this test.
    if (phase_ != Phase::Intro) return;
    if (auto s = tap_stage_.lock()) s->removeEventListener(events::MOUSE_DOWN, this, &ScreenGame::on_stage_tap);
    tap_stage_.reset();
    clipLoad_.abandon();
    removeEventListener(events::ENTER_FRAME, this, &ScreenGame::watch_intro);
    watching_intro_ = false;
    // The tweens are ended while the clip pointers are still set, since removeClip() resets them.
    // Killing the host's slide also drops its completion step, which would call back into this
    // method.
    if (host_clip_) Tween::killTweensOf(host_clip_);
    if (intro_clip_) Tween::killTweensOf(intro_clip_);
    removeClip(intro_clip_, intro_mask_, true);
    std::shared_ptr<Sprite> none;
    removeClip(host_clip_, none, true);
    load_puzzle();
}

void ScreenGame::load_puzzle() {
    phase_ = Phase::Loading;
    int packNum = PackManager::currentPackNum;
    std::string puzzleID;
    // An index out of range leaves the id empty instead of reading past the vector. The same id
    // names the puzzle's XML file and its clip.
    if (packNum >= 0 && packNum < static_cast<int>(PackManager::packVec.size())) {
        auto& pack = PackManager::packVec[packNum];
        int r = PackManager::currentRoundNum;
        if (r >= 0 && r < pack.getRoundAmount()) puzzleID = pack.getRound(r).getLevelVX(PackManager::currentLevelNum);
    }
    clipLoad_.start("vexlos/" + pack_id_ + "/swf/" + puzzleID, play_anim_,
             [this](std::shared_ptr<MovieClip> clip) { puzzle_loaded(std::move(clip)); });
}

void ScreenGame::puzzle_loaded(std::shared_ptr<MovieClip> clip) {
    phase_ = Phase::SlideIn;
    puzzle_clip_ = clip;
    placeInPicture(*clip);
    puzzle_mask_ = pictureMask();
    clip->setMask(puzzle_mask_);
    // With animations off the picture is shown complete: the clip stands on its last frame, and
    // stopAll() comes after the jump to that frame.
    if (!play_anim_) {
        clip->gotoAndStop(clip->totalFrames());
        clip->stopAll();
    }
    // The layers run from the back: clip, cover tiles, timer, grid, marker. The tiles take the
    // index just above the clip, so they hide the picture but not the board added after them.
    addChildAt(clip, 0);
    if (bonus) {
        tiles_ = make<TileControl>();
        tiles_->setup_cover(IMG_RECT());
        addChildAt(tiles_, getChildIndex(clip.get()) + 1);
    }
    addChild(timer_);
    addChild(grid_);
    // On other levels the marker is not put on the display list, yet the timer was given it for
    // the countdown and on_solved() reads its score. This is why the endings test its parent
    // before removing it.
    if (bonus) {
        marker_->setVisible(true);
        addChild(marker_);
    }
    slide(timer_, PLAY_SLIDE_S, {{"x", 0}});
    // Both slides last equally long, and only the grid's carries the next step, so play is started
    // once.
    slide(grid_, PLAY_SLIDE_S, {{"x", 0}}, {.onComplete = step(&ScreenGame::wait_next_frame)});
}

void ScreenGame::wait_next_frame() {
    phase_ = Phase::Waiting;
    waiting_frame_ = true;
    wait_from_ = runtime().frameCount();
    addEventListener(events::ENTER_FRAME, this, &ScreenGame::on_play_frame);
}

void ScreenGame::on_play_frame(Event&) {
    // The slide ended earlier in this same frame: play starts with the clip's next one.
    if (runtime().frameCount() == wait_from_) return;
    removeEventListener(events::ENTER_FRAME, this, &ScreenGame::on_play_frame);
    waiting_frame_ = false;
    start_play();
}

void ScreenGame::start_play() {
    phase_ = Phase::Play;
    SoundManager::stopMusic();
    // The draw picks one of ten beds, 0.37 giving index 3. The clamp keeps the index in range even
    // if the draw were exactly 1.
    int bed = std::clamp(static_cast<int>(std::floor(10 * runtime().random())), 0, 9);
    SoundManager::playMusic(MUSIC_BEDS[bed], true);
    // Timer and tiles get the same number of seconds, so the uncovering of the picture runs
    // alongside the clock.
    timer_->start_game(failedTime);
    grid_->start_game();
    if (tiles_) tiles_->start_shuffle(failedTime);
}

// ---- endings ----

void ScreenGame::stop_play() {
    // Both endings call this. The clock stops first, and both signals are disconnected so that
    // neither ending can follow the other. Taking the tiles away leaves the whole picture in view.
    timer_->stop_game();
    time_up_.disconnect();
    if (tiles_) {
        tiles_->stop_shuffle();
        removeChild(tiles_);
        tiles_.reset();
    }
    grid_->disable_options();
    solved_.disconnect();
}

void ScreenGame::play_sting(const char* id) {
    SoundManager::stopMusic();
    time_music_ = SoundManager::playMusic(id, false);
    // No sound instance means no end signal to wait for, so nothing further is set up.
    if (!time_music_) return;
    sting_end_ = time_music_->signal.addOnce([this](const std::string&) {
        // A time_music_ that is still set tells release() the sting is playing, so it must be
        // cleared as soon as the sting ends.
        time_music_.reset();
        SoundManager::playMusic(SoundManager::VX_AMBIENT, true);
    });
}

void ScreenGame::fade_grid() {
    // The grid has faded out and left the display list one second after the ending: half a second
    // of delay and half of fading.
    slide(grid_, 0.5, {{"alpha", 0}}, {.delay = 0.5, .onComplete = [this] {
                                          removeChild(grid_);
                                      }});
}

void ScreenGame::show_home() {
    home_btn_ = make<HomeButton>();
    home_btn_->setName("btn_home");
    home_btn_->addEventListener(events::CLICK, this, &ScreenGame::on_home);
    addChild(home_btn_);
}

std::shared_ptr<Sprite> ScreenGame::shadowText(const std::string& text, double size, double maxWidth,
                                               const char* name) {
    auto holder = make<Sprite>();
    TextInfo info{.size = size, .font = ImpactFont::fontName, .maxWidth = maxWidth};
    auto back = make<BasicText>(text, TextInfo{.size = size, .color = 0x000000u, .font = ImpactFont::fontName,
                                               .maxWidth = maxWidth});
    auto front = make<BasicText>(text, info);
    if (name) front->setName(name);
    // The black copy goes in first and so lies behind. Both are centred on the holder's origin,
    // which lets callers scale and place the text by its middle; the shadow is moved down only
    // after the loop, or the centring would undo it.
    for (auto& t : {back, front}) {
        t->setX(-std::trunc(t->width() / 2));
        t->setY(-std::trunc(t->height() / 2));
        holder->addChild(t);
    }
    back->setY(back->y() + Size::sf(2));
    return holder;
}

std::shared_ptr<Sprite> ScreenGame::bubble(const char* frame, const std::shared_ptr<Sprite>& text) {
    auto holder = make<Sprite>();
    holder->addChild(Embed::getAssetAsSprite(frame, Embed::CENTER));
    if (text) holder->addChild(text);
    return holder;
}

std::shared_ptr<ButtonBase> ScreenGame::wideButton(const std::string& label, const char* name) {
    auto btn = make<ButtonBase>("btn_next_norm", TextInfo{.size = 30, .font = ImpactFont::fontName, .txt = label},
                                "btn_next_down");
    // The button is scaled to 40% of the stage's width, unless it has no width to divide by.
    // Callers place it by its centre, hence the half widths in their sums.
    if (btn->width() > 0) btn->scale(0.4 * stageW() / btn->width());
    btn->enable();
    btn->setName(name);
    return btn;
}

void ScreenGame::on_solved() {
    // Whichever ending comes first sets game_comp, and the other returns here or at the same test
    // in on_time_up().
    if (game_comp) return;
    game_comp = true;
    phase_ = Phase::Solved;
    const double w = stageW(), had = Size::stageHeightAd();
    const Rectangle img = IMG_RECT();
    show_home();
    stop_play();

    won_ = std::max(0, marker_->score());
    // From here scoreCount is no longer the level's value but the part of the winnings still to be
    // counted into the prize fund.
    scoreCount = won_;
    if (marker_->parent()) removeChild(marker_);

    play_sting(SoundManager::VX_SFX_Right);
    static const char* crowds[] = {SoundManager::crowd_win_1, SoundManager::crowd_win_2, SoundManager::crowd_win_3,
                                   SoundManager::crowd_win_4};
    SoundManager::playSFX(crowds[std::clamp(static_cast<int>(std::floor(4 * runtime().random())), 0, 3)], false);

    // The answer bubble.
    {
        auto frame = Embed::getAssetAsSprite("speech_bubble_red", Embed::CENTER);
        answer_bubble_ = bubble("speech_bubble_red", shadowText(shownAnswer(answer_str), 35, 0.8 * frame->width(), "answer_text"));
        // Width and height are measured before the scale is set to 0, as they would be zero
        // afterwards. A bubble 800 wide on a stage 640 wide grows to scale 0.64, which is 512.
        double bw = answer_bubble_->width();
        double s = bw > 0 ? 0.8 * w / bw : 1;
        double bh = answer_bubble_->height() * s;
        answer_bubble_->setX(std::trunc(w / 2));
        answer_bubble_->setY(img.height + timer_->barHeight / 2.0 + 0.1 * bh);
        answer_bubble_->setScaleX(0);
        answer_bubble_->setScaleY(0);
        addChild(answer_bubble_);
        slide(answer_bubble_, 0.75, {{"scaleX", s}, {"scaleY", s}}, {.ease = ease::backOut, .delay = 1.5});
    }

    // The prize box and the amount.
    const int S = currentScore, A = won_;
    int total = packScoreCount;
    // An earlier score is already part of the pack's total, so it comes out before the new one is
    // counted in. With a total of 5000, an old score of 300 and 500 won, the display starts at
    // 4700 and ends at 5200. With only 200 won it stays at 5000 and start_count_up() counts
    // nothing.
    if (S >= 0 && A >= S) total = packScoreCount - S;
    packScoreCount = total;
    {
        double bw = 0.4 * w, bh = Size::sf(100);
        prize_box_ = make<Sprite>();
        prize_box_->addChild(Embed::getAssetAsSprite9Grid("prize_fund_bar_small", {0, 0, bw, bh}));
        auto title = make<BasicText>(Lang::text("game_prize_fund"), TextInfo{.size = 20, .font = ImpactFont::fontName});
        title->setX(std::trunc((bw - title->width()) / 2));
        title->setY(Size::sf(6));
        prize_box_->addChild(title);
        prize_total_ = make<CurrencyText>(std::to_string(total), TextInfo{.size = 45, .font = ImpactFont::fontName}, "pound");
        prize_total_->field()->setName("prize_total");
        fitArea(*prize_total_, {0, 0, 0.8 * bw, 0.6 * bh});
        prize_total_->setX(prize_total_->x() + 0.1 * bw);
        prize_total_->setY(prize_total_->y() + 0.4 * bh - Size::sf(4));
        prize_box_->addChild(prize_total_);
        prize_box_->setX(w);
        prize_box_->setY(had - 0.05 * w - bh);
        addChild(prize_box_);
        slide(prize_box_, 0.5, {{"x", w - 0.05 * w - bw}}, {.ease = ease::backOut, .delay = 2});

        amount_label_ = make<CurrencyText>(std::to_string(A), TextInfo{.size = 60, .font = ImpactFont::fontName}, "pound");
        // The label's own bounds may not start at 0, so they are used to put its left edge on the
        // stage's right edge and its bottom on the top of the prize box. The slide brings its
        // right edge to 95% of the width, in line with the box.
        Rectangle lb = amount_label_->getBounds(amount_label_.get());
        amount_label_->setX(w - lb.x);
        amount_label_->setY(prize_box_->y() - lb.bottom());
        addChild(amount_label_);
        slide(amount_label_, 0.5, {{"x", w - 0.05 * w - lb.right()}},
              {.ease = ease::backOut, .delay = 2.5, .onComplete = [this] {
                   // The count starts four seconds after the answer: 2.5 of delay, 0.5 of sliding
                   // and this one second.
                   after(1, step(&ScreenGame::start_count_up));
               }});
    }

    // The score is handed over before the submission below, which asks the pack for its total
    // afresh.
    PackManager::currentLevelScore(A);
    if (GameManager::isSignedIn() && !PackManager::packVec.empty()) {
        int packNum = PackManager::currentPackNum;
        if (packNum >= 0 && packNum < static_cast<int>(PackManager::packVec.size()))
            GameManager::submit_score(pack_id_, PackManager::packVec[packNum].packScore());
    }

    next_btn_ = wideButton(Lang::text(bonus ? "game_done" : "game_next"), "btn_forward");
    next_btn_->setX(w - 0.05 * w - next_btn_->width() / 2);
    // The button waits below the stage's lower edge and is brought up by finish_count_up(), so the
    // player cannot go on before the count is over or skipped.
    next_btn_->setY(Size::stageHeight() + next_btn_->height());
    next_btn_->addEventListener(events::CLICK, this, &ScreenGame::on_forward);
    addChild(next_btn_);

    fade_grid();
    clipLoad_.start("anim/MrZibboCorrect", play_anim_,
             [this](std::shared_ptr<MovieClip> clip) { solve_host_loaded(std::move(clip)); });
    setChildIndex(home_btn_, numChildren() - 1);
}

void ScreenGame::start_count_up() {
    if (released_) return;
    phase_ = Phase::CountUp;
    // An equal score counts as beating the old one, to match the sum in on_solved(). A lower
    // score, or nothing won, goes straight to the finish with counting_ still false.
    const bool beats = !(currentScore > won_);
    if (!beats || scoreCount <= 0) {
        finish_count_up();
        return;
    }
    SoundManager::playSFX(SoundManager::money, false);
    // The step is chosen to last about two seconds: 600 at 30 frames a second gives 600 / 60 = 10
    // a frame. A small amount such as 40 divides to 0 and is raised to 1, so the count always
    // moves.
    score_counter = std::max(1, scoreCount / (2 * runtime().frameRate()));
    counting_ = true;
    if (auto* s = stage()) {
        tap_stage_ = s->self<DisplayObject>();
        s->addEventListener(events::MOUSE_DOWN, this, &ScreenGame::on_stage_tap);
    }
    addEventListener(events::ENTER_FRAME, this, &ScreenGame::count_frame);
}

void ScreenGame::count_frame(Event&) {
    // Full steps are taken while enough is left, then single ones: 605 with a step of 10 takes 60
    // frames down to 5 and five more to 0. What leaves scoreCount goes into packScoreCount, so
    // their sum stays the same.
    int move = scoreCount >= score_counter ? score_counter : 1;
    move = std::min(move, std::max(0, scoreCount));
    scoreCount -= move;
    packScoreCount += move;
    prize_total_->updateText(std::to_string(packScoreCount), TextInfo{.size = 45, .font = ImpactFont::fontName});
    amount_label_->updateText(std::to_string(scoreCount), TextInfo{.size = 60, .font = ImpactFont::fontName});
    if (scoreCount <= 0) finish_count_up();
}

void ScreenGame::finish_count_up() {
    // A tap, the last counted frame and a count that never began all end here, and the phase lets
    // just one through.
    if (phase_ != Phase::CountUp) return;
    phase_ = Phase::Done;
    if (auto s = tap_stage_.lock()) s->removeEventListener(events::MOUSE_DOWN, this, &ScreenGame::on_stage_tap);
    tap_stage_.reset();
    removeEventListener(events::ENTER_FRAME, this, &ScreenGame::count_frame);
    // counting_ separates a count cut short from one that never ran. After a lower score
    // scoreCount is still above 0, but it must not be added to the fund.
    if (counting_ && scoreCount > 0) {
        // A tap: the rest at once.
        packScoreCount += scoreCount;
        scoreCount = 0;
        prize_total_->updateText(std::to_string(packScoreCount), TextInfo{.size = 45, .font = ImpactFont::fontName});
        amount_label_->updateText("0", TextInfo{.size = 60, .font = ImpactFont::fontName});
    }
    counting_ = false;
    amount_label_->setVisible(false);

    const Rectangle img = IMG_RECT();
    confetti_ = make<ConfettiManager>();
    confetti_->create({0, img.height, stageW(), Size::stageHeightAd() - img.height});
    addChildAt(confetti_, 0);
    confetti_->start();

    // The lower edge is read before the box starts to move. With the box at 700 and 100 high, the
    // box goes up to 600, and a button 80 high rests with its centre at 760, its lower edge on the
    // box's old one at 800.
    double boxBottom = prize_box_->y() + prize_box_->height();
    slide(prize_box_, 0.5, {{"y", prize_box_->y() - prize_box_->height()}});
    slide(next_btn_, 0.5, {{"y", boxBottom - next_btn_->height() / 2}}, {.delay = 0.5});

    if (Global::device == Global::DEVICE_ANDROID && !GameManager::isSignedIn() && Save::show_googlegames()) ask_signin();
}

void ScreenGame::ask_signin() {
    // Cleared before the player answers, so the question is not put again whichever button is
    // pressed.
    Save::show_googlegames(false);
    signin_box_ = make<MessageDisplay>(Lang::text("signin_score_msg"), Lang::text("signin_no"), Lang::text("signin_yes"));
    signin_box_->btn_one()->setName("signin_no");
    signin_box_->btn_two()->setName("signin_yes");
    auto close = [this] {
        signin_box_->removeListenersOf(this);
        removeChild(signin_box_);
        signin_box_.reset();
    };
    signin_box_->addEventListener(MessageDisplay::BTN1_CLICKED, ListenerKey{this, 1}, [close](Event&) { close(); });
    std::string pack = pack_id_;
    int packNum = PackManager::currentPackNum;
    signin_box_->addEventListener(MessageDisplay::BTN2_CLICKED, ListenerKey{this, 2}, [close, pack, packNum](Event&) {
        close();
        // The listener is added before signin(), so a sign-in that finishes during the call is
        // heard. It holds copies of the pack's id and number and no pointer to the screen, so it
        // can still submit the score after the screen has gone.
        GameManager::signedIn.addOnce([pack, packNum] {
            if (packNum >= 0 && packNum < static_cast<int>(PackManager::packVec.size()))
                GameManager::submit_score(pack, PackManager::packVec[packNum].packScore());
        });
        GameManager::signin();
    });
    addChild(signin_box_);
}

void ScreenGame::solve_host_loaded(std::shared_ptr<MovieClip> clip) {
    host_clip_ = clip;
    const double w = stageW();
    double h0 = clip->height(), w0 = clip->width();
    if (h0 > 0 && w0 > 0) {
        // The smaller scale wins, so the host keeps within 60% of the stage's width. With 600 free
        // below the timer, a clip 600 high and 400 wide, and a stage 640 wide, the choice is
        // between 720 / 600 = 1.2 and 384 / 400 = 0.96, and 0.96 is used.
        double s = std::min((Size::stageHeight() - timerBottom() + 0.2 * h0) / h0, 0.6 * w / w0);
        clip->setScaleX(s);
        clip->setScaleY(s);
    }
    // Shifts the clip so that the left edge of its bounds, not its origin, falls on x = 0.
    clip->setX(-clip->getBounds(this).x + clip->x());
    riseResultHost(clip, 0.65, 3);
    clipLoad_.start("anim/message_correct", play_anim_, [this](std::shared_ptr<MovieClip> c) { result_loaded(std::move(c)); });
}

void ScreenGame::on_time_up() {
    if (game_comp) return;
    game_comp = true;
    phase_ = Phase::TimedOut;
    const double w = stageW(), had = Size::stageHeightAd();
    const Rectangle img = IMG_RECT();
    stop_play();
    if (marker_->parent()) removeChild(marker_);

    play_sting(SoundManager::VX_SFX_Timeup1);
    SoundManager::playSFX(SoundManager::VX_SFX_Wrong1, false);

    cover_ = make<Cover>();
    cover_->create_cover(img);
    cover_mask_ = pictureMask();
    cover_->setMask(cover_mask_);
    // The cover starts above the stage and its mask stays over the picture, so it comes down
    // across the picture without showing anywhere else.
    cover_->setY(-img.height);
    addChild(cover_);
    slide(cover_, 0.5, {{"y", 0}});

    show_home();
    settings_btn_ = make<SettingsButton>();
    pill_ = make<CurrencyDisplay>(*settings_btn_);
    pill_->createDisplay();
    addChild(pill_);

    {
        auto frame = Embed::getAssetAsSprite("speech_bubble_purple_norm", Embed::CENTER);
        double fw = frame->width(), fh = frame->height();
        auto content = make<Sprite>();
        auto ask = shadowText(Lang::text("game_reveal"), 35, 0.55 * fw);
        // The bubble's origin is its centre. The question is centred in a column 55% wide that
        // starts 5% in: for a bubble 400 wide that is -200 + 20 + 110 = -70.
        ask->setX(std::trunc(-fw / 2 + 0.05 * fw + 0.55 * fw / 2));
        content->addChild(ask);
        auto price = make<CurrencyText>(std::to_string(CurrencyManager::reveal_price()),
                                        TextInfo{.size = 20, .font = ImpactFont::fontName}, "coin");
        fitArea(*price, {0, 0, 0.2 * fw, 0.8 * fh});
        // The price is first fitted into a box at the origin and then moved to the right-hand
        // column. For a bubble 400 wide the box runs from 100 to 180, leaving 20 free at the edge.
        price->setX(price->x() + fw / 2 - 0.05 * fw - 0.2 * fw);
        price->setY(price->y() - 0.4 * fh);
        content->addChild(price);
        reveal_bubble_ = bubble("speech_bubble_purple_norm", content);
        reveal_bubble_->setName("reveal_bubble");
        double s = fw > 0 ? 0.8 * w / reveal_bubble_->width() : 1;
        double bh = reveal_bubble_->height() * s;
        reveal_bubble_->setX(std::trunc(w / 2));
        reveal_bubble_->setY(img.height + timer_->barHeight / 2.0 + 0.1 * bh);
        reveal_bubble_->setScaleX(0);
        reveal_bubble_->setScaleY(0);
        // With its children shut off from the mouse, the bubble itself is the target of a click
        // wherever it is touched.
        reveal_bubble_->setMouseChildren(false);
        reveal_bubble_->setButtonMode(true);
        reveal_bubble_->addEventListener(events::CLICK, this, &ScreenGame::on_reveal);
        addChild(reveal_bubble_);
        slide(reveal_bubble_, 0.75, {{"scaleX", s}, {"scaleY", s}}, {.ease = ease::backOut, .delay = 1.5});
    }

    next_btn_ = wideButton(Lang::text(bonus ? "game_done" : "game_next"), "btn_forward");
    next_btn_->setX(w - 0.05 * w - next_btn_->width() / 2);
    next_btn_->setY(Size::stageHeight() + next_btn_->height());
    next_btn_->addEventListener(events::CLICK, this, &ScreenGame::on_forward);
    addChild(next_btn_);
    // Both buttons come to rest with their lower edge a small gap above the banner line.
    double restY = had - Size::sf(10) - next_btn_->height() / 2;
    slide(next_btn_, 0.5, {{"y", restY}}, {.ease = ease::backOut, .delay = 1.75});

    replay_btn_ = wideButton(Lang::text("game_replay"), "btn_replay");
    replay_btn_->setX(0.05 * w + replay_btn_->width() / 2);
    replay_btn_->setY(Size::stageHeight() + replay_btn_->height());
    replay_btn_->addEventListener(events::CLICK, this, &ScreenGame::on_replay);
    addChild(replay_btn_);
    slide(replay_btn_, 0.5, {{"y", restY}}, {.ease = ease::backOut, .delay = 2});

    int packNum = PackManager::currentPackNum;
    if (packNum >= 0 && packNum < static_cast<int>(PackManager::packVec.size())) {
        // A time-out is stored as 0, and levelValue() takes any score from 0 up as played, so the
        // next try at this level is worth half.
        PackManager::packVec[packNum].getRound(round_).setScore(level_, 0);
        PackManager::updateSave();
    }
    fade_grid();
    clipLoad_.start("anim/MrZibboWrong", play_anim_,
             [this](std::shared_ptr<MovieClip> clip) { wrong_host_loaded(std::move(clip)); });
}

void ScreenGame::wrong_host_loaded(std::shared_ptr<MovieClip> clip) {
    host_clip_ = clip;
    double h0 = clip->height();
    if (h0 > 0) {
        // The host is scaled to fill the height between the timer bar and the bottom of the stage;
        // a clip without height keeps its scale.
        double s = (Size::stageHeight() - timerBottom()) / h0;
        clip->setScaleX(s);
        clip->setScaleY(s);
    }
    clip->setX(std::trunc((stageW() - clip->width()) / 2));
    riseResultHost(clip, 0.8, 1);
    clipLoad_.start("anim/message_wrong", play_anim_, [this](std::shared_ptr<MovieClip> c) { result_loaded(std::move(c)); });
}

void ScreenGame::result_loaded(std::shared_ptr<MovieClip> clip) {
    result_clip_ = clip;
    placeInPicture(*clip);
    result_mask_ = pictureMask();
    clip->setMask(result_mask_);
    // The first two frames hold the two forms of the message, and an even draw picks one.
    clip->gotoAndStop(runtime().random() < 0.5 ? 1 : 2);
    if (!play_anim_) clip->stopAll();
    double h = clip->height();
    clip->setY(-h);
    addChild(clip);
    slide(clip, 0.5, {{"y", 0}}, {.delay = 0.5});
    // The message clip has just been added on top of everything. The controls are raised over it
    // again in this order, which leaves an open sign-in box frontmost.
    if (home_btn_) setChildIndex(home_btn_, numChildren() - 1);
    if (pill_) setChildIndex(pill_, numChildren() - 1);
    if (signin_box_) setChildIndex(signin_box_, numChildren() - 1);
}

void ScreenGame::on_reveal(Event&) {
    // A second tap is ignored while the first payment is unanswered, and any tap once the answer
    // has been revealed.
    if (waiting_coins_ || phase_ != Phase::TimedOut) return;
    waiting_coins_ = true;
    // Connected before spend() is called, so a reply given within the call is not lost.
    coins_ = CurrencyManager::signal.add([this](bool paid) { on_coins(paid); });
    CurrencyManager::spend(CurrencyManager::reveal_price(), stage());
}

void ScreenGame::on_coins(bool paid) {
    coins_.disconnect();
    waiting_coins_ = false;
    // If the coins were not paid the phase stays TimedOut, and as waiting_coins_ is already
    // cleared the bubble can be tapped again.
    if (!paid || released_) return;
    phase_ = Phase::Revealed;
    const double w = stageW();
    const Rectangle img = IMG_RECT();
    Save::reveal_amount(Save::reveal_amount() + 1);
    if (pill_) pill_->reduce_currency(CurrencyManager::reveal_price());
    if (host_clip_) host_clip_->setVariable("keep_scratching", false);

    reveal_bubble_->removeEventListener(events::CLICK, this, &ScreenGame::on_reveal);
    reveal_bubble_->setMouseEnabled(false);
    slide(reveal_bubble_, 0.5, {{"x", -reveal_bubble_->width()}}, {.onComplete = [this] {
                                                                       removeChild(reveal_bubble_);
                                                                       SoundManager::playSFX(SoundManager::VX_SFX_Reveal, false);
                                                                   }});
    slide(cover_, 0.5, {{"y", -img.height}}, {.onComplete = [this] {
                                                  removeChild(cover_);
                                                  // pictureMask() puts its mask on the display list as
                                                  // a child of its own, so it has to be removed along
                                                  // with the cover it served.
                                                  if (cover_mask_) removeChild(cover_mask_);
                                              }});

    auto frame = Embed::getAssetAsSprite("speech_bubble_purple_norm", Embed::CENTER);
    answer_bubble_ = bubble("speech_bubble_purple_norm", shadowText(shownAnswer(answer_str), 35, 0.8 * frame->width(), "answer_text"));
    answer_bubble_->setMouseEnabled(false);
    answer_bubble_->setMouseChildren(false);
    double bw = answer_bubble_->width();
    double s = bw > 0 ? 0.8 * w / bw : 1;
    double bh = answer_bubble_->height() * s;
    answer_bubble_->setX(std::trunc(w / 2));
    answer_bubble_->setY(img.height + timer_->barHeight / 2.0 + 0.1 * bh);
    answer_bubble_->setScaleX(0);
    answer_bubble_->setScaleY(0);
    // Taking the index of the next button puts the bubble just beneath it, so the bubble cannot
    // cover the button.
    addChildAt(answer_bubble_, getChildIndex(next_btn_.get()));
    slide(answer_bubble_, 0.75, {{"scaleX", s}, {"scaleY", s}}, {.ease = ease::backOut, .delay = 0.5});

    if (replay_btn_) {
        replay_btn_->removeEventListener(events::CLICK, this, &ScreenGame::on_replay);
        replay_btn_->setMouseEnabled(false);
        slide(replay_btn_, 0.5, {{"y", Size::stageHeight() + replay_btn_->height()}}, {.ease = ease::backIn});
    }
    if (result_clip_) slide(result_clip_, 0.5, {{"y", -img.height}});
}

void ScreenGame::on_forward(Event&) {
    // The listeners come off before anything else, so a double tap cannot advance two levels and
    // Replay cannot cut in during the delay.
    next_btn_->removeEventListener(events::CLICK, this, &ScreenGame::on_forward);
    next_btn_->setAlpha(0.7);
    next_btn_->setMouseEnabled(false);
    next_btn_->setMouseChildren(false);
    if (replay_btn_) {
        replay_btn_->removeEventListener(events::CLICK, this, &ScreenGame::on_replay);
        replay_btn_->setMouseEnabled(false);
    }
    if (!bonus) {
        // The level number changes only when the delay has run out. If the player leaves by the
        // home button meanwhile, onDispose() kills the call and the number stays as it was.
        switch_ = DelayedCall::call(NEXT_DELAY_S, [] {
            PackManager::currentLevelNum += 1;
            StateManager::state<ScreenGame>();
        });
        return;
    }
    PackManager::currentLevelNum = 0;
    // The round index stops at 4: finishing round 3 moves on to 4, and finishing 4 stays there.
    PackManager::currentRoundNum = std::min(PackManager::currentRoundNum + 1, 4);
    ScreenGameMenu::autoSwipe = true;
    // Slides, loads and listeners are ended before the children they work on are removed. The
    // switch is scheduled after this and lives outside the lists that release() clears, so it
    // still fires.
    release();
    removeChildren();
    switch_ = DelayedCall::call(NEXT_DELAY_S, [] { StateManager::state<ScreenGameMenu>(); });
}

void ScreenGame::on_replay(Event&) {
    if (next_btn_) {
        // The way forward is closed first, so only one change of state is asked for. Level and
        // round numbers are left alone, which makes the new screen play the same level.
        next_btn_->removeEventListener(events::CLICK, this, &ScreenGame::on_forward);
        next_btn_->setMouseEnabled(false);
    }
    replay_btn_->removeEventListener(events::CLICK, this, &ScreenGame::on_replay);
    replay_btn_->setMouseEnabled(false);
    StateManager::state<ScreenGame>();
}

void ScreenGame::on_home(Event&) {
    home_btn_->removeEventListener(events::CLICK, this, &ScreenGame::on_home);
    home_btn_->setMouseEnabled(false);
    StateManager::state<ScreenGameMenu>();
}

// ---- pictures ----

std::shared_ptr<Sprite> ScreenGame::pictureMask() {
    Rectangle img = IMG_RECT();
    auto mask = make<Sprite>();
    mask->graphics().beginFill(0, 1);
    mask->graphics().drawRect(img.x, img.y, img.width, img.height);
    mask->graphics().endFill();
    // The mask becomes a child of the screen at a fixed place, so clips move beneath it. Whoever
    // asks for one must also take it off, as removeClip() does.
    addChild(mask);
    return mask;
}

void ScreenGame::placeInPicture(MovieClip& clip) {
    clip.setScaleX(IMG_SCALE());
    clip.setScaleY(IMG_SCALE());
    clip.setX(0);
    clip.setY(0);
}

// A result host waits below the banner line on its first frame (its last with animations off),
// then rises after delay to show rise of its height, and plays on from frame 2 once up.
void ScreenGame::riseResultHost(const std::shared_ptr<MovieClip>& clip, double rise, double delay) {
    const double had = Size::stageHeightAd();
    clip->setY(had);
    if (play_anim_)
        clip->gotoAndStop(1);
    else
        clip->gotoAndStop(clip->totalFrames());
    addChildAt(clip, 0);
    bool anim = play_anim_;
    // With the banner line at 900, a clip 500 high and a rise of 0.65, the host stops at 900 - 325
    // = 575.
    slide(clip, 0.75, {{"y", had - rise * clip->height()}}, {.delay = delay, .onComplete = [clip, anim] {
                                                                 if (anim) clip->gotoAndPlay(2);
                                                             }});
}

// ---- work that ends with the screen ----

std::function<void()> ScreenGame::step(Step s) { return screenwork::step<ScreenGame>(self<ScreenGame>(), s); }

TweenHandle ScreenGame::slide(const std::shared_ptr<DisplayObject>& target, double seconds,
                             std::vector<TweenValue> values, TweenOptions options) {
    // The tween is handed tweens_ to be recorded in, the list that release() and the destructor
    // kill.
    return screenwork::slide<ScreenGame>(self<ScreenGame>(), tweens_, target, seconds, std::move(values), std::move(options));
}

void ScreenGame::after(double seconds, std::function<void()> fn) {
    // Calls that have already run are dropped first, so the list does not grow with each new wait.
    std::erase_if(calls_, [](const DelayedCallHandle& c) { return !c->active(); });
    calls_.push_back(DelayedCall::call(seconds, std::move(fn), self<ScreenGame>()));
}

void ScreenGame::removeClip(std::shared_ptr<MovieClip>& clip, std::shared_ptr<Sprite>& mask, bool unload) {
    // Both references are emptied in the caller, so a repeated call does nothing. The mask is
    // detached from the clip before it is removed, and a host, which has no mask, is passed an
    // empty pointer.
    if (clip) {
        clip->stop();
        clip->setMask(nullptr);
        if (clip->parent() == this) removeChild(clip);
        if (unload) clip->unload();
        clip.reset();
    }
    if (mask) {
        if (mask->parent() == this) removeChild(mask);
        mask.reset();
    }
}

void ScreenGame::release() {
    // on_forward() calls this ahead of onDispose() on the bonus level, so the second call must do
    // nothing. Members may be null throughout, as the screen can be left at any phase.
    if (released_) return;
    released_ = true;
    // 1. Taps on the stage.
    if (auto s = tap_stage_.lock()) s->removeEventListener(events::MOUSE_DOWN, this, &ScreenGame::on_stage_tap);
    tap_stage_.reset();
    // 2. Every slide and wait of the screen.
    for (auto& t : tweens_) t->kill();
    tweens_.clear();
    for (auto& c : calls_) c->kill();
    calls_.clear();
    // 3. A sting still playing gives way to the menu music.
    sting_end_.disconnect();
    // The end signal was disconnected just above, so stopping the sting here cannot start the
    // ambient music a second time. If the sting has already ended, time_music_ is empty and the
    // music is left alone.
    if (time_music_) {
        time_music_.reset();
        SoundManager::stopMusic();
        SoundManager::playMusic(SoundManager::VX_AMBIENT, true);
    }
    // 4. A pending clip load.
    clipLoad_.abandon();
    // 5. The clips.
    removeEventListener(events::ENTER_FRAME, this, &ScreenGame::watch_intro);
    removeEventListener(events::ENTER_FRAME, this, &ScreenGame::on_play_frame);
    watching_intro_ = waiting_frame_ = false;
    std::shared_ptr<Sprite> none;
    removeClip(host_clip_, none, true);
    removeClip(intro_clip_, intro_mask_, true);
    // The message and the puzzle picture are stopped and unmasked but keep their place on the
    // display list; only the host and the intro are unloaded here.
    if (result_clip_) {
        result_clip_->stop();
        result_clip_->setMask(nullptr);
    }
    if (puzzle_clip_) {
        puzzle_clip_->stop();
        puzzle_clip_->setMask(nullptr);
    }
    // 6. Buttons, coins, the count-up and the advert's end.
    if (reveal_bubble_) reveal_bubble_->removeListenersOf(this);
    if (home_btn_) home_btn_->removeListenersOf(this);
    if (next_btn_) next_btn_->removeListenersOf(this);
    if (replay_btn_) replay_btn_->removeListenersOf(this);
    if (signin_box_) signin_box_->removeListenersOf(this);
    coins_.disconnect();
    removeEventListener(events::ENTER_FRAME, this, &ScreenGame::count_frame);
    counting_ = false;
    advert_end_.disconnect();
    // 7. The clock.
    if (timer_) timer_->stop_game();
    time_up_.disconnect();
    solved_.disconnect();
}

void ScreenGame::onDispose() {
    release();
    // Killed separately because release() does not touch it, and may have returned early after
    // on_forward() had already run it.
    if (switch_) switch_->kill();
    switch_.reset();
}
