/*
 * Parses an SVG document into a node tree with an id index, then paints it onto a caller's cairo
 * context. The constructor does the checks that need one pass (size limit, XML, nesting, picture
 * size). Svg::draw then walks the tree from the root, copying the inherited style down and
 * resolving uses, gradients and clip paths by id as it meets them. A Run carries what changes
 * during one drawing: the work budget, the uses being followed and the gradients already built.
 * Small text readers for numbers, colours, transforms and path data feed the walk, and what they
 * cannot read ends in an SvgError.
 */
#include "contentgen/lottie/Svg.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace contentgen::lottie {

namespace {

// Nesting of elements, uses and symbols together; the emoji set nests a few levels at most.
constexpr int maxDepth = 48;
// Limits two walks: a gradient's href chain holds at most 16 gradients, and a clip path's use may
// pass through at most 16 uses. In the second case the limit is also what ends a cycle.
constexpr int maxHrefChain = 16;
// The drawing may work over each byte of the input this many times (through uses) before it
// counts as a blow-up: work stays linear in the input.
constexpr std::size_t workPerByte = 16;

// Being noreturn, it may stand as the last statement of functions that return a value, as in
// hexDigit() and colour().
[[noreturn]] void fail(const std::string& what) { throw SvgError(what); }

// Unlike std::isspace this does not depend on the locale or on the sign of char, and it does not
// count the vertical tab.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The result is a view into the same characters, so it lives no longer than the text passed in.
// Blank text gives an empty view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Calls f(name, value) for each "name: value" declaration of a style attribute, both trimmed.
template <class F>
void forEachDeclaration(std::string_view decls, F&& f) {
    // Each round cuts off the part before the next semicolon. "a:1;;b:2" gives three parts, and
    // the empty middle one has no colon and is passed over, as is a trailing semicolon.
    while (!decls.empty()) {
        auto semi = decls.find(';');
        std::string_view decl = decls.substr(0, semi);
        decls = semi == std::string_view::npos ? std::string_view{} : decls.substr(semi + 1);
        auto colon = decl.find(':');
        if (colon != std::string_view::npos) f(trim(decl.substr(0, colon)), trim(decl.substr(colon + 1)));
    }
}

// Reads numbers in the SVG grammar: "-.5e-2", "1.2.3" (two numbers), separated by white space
// and at most one comma.
class Scanner {
public:
    // Keeps a view and no copy: the text must outlive the scanner.
    explicit Scanner(std::string_view s) : s_(s) {}
    void skipSpace() {
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
    }
    // Takes one comma at most, so in "1,,2" the second comma stays and the next need() fails on
    // it.
    void skipSeparator() {
        skipSpace();
        if (i_ < s_.size() && s_[i_] == ',') {
            ++i_;
            skipSpace();
        }
    }
    // Moves past white space as it tests, so after a false answer peek() gives a character that is
    // not a space. The loops over paths and transforms count on this.
    bool atEnd() {
        skipSpace();
        return i_ >= s_.size();
    }
    // Both give a zero character at the end of the text, and take() then stays where it is, so
    // callers can compare characters without a bounds check of their own.
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    char take() { return i_ < s_.size() ? s_[i_++] : '\0'; }
    bool startsNumber() const {
        char c = peek();
        if ((c >= '0' && c <= '9') || c == '.') return true;
        // A sign counts only with a digit or a point after it. "-" alone starts no number, while
        // "-." passes here and is refused by number() for having no digits.
        if ((c == '-' || c == '+') && i_ + 1 < s_.size()) {
            char d = s_[i_ + 1];
            return (d >= '0' && d <= '9') || d == '.';
        }
        return false;
    }
    // The number here, or nullopt when none starts here.
    std::optional<double> number() {
        skipSpace();
        if (!startsNumber()) return std::nullopt;
        std::size_t start = i_;
        if (s_[i_] == '-' || s_[i_] == '+') ++i_;
        // Digits on both sides of the point are counted together: "5." and ".5" are numbers, "."
        // is not. A second point ends the number, which is how "1.2.3" reads as 1.2 and then .3.
        std::size_t digits = 0;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_, ++digits;
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_, ++digits;
        }
        if (digits == 0) fail("malformed number in \"" + std::string(s_) + "\"");
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            // The exponent is tried with a second index, and the position moves only once a digit
            // is found. In "2em" the number is 2 and "em" is left for the caller to accept or
            // refuse.
            std::size_t j = i_ + 1;
            if (j < s_.size() && (s_[j] == '-' || s_[j] == '+')) ++j;
            if (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) {
                i_ = j;
                while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
            }
        }
        const char* first = s_.data() + start;
        // std::from_chars accepts a leading minus but no leading plus.
        if (*first == '+') ++first;
        double v = 0;
        auto [end, ec] = std::from_chars(first, s_.data() + i_, v);
        // The conversion must use up exactly the characters scanned above, and a value too large
        // for a double, such as 1e999, is refused here, so no infinity reaches the geometry.
        if (ec != std::errc() || end != s_.data() + i_ || !std::isfinite(v))
            fail("malformed number in \"" + std::string(s_) + "\"");
        return v;
    }
    // For places where the grammar demands a number: a missing one is an error here, where
    // number() reports it as nullopt.
    double need() {
        auto v = number();
        if (!v) fail("a number is missing in \"" + std::string(s_) + "\"");
        return *v;
    }
    std::string_view rest() const { return s_.substr(std::min(i_, s_.size())); }
    std::string_view text() const { return s_; }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

// The whole text must be one number. White space around it is accepted, but "12a" fails because
// the "a" is left over.
double number(std::string_view text) {
    Scanner sc(text);
    double v = sc.need();
    if (!sc.atEnd()) fail("malformed number \"" + std::string(text) + "\"");
    return v;
}

// A length in user units; "%" is of the given reference. "px" is a user unit.
double length(std::string_view text, double percentOf) {
    std::string_view t = trim(text);
    // "50%" of a reference of 200 is 100. Any unit other than "%" and "px" is left in the text and
    // refused by number().
    if (t.ends_with('%')) return number(t.substr(0, t.size() - 1)) / 100 * percentOf;
    if (t.ends_with("px")) t.remove_suffix(2);
    return number(t);
}

double fraction(std::string_view text) {
    std::string_view t = trim(text);
    double v = t.ends_with('%') ? number(t.substr(0, t.size() - 1)) / 100 : number(t);
    // Values out of range are pulled in and not refused: "150%" gives 1 and "-0.2" gives 0.
    return std::clamp(v, 0.0, 1.0);
}

// Components run from 0 to 1 and the colour is not multiplied by its alpha, which is the form
// cairo's rgba calls take. The default is opaque black, and solidBlack() and Style rely on that.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    fail(std::string("malformed colour digit '") + c + "'");
}

// Each value packs red, green and blue as 0xRRGGBB; colour() takes them apart with shifts.
constexpr std::pair<const char*, std::uint32_t> namedColours[] = {
    {"black", 0x000000},  {"silver", 0xc0c0c0}, {"gray", 0x808080},  {"grey", 0x808080},
    {"white", 0xffffff},  {"maroon", 0x800000}, {"red", 0xff0000},   {"purple", 0x800080},
    {"fuchsia", 0xff00ff}, {"green", 0x008000}, {"lime", 0x00ff00},  {"olive", 0x808000},
    {"yellow", 0xffff00}, {"navy", 0x000080},   {"blue", 0x0000ff},  {"teal", 0x008080},
    {"aqua", 0x00ffff},   {"orange", 0xffa500}, {"magenta", 0xff00ff}, {"cyan", 0x00ffff},
};

