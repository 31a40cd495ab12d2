/*
 * Builds the table through which a component's fields and operations are reached by name. The
 * field overloads store closures that read and write the caller's variable directly, so the table
 * must not outlive the component that filled it. A setter converts the given Value first and
 * returns false, with the variable untouched, when it does not fit. Lookups scan in order of
 * registration.
 */
#include "engine/scene/Members.h"

#include "engine/scene/Object.h"

namespace engine {

namespace {
template <class T, class Conv>
FieldInfo simple(std::string_view name, FieldKind kind, T& v, Conv conv) {
    // The object and count slots stay empty for plain values, so test them before calling: an
    // empty std::function throws.
    FieldInfo f{std::string(name), kind, {}, {}, {}, {}};
    f.get = [&v]() { return Value(v); };
    f.set = [&v, conv](const Value& x) {
        auto c = conv(x);
        if (!c) return false;
        v = *c;
        return true;
    };
    return f;
}
}  // namespace

void Members::field(std::string_view n, bool& v) {
    fields_.push_back(simple(n, FieldKind::Bool, v, [](const Value& x) { return x.asBool(); }));
}
void Members::field(std::string_view n, int& v) {
    fields_.push_back(simple(n, FieldKind::Int, v, [](const Value& x) { return x.asInt(); }));
}
void Members::field(std::string_view n, float& v) {
    fields_.push_back(simple(n, FieldKind::Float, v, [](const Value& x) { return x.asFloat(); }));
}
void Members::field(std::string_view n, std::string& v) {
    fields_.push_back(
        simple(n, FieldKind::Text, v, [](const Value& x) { return std::optional(x.asText()); }));
}
// Only a Value that already holds a Vec3 fits; numbers and text are refused.
void Members::field(std::string_view n, Vec3& v) {
    fields_.push_back(simple(n, FieldKind::Vector, v, [](const Value& x) -> std::optional<Vec3> {
        if (auto p = std::get_if<Vec3>(&x.storage())) return *p;
        return std::nullopt;
    }));
}
// Colours travel as a Vec3 of r, g and b, so reading and writing go part by part instead of
// through simple.
void Members::field(std::string_view n, Color& c) {
    FieldInfo f{std::string(n), FieldKind::Color, {}, {}, {}, {}};
    f.get = [&c]() { return Value(Vec3(c.r, c.g, c.b)); };
    f.set = [&c](const Value& x) {
        if (auto p = std::get_if<Vec3>(&x.storage())) {
            c.r = p->x, c.g = p->y, c.b = p->z;
            return true;
        }
        return false;
    };
    fields_.push_back(std::move(f));
}

void Members::op(std::string_view name, std::function<void()> fn) {
    ops_.push_back({std::string(name), [fn = std::move(fn)](const std::string&) { fn(); }, false});
}

void Members::opWithArg(std::string_view name, std::function<void(const std::string&)> fn) {
    ops_.push_back({std::string(name), std::move(fn), true});
}

// With duplicate names the first registered wins. The pointer can go stale when a later field call
// grows the vector.
const FieldInfo* Members::findField(std::string_view name) const {
    for (auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const OpInfo* Members::findOp(std::string_view name) const {
    for (auto& o : ops_)
        if (o.name == name) return &o;
    return nullptr;
}

Object* Members::objectOf(const Component* c) {
    return c ? &c->object() : nullptr;
}
std::string Members::nameOf(const Object* o) {
    return o ? o->name : "none";
}

}  // namespace engine
