/*
 * Checks the JSON of a puzzle's rebus picture and throws at the first broken rule, changing
 * nothing. Control goes from the whole picture to each element, then to small helpers for text,
 * numbers, colours and names from fixed lists. The answer's words travel along so that an emoji or
 * a sign that spells one of them is refused. Messages start out short and gain the element's
 * position on the way up.
 */
#include "contentgen/packs/PacksPicture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace contentgen {

namespace {

constexpr std::array shapes{"circle", "rect", "star", "heart", "arrow", "cloud", "drop", "bolt", "ground", "wave"};
constexpr std::array enters{"left", "right", "top", "bottom", "pop", "fade"};
constexpr std::array motions{"none", "bounce", "spin", "wobble", "pulse", "float", "shake", "fall", "rain", "grow"};
constexpr std::array commonKeys{"x", "y", "enter", "delay", "motion", "rotate", "flip"};
constexpr int maxDelayFrames = 60;

// Comparing through string_view matches the characters; two const char* would compare addresses.
template <std::size_t N>
bool oneOf(const std::array<const char*, N>& names, std::string_view value) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return value == n; });
}

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Code points of a UTF-8 text; empty when the text is not valid UTF-8.
std::vector<char32_t> codePoints(std::string_view text) {
    // Each turn decodes one sequence: the lead byte tells how many continuation bytes follow, and
    // -1 marks a byte that cannot lead.
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // The bytes left, lead included, must outnumber the continuation bytes; otherwise the loop
        // below would read past the end of a cut-off sequence.
        if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return {};
        // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes. For E2 98 80 the lead gives 2, then 0x98, then 0x2600.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return {};
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The blocks the standard emoji set draws its single-character emoji from.
bool emojiBase(char32_t cp) {
    return (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2190 && cp <= 0x21FF) ||
           (cp >= 0x2300 && cp <= 0x23FF) || (cp >= 0x2B00 && cp <= 0x2BFF) || (cp >= 0x1F000 && cp <= 0x1F2FF) ||
           (cp >= 0x25A0 && cp <= 0x25FF) || cp == 0x2934 || cp == 0x2935 || cp == 0x3030 || cp == 0x303D ||
           cp == 0x3297 || cp == 0x3299 || cp == 0x00A9 || cp == 0x00AE || cp == 0x2122 || cp == 0x2139 ||
           cp == 0x24C2;
}

// Emoji drawn as words: the picture may not spell out a word of the answer with one.
constexpr std::pair<char32_t, const char*> wordEmoji[] = {
    {0x1F195, "NEW"}, {0x1F193, "FREE"}, {0x1F197, "OK"}, {0x1F192, "COOL"}, {0x1F199, "UP"},
    {0x1F198, "SOS"}, {0x1F51D, "TOP"}, {0x1F51A, "END"}, {0x1F519, "BACK"}, {0x1F51B, "ON"},
    {0x1F51C, "SOON"}, {0x1F196, "NG"}, {0x1F191, "CL"}, {0x1F194, "ID"}};

// An empty or badly encoded text yields no code points, so single is false and cps[0] is not
// touched.
void checkEmoji(const std::string& text, const std::vector<std::string>& answer) {
    auto cps = codePoints(text);
    // The second code point may only be the variation selector U+FE0F. Flags, skin tones and
    // joined sequences take further code points and are refused.
    bool single = cps.size() == 1 || (cps.size() == 2 && cps[1] == 0xFE0F);
    if (!single || !emojiBase(cps[0])) fail("\"" + text + "\" is not a single emoji");
    for (auto& [cp, word] : wordEmoji)
        if (cps[0] == cp && std::find(answer.begin(), answer.end(), word) != answer.end())
            fail("emoji \"" + text + "\" spells a word of the answer");
}

// The limit counts code points, not bytes, so a three-character sign may be longer than three
// bytes.
void checkSign(const std::string& text, const std::vector<std::string>& answer) {
    auto cps = codePoints(text);
    if (cps.empty() || cps.size() > 3) fail("sign \"" + text + "\" must be 1 to 3 characters");
    // Letters would let the picture spell the answer; "x" stays for multipliers such as "x2".
    for (char32_t cp : cps)
        if (cp < 0x80 && std::isalpha(static_cast<int>(cp)) && cp != 'x')
            fail("sign \"" + text + "\" holds a letter");
    // Answer words are upper case, so the sign is compared in upper case too: "x2" is refused when
    // the answer holds "X2". Digits matter as well, since "24" can be a whole word.
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (std::find(answer.begin(), answer.end(), upper) != answer.end())
        fail("sign \"" + text + "\" spells a word of the answer");
}

// Both ends of the range are allowed. A missing optional key returns low, which is not a default
// for drawing; the calls here use the function only for its checks and drop the result.
double number(const nlohmann::json& element, const char* key, double low, double high, bool required = true) {
    auto it = element.find(key);
    if (it == element.end()) {
        if (required) fail(std::string("missing \"") + key + "\"");
        return low;
    }
    if (!it->is_number()) fail(std::string("\"") + key + "\" must be a number");
    double v = it->get<double>();
    if (v < low || v > high)
        fail(std::string("\"") + key + "\" " + it->dump() + " is outside " + std::to_string(int(low)) + " to " +
             std::to_string(int(high)));
    return v;
}

// An absent optional colour passes, but one that is present must be well formed whether it is
// required or not.
void checkColor(const nlohmann::json& element, const char* key, bool required) {
    auto it = element.find(key);
    if (it == element.end()) {
        if (required) fail(std::string("missing \"") + key + "\"");
        return;
    }
    // The pointer stays null for a value that is not a string, and the test below then stops
    // before reading it. Short forms such as #abc and forms with alpha fail on the length of 7.
    const std::string* color = it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    bool ok = color && color->size() == 7 && (*color)[0] == '#' &&
              std::all_of(color->begin() + 1, color->end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!ok) fail(std::string("\"") + key + "\" must be a colour like #a1b2c3");
}

// The key must be present. at() would otherwise throw the JSON library's own exception, which is
// not a std::runtime_error and would slip past the handler that adds the element's number.
std::string text(const nlohmann::json& element, const char* key) {
    auto& v = element.at(key);
    if (!v.is_string()) fail(std::string("\"") + key + "\" must be text");
    return v.get<std::string>();
}

// The kind is settled first because it decides both the required keys and the list of allowed
// ones.
void checkElement(const nlohmann::json& element, const std::vector<std::string>& answer) {
    if (!element.is_object()) fail("an element must be an object");
    int kinds = int(element.contains("emoji")) + int(element.contains("sign")) + int(element.contains("shape"));
    if (kinds != 1) fail("an element needs exactly one of \"emoji\", \"sign\" or \"shape\"");

    // Starts with the keys shared by all kinds; each branch below adds its own, so a new key has
    // to be added here as well as checked.
    std::vector<std::string> allowed(commonKeys.begin(), commonKeys.end());
    if (element.contains("emoji")) {
        checkEmoji(text(element, "emoji"), answer);
        number(element, "size", 1, pictureHeight);
        allowed.insert(allowed.end(), {"emoji", "size"});
    } else if (element.contains("sign")) {
        checkSign(text(element, "sign"), answer);
        number(element, "size", 1, pictureHeight);
        checkColor(element, "color", false);
        allowed.insert(allowed.end(), {"sign", "size", "color"});
    } else {
        auto shape = text(element, "shape");
        if (!oneOf(shapes, shape)) fail("unknown shape \"" + shape + "\"");
        number(element, "w", 1, pictureWidth);
        number(element, "h", 1, pictureHeight);
        checkColor(element, "color", true);
        allowed.insert(allowed.end(), {"shape", "w", "h", "color"});
    }
    // Runs after the branches have completed the list, so a key of another kind is refused too,
    // such as "color" on an emoji or "w" on a sign.
    for (auto& [key, value] : element.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) fail("unknown key \"" + key + "\"");

    // Only the centre is held to the canvas. The size and rotation are not taken into account, so
    // an element may reach over the edge.
    number(element, "x", 0, pictureWidth);
    number(element, "y", 0, pictureHeight);
    if (element.contains("enter") && !oneOf(enters, text(element, "enter")))
        fail("unknown enter \"" + text(element, "enter") + "\"");
    if (element.contains("motion") && !oneOf(motions, text(element, "motion")))
        fail("unknown motion \"" + text(element, "motion") + "\"");
    // Needed besides the range check, which would accept 2.5.
    if (element.contains("delay") && !element["delay"].is_number_integer()) fail("\"delay\" must be whole frames");
    number(element, "delay", 0, maxDelayFrames, false);
    number(element, "rotate", -360, 360, false);
    if (element.contains("flip") && !element["flip"].is_boolean()) fail("\"flip\" must be true or false");
}

}  // namespace

// Unknown keys are refused before anything else is read, so a misspelt "elements" is reported by
// its own name and not as a missing list.
void checkPicture(const nlohmann::json& picture, const std::vector<std::string>& answer) {
    if (!picture.is_object()) fail("picture must be an object");
    for (auto& [key, value] : picture.items())
        if (key != "background" && key != "elements") fail("unknown picture key \"" + key + "\"");
    checkColor(picture, "background", true);
    auto it = picture.find("elements");
    if (it == picture.end() || !it->is_array()) fail("picture needs an \"elements\" list");
    if (it->size() < 2 || it->size() > 6)
        fail("picture needs 2 to 6 elements, has " + std::to_string(it->size()));
    // Elements are counted from 1 in messages, so the first one fails as "element 1: ...".
    for (std::size_t i = 0; i < it->size(); ++i) {
        try {
            checkElement((*it)[i], answer);
        } catch (const std::runtime_error& e) {
            fail("element " + std::to_string(i + 1) + ": " + e.what());
        }
    }
}

}  // namespace contentgen
