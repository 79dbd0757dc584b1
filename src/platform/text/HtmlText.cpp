/*
 * Rewrites a small HTML dialect as Pango markup in one left-to-right pass. Converter::run passes a
 * '<' to parseTag and a '&' to parseEntity, and shows as plain characters what they refuse. Text
 * goes out through visible and white, which share the flags for line start, condensed space and
 * pending break; handleTag writes elements and stacks them, so crossed or unclosed tags still
 * nest. Attribute values are decoded while the tag is parsed, then checked by parseColor,
 * parseSize and resolveFace before they are written. A Converter serves a single run, since its
 * state is not reset.
 */
#include "platform/text/HtmlText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace platform {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Expects a code point up to 0x10FFFF that is no surrogate; parseEntity checks this first. For
// 0xA0 the two-byte branch gives 0xC0 | 2 and 0x80 | 0x20, the bytes C2 A0.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct Entity {
    std::string text;  // UTF-8
    std::size_t length = 0;
};

// An entity at s[pos] == '&'; none when it is a bare ampersand or names nothing we know.
std::optional<Entity> parseEntity(std::string_view s, std::size_t pos) {
    std::size_t semi = s.find(';', pos + 1);
    // The ';' may stand at most 12 bytes after the '&', which leaves a body of up to 11. Farther
    // off, the '&' is taken as text.
    if (semi == std::string_view::npos || semi - pos > 12) return std::nullopt;
    std::string_view body = s.substr(pos + 1, semi - pos - 1);
    Entity e;
    e.length = semi - pos + 1;
    if (body.size() > 1 && body[0] == '#') {
        bool hex = body[1] == 'x' || body[1] == 'X';
        std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) return std::nullopt;
        char32_t cp = 0;
        for (char c : digits) {
            if (hex ? !isHexDigit(c) : !isAsciiDigit(c)) return std::nullopt;
            int v = isAsciiDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(v);
            // Tested after each digit, so cp is at most 0x10FFFF before the next multiplication
            // and cannot wrap round 32 bits, however many digits follow.
            if (cp > 0x10FFFF) return std::nullopt;
        }
        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        appendUtf8(e.text, cp);
        return e;
    }
    static const std::pair<std::string_view, char32_t> named[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    std::string name = lower(body);
    for (auto& [n, cp] : named)
        if (name == n) {
            appendUtf8(e.text, cp);
            return e;
        }
    return std::nullopt;
}

std::string decodeEntities(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&')
            if (auto e = parseEntity(s, i)) {
                out += e->text;
                i += e->length - 1;
                continue;
            }
        out += s[i];
    }
    return out;
}

struct Tag {
    bool closing = false;
    bool selfClosing = false;
    std::string name;  // lower case
    std::vector<std::pair<std::string, std::string>> attributes;  // lower-case names, decoded values
    std::size_t end = 0;  // one past '>'

    // With duplicates the first one wins. Null means absent, while an attribute written without a
    // value gives an empty string. The pointer lasts as long as the tag's attribute list is left
    // alone.
    const std::string* attribute(std::string_view n) const {
        for (auto& [k, v] : attributes)
            if (k == n) return &v;
        return nullptr;
    }
};

// A complete tag at s[pos] == '<'; none when the '<' starts no tag (a stray '<', a cut-off tag).
std::optional<Tag> parseTag(std::string_view s, std::size_t pos) {
    Tag tag;
    std::size_t i = pos + 1;
    if (i < s.size() && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    // A letter must follow at once, so "a < b", "<3" and "<!--" are refused and their '<' shows.
    if (i >= s.size() || !isAsciiLetter(s[i])) return std::nullopt;
    std::size_t nameStart = i;
    while (i < s.size() && (isAsciiLetter(s[i]) || isAsciiDigit(s[i]))) ++i;
    tag.name = lower(s.substr(nameStart, i - nameStart));
    while (i < s.size()) {
        char c = s[i];
        if (isSpace(c)) {
            ++i;
        } else if (c == '>') {
            tag.end = i + 1;
            return tag;
        } else if (c == '/') {
            if (i + 1 < s.size() && s[i + 1] == '>') {
                tag.selfClosing = true;
                tag.end = i + 2;
                return tag;
            }
            ++i;
        } else {
            std::size_t n = i;
            while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') ++i;
            std::string name = lower(s.substr(n, i - n));
            while (i < s.size() && isSpace(s[i])) ++i;
            std::string value;
            if (i < s.size() && s[i] == '=') {
                ++i;
                while (i < s.size() && isSpace(s[i])) ++i;
                if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                    // A '>' inside quotes belongs to the value and does not end the tag. Without
                    // the closing quote the whole tag is refused.
                    std::size_t close = s.find(s[i], i + 1);
                    if (close == std::string_view::npos) return std::nullopt;
                    value = decodeEntities(s.substr(i + 1, close - i - 1));
                    i = close + 1;
                } else {
                    std::size_t v = i;
                    while (i < s.size() && !isSpace(s[i]) && s[i] != '>') ++i;
                    value = decodeEntities(s.substr(v, i - v));
                }
            }
            tag.attributes.emplace_back(std::move(name), std::move(value));
        }
    }
    return std::nullopt;
}

