/*
 * Holds one loosely typed document value and turns it into the type a caller asks for. A kind tag
 * picks which stored field is live; the factory functions set the two together, and the readers
 * switch on the tag, falling back to the caller's default. Text goes through two shared parsers,
 * one for single numbers and one for brace lists, and the results are clamped before they are
 * narrowed. Lookups on the wrong kind or a missing key give a shared None or an empty container,
 * so reads can be chained without checks.
 */
#include "scenekit/PValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kit {

namespace {

// One static None serves failed lookups, so returning it by reference never dangles and a chain
// such as v["a"]["b"] simply stays None when "a" is missing.
const PValue& noneValue() {
    static const PValue none;
    return none;
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return "";
    }
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The whole (trimmed) string as a finite number.
bool parseNumber(const std::string& text, double& out) {
    std::string s = trimmed(text);
    if (s.empty()) {
        return false;
    }
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // std::from_chars takes a leading minus but no leading plus, so the plus is stepped over here.
    if (*begin == '+') {
        ++begin;
    }
    double v = 0.0;
    auto res = std::from_chars(begin, end, v);
    // Three separate refusals: no number or one out of range, trailing text as in "12px", and the
    // "inf" or "nan" spellings that from_chars itself accepts. `out` is written only on success.
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

// The numbers of a brace form such as "{{1, 2}, {3, 4}}", in order. Fails on anything but braces, commas,
// blanks and numbers, or when the braces do not balance.
bool parseBraceNumbers(const std::string& s, std::vector<double>& out) {
    // Only the numbers and the brace balance survive; the grouping is dropped. "{{1, 2}, {3, 4}}"
    // yields 1, 2, 3, 4, and so does "{1, 2, 3, 4}", so callers tell shapes apart by count alone.
    out.clear();
    int depth = 0;
    bool sawBrace = false;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '{') {
            ++depth;
            sawBrace = true;
            ++i;
        } else if (c == '}') {
            // Checked at each closing brace, because "}1, 2{" would otherwise end at depth 0 and
            // pass as balanced.
            if (--depth < 0) {
                return false;
            }
            ++i;
        } else if (c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else {
            size_t j = i;
            // A token runs to the next separator, so "1.5}" gives "1.5" and leaves the brace for
            // the next turn of the loop.
            while (j < s.size() && std::string(",{} \t\r\n").find(s[j]) == std::string::npos) {
                ++j;
            }
            double v = 0.0;
            if (!parseNumber(s.substr(i, j - i), v)) {
                return false;
            }
            out.push_back(v);
            i = j;
        }
    }
    // Requiring a brace refuses bare "1, 2" and the empty string, which would otherwise balance
    // trivially.
    return sawBrace && depth == 0;
}

// Narrowing a double beyond float range is undefined, so values are first held to 1e30 either way,
// well inside what a float can hold.
float clampedFloat(double v) {
    constexpr double kLimit = 1e30;
    return static_cast<float>(std::clamp(v, -kLimit, kLimit));
}

long long clampedInt(double v) {
    // Casting an out-of-range double to an integer is undefined; documents may hold anything.
    constexpr double kLimit = 9.0e18;
    // 9.0e18 lies just under the long long maximum of about 9.22e18, so 1e19 becomes 9.0e18. The
    // cast truncates toward zero: -2.7 gives -2.
    return static_cast<long long>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

PValue PValue::string(std::string s) {
    PValue v;
    v.kind_ = Kind::String;
    v.str_ = std::move(s);
    return v;
}

PValue PValue::integer(long long i) {
    PValue v;
    v.kind_ = Kind::Integer;
    v.int_ = i;
    return v;
}

PValue PValue::real(double d) {
    PValue v;
    v.kind_ = Kind::Real;
    // Keeps NaN and infinity out of the tree. std::clamp would pass a NaN straight through to the
    // integer cast in clampedInt.
    v.real_ = std::isfinite(d) ? d : 0.0;
    return v;
}

PValue PValue::boolean(bool b) {
    PValue v;
    v.kind_ = Kind::Boolean;
    v.bool_ = b;
    return v;
}

PValue PValue::dict() {
    PValue v;
    v.kind_ = Kind::Dict;
    return v;
}

PValue PValue::array() {
    PValue v;
    v.kind_ = Kind::Array;
    return v;
}

std::string PValue::asString(const std::string& def) const {
    switch (kind_) {
        case Kind::String:
            return str_;
        case Kind::Integer:
            return std::to_string(int_);
        case Kind::Real: {
            char buf[64];
            // Seventeen significant digits are enough to read the same double back, at the price
            // of text such as "0.10000000000000001" for 0.1.
            std::snprintf(buf, sizeof buf, "%.17g", real_);
            return buf;
        }
        case Kind::Boolean:
            return bool_ ? "true" : "false";
        default:
            return def;
    }
}

long long PValue::asInt(long long def) const {
    switch (kind_) {
        case Kind::Integer:
            return int_;
        case Kind::Real:
            return clampedInt(real_);
        case Kind::Boolean:
            return bool_ ? 1 : 0;
        case Kind::String: {
            double v = 0.0;
            // A number is tried first, so "3.9" gives 3; the words are looked at only when that
            // fails.
            if (parseNumber(str_, v)) {
                return clampedInt(v);
            }
            std::string t = trimmed(str_);
            if (t == "true" || t == "YES" || t == "yes") {
                return 1;
            }
            if (t == "false" || t == "NO" || t == "no") {
                return 0;
            }
            return def;
        }
        default:
            return def;
    }
}

double PValue::asReal(double def) const {
    switch (kind_) {
        case Kind::Integer:
            return static_cast<double>(int_);
        case Kind::Real:
            return real_;
        case Kind::Boolean:
            return bool_ ? 1.0 : 0.0;
        case Kind::String: {
            double v = 0.0;
            // Words such as "yes" are not read here; they give the default, whereas asInt turns
            // them into 1.
            return parseNumber(str_, v) ? v : def;
        }
        default:
            return def;
    }
}

bool PValue::asBool(bool def) const {
    switch (kind_) {
        case Kind::Boolean:
            return bool_;
        case Kind::Integer:
            return int_ != 0;
        case Kind::Real:
            return real_ != 0.0;
        case Kind::String: {
            std::string t = trimmed(str_);
            // The character is taken as unsigned because tolower is undefined for negative values,
            // which a plain char may hold for non-ASCII bytes.
            std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
            if (t == "true" || t == "yes") {
                return true;
            }
            if (t == "false" || t == "no") {
                return false;
            }
            double v = 0.0;
            // "0.0" is false and "2" is true; blank or other text gives the default.
            return parseNumber(t, v) ? v != 0.0 : def;
        }
        default:
            return def;
    }
}

eng::P2 PValue::asPoint(const eng::P2& def) const {
    std::vector<double> n;
    // Exactly two numbers are required, so a rectangle string is refused rather than cut down to
    // its origin.
    if (kind_ != Kind::String || !parseBraceNumbers(str_, n) || n.size() != 2) {
        return def;
    }
    return eng::P2(clampedFloat(n[0]), clampedFloat(n[1]));
}

eng::Sz PValue::asSize(const eng::Sz& def) const {
    std::vector<double> n;
    if (kind_ != Kind::String || !parseBraceNumbers(str_, n) || n.size() != 2) {
        return def;
    }
    return eng::Sz(clampedFloat(n[0]), clampedFloat(n[1]));
}

eng::Box PValue::asRect(const eng::Box& def) const {
    std::vector<double> n;
    if (kind_ != Kind::String || !parseBraceNumbers(str_, n) || n.size() != 4) {
        return def;
    }
    return eng::Box(clampedFloat(n[0]), clampedFloat(n[1]), clampedFloat(n[2]), clampedFloat(n[3]));
}

eng::RGB8 PValue::asColor(const eng::RGB8& def) const {
    std::vector<double> n;
    // Three numbers are red, green, blue; a fourth is accepted so that rectangle-shaped colours
    // parse, but its value is not used.
    if (kind_ != Kind::String || !parseBraceNumbers(str_, n) || (n.size() != 3 && n.size() != 4)) {
        return def;
    }
    auto channel = [](double c) {
        // Clamping comes before scaling so the result fits a byte. Rounding is to nearest: 0.5 *
        // 255 = 127.5 becomes 128.
        return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
    };
    return eng::RGB8(channel(n[0]), channel(n[1]), channel(n[2]));
}

const PValue& PValue::operator[](const std::string& key) const {
    if (kind_ != Kind::Dict) {
        return noneValue();
    }
    auto it = dict_.find(key);
    return it == dict_.end() ? noneValue() : it->second;
}

bool PValue::has(const std::string& key) const {
    return kind_ == Kind::Dict && dict_.count(key) != 0;
}

// The pointer leads into the map, so it survives insertions of other keys but not removal of this
// entry or destruction of the value.
PValue* PValue::find(const std::string& key) {
    if (kind_ != Kind::Dict) {
        return nullptr;
    }
    auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

bool PValue::set(const std::string& key, PValue v) {
    if (kind_ == Kind::None) {
        kind_ = Kind::Dict;
    }
    if (kind_ != Kind::Dict) {
        return false;
    }
    // An existing entry under the same key is replaced.
    dict_[key] = std::move(v);
    return true;
}

const PValue::Dict& PValue::entries() const {
    static const Dict empty;
    return kind_ == Kind::Dict ? dict_ : empty;
}

// A wrong kind gives a static empty array, so callers can loop over the result without testing the
// kind first.
const PValue::Array& PValue::items() const {
    static const Array empty;
    return kind_ == Kind::Array ? array_ : empty;
}

PValue::Array* PValue::mutableItems() {
    return kind_ == Kind::Array ? &array_ : nullptr;
}

const PValue& PValue::at(size_t i) const {
    // The index is checked too, so reading past the end gives None instead of undefined behaviour.
    if (kind_ != Kind::Array || i >= array_.size()) {
        return noneValue();
    }
    return array_[i];
}

bool PValue::append(PValue v) {
    if (kind_ == Kind::None) {
        kind_ = Kind::Array;
    }
    if (kind_ != Kind::Array) {
        return false;
    }
    // Growth may move the elements, so references from at() or items() must not be kept across an
    // append.
    array_.push_back(std::move(v));
    return true;
}

size_t PValue::size() const {
    if (kind_ == Kind::Array) {
        return array_.size();
    }
    if (kind_ == Kind::Dict) {
        return dict_.size();
    }
    return 0;
}

bool PValue::operator==(const PValue& o) const {
    // Kinds must match before contents are compared: integer 1 and real 1.0 are unequal, even
    // though asReal reads both as 1.0.
    if (kind_ != o.kind_) {
        return false;
    }
    switch (kind_) {
        case Kind::None:
            return true;
        case Kind::String:
            return str_ == o.str_;
        case Kind::Integer:
            return int_ == o.int_;
        case Kind::Real:
            return real_ == o.real_;
        case Kind::Boolean:
            return bool_ == o.bool_;
        case Kind::Dict:
            return dict_ == o.dict_;
        case Kind::Array:
            return array_ == o.array_;
    }
    return false;
}

}  // namespace kit