// A colour: #rgb, #rrggbb, rgb(), rgba() or a basic colour name. "currentColor" is the
// caller's to resolve.
Rgba colour(std::string_view text) {
    std::string_view t = trim(text);
    if (t.starts_with('#')) {
        t.remove_prefix(1);
        // One digit stands for the same digit twice, and multiplying by 17 does that: "8" becomes
        // 8 * 17 = 136, which is 0x88, and "f" becomes 255.
        if (t.size() == 3)
            return {hexDigit(t[0]) * 17 / 255.0, hexDigit(t[1]) * 17 / 255.0, hexDigit(t[2]) * 17 / 255.0, 1};
        if (t.size() == 6)
            return {(hexDigit(t[0]) * 16 + hexDigit(t[1])) / 255.0, (hexDigit(t[2]) * 16 + hexDigit(t[3])) / 255.0,
                    (hexDigit(t[4]) * 16 + hexDigit(t[5])) / 255.0, 1};
        fail("malformed colour \"#" + std::string(t) + "\"");
    }
    bool alpha = t.starts_with("rgba(");
    if (alpha || t.starts_with("rgb(")) {
        if (!t.ends_with(')')) fail("malformed colour \"" + std::string(t) + "\"");
        // Cuts the function name with its bracket and the closing bracket. "rgb(1,2,3)" has 10
        // characters, so 5 are taken from position 4: "1,2,3".
        std::string_view inner = t.substr(alpha ? 5 : 4, t.size() - (alpha ? 6 : 5));
        Scanner sc(inner);
        double c[4] = {0, 0, 0, 1};
        for (int k = 0; k < (alpha ? 4 : 3); ++k) {
            // The comma is optional, so "rgb(1 2 3)" reads the same as "rgb(1,2,3)".
            if (k > 0) sc.skipSeparator();
            c[k] = sc.need();
            if (sc.peek() == '%') {
                sc.take();
                // The colour parts are kept on a scale of 255 until the return, so 100% becomes
                // 255. Alpha is on a scale of 1, so its percentage is divided by 100.
                c[k] = k < 3 ? c[k] * 2.55 : c[k] / 100;
            }
        }
        if (!sc.atEnd()) fail("malformed colour \"" + std::string(t) + "\"");
        return {std::clamp(c[0] / 255, 0.0, 1.0), std::clamp(c[1] / 255, 0.0, 1.0), std::clamp(c[2] / 255, 0.0, 1.0),
                std::clamp(c[3], 0.0, 1.0)};
    }
    if (t == "transparent") return {0, 0, 0, 0};
    for (auto& [name, rgb] : namedColours)
        if (t == name) return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, 1};
    fail("unknown colour \"" + std::string(t) + "\"");
}

// The id in "url(#id)", with what follows it (a fallback colour).
std::optional<std::pair<std::string, std::string_view>> urlRef(std::string_view text) {
    // "url(#a) red" gives the id "a" and the rest "red". The id is a copy, but the rest is a view
    // into the caller's text. Text that does not begin with "url(" is no error and gives nullopt,
    // so the caller can try other forms.
    std::string_view t = trim(text);
    if (!t.starts_with("url(")) return std::nullopt;
    auto close = t.find(')');
    if (close == std::string_view::npos) fail("malformed reference \"" + std::string(t) + "\"");
    std::string_view inner = trim(t.substr(4, close - 4));
    if (inner.size() >= 2 && (inner.front() == '"' || inner.front() == '\'') && inner.back() == inner.front())
        inner = inner.substr(1, inner.size() - 2);
    // References are to elements of the same document, so the target must begin with "#" and have
    // at least one character after it.
    if (!inner.starts_with('#') || inner.size() < 2) fail("malformed reference \"" + std::string(t) + "\"");
    return std::make_pair(std::string(inner.substr(1)), trim(t.substr(close + 1)));
}

cairo_matrix_t identity() {
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    return m;
}

// A transform list: matrix translate scale rotate skewX skewY, applied right to left.
cairo_matrix_t transformList(std::string_view text) {
    cairo_matrix_t result = identity();
    Scanner sc(text);
    while (!sc.atEnd()) {
        std::string name;
        while (std::isalpha(static_cast<unsigned char>(sc.peek()))) name += sc.take();
        sc.skipSpace();
        if (name.empty() || sc.take() != '(') fail("malformed transform \"" + std::string(text) + "\"");
        std::vector<double> a;
        // Reads up to six numbers until the closing bracket. If the bracket is missing, the text
        // runs out and need() fails, so the loop always ends.
        for (;;) {
            sc.skipSeparator();
            if (sc.peek() == ')') break;
            a.push_back(sc.need());
            if (a.size() > 6) fail("malformed transform \"" + std::string(text) + "\"");
        }
        sc.take();
        // Must run before the numbers are used: the branches below index into the list and rely on
        // this count.
        auto arity = [&](std::initializer_list<std::size_t> ok) {
            if (std::find(ok.begin(), ok.end(), a.size()) == ok.end())
                fail("transform " + name + " with " + std::to_string(a.size()) + " numbers");
        };
        cairo_matrix_t t = identity();
        constexpr double rad = std::numbers::pi / 180;
        if (name == "matrix") {
            arity({6});
            // The six numbers stand in the same order in SVG and in cairo: xx, yx, xy, yy, then
            // the shift in x and y.
            cairo_matrix_init(&t, a[0], a[1], a[2], a[3], a[4], a[5]);
        } else if (name == "translate") {
            arity({1, 2});
            // A missing second number means no shift in y, whereas for scale below it means the
            // same factor as in x.
            cairo_matrix_init_translate(&t, a[0], a.size() > 1 ? a[1] : 0);
        } else if (name == "scale") {
            arity({1, 2});
            cairo_matrix_init_scale(&t, a[0], a.size() > 1 ? a[1] : a[0]);
        } else if (name == "rotate") {
            arity({1, 3});
            if (a.size() == 3) {
                // Each further call acts on a point before the earlier ones do: the centre is
                // moved to the origin, the turn is made, and the centre is moved back. "rotate(90
                // 10 0)" therefore leaves the point (10, 0) where it is.
                cairo_matrix_init_translate(&t, a[1], a[2]);
                cairo_matrix_rotate(&t, a[0] * rad);
                cairo_matrix_translate(&t, -a[1], -a[2]);
            } else {
                cairo_matrix_init_rotate(&t, a[0] * rad);
            }
        } else if (name == "skewX") {
            arity({1});
            // The tangent sits in the xy term, so x grows by tan(angle) times y. skewY uses the yx
            // term in the same way.
            cairo_matrix_init(&t, 1, 0, std::tan(a[0] * rad), 1, 0, 0);
        } else if (name == "skewY") {
            arity({1});
            cairo_matrix_init(&t, 1, std::tan(a[0] * rad), 0, 1, 0, 0);
        } else {
            fail("unknown transform \"" + name + "\"");
        }
        cairo_matrix_t out;
        // cairo applies the first operand first, so the newest transform acts before those already
        // gathered. With "translate(10) scale(2)" an x of 3 becomes 6 and then 16.
        cairo_matrix_multiply(&out, &t, &result);
        result = out;
        sc.skipSeparator();
    }
    return result;
}

// Takes the matrix by value because cairo_matrix_invert overwrites its argument. A matrix such as
// scale(0), which flattens the plane, gives false.
bool invertible(cairo_matrix_t m) { return cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS; }

