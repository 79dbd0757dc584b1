/*
 * Runs sign-in and leaderboards on one shared object: scores live in a map and the whole map is
 * written to storage whenever a best improves. Sign-in and submission answers go through later(),
 * which ties them to the current generation so that configure() can cancel them. The leaderboard
 * is a sprite handed to NativeOverlay, and a tap and the Back key both end in closeLeaderboard().
 * Kept scores are unknown until create() or configure() has read them.
 */
#include "platform/services/GamesService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Graphics.h"
#include "platform/core/Stage.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/services/NativeOverlay.h"
#include "platform/text/TextField.h"

namespace platform::services {

namespace {

// A board id is the service's name for a board; longer ones are not boards.
constexpr std::size_t kMaxBoardId = 200;
// Limits both what readScores() takes in and what submitScore() adds; a board already in the map
// can still improve when it is full.
constexpr std::size_t kMaxBoards = 1000;


// A comma goes before each digit with a multiple of three digits left to write: for 1234567 that
// is at i = 1 (six left) and i = 4 (three left), giving "1,234,567".
std::string grouped(int value) {
    // Widened before negating, because the negation of the lowest int does not fit in an int.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace

std::optional<GamesSettings> gamesSettingsFor(std::string_view mode) {
    GamesSettings s;
    if (mode == "on") return s;
    if (mode == "off") {
        s.supported = false;
        return s;
    }
    if (mode == "refuse") {
        s.signInSucceeds = false;
        return s;
    }
    return std::nullopt;
}

GamesService& GamesService::instance() {
    static GamesService s;
    return s;
}

void GamesService::configure(const GamesSettings& settings) {
    // Advanced so that answers queued under the old settings no longer match in later().
    ++generation_;
    closeLeaderboard();
    settings_ = settings;
    // signingIn_ has to be cleared here: the answer that would clear it was just dropped, and
    // signIn() would ignore every later call.
    signedIn_ = signingIn_ = false;
    readScores();
}

void GamesService::later(std::function<void()> fn) {
    auto generation = generation_;
    // The generation is copied at the request and compared when the answer is due: one asked for
    // in generation 1 stays silent once configure() has moved to 2.
    afterFrames(settings_.answerFrames, [this, generation, fn = std::move(fn)] {
        if (generation == generation_) fn();
    });
}

void GamesService::create() { readScores(); }

void GamesService::signIn() {
    // A call while a sign-in is pending joins it, so one answer serves both; an unsupported
    // service gives no signal at all.
    if (!isSupported() || signingIn_) return;
    signingIn_ = true;
    later([this] {
        // Both flags are settled before the dispatch, so a listener sees the new state and may
        // call signIn() again.
        signingIn_ = false;
        signedIn_ = settings_.signInSucceeds;
        if (signedIn_)
            signInSuccess.dispatch();
        else
            signInFailed.dispatch();
    });
}

void GamesService::submitScore(const std::string& boardId, int score) {
    if (!isSupported()) return;
    bool accepted = signedIn_ && !boardId.empty() && boardId.size() <= kMaxBoardId &&
                    (best_.count(boardId) || best_.size() < kMaxBoards);
    if (accepted) {
        auto it = best_.find(boardId);
        // A score that only equals the best is still accepted, but nothing is written: with a best
        // of 500, 500 leaves the file alone and 501 rewrites it.
        if (it == best_.end() || score > it->second) {
            best_[boardId] = score;
            writeScores();
        }
    }
    // The outcome was fixed at the call, so signing in before the answer arrives does not turn a
    // refusal into a success.
    later([this, accepted] {
        if (accepted)
            submitSuccess.dispatch();
        else
            submitFailed.dispatch();
    });
}

std::optional<int> GamesService::bestScore(const std::string& boardId) const {
    auto it = best_.find(boardId);
    if (it == best_.end()) return std::nullopt;
    return it->second;
}

void GamesService::showLeaderboard(const std::string& boardId) {
    if (!isSupported()) return;
    closeLeaderboard();
    Stage* stage = Stage::current();
    if (!stage) return;
    double w = stage->stageWidth(), h = stage->stageHeight();
    // Text grows with stages wider than 400: a width of 800 gives unit 2 and a title of size 60,
    // while narrower stages keep unit 1.
    double unit = std::max(1.0, w / 400.0);
    board_ = make<Sprite>();
    board_->graphics().beginFill(0x0d1b2a, 0.94);
    board_->graphics().drawRect(0, 0, w, h);
    board_->graphics().endFill();
    double y = std::round(h * 0.15);
    auto title = overlayLabel("Leaderboard", 30 * unit, 0xffffff, w);
    title->setY(y);
    board_->addChild(title);
    y += 44 * unit;
    auto name = overlayLabel(boardId.empty() ? "(no board)" : boardId, 16 * unit, 0x9fb3c8, w);
    name->setY(y);
    board_->addChild(name);
    y += 48 * unit;
    auto best = bestScore(boardId);
    auto row = overlayLabel(best ? "1.  You  " + grouped(*best) : "No scores yet", 22 * unit, 0xffd35c, w);
    row->setY(y);
    board_->addChild(row);
    auto hint = overlayLabel("Tap to close", 14 * unit, 0x9fb3c8, w);
    hint->setY(std::round(h * 0.8));
    board_->addChild(hint);
    board_->addEventListener(events::CLICK, [this](Event&) { closeLeaderboard(); });
    boardShown_ = boardId;
    NativeOverlay::show(board_, [this] { closeLeaderboard(); });
}

void GamesService::closeLeaderboard() {
    if (!board_) return;
    // Hidden while board_ still points at the sprite, as hide() finds its entry by that pointer.
    NativeOverlay::hide(board_.get());
    board_.reset();
    boardShown_.clear();
}

void GamesService::readScores() {
    // Cleared before the file is looked at, so a missing or damaged file leaves no scores instead
    // of the previous ones.
    best_.clear();
    auto text = Files::readText(Files::Root::Storage, kScoresFile);
    if (!text) return;
    auto doc = parseJson(*text);
    if (!doc || !doc->is_object()) return;  // a damaged file counts as no scores
    for (auto& [board, value] : doc->items()) {
        if (best_.size() >= kMaxBoards) break;
        // Bad entries are skipped one at a time; the rest of the file still counts.
        if (board.empty() || board.size() > kMaxBoardId || !value.is_number_integer()) continue;
        auto score = value.get<long long>();
        // The value is read as 64 bits and checked before the cast, so 3000000000 is skipped
        // rather than turned into another number.
        if (score < INT32_MIN || score > INT32_MAX) continue;
        best_[board] = static_cast<int>(score);
    }
}

void GamesService::writeScores() const {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [board, score] : best_) doc[board] = score;
    Files::writeText(kScoresFile, jsonText(doc));
}

}  // namespace platform::services