std::optional<std::string> parseColor(std::string_view v) {
    v = trim(v);
    // Takes '#' and six hex digits: "#FF8800" becomes "#ff8800". Short forms and colour names
    // yield nothing, and the attribute is left out.
    if (v.size() != 7 || v[0] != '#') return std::nullopt;
    if (!std::all_of(v.begin() + 1, v.end(), isHexDigit)) return std::nullopt;
    return lower(v);
}

// A pixel size: "14", or "+2" / "-2" relative to current.
std::optional<double> parseSize(std::string_view v, double current) {
    v = trim(v);
    int sign = 0;
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
        sign = v[0] == '+' ? 1 : -1;
        v.remove_prefix(1);
    }
    if (v.empty()) return std::nullopt;
    // scale stays 0 up to the dot and then shrinks tenfold per digit: "12.5" builds 12, then adds
    // 5 * 0.1. A second dot finds scale above 0 and is refused.
    double n = 0, scale = 0;
    for (char c : v) {
        if (c == '.' && scale == 0) {
            scale = 1;
        } else if (isAsciiDigit(c)) {
            if (scale > 0) n += (c - '0') * (scale /= 10);
            else n = n * 10 + (c - '0');
            if (n > 1e6) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // From a current size of 12, "-4" gives 8, while "-20" gives -8 and is raised to 1.
    double size = sign == 0 ? n : current + sign * n;
    return std::clamp(size, 1.0, 2000.0);
}

// Holds a reference to the options, which must outlive it. During a run out_ grows at its end,
// apart from the one erase in dropTrailingSpace, and this keeps spaceAt_ correct.
class Converter {
public:
    explicit Converter(const HtmlOptions& o) : options_(o) {}

    std::string run(std::string_view s) {
        for (std::size_t i = 0; i < s.size();) {
            char c = s[i];
            if (c == '<') {
                auto tag = parseTag(s, i);
                if (!tag) {
                    visible('<');
                    ++i;
                    continue;
                }
                // A tag outside the subset shows as it was written, quotes and all.
                if (!handleTag(*tag))
                    for (std::size_t k = i; k < tag->end; ++k) isSpace(s[k]) ? white(s[k]) : visible(s[k]);
                i = tag->end;
            } else if (c == '&') {
                if (auto e = parseEntity(s, i)) {
                    // Entity text goes through visible, never white, so &nbsp; and &#32; survive
                    // condensing, and a decoded '<' is escaped again.
                    for (char d : e->text) visible(d);
                    i += e->length;
                } else {
                    visible('&');
                    ++i;
                }
            } else if (c == '\r') {
                white('\n');
                i += (i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            } else {
                if (isSpace(c)) white(c);
                else visible(c);
                ++i;
            }
        }
        // A break still pending here is never written, so a final </p> adds no empty line.
        dropTrailingSpace();
        while (!open_.empty()) {
            out_ += open_.back().close;
            open_.pop_back();
        }
        return std::move(out_);
    }

private:
    struct Open {
        std::string name;
        std::string open;
        std::string close;
        // The size in force inside the element: with a base of 12, two nested <font size="+2">
        // give 14 and 16.
        double size;
    };

    double currentSize() const { return open_.empty() ? options_.baseSize : open_.back().size; }

    void visible(char c) {
        if (pendingBreak_) lineBreak();
        switch (c) {
        case '&': out_ += "&amp;"; break;
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        default: out_ += c;
        }
        atLineStart_ = c == '\n';
        afterSpace_ = false;
    }

    void white(char c) {
        if (!options_.condenseWhite) {
            // lineBreak clears a pending paragraph break, so "a</p>" followed by a newline and "b"
            // yields one break, not two.
            if (c == '\n') lineBreak();
            else visible(c);
            return;
        }
        if (atLineStart_ || afterSpace_ || pendingBreak_) return;
        // Remembered because tags may follow the space: "<b>a </b><br>" has it at 4, and the break
        // removes it from before "</b>".
        spaceAt_ = out_.size();
        out_ += ' ';
        afterSpace_ = true;
    }

    // A condensed space that ends a line would only offset centred text: only tags follow it.
    void dropTrailingSpace() {
        if (afterSpace_) out_.erase(spaceAt_, 1);
        afterSpace_ = false;
    }

    void lineBreak() {
        dropTrailingSpace();
        out_ += '\n';
        atLineStart_ = true;
        afterSpace_ = false;
        pendingBreak_ = false;
    }

    // False for a tag that is not part of the subset: the caller shows it as text.
    bool handleTag(const Tag& tag) {
        const std::string& n = tag.name;
        if (n == "br") {
            if (!tag.closing && options_.multiline) {
                // A paragraph end and a <br> are separate breaks: "a</p><br>b" comes out with two
                // newlines.
                if (pendingBreak_) lineBreak();
                lineBreak();
            }
            return true;
        }
        if (n == "p") {
            if (!options_.multiline) return true;
            // Breaks once between paragraphs: in "<p>a</p><p>b</p>" the second <p> writes the
            // break the first </p> left pending, giving "a", newline, "b".
            if (!tag.closing && (pendingBreak_ || !atLineStart_)) lineBreak();
            if (tag.closing || tag.selfClosing) pendingBreak_ = true;
            return true;
        }
        if (n != "b" && n != "i" && n != "u" && n != "font") return false;
        if (tag.closing) {
            close(n);
            return true;
        }
        if (tag.selfClosing) return true;
        // A close reopens what was opened inside the element it ends, so a bounded stack keeps
        // crossed tags linear; no real text nests formatting this deep.
        if (open_.size() >= kMaxOpen) {
            // Counted so that the matching close tag is swallowed too; otherwise it would end an
            // outer element of the same name.
            ++ignored_[n];
            return true;
        }
        Open o{n, "<" + n + ">", "</" + n + ">", currentSize()};
        if (n == "font") {
            // fontAttributes also updates o.size. With no usable attribute the result is a bare
            // <span>, which keeps the stack in step with the closes.
            o.open = "<span" + fontAttributes(tag, o.size) + ">";
            o.close = "</span>";
        }
        out_ += o.open;
        open_.push_back(std::move(o));
        return true;
    }

    // Closes the innermost open element of that name; elements opened inside it are closed
    // and reopened so crossed tags still nest in the output.
    void close(const std::string& name) {
        if (auto ignored = ignored_.find(name); ignored != ignored_.end() && ignored->second > 0) {
            --ignored->second;
            return;
        }
        auto it = std::find_if(open_.rbegin(), open_.rend(), [&](const Open& o) { return o.name == name; });
        if (it == open_.rend()) return;
        std::size_t index = static_cast<std::size_t>(open_.rend() - it) - 1;
        // For "<b>x<i>y</b>z</i>" the </b> finds index 0: "</i></b>" goes out, b leaves the stack
        // and "<i>" is written again before z.
        for (std::size_t k = open_.size(); k-- > index;) out_ += open_[k].close;
        open_.erase(open_.begin() + static_cast<long>(index));
        for (std::size_t k = index; k < open_.size(); ++k) out_ += open_[k].open;
    }

    std::string fontAttributes(const Tag& tag, double& size) const {
        std::string attrs;
        if (auto* v = tag.attribute("color"))
            if (auto color = parseColor(*v)) attrs += " foreground=\"" + *color + "\"";
        if (auto* v = tag.attribute("size"))
            if (auto px = parseSize(*v, size)) {
                // Pango counts in 1024ths, so 14 pixels are written as 14336. The new size goes
                // back to the caller for nested relative sizes.
                size = *px;
                // Points at the text context's 72 dpi are pixels.
                attrs += " size=\"" + std::to_string(std::lround(size * 1024)) + "\"";
            }
        if (auto* v = tag.attribute("face")) {
            std::string face = resolveFace(*v);
            if (!face.empty()) attrs += " face=\"" + escapeHtml(face) + "\"";
        }
        return attrs;
    }

    // Tries the comma-separated names in order and returns the first match in the spelling of the
    // faces list: "Nope, sans" with a face "Sans" gives "Sans". When none fits, the default face
    // stands in.
    std::string resolveFace(std::string_view list) const {
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t comma = list.find(',', start);
            if (comma == std::string_view::npos) comma = list.size();
            std::string_view name = trim(list.substr(start, comma - start));
            if (options_.faces.empty()) {
                if (!name.empty() && name.size() <= kMaxFaceName) return std::string(name);
            } else {
                for (auto& f : options_.faces)
                    if (lower(f) == lower(name)) return f;
            }
            start = comma + 1;
        }
        return options_.defaultFace;
    }

    static constexpr std::size_t kMaxOpen = 8;
    static constexpr std::size_t kMaxFaceName = 64;

    const HtmlOptions& options_;
    std::string out_;
    std::vector<Open> open_;
    std::map<std::string, std::size_t> ignored_;  // opens past kMaxOpen, by name, not yet closed
    bool atLineStart_ = true;
    bool afterSpace_ = false;
    bool pendingBreak_ = false;  // a paragraph ended: break before whatever shows next
    std::size_t spaceAt_ = 0;    // where the last condensed space went
};

}  // namespace

std::string htmlToPangoMarkup(std::string_view html, const HtmlOptions& options) {
    return Converter(options).run(html);
}

// Escapes both kinds of quote, so the result also fits inside a quoted attribute value, as
// fontAttributes uses it. A second pass escapes again: "&amp;" becomes "&amp;amp;", so text should
// go through once.
std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace platform
