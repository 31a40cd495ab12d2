/*
 * Keeps a process-wide list of named getter and setter pairs. The typed helpers wrap a variable's
 * address in two lambdas and pass them to registerStaticField, and lookups scan the list by name.
 */
#include "engine/scene/StaticFields.h"

#include <algorithm>

namespace engine {
namespace {
// Built on the first call, so registration also works from static initializers in other source
// files.
std::vector<StaticField>& table() {
    static std::vector<StaticField> t;
    return t;
}
}  // namespace

void registerStaticField(StaticField f) {
    auto& t = table();
    auto it = std::find_if(t.begin(), t.end(), [&](const StaticField& x) { return x.name == f.name; });
    // A name registered again replaces its entry in place, which keeps names unique.
    if (it != t.end())
        *it = std::move(f);
    else
        t.push_back(std::move(f));
}

// The result points into the vector, so registering a new name may invalidate it.
const StaticField* findStaticField(std::string_view name) {
    for (auto& f : table())
        if (f.name == name) return &f;
    return nullptr;
}

const std::vector<StaticField>& staticFields() {
    return table();
}

void registerStaticBool(std::string name, bool* v) {
    registerStaticField({std::move(name), [v] { return Value(*v); },
                         [v](const Value& x) {
                             // A value that does not convert leaves the variable untouched. The
                             // raw pointer is kept, so the variable must outlive the entry.
                             auto b = x.asBool();
                             if (b) *v = *b;
                             return b.has_value();
                         }});
}

void registerStaticInt(std::string name, int* v) {
    registerStaticField({std::move(name), [v] { return Value(*v); },
                         [v](const Value& x) {
                             auto i = x.asInt();
                             if (i) *v = *i;
                             return i.has_value();
                         }});
}

void registerStaticFloat(std::string name, float* v) {
    registerStaticField({std::move(name), [v] { return Value(*v); },
                         [v](const Value& x) {
                             auto f = x.asFloat();
                             if (f) *v = *f;
                             return f.has_value();
                         }});
}

}  // namespace engine
