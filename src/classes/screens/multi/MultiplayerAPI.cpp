/*
 * Talks to the multiplayer server: each public request builds its variables and passes them to
 * send, which checks the ids, posts or gets, and routes failures to error_signal. Successful
 * bodies go through the read functions where a value is needed, and the result leaves on a static
 * signal. GameUUID is the shared notion of the current game. Requests that report on a game copy
 * it when they start and compare it again on reply, so an answer for a game that has since been
 * replaced is dropped.
 */
#include "classes/screens/multi/MultiplayerAPI.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "classes/managers/Save.h"
#include "platform/core/Runtime.h"
#include "platform/io/Crypto.h"
#include "platform/io/Json.h"
#include "platform/net/Http.h"
#include "platform/services/SafeId.h"

namespace {

// A function-local static is built on first use, so the address is ready even if other static
// initialisers ask for it.
std::string& baseAddress() {
    static std::string value = GAME_MULTIPLAYER_HOST;
    return value;
}

std::string& saltWord() {
    static std::string value = GAME_SALT_WORD;
    return value;
}

using Reply = std::function<void(const std::string& body)>;

// One request cycle. An id that may not travel fails without being sent, on a later frame like
// any other failure.
void send(const char* path, platform::HttpRequest::Method method, platform::HttpVariables variables,
          std::initializer_list<const char*> ids, Reply onReply) {
    // Only variables named in ids are checked, so a new request has to list its id fields there.
    // One bad value stops the whole request.
    for (const auto& [name, value] : variables)
        for (const char* id : ids)
            if (name == id && !platform::isSafeId(value)) {
                platform::runtime().post([] { MultiplayerAPI::error_signal.dispatch(); });
                return;
            }
    platform::HttpRequest request;
    std::string base = baseAddress();
    // The paths start with '/', so one trailing slash is dropped from the base to avoid a double
    // one.
    if (!base.empty() && base.back() == '/') base.pop_back();
    request.url = base + path;
    request.method = method;
    request.variables = std::move(variables);
    request.timeoutMs = MultiplayerAPI::timeoutMs;
    request.maxBytes = MultiplayerAPI::kMaxReplyBytes;
    request.maxRedirects = 0;
    platform::Http::send(std::move(request), [onReply = std::move(onReply)](const platform::HttpResponse& response) {
        // Redirects are not followed, and a 3xx answer counts as a failure like any other, so
        // onReply sees only successful replies.
        if (!response.ok || response.status >= 300) {
            MultiplayerAPI::error_signal.dispatch();
            return;
        }
        onReply(response.text());
    });
}

constexpr auto kGet = platform::HttpRequest::Method::Get;
constexpr auto kPost = platform::HttpRequest::Method::Post;

// The accept request for one game; its list feeds vexlo_signal only while that game is current.
void accept(const std::string& gameID, bool value) {
    send("/accept", kPost,
         {{"gameID", gameID},
          {"playerID", Save::userID()},
          {"playerReady", value ? "true" : "false"},
          {"salt", MultiplayerAPI::salt(gameID)}},
         {"gameID", "playerID"}, [gameID](const std::string& body) {
             // The game may have changed while the request was under way. A reply without readable
             // vexlos is dropped silently, without error_signal.
             if (gameID != MultiplayerAPI::GameUUID) return;
             if (auto vexlos = MultiplayerAPI::readVexlos(body)) MultiplayerAPI::vexlo_signal.dispatch(*vexlos);
         });
}

// A reply value as a whole number: numbers cut to their whole part, texts read from the start,
// anything else 0.
int wholeNumber(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        auto v = value.get<long long>();
        return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    }
    if (value.is_number()) {
        double d = value.get<double>();
        if (!std::isfinite(d)) return 0;
        // Clamping comes before the cast because converting an out-of-range double to int is
        // undefined behaviour.
        return static_cast<int>(std::clamp(std::trunc(d), double(INT32_MIN), double(INT32_MAX)));
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::size_t i = 0;
        bool negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
        long long v = 0;
        bool any = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            any = true;
            // Digits stop accumulating once v reaches the int limit, so a long text cannot
            // overflow long long. "99999999999" stops at 9999999999 and is then cut to 2147483647.
            if (v < INT32_MAX) v = v * 10 + (text[i] - '0');
        }
        if (!any) return 0;
        v = std::min<long long>(v, INT32_MAX);
        return static_cast<int>(negative ? -v : v);
    }
    return 0;
}

}  // namespace

// Takes effect for requests started afterwards; those already sent carry their own copy of the
// address and salt.
void MultiplayerAPI::configure(std::string base, std::string word) {
    baseAddress() = std::move(base);
    saltWord() = std::move(word);
}

void MultiplayerAPI::resetConfiguration() { configure(GAME_MULTIPLAYER_HOST, GAME_SALT_WORD); }

