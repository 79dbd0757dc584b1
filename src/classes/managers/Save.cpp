/*
 * Puts typed properties over a store whose values are either numbers or texts. Getters go through
 * the shared read functions, which accept both kinds and fall back to an empty text, 0 or false
 * when a key is missing. Setters go through the write helpers, which set and flush in one call. No
 * value is cached here, so a getter sees what was last stored, and init() has to run first for the
 * defaults to exist.
 */
#include "classes/managers/Save.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

#include "platform/io/Crypto.h"
#include "platform/io/KeyValueStore.h"
#include "platform/io/Numbers.h"

namespace {

platform::KeyValueStore& store() { return platform::KeyValueStore::open(Save::STORE_NAME); }

const char* boolText(bool value) { return value ? "true" : "false"; }

// A number as its text form: whole numbers without a fraction, others as short as they can be
// read back exactly.
std::string numberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Below 1e15 a whole double is exact and fits a long long, so 1.0 becomes "1". Infinities and
    // NaN are dealt with above because casting them would be undefined.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the length comes from result.ptr. The shortest form of a
    // double takes at most 24 characters, which fits the buffer.
    return std::string(buffer, result.ptr);
}

// A bare bool would convert to double and land in this overload, stored as a number instead of
// "true" or "false"; flags therefore go through writeBool.
void write(const std::string& key, double value) {
    auto& s = store();
    s.set(key, value);
    s.flush();
}

void write(const std::string& key, std::string value) {
    auto& s = store();
    s.set(key, std::move(value));
    s.flush();
}

void writeBool(const std::string& key, bool value) { write(key, std::string(boolText(value))); }

// Does not flush; init() does that once, after all its defaults.
void writeMissing(platform::KeyValueStore& s, const char* key, const std::string& value) {
    if (!s.has(key)) s.set(key, value);
}

}  // namespace

void Save::init() {
    auto& s = store();
    // "language" stands for the whole block: when it is present, no other key here is looked at. A
    // key added to this block would not reach players who already have a store; give such a key
    // its own writeMissing below.
    if (!s.has("language")) {
        std::string id = "VX" + platform::uuidText();
        s.set("language", std::string("en"));
        s.set("version", 1.0);
        s.set("tempID", id);
        // Both ids start equal. A successful login overwrites userID only, so tempID keeps the
        // first-run id.
        s.set("userID", id);
        s.set("userName", std::string());
        s.set("music_vol", 1.0);
        s.set("sound_vol", 1.0);
        s.set("play_anim", std::string("true"));
        s.set("show_instructions", std::string("true"));
        s.set("ad_counter", 0.0);
        s.set("progress", std::string());
        s.set("pack_y", 0.0);
    }
    // Has its own marker key, so a store that holds the first block but not this one is topped up
    // at the next start. The four keys are set together, overwriting whichever of them were there.
    if (!s.has("currency_spent")) {
        s.set("show_googlegames", std::string("true"));
        s.set("currency_spent", 0.0);
        s.set("reveal_amount", 1.0);
        s.set("rate", std::string("true"));
    }
    writeMissing(s, "invite_list", std::string());
    writeMissing(s, "showOguryEula", std::string("true"));
    s.flush();
}

std::string Save::readText(const std::string& key) {
    auto value = store().get(key);
    if (!value) return {};
    // Lets a value stored as a number be read as text: the first-run version 1.0 comes back as
    // "1".
    if (auto* number = std::get_if<double>(&*value)) return numberText(*number);
    return std::get<std::string>(*value);
}

double Save::readNumber(const std::string& key) {
    auto value = store().get(key);
    if (!value) return 0;
    if (auto* number = std::get_if<double>(&*value)) return *number;
    // A text is parsed as a number, and one that does not parse counts as 0, the same as a missing
    // key.
    return platform::readNumber(std::get<std::string>(*value)).value_or(0);
}

int Save::readInt(const std::string& key) {
    double number = readNumber(key);
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    // Infinities also end here, as 0 and not as the nearest limit.
    if (!std::isfinite(number)) return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Out-of-range values stop at the limits, so 3e9 reads as 2147483647. Inside the range the
    // cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (number <= lowest) return std::numeric_limits<int>::min();
    if (number >= highest) return std::numeric_limits<int>::max();
    return static_cast<int>(number);
}

bool Save::readBool(const std::string& key) {
    auto text = store().getText(key);
    // Only the exact text "true" counts; a missing key or a different spelling such as "True"
    // reads as false.
    return text && *text == "true";
}

std::string Save::language() { return readText("language"); }
void Save::language(const std::string& value) { write("language", value); }
std::string Save::version() { return readText("version"); }
// Stores a text over the first-run number; readText handles either, so callers need not know which
// is there.
void Save::version(const std::string& value) { write("version", value); }
std::string Save::tempID() { return readText("tempID"); }
void Save::tempID(const std::string& value) { write("tempID", value); }
std::string Save::userID() { return readText("userID"); }
void Save::userID(const std::string& value) { write("userID", value); }
std::string Save::userName() { return readText("userName"); }
void Save::userName(const std::string& value) { write("userName", value); }

double Save::music_vol() { return readNumber("music_vol"); }
void Save::music_vol(double value) { write("music_vol", value == 0 ? 0.0 : 1.0); }
double Save::sound_vol() { return readNumber("sound_vol"); }
// Kept exactly as given, unlike music_vol, which is reduced to 0 or 1.
void Save::sound_vol(double value) { write("sound_vol", value); }

bool Save::play_anim() { return readBool("play_anim"); }
void Save::play_anim(bool value) { writeBool("play_anim", value); }
bool Save::show_instructions() { return readBool("show_instructions"); }
void Save::show_instructions(bool value) { writeBool("show_instructions", value); }

std::string Save::progress() { return readText("progress"); }
void Save::progress(const std::string& value) { write("progress", value); }
int Save::pack_y() { return readInt("pack_y"); }
// A double holds every 32-bit int exactly, so readInt returns the same value that was written.
void Save::pack_y(int value) { write("pack_y", static_cast<double>(value)); }

bool Save::show_googlegames() { return readBool("show_googlegames"); }
void Save::show_googlegames(bool value) { writeBool("show_googlegames", value); }
int Save::currency_spent() { return readInt("currency_spent"); }
// Takes the new total and not an amount to add; CurrencyManager::spend reads the old count and
// adds to it.
void Save::currency_spent(int value) { write("currency_spent", static_cast<double>(value)); }
int Save::reveal_amount() { return readInt("reveal_amount"); }
void Save::reveal_amount(int value) { write("reveal_amount", static_cast<double>(value)); }
bool Save::rate() { return readBool("rate"); }
void Save::rate(bool value) { writeBool("rate", value); }

std::string Save::invite_list() { return readText("invite_list"); }
void Save::invite_list(const std::string& value) { write("invite_list", value); }
bool Save::showOguryEula() { return readBool("showOguryEula"); }
void Save::showOguryEula(bool value) { writeBool("showOguryEula", value); }