// The elliptical arc of the path grammar, as cairo arcs on a scaled circle.
void arcTo(cairo_t* cr, double x1, double y1, double rx, double ry, double phiDeg, bool large, bool sweep, double x2,
           double y2) {
    // An arc that ends where it starts draws nothing. This also keeps the division by den further
    // down away from zero over zero.
    if (x1 == x2 && y1 == y2) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // With no extent in one direction the ellipse is flat, and the arc becomes a straight line to
    // its end.
    if (rx == 0 || ry == 0) {
        cairo_line_to(cr, x2, y2);
        return;
    }
    double phi = phiDeg * std::numbers::pi / 180, c = std::cos(phi), s = std::sin(phi);
    // Moves the origin to the midpoint of the two ends and turns the axes to match the ellipse, so
    // that the start is (xp, yp) and the end is its mirror image (-xp, -yp).
    double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    double xp = c * dx + s * dy, yp = -s * dx + c * dy;
    // Above 1, the ellipse is too small to reach both ends, and it is enlarged until it just does.
    // From (0, 0) to (10, 0) with radius 2, lambda is 25 / 4 = 6.25, so the radius grows by 2.5 to
    // 5.
    double lambda = xp * xp / (rx * rx) + yp * yp / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    double num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp;
    double den = rx * rx * yp * yp + ry * ry * xp * xp;
    // Two ellipses pass through both ends, and the two flags choose between their centres by the
    // sign. After the enlargement above, rounding can leave num slightly below zero, hence the
    // maximum before the root.
    double coef = (large != sweep ? 1 : -1) * std::sqrt(std::max(0.0, num / den));
    double cxp = coef * rx * yp / ry, cyp = -coef * ry * xp / rx;
    // Turns the centre back to the caller's axes. From (0, 0) to (10, 10) with radius 10, large
    // off and sweep on, coef is 1, the centre in the turned axes is (-5, 5), and here it becomes
    // (0, 10).
    double cx = c * cxp - s * cyp + (x1 + x2) / 2, cy = s * cxp + c * cyp + (y1 + y2) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) { return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy); };
    double t1 = angle(1, 0, (xp - cxp) / rx, (yp - cyp) / ry);
    double dt = angle((xp - cxp) / rx, (yp - cyp) / ry, (-xp - cxp) / rx, (-yp - cyp) / ry);
    // atan2 gives the shorter turn with either sign, and the sweep flag demands one sign. A
    // quarter turn of pi / 2 with sweep off becomes -3 * pi / 2, the long way round.
    if (!sweep && dt > 0) dt -= 2 * std::numbers::pi;
    if (sweep && dt < 0) dt += 2 * std::numbers::pi;
    cairo_matrix_t saved;
    // cairo transforms points as they join the path, so a unit circle drawn under this matrix is
    // stored as the ellipse. The old matrix is put back because later points and the pen must not
    // be stretched by it.
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, phi);
    cairo_scale(cr, rx, ry);
    // cairo_arc raises an end angle that lies below its start by full turns, so an arc with a
    // falling angle needs the negative call.
    if (sweep) cairo_arc(cr, 0, 0, 1, t1, t1 + dt);
    else cairo_arc_negative(cr, 0, 0, 1, t1, t1 + dt);
    cairo_set_matrix(cr, &saved);
}

// Path data, appended to the context's path: M L H V C S Q T A Z and their relative forms, with
// implicit repeats.
void pathData(cairo_t* cr, std::string_view d) {
    Scanner sc(d);
    // cmd is the command in force, which bare numbers repeat. last is the capital form of the one
    // drawn before, still zero until the first, and it tells S and T whether there is a control
    // point to mirror.
    char cmd = 0;
    double x = 0, y = 0, sx = 0, sy = 0;  // current point and subpath start
    double cx = 0, cy = 0;                // last control point, for S and T
    char last = 0;
    while (!sc.atEnd()) {
        if (std::isalpha(static_cast<unsigned char>(sc.peek()))) {
            cmd = sc.take();
            if (!std::strchr("MmLlHhVvCcSsQqTtAaZz", cmd)) fail(std::string("unknown path command '") + cmd + "'");
        } else if (cmd == 0) {
            fail("path data must start with a move: \"" + std::string(d.substr(0, 40)) + "\"");
        } else if (cmd == 'Z' || cmd == 'z') {
            fail("number after a close in path data");
        }
        if (last == 0 && cmd != 'M' && cmd != 'm') fail("path data must start with a move");
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        // The offset is fixed once for each segment, so the control points and the end are all
        // relative to the segment's start, even though reading the end overwrites x and y. From
        // (10, 10), "c 1 0 2 0 3 0" has controls (11, 10) and (12, 10) and ends at (13, 10).
        double ox = rel ? x : 0, oy = rel ? y : 0;
        auto coordPair = [&](double& px, double& py) {
            px = sc.need() + ox;
            sc.skipSeparator();
            py = sc.need() + oy;
            sc.skipSeparator();
        };
        // A flag is read as one character, not as a number, because flags may run into what
        // follows: "0110 5" is the flags 0 and 1 and then the point 10, 5.
        auto flag = [&] {
            sc.skipSpace();
            char f = sc.take();
            if (f != '0' && f != '1') fail("malformed arc flag in path data");
            sc.skipSeparator();
            return f == '1';
        };
        char upper = char(std::toupper(static_cast<unsigned char>(cmd)));
        switch (upper) {
        case 'M':
            coordPair(x, y);
            cairo_move_to(cr, x, y);
            // Remembers where the subpath starts, for a later Z to return to.
            sx = x;
            sy = y;
            // The relative form stays relative: after "m" further pairs act as "l". last still
            // becomes M, since upper was taken before this change.
            cmd = rel ? 'l' : 'L';  // further pairs are lines
            break;
        case 'L':
            coordPair(x, y);
            cairo_line_to(cr, x, y);
            break;
        case 'H':
            x = sc.need() + ox;
            sc.skipSeparator();
            cairo_line_to(cr, x, y);
            break;
        case 'V':
            y = sc.need() + oy;
            sc.skipSeparator();
            cairo_line_to(cr, x, y);
            break;
        case 'C': {
            double x1, y1, x2, y2;
            coordPair(x1, y1);
            coordPair(x2, y2);
            coordPair(x, y);
            cairo_curve_to(cr, x1, y1, x2, y2, x, y);
            cx = x2;
            cy = y2;
            break;
        }
        case 'S': {
            bool smooth = last == 'C' || last == 'S';
            // The first control point is the previous one mirrored through the current point: at
            // (10, 0) with the last control (8, 3) it is (12, -3). After any other command it is
            // the current point itself. It must be worked out before the new end overwrites x and
            // y.
            double x1 = smooth ? 2 * x - cx : x, y1 = smooth ? 2 * y - cy : y, x2, y2;
            coordPair(x2, y2);
            coordPair(x, y);
            cairo_curve_to(cr, x1, y1, x2, y2, x, y);
            cx = x2;
            cy = y2;
            break;
        }
        case 'Q':
        case 'T': {
            double qx, qy;
            if (upper == 'Q') {
                coordPair(qx, qy);
            } else {
                bool smooth = last == 'Q' || last == 'T';
                // Without a Q or T before it, the control is the current point and the curve is a
                // straight line.
                qx = smooth ? 2 * x - cx : x;
                qy = smooth ? 2 * y - cy : y;
            }
            // cairo has no quadratic curve, so it is raised to a cubic whose controls lie two
            // thirds of the way from each end to the single control. From (0, 0) by (3, 3) to (6,
            // 0) they are (2, 2) and (4, 2).
            double x0 = x, y0 = y;
            coordPair(x, y);
            cairo_curve_to(cr, x0 + 2.0 / 3 * (qx - x0), y0 + 2.0 / 3 * (qy - y0), x + 2.0 / 3 * (qx - x),
                           y + 2.0 / 3 * (qy - y), x, y);
            // Keeps the quadratic control and not the cubic ones, since that is the point a
            // following T mirrors.
            cx = qx;
            cy = qy;
            break;
        }
        case 'A': {
            double rx = sc.need();
            sc.skipSeparator();
            double ry = sc.need();
            sc.skipSeparator();
            double rot = sc.need();
            sc.skipSeparator();
            bool large = flag(), sweep = flag();
            // The start is kept first, because reading the end overwrites the current point and
            // arcTo() needs both.
            double x0 = x, y0 = y;
            coordPair(x, y);
            arcTo(cr, x0, y0, rx, ry, rot, large, sweep, x, y);
            break;
        }
        case 'Z':
            cairo_close_path(cr);
            // After a close the current point is the subpath's start, so a relative command that
            // follows is measured from there.
            x = sx;
            y = sy;
            break;
        }
        last = upper;
    }
}

