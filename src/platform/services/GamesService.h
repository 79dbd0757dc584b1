#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/DisplayObject.h"
#include "platform/core/Signal.h"

namespace platform::services {

// The desktop games service's knobs. Players pick one with --games; tests set it directly.
struct GamesSettings {
    bool supported = true;
    bool signInSucceeds = true;
    int answerFrames = 3;  // frames before a sign-in or a submission answers
};

// "on" (the default), "off" (no service) or "refuse" (sign-in always fails).
std::optional<GamesSettings> gamesSettingsFor(std::string_view mode);

// The platform's games service: sign-in, and one leaderboard per board id holding the player's
// best score, kept in the storage folder. Answers come on later frames.
class GamesService {
public:
    static constexpr const char* kScoresFile = "games/leaderboards.json";

    static GamesService& instance();

    // Signs out, closes the board and drops every answer still due; reads the kept scores.
    void configure(const GamesSettings& settings);
    const GamesSettings& settings() const { return settings_; }

    bool isSupported() const { return settings_.supported; }
    void create();
    void signIn();
    bool isSignedIn() const { return signedIn_; }
    // A window-wide list of the board's scores, closed by a tap or Back.
    void showLeaderboard(const std::string& boardId);
    // Kept when it beats the board's best; refused for an empty board id or a signed-out player.
    void submitScore(const std::string& boardId, int score);

    Signal<> signInSuccess;
    Signal<> signInFailed;
    Signal<> submitSuccess;
    Signal<> submitFailed;

    std::optional<int> bestScore(const std::string& boardId) const;
    const std::shared_ptr<Sprite>& leaderboardView() const { return board_; }
    const std::string& leaderboardShown() const { return boardShown_; }
    void closeLeaderboard();

private:
    void later(std::function<void()> fn);
    void readScores();
    void writeScores() const;

    GamesSettings settings_;
    std::uint64_t generation_ = 0;
    bool signedIn_ = false;
    bool signingIn_ = false;
    std::map<std::string, int> best_;
    std::shared_ptr<Sprite> board_;
    std::string boardShown_;
};

}  // namespace platform::services
