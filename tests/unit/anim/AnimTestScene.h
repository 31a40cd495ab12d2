#pragma once
// A running scene for animation tests, and small helpers to read poses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace animtest {

using namespace engine;

// Records every call of the cinematic relay's two operations (and one with an argument).
class EventReceiver : public Component {
    SNIPER_COMPONENT(EventReceiver)
public:
    struct Call {
        std::string op;
        std::string arg;
        int64_t frame;
    };
    std::vector<Call> calls;
    bool deactivateOnSecond = false;  // the relay switches the cinematic off, as the mission start does
    int count(std::string_view op) const {
        int n = 0;
        for (auto& c : calls) n += c.op == op;
        return n;
    }
    void reflect(Members& m) override {
        m.op("AnimComplete", [this] { calls.push_back({"AnimComplete", "", Time::frameCount()}); });
        m.op("AnimComplete2", [this] {
            calls.push_back({"AnimComplete2", "", Time::frameCount()});
            if (deactivateOnSecond) object().setActive(false);
        });
        m.opWithArg("Say", [this](const std::string& a) { calls.push_back({"Say", a, Time::frameCount()}); });
    }
};

struct AnimScene : ::testing::Test {
    Runtime rt;
    Scene* scene = nullptr;

    void SetUp() override {
        Time::reset();
        rt.scenes().addScene(0, "AnimTest", [](Scene&) {});
        rt.scenes().loadScene(0);
        scene = rt.scenes().active();
    }
    void TearDown() override { Time::setTimeScale(1); }

    // A root with one joint "Arm" below "Body".
    Object& figure(const std::string& name = "fig") {
        Object& root = scene->create(name);
        Object& body = scene->create("Body", &root);
        scene->create("Arm", &body);
        return root;
    }
    void frames(int n, float seconds) {
        for (int i = 0; i < n; ++i) rt.frame(seconds);
    }
};

// Pitch of a joint in degrees within (-180, 180].
inline float pitchOf(Object& root, std::string_view path) {
    return wrapAngle180(eulerFromQuat(root.child(path)->transform().localRotation()).x);
}

// A clip holding "Body/Arm" at one pitch.
inline AnimationClip holdPitch(const std::string& name, float pitch) {
    AnimationClip c(name, 1, WrapMode::Loop);
    c.rotate("Body/Arm", 0, Vec3(pitch, 0, 0)).rotate("Body/Arm", 1, Vec3(pitch, 0, 0));
    return c;
}

// A clip turning "Body/Arm" from pitch 0 to 90 over one second, linearly.
inline AnimationClip sweep(const std::string& name, WrapMode wrap) {
    AnimationClip c(name, 1, wrap);
    c.rotate("Body/Arm", 0, Vec3(0, 0, 0)).rotate("Body/Arm", 1, Vec3(90, 0, 0));
    return c;
}

}  // namespace animtest