// The separator may be a space, a comma or both. Empty text gives an empty list, and callers check
// the count they need.
std::vector<double> numberList(std::string_view text) {
    Scanner sc(text);
    std::vector<double> out;
    while (!sc.atEnd()) {
        out.push_back(sc.need());
        sc.skipSeparator();
    }
    return out;
}

// kind says which of the other fields count: rgba for Solid, ref and the fallback for Ref. Current
// stays unresolved here, and source() fills in the colour of the shape being painted.
struct Paint {
    enum class Kind { None, Solid, Current, Ref } kind = Kind::None;
    Rgba rgba;
    std::string ref;
    Rgba fallbackRgba;  // url(#id) colour: drawn when the id names nothing
    bool hasFallback = false;
};

Paint paint(std::string_view text) {
    std::string_view t = trim(text);
    Paint p;
    if (auto ref = urlRef(t)) {
        p.kind = Paint::Kind::Ref;
        p.ref = ref->first;
        if (!ref->second.empty() && ref->second != "none") {
            p.hasFallback = true;
            p.fallbackRgba = colour(ref->second);
        }
    } else if (t == "none") {
        p.kind = Paint::Kind::None;
    } else if (t == "currentColor") {
        p.kind = Paint::Kind::Current;
    } else {
        p.kind = Paint::Kind::Solid;
        p.rgba = colour(t);
    }
    return p;
}

Paint solidBlack() {
    Paint p;
    p.kind = Paint::Kind::Solid;
    return p;
}

// The inherited properties.
struct Style {
    Paint fill = solidBlack();
    Paint stroke;
    // These are the values of a document that sets nothing. draw() copies the parent's Style for
    // each element and overwrites what the element names, so children inherit and siblings do not
    // affect each other.
    double fillOpacity = 1, strokeOpacity = 1, strokeWidth = 1, miterLimit = 4, dashOffset = 0;
    bool evenOdd = false, clipEvenOdd = false, visible = true;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    std::vector<double> dash;
    // What currentColor stands for, in paints and in gradient stops.
    Rgba colour;
};

// The element's own, not inherited.
struct Own {
    double opacity = 1;
    // The id of the clip path, empty for none. It is looked up by draw() once the element's
    // content has been drawn.
    std::string clip;
    bool display = true;
};

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

}  // namespace

// The parsed document, which the drawing methods leave unchanged. The nodes in root and ids are
// handles into xml and are valid only as long as it lives.
struct Svg::Doc {
    pugi::xml_document xml;
    pugi::xml_node root;
    // The visible area in the document's own units. Width and height also serve as the reference
    // for percentages.
    double minX = 0, minY = 0, width = 0, height = 0;
    std::map<std::string, pugi::xml_node, std::less<>> ids;
    std::size_t elements = 0, bytes = 0;

    struct PatternFree {
        void operator()(cairo_pattern_t* p) const {
            if (p) cairo_pattern_destroy(p);
        }
    };
    using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternFree>;

    // A gradient read once per drawing: its pattern without the shape's box, and how to place it.
    struct Gradient {
        PatternPtr pattern;  // null: draws nothing
        bool placed = false;  // a real gradient, placed by the matrix below (else a plain colour)
        bool userSpace = false;
        // Holds gradientTransform alone; the shape's box is added in source(), since one gradient
        // may paint many shapes.
        cairo_matrix_t transform = identity();
    };

    // Made new for each Svg::draw, so that budget, cycle check and gradient cache never carry over
    // from one drawing to the next.
    struct Run {
        cairo_t* cr;
        std::size_t workLeft;
        std::vector<pugi::xml_node> active;  // the uses being drawn, to refuse a cycle
        // The key is the gradient's node, the opacity and the four parts of the current colour, as
        // all of these end up in the stops.
        std::map<std::tuple<const void*, double, double, double, double, double>, Gradient> gradients;
    };

    pugi::xml_node byId(const std::string& id) const {
        auto it = ids.find(id);
        if (it == ids.end()) fail("no element with id \"" + id + "\"");
        return it->second;
    }

    // Names it does not know are ignored, but a known name with a value it cannot read throws.
    // Inherited properties go to st, the rest to own, and with a null own those others are
    // skipped.
    void property(Style& st, Own* own, std::string_view name, std::string_view value) const {
        value = trim(value);
        if (value == "inherit") return;
        if (name == "fill") st.fill = paint(value);
        else if (name == "stroke") st.stroke = paint(value);
        else if (name == "fill-opacity") st.fillOpacity = fraction(value);
        else if (name == "stroke-opacity") st.strokeOpacity = fraction(value);
        else if (name == "stroke-width") st.strokeWidth = std::max(0.0, length(value, std::hypot(width, height) / std::sqrt(2)));
        else if (name == "stroke-miterlimit") st.miterLimit = std::max(1.0, number(value));
        else if (name == "stroke-dashoffset") st.dashOffset = length(value, std::hypot(width, height) / std::sqrt(2));
        else if (name == "color") {
            // As a value of color itself, currentColor means the inherited colour, which st
            // already holds.
            if (value != "currentColor") st.colour = colour(value);
        } else if (name == "fill-rule" || name == "clip-rule") {
            if (value != "evenodd" && value != "nonzero") fail("unknown " + std::string(name) + " \"" + std::string(value) + "\"");
            (name == "fill-rule" ? st.evenOdd : st.clipEvenOdd) = value == "evenodd";
        } else if (name == "stroke-linecap") {
            if (value == "butt") st.cap = CAIRO_LINE_CAP_BUTT;
            else if (value == "round") st.cap = CAIRO_LINE_CAP_ROUND;
            else if (value == "square") st.cap = CAIRO_LINE_CAP_SQUARE;
            else fail("unknown stroke-linecap \"" + std::string(value) + "\"");
        } else if (name == "stroke-linejoin") {
            if (value == "miter" || value == "miter-clip") st.join = CAIRO_LINE_JOIN_MITER;
            else if (value == "round") st.join = CAIRO_LINE_JOIN_ROUND;
            else if (value == "bevel") st.join = CAIRO_LINE_JOIN_BEVEL;
            else fail("unknown stroke-linejoin \"" + std::string(value) + "\"");
        } else if (name == "stroke-dasharray") {
            st.dash.clear();
            if (value != "none") {
                st.dash = numberList(value);
                // cairo puts the context in an error state for a negative dash or for dashes that
                // are all zero. The first is refused here with a message, and the second is
                // cleared below, which gives a solid line.
                if (std::any_of(st.dash.begin(), st.dash.end(), [](double v) { return v < 0; }))
                    fail("negative stroke-dasharray");
                if (st.dash.size() % 2) st.dash.insert(st.dash.end(), st.dash.begin(), st.dash.end());
                if (std::all_of(st.dash.begin(), st.dash.end(), [](double v) { return v == 0; })) st.dash.clear();
            }
        } else if (name == "visibility") {
            // Hidden and collapse both make it invisible. Unlike display, a child can turn visible
            // again, since this is part of the inherited style.
            st.visible = value == "visible";
        } else if (own && name == "opacity") {
            own->opacity = fraction(value);
        } else if (own && name == "clip-path") {
            if (value != "none") {
                auto ref = urlRef(value);
                if (!ref) fail("malformed clip-path \"" + std::string(value) + "\"");
                own->clip = ref->first;
            }
        } else if (own && name == "display") {
            own->display = value != "none";
        }
    }

    void styled(pugi::xml_node n, Style& st, Own* own) const {
        // Attributes go first and the style attribute after them, whatever their order in the
        // element, so a declaration in style overrides the attribute of the same name.
        for (auto a : n.attributes()) {
            std::string_view name = a.name();
            if (name != "style") property(st, own, name, a.value());
        }
        if (auto s = n.attribute("style"))
            forEachDeclaration(s.value(), [&](std::string_view name, std::string_view value) {
                // The mark is 10 characters long and is cut off so that the value can be read; it
                // gives the declaration no further rank.
                if (value.ends_with("!important")) value = trim(value.substr(0, value.size() - 10));
                property(st, own, name, value);
            });
    }

