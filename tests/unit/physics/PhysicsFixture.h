#pragma once
// A scene run by the real frame loop for physics tests, and a component that
// notes every contact and trigger call its object receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace physics_test {

using namespace engine;

// One call as a ContactLog saw it.
struct Contact {
    std::string what;   // "collision enter", "trigger exit", ...
    std::string other;  // name of the other collider's object
    std::string self;   // name of our collider's object ("" for triggers)
    Vec3 point{0};
    Vec3 normal{0};
};

class ContactLog : public Component {
    SNIPER_COMPONENT(ContactLog)
public:
    std::vector<Contact> calls;
    // Runs inside each call, after it was noted (to destroy things from there).
    std::function<void(ContactLog&, const Contact&)> onCall;

    int count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls) n += c.what == what;
        return n;
    }
    void onCollisionEnter(const Collision& c) override { note("collision enter", c); }
    void onCollisionExit(const Collision& c) override { note("collision exit", c); }
    void onTriggerEnter(Collider& other) override { noteTrigger("trigger enter", other); }
    void onTriggerExit(Collider& other) override { noteTrigger("trigger exit", other); }

private:
    void note(const std::string& what, const Collision& c) {
        calls.push_back(
            {what, c.other ? c.other->name : "?", c.self ? c.self->object().name : "?", c.point, c.normal});
        if (onCall) onCall(*this, calls.back());
    }
    void noteTrigger(const std::string& what, Collider& other) {
        calls.push_back({what, other.object().name, "", Vec3(0), Vec3(0)});
        if (onCall) onCall(*this, calls.back());
    }
};

struct PhysicsScene : ::testing::Test {
    Runtime rt;
    void SetUp() override {
        Time::reset();
        Input::reset();
        rt.scenes().addScene(0, "Physics", [](Scene&) {});
        rt.scenes().loadScene(0);
    }
    Scene& scene() { return *rt.scenes().active(); }
    PhysicsWorld& world() { return scene().system<PhysicsWorld>(); }
    // Frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.frame(Time::fixedDeltaTime);
    }
    Object& box(const std::string& name, Vec3 position, Vec3 size = Vec3(1), Object* parent = nullptr) {
        Object& o = scene().create(name, parent);
        o.transform().setPosition(position);
        o.add<BoxCollider>().size = size;
        return o;
    }
    Object& sphere(const std::string& name, Vec3 position, float radius) {
        Object& o = scene().create(name);
        o.transform().setPosition(position);
        o.add<SphereCollider>().radius = radius;
        return o;
    }
    // A large static floor whose top is at y = 0.
    Object& floor() { return box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }
};

}  // namespace physics_test
