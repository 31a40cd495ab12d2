// Physics costs on a level of mission size: 300 static boxes, a floor, and
// 30 people whose 11 limbs are kinematic bodies under a ragdoll, swaying
// every step as an animation would move them.
//
//   PhysicsStep/Living      one step with every figure animated (goal < 1 ms)
//   PhysicsStep/Released    one step with every figure fallen as a ragdoll
//   PhysicsRaycast          one 500 m ray across the level (goal < 5 us)
//   PhysicsRaycastMasked    the same ray seeing only the people's layer
//   PhysicsSyncAfterAnimation  what the first query after the animation pays
//                           to bring the world up to date
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

constexpr int kPeople = 30;
constexpr int kBoxes = 300;
constexpr int kPeopleLayer = 8;
constexpr float kLevelHalf = 100;  // metres

struct Limb {
    const char* name;
    int parent;  // index into the limb table, -1: the figure's root
    Vec3 at;     // position relative to the figure, standing
    bool box;
    Vec3 size;  // box size, or (radius, height, direction) of a capsule
};

// A standing figure of eleven limbs, feet at y = 0.
const Limb kLimbs[] = {
    {"pelvis", -1, {0, 1.0f, 0}, true, {0.3f, 0.2f, 0.2f}},
    {"chest", 0, {0, 1.3f, 0}, true, {0.35f, 0.4f, 0.2f}},
    {"head", 1, {0, 1.65f, 0}, false, {0.12f, 0.3f, 1}},
    {"upperArmL", 1, {-0.33f, 1.45f, 0}, false, {0.05f, 0.3f, 0}},
    {"lowerArmL", 3, {-0.63f, 1.45f, 0}, false, {0.045f, 0.3f, 0}},
    {"upperArmR", 1, {0.33f, 1.45f, 0}, false, {0.05f, 0.3f, 0}},
    {"lowerArmR", 5, {0.63f, 1.45f, 0}, false, {0.045f, 0.3f, 0}},
    {"upperLegL", 0, {-0.1f, 0.7f, 0}, false, {0.07f, 0.45f, 1}},
    {"lowerLegL", 7, {-0.1f, 0.25f, 0}, false, {0.06f, 0.45f, 1}},
    {"upperLegR", 0, {0.1f, 0.7f, 0}, false, {0.07f, 0.45f, 1}},
    {"lowerLegR", 9, {0.1f, 0.25f, 0}, false, {0.06f, 0.45f, 1}},
};
constexpr int kLimbCount = static_cast<int>(std::size(kLimbs));

struct Person {
    Object* root;
    Ragdoll* ragdoll;
    Object* limbs[kLimbCount];
    Vec3 home;
};

void makePerson(Scene& scene, Person& p, Vec3 at, int id) {
    p.home = at;
    p.root = &scene.create("person" + std::to_string(id));
    p.root->transform().setPosition(at);
    p.ragdoll = &p.root->add<Ragdoll>();
    for (int i = 0; i < kLimbCount; ++i) {
        const Limb& l = kLimbs[i];
        Object* parent = l.parent < 0 ? p.root : p.limbs[l.parent];
        Object& o = scene.create(l.name, parent);
        o.transform().setPosition(at + l.at);
        o.tag = i == 2 ? "head" : "body";
        o.layer = kPeopleLayer;
        if (l.box) {
            o.add<BoxCollider>().size = l.size;
        } else {
            auto& c = o.add<CapsuleCollider>();
            c.radius = l.size.x;
            c.height = l.size.y;
            c.direction = static_cast<int>(l.size.z);
        }
        o.add<Rigidbody>().mass = 5;
        if (l.parent >= 0) {
            auto& j = o.add<CharacterJoint>();
            j.connectedBody = p.limbs[l.parent]->get<Rigidbody>();
            j.anchor = kLimbs[l.parent].at - l.at;  // at the parent's centre: a crude but stable pivot
        }
        p.limbs[i] = &o;
    }
}

struct Level {
    Runtime rt;
    std::vector<Person> people;
    std::vector<std::pair<Vec3, Vec3>> rays;  // origin, direction
    int step = 0;