    double attr(pugi::xml_node n, const char* name, double fallback, double percentOf) const {
        auto a = n.attribute(name);
        // The fallback is for an attribute that is not there. One that is present but empty goes
        // to length() and fails.
        return a ? length(a.value(), percentOf) : fallback;
    }

    // outline() treats a name it does not list as a polyline or polygon, so a shape added here
    // needs a branch there too.
    static bool isShape(std::string_view name) {
        return name == "path" || name == "circle" || name == "ellipse" || name == "rect" || name == "line" ||
               name == "polyline" || name == "polygon";
    }

    // Appends the shape's outline to the path, in the current user space.
    void outline(cairo_t* cr, pugi::xml_node n) const {
        std::string_view name = n.name();
        // The reference for percentages that are neither horizontal nor vertical, such as a
        // circle's radius. For a picture of 100 by 100 it is 100.
        double diag = std::hypot(width, height) / std::sqrt(2);
        if (name == "path") {
            pathData(cr, n.attribute("d").value());
        } else if (name == "circle" || name == "ellipse") {
            double cx = attr(n, "cx", 0, width), cy = attr(n, "cy", 0, height);
            double rx, ry;
            if (name == "circle") {
                rx = ry = attr(n, "r", 0, diag);
            } else {
                rx = attr(n, "rx", -1, width);
                ry = attr(n, "ry", -1, height);
                // -1 marks a radius that was not given and takes the other's value. With both
                // missing they stay at -1 and nothing is drawn.
                if (rx < 0) rx = ry;
                if (ry < 0) ry = rx;
            }
            if (rx <= 0 || ry <= 0) return;
            cairo_matrix_t saved;
            cairo_get_matrix(cr, &saved);
            // Without this cairo would join the circle by a line to whatever is already in the
            // path, which happens when geometry() gathers several shapes.
            cairo_new_sub_path(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
            cairo_set_matrix(cr, &saved);
            cairo_close_path(cr);
        } else if (name == "rect") {
            double x = attr(n, "x", 0, width), y = attr(n, "y", 0, height);
            double w = attr(n, "width", 0, width), h = attr(n, "height", 0, height);
            if (w <= 0 || h <= 0) return;
            double rx = attr(n, "rx", -1, width), ry = attr(n, "ry", -1, height);
            if (rx < 0) rx = ry;
            if (ry < 0) ry = rx;
            // A corner can take up at most half a side: rx of 8 on a width of 10 becomes 5. When
            // neither radius was given, -1 is raised to 0 and the plain rectangle is drawn.
            rx = std::clamp(rx, 0.0, w / 2);
            ry = std::clamp(ry, 0.0, h / 2);
            if (rx <= 0 || ry <= 0) {
                cairo_rectangle(cr, x, y, w, h);
                return;
            }
            // Runs round from the top left along the top edge, down the right side and back, with
            // each corner a quarter ellipse in the same direction.
            cairo_move_to(cr, x + rx, y);
            cairo_line_to(cr, x + w - rx, y);
            arcTo(cr, x + w - rx, y, rx, ry, 0, false, true, x + w, y + ry);
            cairo_line_to(cr, x + w, y + h - ry);
            arcTo(cr, x + w, y + h - ry, rx, ry, 0, false, true, x + w - rx, y + h);
            cairo_line_to(cr, x + rx, y + h);
            arcTo(cr, x + rx, y + h, rx, ry, 0, false, true, x, y + h - ry);
            cairo_line_to(cr, x, y + ry);
            arcTo(cr, x, y + ry, rx, ry, 0, false, true, x + rx, y);
            cairo_close_path(cr);
        } else if (name == "line") {
            cairo_move_to(cr, attr(n, "x1", 0, width), attr(n, "y1", 0, height));
            cairo_line_to(cr, attr(n, "x2", 0, width), attr(n, "y2", 0, height));
        } else {  // polyline, polygon
            auto pts = numberList(n.attribute("points").value());
            if (pts.size() % 2) fail("odd number of coordinates in points");
            for (std::size_t i = 0; i + 1 < pts.size(); i += 2) {
                if (i == 0) cairo_move_to(cr, pts[i], pts[i + 1]);
                else cairo_line_to(cr, pts[i], pts[i + 1]);
            }
            // With no points there is no subpath of its own, and a close would act on the shape
            // before it in the path.
            if (name == "polygon" && !pts.empty()) cairo_close_path(cr);
        }
    }

    // Each element drawn costs one, and a shape the length of its outline's text besides.
    void spend(Run& run, std::size_t cost) const {
        // Tested before the subtraction because the counter is unsigned and would wrap round to a
        // huge budget.
        if (run.workLeft < cost) fail("the drawing repeats its elements too often");
        run.workLeft -= cost;
    }
    void spend(Run& run, pugi::xml_node n) const {
        std::size_t cost = 1;
        // Absent attributes count as empty text and add nothing. A path with 200 characters of
        // data costs 201 each time it is drawn, also through a use.
        if (isShape(n.name())) cost += std::strlen(n.attribute("d").value()) + std::strlen(n.attribute("points").value());
        spend(run, cost);
    }

    // Callers must pop the entry once the target is done. The same use may then be drawn again
    // elsewhere; it is refused only while it is still open further up. On an exception the entry
    // stays, but the Run is thrown away with it.
    void enter(Run& run, pugi::xml_node use, int depth) const {
        if (depth > maxDepth) fail("elements nest too deeply");
        if (std::find(run.active.begin(), run.active.end(), use) != run.active.end())
            fail("a use refers back to itself, in a cycle");
        run.active.push_back(use);
    }

    // A use's target and the transform the use adds (x, y and a symbol's view box).
    pugi::xml_node useTarget(pugi::xml_node use, cairo_matrix_t& m) const {
        auto href = use.attribute("href");
        // The plain href wins when both are present.
        if (!href) href = use.attribute("xlink:href");
        std::string_view ref = href.value();
        if (!ref.starts_with('#')) fail("use without a reference");
        pugi::xml_node target = byId(std::string(ref.substr(1)));
        cairo_matrix_init_translate(&m, attr(use, "x", 0, width), attr(use, "y", 0, height));
        if (std::string_view(target.name()) == "symbol") {
            if (auto vb = target.attribute("viewBox")) {
                auto v = numberList(vb.value());
                if (v.size() != 4 || v[2] <= 0 || v[3] <= 0) fail("malformed symbol viewBox");
                double w = attr(use, "width", width, width), h = attr(use, "height", height, height);
                // One factor for both directions keeps the proportions, and the smaller one makes
                // the view box fit. A view box of 10 by 20 in 100 by 100 gives min(10, 5) = 5, is
                // drawn 50 by 100, and is moved right by 25 to stand in the middle.
                double k = std::min(w / v[2], h / v[3]);
                cairo_matrix_translate(&m, (w - v[2] * k) / 2, (h - v[3] * k) / 2);
                cairo_matrix_scale(&m, k, k);
                // Added last, so it acts first: the view box's corner goes to the origin, then
                // come the scale, the centring and the use's own x and y.
                cairo_matrix_translate(&m, -v[0], -v[1]);
            }
        }
        return target;
    }

    // False means that the transform flattens the element to nothing: the context is left as it
    // was and the caller should draw nothing. Handing such a matrix to cairo would put the whole
    // context in an error state.
    bool transformed(cairo_t* cr, pugi::xml_node n) const {
        if (auto t = n.attribute("transform")) {
            cairo_matrix_t m = transformList(t.value());
            if (!invertible(m)) return false;
            cairo_transform(cr, &m);
        }
        return true;
    }

    // The outlines of an element and all it holds, appended to the path in the current user space.
    void geometry(Run& run, pugi::xml_node n, int depth, bool ownTransform = true) const {
        if (depth > maxDepth) fail("elements nest too deeply");
        spend(run, n);
        std::string_view name = n.name();
        bool shape = isShape(name);
        if (!shape && name != "g" && name != "use" && name != "svg" && name != "symbol") return;
        cairo_matrix_t saved;
        cairo_get_matrix(run.cr, &saved);
        if (!ownTransform || transformed(run.cr, n)) {
            if (shape) {
                outline(run.cr, n);
            } else if (name == "use") {
                cairo_matrix_t m;
                pugi::xml_node target = useTarget(n, m);
                // Must come before the target is walked, so that a use inside its own target is
                // caught. The pop below matches it.
                enter(run, n, depth);
                cairo_transform(run.cr, &m);
                if (std::string_view(target.name()) == "symbol")
                    for (auto c : target.children()) geometry(run, c, depth + 1);
                else
                    geometry(run, target, depth + 1);
                run.active.pop_back();
            } else {
                for (auto c : n.children()) geometry(run, c, depth + 1);
            }
        }
        // Restoring the matrix does not move the outlines, because cairo stored their points
        // already transformed.
        cairo_set_matrix(run.cr, &saved);
    }

    // The element's box in the user space its own transform sets up.
    Box extents(Run& run, pugi::xml_node n, int depth) const {
        // Uses the context's own path as scratch space and clears it before and after, so no path
        // may be under construction when it is called. The box covers the outlines without stroke
        // widths.
        cairo_new_path(run.cr);
        geometry(run, n, depth, false);
        double x1, y1, x2, y2;
        cairo_path_extents(run.cr, &x1, &y1, &x2, &y2);
        cairo_new_path(run.cr);
        return {x1, y1, x2 - x1, y2 - y1};
    }

    // A gradient's attribute, looked up along its href chain.
    pugi::xml_attribute gradientAttr(const std::vector<pugi::xml_node>& chain, const char* name) const {
        // The chain starts at the gradient itself, so its own attributes come before those it
        // refers to.
        for (auto g : chain)
            if (auto a = g.attribute(name)) return a;
        return {};
    }

    std::vector<pugi::xml_node> gradientChain(pugi::xml_node g) const {
        std::vector<pugi::xml_node> chain{g};
        for (;;) {
            auto href = chain.back().attribute("href");
            if (!href) href = chain.back().attribute("xlink:href");
            if (!href) break;
            std::string_view ref = href.value();
            if (!ref.starts_with('#')) fail("gradient href without a reference");
            pugi::xml_node next = byId(std::string(ref.substr(1)));
            std::string_view kind = next.name();
            // A link to something other than a gradient ends the chain quietly, while an unknown
            // id or a cycle is an error.
            if (kind != "linearGradient" && kind != "radialGradient") break;
            if (std::find(chain.begin(), chain.end(), next) != chain.end()) fail("gradients refer to each other in a cycle");
            if (chain.size() >= std::size_t(maxHrefChain)) fail("gradient href chain too long");
            chain.push_back(next);
        }
        return chain;
    }


    // Builds the pattern with the opacity already in its stops. The result is one of three: no
    // pattern (no stops), a plain colour with placed false, or a real gradient that source() still
    // has to place.
    Gradient readGradient(pugi::xml_node g, const Style& st, double opacity) const {
        Gradient out;
        auto solid = [&](Rgba c) { return PatternPtr(cairo_pattern_create_rgba(c.r, c.g, c.b, c.a * opacity)); };
        std::string_view kind = g.name();
        auto chain = gradientChain(g);
        struct Stop {
            double offset;
            Rgba c;
        };
        std::vector<Stop> stops;
        for (auto link : chain) {
            for (auto s : link.children("stop")) {
                Rgba colourHere = st.colour, c{0, 0, 0, 1};
                double stopOpacity = 1;
                auto read = [&](std::string_view name, std::string_view value) {
                    value = trim(value);
                    if (name == "stop-color") c = value == "currentColor" ? colourHere : colour(value);
                    else if (name == "stop-opacity") stopOpacity = fraction(value);
                    else if (name == "color" && value != "currentColor") colourHere = colour(value);
                };
                // The color attribute is read first, because stop-color may be currentColor and
                // then needs it. The style attribute comes last and overrides all three.
                if (auto a = s.attribute("color")) read("color", a.value());
                if (auto a = s.attribute("stop-color")) read("stop-color", a.value());
                if (auto a = s.attribute("stop-opacity")) read("stop-opacity", a.value());
                if (auto a = s.attribute("style")) forEachDeclaration(a.value(), read);
                double offset = s.attribute("offset") ? fraction(s.attribute("offset").value()) : 0;
                // An offset may not fall below the one before it: 0.5 followed by 0.3 becomes 0.5
                // and 0.5, a sharp change of colour.
                if (!stops.empty()) offset = std::max(offset, stops.back().offset);
                c.a *= stopOpacity;
                stops.push_back({offset, c});
            }
            // The first gradient in the chain that has stops supplies all of them; stops are never
            // mixed from several.
            if (!stops.empty()) break;
        }
        if (stops.empty()) return out;
        if (stops.size() == 1) {
            out.pattern = solid(stops[0].c);
            return out;
        }

        auto units = gradientAttr(chain, "gradientUnits");
        out.userSpace = units && std::string_view(units.value()) == "userSpaceOnUse";
        if (units && !out.userSpace && std::string_view(units.value()) != "objectBoundingBox")
            fail("unknown gradientUnits \"" + std::string(units.value()) + "\"");
        // In box units the shape's box counts as 1 by 1, so "50%" is 0.5. In user space it is half
        // the picture's width or height.
        double rw = out.userSpace ? width : 1, rh = out.userSpace ? height : 1;
        double rd = out.userSpace ? std::hypot(width, height) / std::sqrt(2) : 1;
        auto get = [&](const char* name, double fallback, double percentOf) {
            auto a = gradientAttr(chain, name);
            return a ? length(a.value(), percentOf) : fallback;
        };
        if (kind == "linearGradient") {
            out.pattern.reset(
                cairo_pattern_create_linear(get("x1", 0, rw), get("y1", 0, rh), get("x2", rw, rw), get("y2", 0, rh)));
        } else {
            double cx = get("cx", rw / 2, rw), cy = get("cy", rh / 2, rh), r = get("r", rd / 2, rd);
            // A circle without size shows just the colour beyond its edge, which is the last
            // stop's.
            if (r <= 0) {
                out.pattern = solid(stops.back().c);
                return out;
            }
            double fx = get("fx", cx, rw), fy = get("fy", cy, rh);
            // A focus outside the circle is moved onto its edge.
            double dx = fx - cx, dy = fy - cy, dist = std::hypot(dx, dy);
            // The focus is kept just inside the circle, so that the colours spread from it in
            // every direction. With the centre at 0, a radius of 10 and a focus at 20, it moves to
            // 9.99.
            if (dist > r * 0.999) {
                fx = cx + dx * r * 0.999 / dist;
                fy = cy + dy * r * 0.999 / dist;
            }
            out.pattern.reset(cairo_pattern_create_radial(fx, fy, 0, cx, cy, r));
        }
        for (auto& s : stops)
            cairo_pattern_add_color_stop_rgba(out.pattern.get(), s.offset, s.c.r, s.c.g, s.c.b, s.c.a * opacity);
        auto spread = gradientAttr(chain, "spreadMethod");
        std::string_view sm = spread ? std::string_view(spread.value()) : "pad";
        // Any other value, and a missing one, counts as pad: the end colours run on.
        cairo_pattern_set_extend(out.pattern.get(), sm == "reflect" ? CAIRO_EXTEND_REFLECT
                                                    : sm == "repeat" ? CAIRO_EXTEND_REPEAT
                                                                     : CAIRO_EXTEND_PAD);
        if (auto t = gradientAttr(chain, "gradientTransform")) out.transform = transformList(t.value());
        out.placed = true;
        return out;
    }

    // A cairo source for the paint (a new reference), or null when the paint draws nothing. The
    // box is the shape's.
    cairo_pattern_t* source(Run& run, const Paint& p, const Style& st, double opacity, const Box& box) const {
        auto solid = [&](Rgba c) { return cairo_pattern_create_rgba(c.r, c.g, c.b, c.a * opacity); };
        switch (p.kind) {
        case Paint::Kind::None:
            return nullptr;
        case Paint::Kind::Solid:
            return solid(p.rgba);
        case Paint::Kind::Current:
            return solid(st.colour);
        case Paint::Kind::Ref:
            break;
        }
        // Looked up here and not with byId(), because a missing id is no error when the paint
        // names a fallback colour.
        auto it = ids.find(p.ref);
        if (it == ids.end()) {
            if (p.hasFallback) return solid(p.fallbackRgba);
            fail("no element with id \"" + p.ref + "\"");
        }
        pugi::xml_node g = it->second;
        std::string_view kind = g.name();
        if (kind != "linearGradient" && kind != "radialGradient") fail("paint \"" + p.ref + "\" is not a gradient");
        // Stops that use currentColor differ by the shape's colour: the colour is part of the key.
        auto key = std::make_tuple(g.internal_object(), opacity, st.colour.r, st.colour.g, st.colour.b, st.colour.a);
        auto cached = run.gradients.find(key);
        if (cached == run.gradients.end()) {
            // Charged when the gradient is first read for this key; shapes that find it in the
            // cache pay nothing more.
            spend(run, 1 + std::size_t(std::distance(g.children().begin(), g.children().end())));
            cached = run.gradients.emplace(key, readGradient(g, st, opacity)).first;
        }
        const Gradient& gradient = cached->second;
        if (!gradient.pattern) return nullptr;
        // The cache keeps its own reference, so the caller gets another one to release. A plain
        // colour needs no placing.
        if (!gradient.placed) return cairo_pattern_reference(gradient.pattern.get());
        // Box units have no meaning on a box without width or height, so a level or upright line
        // gets no paint from such a gradient.
        if (!gradient.userSpace && (box.w <= 0 || box.h <= 0)) return nullptr;
        cairo_matrix_t toUser = gradient.transform;
        if (!gradient.userSpace) {
            cairo_matrix_t bbox;
            // Maps the unit square onto the shape's box: for a box of 100 by 50 at (20, 30), the
            // point (0.5, 0.5) lands on (70, 55). gradientTransform is the first operand below and
            // so acts before it, within the unit square.
            cairo_matrix_init(&bbox, box.w, 0, 0, box.h, box.x, box.y);
            cairo_matrix_t out;
            cairo_matrix_multiply(&out, &toUser, &bbox);
            toUser = out;
        }
        // cairo wants the way from user space to the pattern, the reverse of what was built here.
        // A gradient flattened by its transform cannot be inverted and draws nothing.
        if (cairo_matrix_invert(&toUser) != CAIRO_STATUS_SUCCESS) return nullptr;
        // The pattern is shared within the drawing: it is placed afresh for each shape, which
        // cairo draws at once.
        cairo_pattern_set_matrix(gradient.pattern.get(), &toUser);
        return cairo_pattern_reference(gradient.pattern.get());
    }


    // A pushed group that is popped however the drawing ends.
    struct Group {
        // cairo saves its state when a group is pushed and restores it when it is popped, so
        // groups and Saved blocks must nest exactly. Declaring them as locals gives that order,
        // also when an exception unwinds them.
        cairo_t* cr;
        bool open = true;
        Group(cairo_t* c, cairo_content_t content) : cr(c) { cairo_push_group_with_content(cr, content); }
        PatternPtr pop() {
            // Cleared so that the destructor does not pop a second time.
            open = false;
            return PatternPtr(cairo_pop_group(cr));
        }
        ~Group() {
            // Popping hands over a pattern even when the drawing is abandoned, and it has to be
            // released.
            if (open) cairo_pattern_destroy(cairo_pop_group(cr));
        }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
    };

    // Puts matrix, source and the other settings back at the end of the block. The path is not
    // part of cairo's saved state and has to be cleared separately.
    struct Saved {
        cairo_t* cr;
        explicit Saved(cairo_t* c) : cr(c) { cairo_save(cr); }
        ~Saved() { cairo_restore(cr); }
        Saved(const Saved&) = delete;
        Saved& operator=(const Saved&) = delete;
    };

    void shape(Run& run, pugi::xml_node n, const Style& st) const {
        cairo_t* cr = run.cr;
        cairo_new_path(cr);
        outline(cr, n);
        // Tested after the outline is read, so faulty shape data is reported for invisible shapes
        // as well.
        if (!st.visible) {
            cairo_new_path(cr);
            return;
        }
        double x1, y1, x2, y2;
        // Taken from the path before painting, so the box that gradients are fitted to leaves out
        // the stroke's width.
        cairo_path_extents(cr, &x1, &y1, &x2, &y2);
        Box box{x1, y1, x2 - x1, y2 - y1};
        // The fill goes first and the stroke over it, so the inner half of the stroke stays
        // visible. The path is preserved in between for the stroke to use.
        if (PatternPtr fill{source(run, st.fill, st, st.fillOpacity, box)}) {
            cairo_set_source(cr, fill.get());
            cairo_set_fill_rule(cr, st.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill_preserve(cr);
        }
        if (st.strokeWidth > 0) {
            if (PatternPtr stroke{source(run, st.stroke, st, st.strokeOpacity, box)}) {
                cairo_set_source(cr, stroke.get());
                cairo_set_line_width(cr, st.strokeWidth);
                cairo_set_line_cap(cr, st.cap);
                cairo_set_line_join(cr, st.join);
                cairo_set_miter_limit(cr, st.miterLimit);
                // No dashes is a count of zero, which turns off any dashing still set on the
                // context.
                cairo_set_dash(cr, st.dash.data(), int(st.dash.size()), st.dashOffset);
                cairo_stroke_preserve(cr);
            }
        }
        cairo_new_path(cr);
    }

    // Fills the clip path's shapes opaquely, in the current user space.
    void fillClip(Run& run, pugi::xml_node clip, bool bbox, const Box& box) const {
        cairo_t* cr = run.cr;
        if (!transformed(cr, clip)) return;
        if (bbox) {
            // Nothing is filled for an empty box, so the mask stays empty and the clipped element
            // disappears.
            if (box.w <= 0 || box.h <= 0) return;
            cairo_translate(cr, box.x, box.y);
            cairo_scale(cr, box.w, box.h);
        }
        // Begins from the default style and not from that of the clipped element, whose visibility
        // therefore has no effect on the mask.
        Style clipStyle;
        Own unused;
        styled(clip, clipStyle, &unused);
        // Only coverage matters in the mask, so fill colours and opacities are not used, and
        // shapes that overlap simply add up to their union.
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        for (auto child : clip.children()) {
            spend(run, child);
            std::string_view name = child.name();
            if (!isShape(name) && name != "use") continue;
            Style st = clipStyle;
            Own own;
            styled(child, st, &own);
            if (!own.display || !st.visible) continue;
            cairo_matrix_t m;
            cairo_get_matrix(cr, &m);
            if (transformed(cr, child)) {
                pugi::xml_node target = child;
                // A use may name another use: follow the chain to its shape.
                for (int hops = 0; target && std::string_view(target.name()) == "use"; ++hops) {
                    if (hops >= maxHrefChain) fail("a clip path's uses chain too long or in a cycle");
                    cairo_matrix_t u;
                    pugi::xml_node next = useTarget(target, u);
                    cairo_transform(cr, &u);
                    // The target's own properties are laid over those of the use, so its clip-rule
                    // wins when both set one.
                    styled(next, st, &own);
                    // An empty node ends the loop and skips the filling, for a target whose
                    // transform flattens it.
                    target = transformed(cr, next) ? next : pugi::xml_node{};
                }
                if (target && !isShape(target.name())) fail("a clip path's use must name a shape");
                if (target) {
                    cairo_new_path(cr);
                    outline(cr, target);
                    cairo_set_fill_rule(cr, st.clipEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                    cairo_fill(cr);
                }
            }
            // Undoes this child's transforms, including those of each use it went through, before
            // the next child.
            cairo_set_matrix(cr, &m);
        }
    }

    // The clip path as an alpha mask in the current user space; the box is the clipped element's.
    PatternPtr clipMask(Run& run, pugi::xml_node clip, pugi::xml_node clipped, int depth) const {
        cairo_t* cr = run.cr;
        if (std::string_view(clip.name()) != "clipPath") fail("clip-path does not name a clipPath");
        Box box;
        auto units = clip.attribute("clipPathUnits");
        bool bbox = units && std::string_view(units.value()) == "objectBoundingBox";
        if (units && !bbox && std::string_view(units.value()) != "userSpaceOnUse")
            fail("unknown clipPathUnits \"" + std::string(units.value()) + "\"");
        // Measured before the mask's group is pushed, and only for box units, since it walks all
        // of the element again and spends budget on it.
        if (bbox) box = extents(run, clipped, depth);
        Group mask(cr, CAIRO_CONTENT_ALPHA);
        {
            // The inner block ends before the pop, so that the restore falls within the group.
            Saved saved(cr);
            fillClip(run, clip, bbox, box);
        }
        return mask.pop();
    }

    void draw(Run& run, pugi::xml_node n, const Style& parent, int depth) const {
        if (depth > maxDepth) fail("elements nest too deeply");
        spend(run, n);
        std::string_view name = n.name();
        bool shapeNode = isShape(name);
        // Definitions such as gradients, clip paths and symbols draw nothing where they stand;
        // they take effect when something refers to them.
        if (!shapeNode && name != "g" && name != "svg" && name != "use") return;
        Style st = parent;
        Own own;
        styled(n, st, &own);
        if (!own.display) return;
        cairo_t* cr = run.cr;
        // Declared before the group, so that when an exception unwinds this function the group is
        // popped first and the state restored after it.
        Saved saved(cr);
        if (!transformed(cr, n)) return;
        // Opacity and clipping act on the element as a whole. Two overlapping shapes in a group at
        // opacity 0.5 are first drawn solid into a group of their own and then faded together, so
        // the lower one does not show through the upper.
        bool wrap = own.opacity < 1 || !own.clip.empty();
        std::optional<Group> group;
        if (wrap) group.emplace(cr, CAIRO_CONTENT_COLOR_ALPHA);
        if (shapeNode) {
            shape(run, n, st);
        } else if (name == "use") {
            cairo_matrix_t m;
            pugi::xml_node target = useTarget(n, m);
            enter(run, n, depth);
            cairo_transform(cr, &m);
            if (std::string_view(target.name()) == "symbol") {
                Style inner = st;
                Own symbolOwn;
                styled(target, inner, &symbolOwn);
                for (auto c : target.children()) draw(run, c, inner, depth + 1);
            } else {
                draw(run, target, st, depth + 1);
            }
            run.active.pop_back();
        } else {
            for (auto c : n.children()) draw(run, c, st, depth + 1);
        }
        if (!wrap) return;
        // Popping also restores the matrix from before the group, which undoes the shift a use
        // added. The clip path below is therefore placed in the element's own user space.
        PatternPtr content = group->pop();
        if (own.clip.empty()) {
            cairo_set_source(cr, content.get());
            cairo_paint_with_alpha(cr, own.opacity);
            return;
        }
        PatternPtr mask = clipMask(run, byId(own.clip), n, depth + 1);
        if (own.opacity < 1) {
            // cairo can either mask a source or paint it with an alpha in one call, so clipping
            // and fading together need a second group: mask first, then fade the result.
            Group faded(cr, CAIRO_CONTENT_COLOR_ALPHA);
            cairo_set_source(cr, content.get());
            cairo_mask(cr, mask.get());
            PatternPtr both = faded.pop();
            cairo_set_source(cr, both.get());
            cairo_paint_with_alpha(cr, own.opacity);
        } else {
            cairo_set_source(cr, content.get());
            cairo_mask(cr, mask.get());
        }
    }
};

Svg::Svg(std::string_view document) : doc_(std::make_unique<Doc>()) {
    // Checked before parsing, so an oversized input costs no parsing work.
    if (document.size() > maxBytes) fail("the picture is larger than " + std::to_string(maxBytes) + " bytes");
    doc_->bytes = document.size();
    // pugixml parses a copy of its own, so the caller's text may go once the constructor returns.
    auto result = doc_->xml.load_buffer(document.data(), document.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) fail(std::string("the picture is not XML: ") + result.description());
    doc_->root = doc_->xml.document_element();
    if (std::string_view(doc_->root.name()) != "svg") fail("the picture's root is not svg");

    // Every element once, without recursion: ids, the count and the depth.
    int depth = 0;
    // The root has depth 0. The depth rises on each step down and falls on each step up, so a
    // document that is too deep is refused before any recursive drawing starts.
    for (pugi::xml_node n = doc_->root; n;) {
        if (n.type() == pugi::node_element) {
            ++doc_->elements;
            if (depth > maxDepth) fail("elements nest too deeply");
            // emplace leaves an existing entry alone, so when an id occurs twice the first element
            // in document order keeps it.
            if (auto id = n.attribute("id")) doc_->ids.emplace(id.value(), n);
        }
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        // Climbs until a node has a next sibling, and stops at the root, where the walk is over.
        while (n && !n.next_sibling() && n != doc_->root) {
            n = n.parent();
            --depth;
        }
        if (!n || n == doc_->root) break;
        n = n.next_sibling();
    }

    if (auto vb = doc_->root.attribute("viewBox")) {
        auto v = numberList(vb.value());
        if (v.size() != 4) fail("malformed viewBox");
        doc_->minX = v[0];
        doc_->minY = v[1];
        doc_->width = v[2];
        doc_->height = v[3];
    } else {
        // Used when there is no viewBox. The reference is 0, so a size in percent comes out as 0
        // and is refused below.
        doc_->width = doc_->root.attribute("width") ? length(doc_->root.attribute("width").value(), 0) : 0;
        doc_->height = doc_->root.attribute("height") ? length(doc_->root.attribute("height").value(), 0) : 0;
    }
    if (!(doc_->width > 0) || !(doc_->height > 0)) fail("the picture has no size");
}

// Defaulted here, below the definition of Doc, because destroying it needs the complete type.
Svg::~Svg() = default;
// A moved-from Svg no longer holds a Doc: it may be destroyed or assigned to, but not measured or
// drawn.
Svg::Svg(Svg&&) noexcept = default;
Svg& Svg::operator=(Svg&&) noexcept = default;

// Width and height are in the document's own units, from the viewBox if there is one, and not in
// pixels.
double Svg::width() const { return doc_->width; }
double Svg::height() const { return doc_->height; }

void Svg::draw(cairo_t* cr) const {
    // For 1000 bytes and 10 elements the budget is 16 * 1010 + 1024 = 17184. The fixed part leaves
    // very small pictures room for a few uses.
    Doc::Run run{cr, workPerByte * (doc_->bytes + doc_->elements) + 1024, {}, {}};
    try {
        Doc::Saved saved(cr);
        // Brings the viewBox's corner to the context's origin. There is no scaling here: a caller
        // who wants another size sets that on the context first.
        cairo_translate(cr, -doc_->minX, -doc_->minY);
        doc_->draw(run, doc_->root, Style{}, 0);
    } catch (...) {
        // The path outlives the restored state, so a half-built one is cleared before the error
        // goes on to the caller.
        cairo_new_path(cr);
        throw;
    }
    cairo_new_path(cr);
    // cairo keeps its first error and ignores the calls that follow, so one check at the end
    // covers the whole drawing.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        fail(std::string("the picture could not be drawn: ") + cairo_status_to_string(cairo_status(cr)));
}

}  // namespace contentgen::lottie
