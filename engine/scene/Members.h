#pragma once
// Fields and operations of a component, reachable by name: scripted sessions
// read and write fields (`field General.complete == true`), buttons in scene
// data are bound to operations (`General.OnStartMission`), and a debug
// inspector lists both. Each component fills its table in `reflect`.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Ref.h"

namespace engine {

class Object;
class Component;

enum class FieldKind { Bool, Int, Float, Text, Vector, Color, ObjectRef, ComponentRef, RefList };

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::function<Value()> get;
    std::function<bool(const Value&)> set;  // false when the value does not fit
    // For references: the object referred to (a component's own object), or null.
    std::function<Object*(int index)> object;
    std::function<int()> count;  // number of entries of a list
};

struct OpInfo {
    std::string name;
    std::function<void(const std::string& arg)> call;
    bool takesArg = false;
};

class Members {
public:
    void field(std::string_view name, bool& v);
    void field(std::string_view name, int& v);
    void field(std::string_view name, float& v);
    void field(std::string_view name, std::string& v);
    void field(std::string_view name, Vec3& v);
    void field(std::string_view name, Color& v);

    template <class T>
    void field(std::string_view name, Ref<T>& r) {
        FieldInfo f{std::string(name),
                    isObject<T>() ? FieldKind::ObjectRef : FieldKind::ComponentRef,
                    {},
                    {},
                    {},
                    {}};
        f.object = [&r](int) -> Object* { return objectOf(r.get()); };
        f.get = [&r]() -> Value { return Value(nameOf(objectOf(r.get()))); };
        f.set = [](const Value&) { return false; };
        f.count = [&r]() { return r ? 1 : 0; };
        fields_.push_back(std::move(f));
    }

    template <class T>
    void field(std::string_view name, std::vector<Ref<T>>& list) {
        FieldInfo f{std::string(name), FieldKind::RefList, {}, {}, {}, {}};
        f.object = [&list](int i) -> Object* {
            return i >= 0 && i < static_cast<int>(list.size()) ? objectOf(list[i].get()) : nullptr;
        };
        f.get = [&list]() -> Value { return Value(static_cast<int>(list.size())); };
        f.set = [](const Value&) { return false; };
        f.count = [&list]() { return static_cast<int>(list.size()); };
        fields_.push_back(std::move(f));
    }

    void op(std::string_view name, std::function<void()> fn);
    void opWithArg(std::string_view name, std::function<void(const std::string&)> fn);

    const FieldInfo* findField(std::string_view name) const;
    const OpInfo* findOp(std::string_view name) const;
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OpInfo>& ops() const { return ops_; }

private:
    template <class T>
    static constexpr bool isObject() {
        return std::is_same_v<T, Object>;
    }
    static Object* objectOf(Object* o) { return o; }
    static Object* objectOf(const Component* c);
    static std::string nameOf(const Object* o);

    std::vector<FieldInfo> fields_;
    std::vector<OpInfo> ops_;
};

}  // namespace engine