// Hashes the id directly followed by the configured word, with no separator, so the result changes
// with either of them.
std::string MultiplayerAPI::salt(const std::string& gameID) { return platform::sha256Hex(gameID + saltWord()); }

void MultiplayerAPI::create_game(const std::string& opponentID, const std::string& vexlos) {
    // The new id becomes current before the server has answered, so replies for the previous game
    // are ignored from here on. If the request fails, GameUUID keeps the new id.
    GameUUID = platform::uuidText();
    std::string gameID = GameUUID;
    send("/create", kPost,
         {{"gameID", gameID},
          {"playerID1", Save::userID()},
          {"playerID2", opponentID},
          {"vexlos", vexlos},
          {"salt", salt(gameID)}},
         {"gameID", "playerID1", "playerID2"}, [gameID](const std::string&) {
             // The creator joins the game it made, unless another has become current meanwhile.
             if (gameID == GameUUID) accept(gameID, true);
         });
}

void MultiplayerAPI::player_ready(bool value) { accept(GameUUID, value); }

// A single poll: a reply that says "not ready" dispatches nothing, so the caller has to ask again.
// The comparison covers successful replies only; a failed request for an older game still raises
// error_signal.
void MultiplayerAPI::check_ready() {
    std::string gameID = GameUUID;
    send("/ready", kGet, {{"gameID", gameID}, {"salt", salt(gameID)}}, {"gameID"}, [gameID](const std::string& body) {
        if (gameID == GameUUID && readReady(body)) ready_signal.dispatch();
    });
}

void MultiplayerAPI::check_progress() {
    std::string gameID = GameUUID;
    send("/progress", kGet, {{"gameID", gameID}, {"playerID", Save::userID()}}, {"gameID", "playerID"},
         [gameID](const std::string& body) {
             if (gameID != GameUUID) return;
             if (auto progress = readProgress(body)) update_signal.dispatch(progress->first, progress->second);
         });
}

// The round and score texts are sent as given, since only the two ids are checked. Success is
// silent; failure shows on error_signal.
void MultiplayerAPI::update_progress(const std::string& the_round, const std::string& the_score) {
    std::string gameID = GameUUID;
    send("/update", kPost,
         {{"gameID", gameID},
          {"playerID", Save::userID()},
          {"round", the_round},
          {"score", the_score},
          {"salt", salt(gameID)}},
         {"gameID", "playerID"}, [](const std::string&) {});
}

// Passes the body on unparsed, so listeners must cope with malformed text themselves.
void MultiplayerAPI::game_list() {
    send("/list", kGet, {{"playerID", Save::userID()}}, {"playerID"},
         [](const std::string& body) { list_signal.dispatch(body); });
}

// Leaves GameUUID untouched even when the removed game is the current one, and remove_signal does
// not say which game it was.
void MultiplayerAPI::remove_game(const std::string& gameID) {
    send("/finished", kPost, {{"gameID", gameID}, {"salt", salt(gameID)}}, {"gameID"},
         [](const std::string&) { remove_signal.dispatch(); });
}

// Accepts a text or a list and returns one comma-separated text: ["a", "b"] becomes "a,b". A
// missing or null member gives nullopt, while an empty list gives an empty text, which accept
// still dispatches.
std::optional<std::string> MultiplayerAPI::readVexlos(const std::string& body) {
    auto json = platform::parseJson(body);
    if (!json || !json->is_object()) return std::nullopt;
    const auto* v = platform::jsonMember(*json, "vexlos");
    if (!v || v->is_null()) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_array()) {
        std::string joined;
        for (std::size_t i = 0; i < v->size(); ++i) {
            const auto& ref = (*v)[i];
            if (i) joined += ',';
            joined += ref.is_string() ? ref.get<std::string>() : platform::jsonText(ref);
        }
        return joined;
    }
    return platform::jsonText(*v);
}

bool MultiplayerAPI::readReady(const std::string& body) {
    auto json = platform::parseJson(body);
    if (!json || !json->is_object()) return false;
    const auto* v = platform::jsonMember(*json, "gameReady");
    if (!v) return false;
    // Only the boolean true and the exact text "true" count; 1 or "TRUE" reads as not ready.
    return (v->is_boolean() && v->get<bool>()) || (v->is_string() && v->get<std::string>() == "true");
}

std::optional<std::pair<int, int>> MultiplayerAPI::readProgress(const std::string& body) {
    auto json = platform::parseJson(body);
    if (!json || !json->is_object()) return std::nullopt;
    const auto* round = platform::jsonMember(*json, "round");
    const auto* score = platform::jsonMember(*json, "score");
    // Both members must be present, but their types are not checked: {"round": "3", "score":
    // 250.7} gives (3, 250), and an unreadable value becomes 0.
    if (!round || !score || round->is_null() || score->is_null()) return std::nullopt;
    return std::make_pair(wholeNumber(*round), wholeNumber(*score));
}