    Level() {
        Time::reset();
        people.resize(kPeople);
        rt.scenes().addScene(0, "Bench", [this](Scene& s) { build(s); });
        rt.scenes().loadScene(0);
        world().physicsStep(Time::fixedDeltaTime);  // joints made, pairs found
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-kLevelHalf, kLevelHalf);
        for (int i = 0; i < 64; ++i) {
            Vec3 from(u(rng), 1.5f, -kLevelHalf);
            Vec3 to(u(rng), 1.0f, kLevelHalf);
            rays.emplace_back(from, glm::normalize(to - from));
        }
    }
    Scene& scene() { return *rt.scenes().active(); }
    PhysicsWorld& world() { return scene().system<PhysicsWorld>(); }

    void build(Scene& s) {
        Object& floor = s.create("floor");
        floor.transform().setPosition(Vec3(0, -0.5f, 0));
        floor.add<BoxCollider>().size = Vec3(2 * kLevelHalf, 1, 2 * kLevelHalf);
        for (int i = 0; i < kPeople; ++i)
            makePerson(s, people[i], Vec3(-15 + 6.f * (i % 6), 0, -12 + 6.f * (i / 6)), i);
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> pos(-kLevelHalf, kLevelHalf), size(1, 4);
        for (int i = 0; i < kBoxes;) {
            Vec3 at(pos(rng), 0, pos(rng));
            if (std::abs(at.x) < 20 && std::abs(at.z) < 18) continue;  // keep the square clear for the people
            Vec3 sz(size(rng), size(rng), size(rng));
            at.y = sz.y / 2;
            Object& b = s.create("crate" + std::to_string(i));
            b.transform().setPosition(at);
            b.transform().setEulerAngles(Vec3(0, pos(rng), 0));
            b.add<BoxCollider>().size = sz;
            ++i;
        }
    }

    // What the animation does each step: the figures walk on the spot and
    // swing their arms and legs.
    void sway() {
        float t = ++step * Time::fixedDeltaTime;
        for (size_t i = 0; i < people.size(); ++i) {
            Person& p = people[i];
            float phase = t * 4 + static_cast<float>(i);
            p.root->transform().setPosition(p.home + Vec3(0.3f * std::sin(phase * 0.25f), 0, 0));
            p.root->transform().setLocalEulerAngles(Vec3(0, 20 * std::sin(phase * 0.1f), 0));
            p.limbs[1]->transform().setLocalEulerAngles(Vec3(5 * std::sin(phase), 0, 0));
            for (int arm : {3, 5})
                p.limbs[arm]->transform().setLocalEulerAngles(Vec3(25 * std::sin(phase), 0, 0));
            for (int leg : {7, 9})
                p.limbs[leg]->transform().setLocalEulerAngles(Vec3(20 * std::sin(phase + leg), 0, 0));
        }
    }
};

Level& level() {
    static auto* l = new Level();  // lives to the end of the process
    return *l;
}

void PhysicsStepLiving(benchmark::State& state) {
    Level& l = level();
    for (auto& p : l.people) p.ragdoll->setKinematic(true);
    for (auto _ : state) {
        state.PauseTiming();
        l.sway();
        state.ResumeTiming();
        l.world().physicsStep(Time::fixedDeltaTime);
    }
    state.counters["bodies"] = l.world().bodyCount();
}
BENCHMARK(PhysicsStepLiving)->Name("PhysicsStep/Living")->Unit(benchmark::kMicrosecond);

void PhysicsStepReleased(benchmark::State& state) {
    Level& l = level();
    for (auto& p : l.people) p.ragdoll->setKinematic(false);
    // Measure while they fall and settle, not once they sleep.
    int n = 0;
    for (auto _ : state) {
        if (++n % 100 == 0) {
            state.PauseTiming();
            for (auto& p : l.people) {
                p.ragdoll->setKinematic(true);
                for (int i = 0; i < kLimbCount; ++i)
                    p.limbs[i]->transform().setPosition(p.home + kLimbs[i].at);
                p.ragdoll->setKinematic(false);
            }
            state.ResumeTiming();
        }
        l.world().physicsStep(Time::fixedDeltaTime);
    }
    for (auto& p : l.people) p.ragdoll->setKinematic(true);
}
BENCHMARK(PhysicsStepReleased)->Name("PhysicsStep/Released")->Unit(benchmark::kMicrosecond);

void PhysicsRaycast(benchmark::State& state) {
    Level& l = level();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto& [from, dir] = l.rays[i++ % l.rays.size()];
        auto hit = l.world().raycast(from, dir, 500);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit rate"] = static_cast<double>(hits) / std::max<size_t>(i, 1);
}
BENCHMARK(PhysicsRaycast)->Unit(benchmark::kMicrosecond);

void PhysicsRaycastMasked(benchmark::State& state) {
    Level& l = level();
    size_t i = 0;
    for (auto _ : state) {
        auto& [from, dir] = l.rays[i++ % l.rays.size()];
        benchmark::DoNotOptimize(l.world().raycast(from, dir, 500, 1u << kPeopleLayer));
    }
}
BENCHMARK(PhysicsRaycastMasked)->Unit(benchmark::kMicrosecond);

void PhysicsSyncAfterAnimation(benchmark::State& state) {
    Level& l = level();
    for (auto& p : l.people) p.ragdoll->setKinematic(true);
    for (auto _ : state) {
        state.PauseTiming();
        l.sway();
        state.ResumeTiming();
        l.world().sync();
    }
}
BENCHMARK(PhysicsSyncAfterAnimation)->Unit(benchmark::kMicrosecond);

}  // namespace
