/*
 * Converts a value that may hold nothing, a bool, a number, text or a vector into the type a
 * caller asks for, reads one from a written word, and compares two. The conversions return nothing
 * where the held type does not fit, and compareValues() relies on that: it compares as numbers
 * when asFloat() works on both sides and otherwise falls back to asText().
 */
#include "engine/core/Value.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::optional<bool> Value::asBool() const {
    if (auto b = std::get_if<bool>(&v_)) return *b;
    if (auto i = std::get_if<int>(&v_)) return *i != 0;
    // Only these two exact words count; other text, floats and vectors give nothing.
    if (auto s = std::get_if<std::string>(&v_)) {
        if (*s == "true") return true;
        if (*s == "false") return false;
    }
    return std::nullopt;
}

std::optional<int> Value::asInt() const {
    if (auto i = std::get_if<int>(&v_)) return *i;
    if (auto b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    if (auto f = std::get_if<float>(&v_)) {
        // 1e10 is whole but no int holds it: not a whole number we can use.
        if (std::floor(*f) == *f && *f >= static_cast<float>(INT_MIN) && *f < static_cast<float>(INT_MAX))
            return static_cast<int>(*f);
    }
    return std::nullopt;
}

std::optional<float> Value::asFloat() const {
    if (auto f = std::get_if<float>(&v_)) return *f;
    if (auto i = std::get_if<int>(&v_)) return static_cast<float>(*i);
    if (auto b = std::get_if<bool>(&v_)) return *b ? 1.f : 0.f;
    // Text is never read as a number here, even "5"; parse() is where that happens.
    return std::nullopt;
}

static std::string formatFloat(float f) {
    char buf[64];
    // Six significant digits, so 0.1f prints as 0.1 and not as its nearest binary value.
    std::snprintf(buf, sizeof buf, "%.6g", f);
    return buf;
}

std::string Value::asText() const {
    struct V {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return formatFloat(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vec3& v) const {
            return "(" + formatFloat(v.x) + ", " + formatFloat(v.y) + ", " + formatFloat(v.z) + ")";
        }
    };
    return std::visit(V{}, v_);
}

Value Value::parse(const std::string& w) {
    if (w == "true") return Value(true);
    if (w == "false") return Value(false);
    if (w == "none") return Value();
    if (!w.empty() && w.front() == '(' && w.back() == ')') {
        float x, y, z;
        // Each space in the format matches any run of blanks or none, so "(1,2,3)" and "(1, 2, 3)"
        // both read.
        if (std::sscanf(w.c_str(), "(%f ,%f ,%f )", &x, &y, &z) == 3) return Value(Vec3(x, y, z));
    }
    if (!w.empty()) {
        char* end = nullptr;
        long i = std::strtol(w.c_str(), &end, 10);
        // Whole numbers are tried first so that "5" becomes an int. "3000000000" is too big for
        // one and goes on to be read as a float.
        if (*end == '\0' && i >= INT32_MIN && i <= INT32_MAX) return Value(static_cast<int>(i));
        double d = std::strtod(w.c_str(), &end);
        // A number no float holds (1e39) would turn into infinity: it stays text.
        if (*end == '\0' && std::isfinite(d) && std::abs(d) <= FLT_MAX) return Value(d);
    }
    return Value(w);
}

std::optional<bool> compareValues(const Value& a, const std::string& op, const Value& e) {
    auto af = a.asFloat();
    auto ef = e.asFloat();
    int cmp;
    bool unordered = false;  // a NaN: equal to nothing, below and above nothing
    // Set as soon as one side is a bool. Such a pair is matched as numbers by == and !=, so true
    // equals 1, but ordered by its text.
    bool bothBool = std::holds_alternative<bool>(a.storage()) || std::holds_alternative<bool>(e.storage());
    if (af && ef && !(bothBool && op != "==" && op != "!=")) {
        if (std::isnan(*af) || std::isnan(*ef)) {
            unordered = true;
            cmp = 0;
        } else if (!std::isfinite(*af) || !std::isfinite(*ef)) {
            // Infinity takes no tolerance: one scaled by it would be infinite too
            // and let infinity equal any number.
            cmp = *af == *ef ? 0 : (*af < *ef ? -1 : 1);
        } else {
            // The tolerance grows with the size of the numbers: 1000 and 1000.05 differ by less
            // than about 0.1 and count as equal, so < is false and <= true.
            float tol = 1e-4f * std::max(1.f, std::max(std::abs(*af), std::abs(*ef)));
            float d = *af - *ef;
            cmp = std::abs(d) <= tol ? 0 : (d < 0 ? -1 : 1);
        }
    } else {
        std::string at = a.asText(), et = e.asText();
        // Texts are ordered character by character, so "10" comes before "9".
        cmp = at == et ? 0 : (at < et ? -1 : 1);
    }
    if (op == "!=") return unordered || cmp != 0;
    if (op == "==") return !unordered && cmp == 0;
    if (op == "<") return !unordered && cmp < 0;
    if (op == "<=") return !unordered && cmp <= 0;
    if (op == ">") return !unordered && cmp > 0;
    if (op == ">=") return !unordered && cmp >= 0;
    // An unknown operator gives no answer, which differs from false.
    return std::nullopt;
}

}  // namespace engine
