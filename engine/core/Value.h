#pragma once
// A loosely typed value, for fields read and written by name (scripted
// sessions, the debug inspector, scene data) and for comparisons.
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

class Value {
public:
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vec3>;

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(static_cast<float>(d)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Vec3 v) : v_(v) {}

    bool isNone() const { return v_.index() == 0; }
    const Storage& storage() const { return v_; }

    std::optional<bool> asBool() const;
    std::optional<int> asInt() const;
    std::optional<float> asFloat() const;
    std::string asText() const;  // every kind, as a script would write it

    // Reads a script word: true/false, whole numbers, reals, "(x, y, z)", or text.
    static Value parse(const std::string& word);

private:
    Storage v_;
};

// Compares `actual OP expected` where OP is one of == != < <= > >=. Numbers
// compare as numbers (with a small tolerance for reals), everything else as text.
// Returns nullopt for an unknown operator.
std::optional<bool> compareValues(const Value& actual, const std::string& op, const Value& expected);

}  // namespace engine
