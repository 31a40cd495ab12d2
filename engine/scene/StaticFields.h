#pragma once
// Process-wide values reachable by name ("General.complete"): the game's
// shared flags register here so that scripted sessions and the debug
// inspector can read and write them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

struct StaticField {
    std::string name;  // "Class.member"
    std::function<Value()> get;
    std::function<bool(const Value&)> set;  // false when the value does not fit
};

void registerStaticField(StaticField field);
const StaticField* findStaticField(std::string_view name);
const std::vector<StaticField>& staticFields();

// Typed helpers for plain static members.
void registerStaticBool(std::string name, bool* v);
void registerStaticInt(std::string name, int* v);
void registerStaticFloat(std::string name, float* v);

}  // namespace engine
