/*
 * Fills an empty or existing scene with a fixed sample town: streets, houses, props, people, a
 * sun, and on request a frozen shot and a set of screen controls. buildDemoTown() runs the stages
 * in turn, and every stage writes straight into the Scene it is handed; nothing is kept between
 * calls. The 3D stages go through mesh() and prop(), the screen stage through widget(). Positions
 * are literal numbers that agree across stages, so moving a street, guard or boiler means moving
 * what stands on or near it. scopeStyle is read by both camera() and canvas(), which must agree on
 * whether a scope is up.
 */
#include "engine/render/DemoTown.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Humanoid.h"
#include "engine/particles/Particles.h"
#include "engine/scene/Visuals.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/Widgets.h"

namespace engine::render {
namespace {

using Shape = MeshRenderer::Shape;

// With a parent, position, angles and scale are relative to it; without one they are in world
// space.
Object& mesh(Scene& s, const std::string& name, Shape shape, Vec3 pos, Vec3 scale, Color c,
             Vec3 euler = Vec3(0), Object* parent = nullptr) {
    Object& o = s.create(name, parent);
    o.transform().setLocalPosition(pos);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(scale);
    auto& r = o.add<MeshRenderer>();
    r.shape = shape;
    r.color = c;
    return o;
}

// The mesh name doubles as the object name, so repeated props share one name (three objects are
// called "container") and a name alone does not single one out. mesh() has just added the
// renderer, so get() finds it.
Object& prop(Scene& s, const std::string& meshName, Vec3 pos, float yaw, Color c) {
    Object& o = mesh(s, meshName, Shape::Named, pos, Vec3(1), c, Vec3(0, yaw, 0));
    o.get<MeshRenderer>()->meshName = meshName;
    return o;
}

// A person of capsules and spheres, 1.8 m tall, facing +Z, with bent limbs
// so that the pose reads at a distance.
void person(Scene& s, const std::string& name, Vec3 pos, float yaw, Color shirt, float stride) {
    // The root carries only position and yaw, and its origin is at the soles, so pos is the point
    // the person stands on. It stays unscaled because a scale here would also stretch every body
    // part.
    Object& root = s.create(name);
    root.transform().setLocalPosition(pos);
    root.transform().setLocalEulerAngles(Vec3(0, yaw, 0));
    const Color skin{0.86f, 0.67f, 0.54f, 1}, pants{0.2f, 0.21f, 0.26f, 1}, hair{0.15f, 0.1f, 0.06f, 1};
    mesh(s, "Body", Shape::Capsule, Vec3(0, 1.22f, 0), Vec3(0.42f, 0.34f, 0.26f), shirt, Vec3(0), &root);
    mesh(s, "Head", Shape::Sphere, Vec3(0, 1.66f, 0), Vec3(0.24f, 0.27f, 0.25f), skin, Vec3(0), &root);
    mesh(s, "Hair", Shape::Sphere, Vec3(0, 1.72f, -0.02f), Vec3(0.25f, 0.18f, 0.25f), hair, Vec3(0), &root);
    for (float side : {-1.f, 1.f}) {
        // The sign flips with the side, so the two legs swing opposite ways, and each arm opposes
        // the leg on its own side. With stride 1 the +X leg gets pitch -18, which carries its
        // lower end forward, and its shoe sits at z 0.25; the other shoe is at -0.15. The +X arm
        // gets pitch 20 and its hand goes back to -0.15. A negative stride swaps the leading leg,
        // and 0 stands still.
        float swing = stride * side;
        mesh(s, "Leg", Shape::Capsule, Vec3(0.11f * side, 0.5f, 0.08f * swing), Vec3(0.16f, 0.47f, 0.17f),
             pants, Vec3(-18 * swing, 0, 0), &root);
        mesh(s, "Arm", Shape::Capsule, Vec3(0.27f * side, 1.18f, -0.07f * swing), Vec3(0.11f, 0.32f, 0.11f),
             shirt, Vec3(20 * swing, 0, 8 * side), &root);
        mesh(s, "Hand", Shape::Sphere, Vec3(0.3f * side, 0.86f, -0.15f * swing), Vec3(0.09f), skin, Vec3(0),
             &root);
        mesh(s, "Shoe", Shape::Box, Vec3(0.11f * side, 0.05f, 0.2f * swing + 0.05f), Vec3(0.12f, 0.1f, 0.26f),
             Color{0.1f, 0.08f, 0.07f, 1}, Vec3(0), &root);
    }
}

void world(Scene& s) {
    auto& env = s.system<Environment>();
    env.fogDensity = 0.0045f;
    // The ground and the road surfaces only receive shadows.
    auto flat = [&](Object& o) { o.get<MeshRenderer>()->castShadows = false; };
    flat(mesh(s, "Ground", Shape::Plane, Vec3(0), Vec3(30, 1, 30), Color{0.36f, 0.48f, 0.27f, 1}));
    const Color asphalt{0.2f, 0.2f, 0.22f, 1}, pavement{0.6f, 0.58f, 0.55f, 1};
    flat(mesh(s, "MainStreet", Shape::Box, Vec3(0, 0.01f, 0), Vec3(10, 0.02f, 240), asphalt));
    // Raised 0.002 above MainStreet so that the two surfaces do not share a plane and flicker
    // where they cross. The stripes sit higher again, at 0.025.
    flat(mesh(s, "CrossStreet", Shape::Box, Vec3(0, 0.012f, 30), Vec3(240, 0.02f, 9), asphalt));
    for (float x : {-6.5f, 6.5f})
        flat(mesh(s, "Pavement", Shape::Box, Vec3(x, 0.08f, 0), Vec3(3, 0.16f, 240), pavement));
    // Twelve dashes 3 long, spaced 9 apart, with centres from z -50 to 49.
    for (int i = 0; i < 12; ++i)
        flat(mesh(s, "Stripe", Shape::Box, Vec3(0, 0.025f, -50 + i * 9.f), Vec3(0.2f, 0.02f, 3),
                  Color{0.9f, 0.88f, 0.7f, 1}));

    const Color walls[] = {{0.85f, 0.78f, 0.62f, 1},
                           {0.7f, 0.5f, 0.4f, 1},
                           {0.78f, 0.8f, 0.82f, 1},
                           {0.62f, 0.66f, 0.5f, 1},
                           {0.9f, 0.88f, 0.8f, 1}};
    // Counts across both loops, so the colours run on from row to row: the first pair of houses
    // takes walls 0 and 1, the third pair 4 and 0. Neighbours across the street never match.
    int k = 0;
    // The step from 15 to 45 leaves out z 30, where CrossStreet runs.
    for (float z : {-30.f, -15.f, 0.f, 15.f, 45.f, 60.f})
        for (float side : {-1.f, 1.f}) {
            prop(s, "house", Vec3(side * 13, 0, z), side < 0 ? 90.f : -90.f, walls[k++ % 5]);
        }
    prop(s, "boiler", Vec3(-24, 0, 36), 0, Color{0.55f, 0.57f, 0.6f, 1});
    prop(s, "water_tower", Vec3(26, 0, 72), 0, Color{0.5f, 0.35f, 0.25f, 1});
    prop(s, "container", Vec3(20, 0, 38), 90, Color{0.15f, 0.35f, 0.6f, 1});
    // Stacked on the container before it, 2.6 up, and slightly shifted and turned.
    prop(s, "container", Vec3(20, 2.6f, 38.4f), 88, Color{0.7f, 0.25f, 0.15f, 1});
    prop(s, "container", Vec3(28, 0, 36), 0, Color{0.2f, 0.5f, 0.3f, 1});
    for (int i = 0; i < 4; ++i)
        prop(s, "barricade", Vec3(-3 + i * 2.1f, 0, 22), 0, Color{0.72f, 0.72f, 0.7f, 1});
    prop(s, "car", Vec3(-3, 0, 6), 0, Color{0.7f, 0.1f, 0.1f, 1});
    prop(s, "car", Vec3(3, 0, -8), 180, Color{0.15f, 0.25f, 0.55f, 1});
    prop(s, "car", Vec3(10, 0, 30), 90, Color{0.85f, 0.85f, 0.85f, 1});
    for (float z : {-20.f, 0.f, 20.f}) prop(s, "lamp", Vec3(-6.5f, 0, z), 90, Color{0.2f, 0.22f, 0.24f, 1});
    for (float z : {-40.f, -8.f, 8.f, 52.f})
        prop(s, "tree", Vec3(8.5f, 0, z), 0, Color{0.25f, 0.45f, 0.2f, 1});
    prop(s, "crate", Vec3(17, 0, 33), 10, Color{0.65f, 0.48f, 0.28f, 1});
    prop(s, "barrel", Vec3(15.5f, 0, 34), 0, Color{0.3f, 0.4f, 0.2f, 1});

    // The 0.16 is the top of the pavement (centre 0.08, thickness 0.16). The two walkers' x values
    // fall within its strips, 5 to 8 on either side; the worker is off it and stands at 0.
    person(s, "Walker1", Vec3(-5.5f, 0.16f, 10), 180, Color{0.3f, 0.42f, 0.3f, 1}, 1);
    person(s, "Walker2", Vec3(6.2f, 0.16f, 2), 0, Color{0.65f, 0.2f, 0.2f, 1}, -0.7f);
    person(s, "Worker", Vec3(-20, 0, 34), 90, Color{0.85f, 0.55f, 0.1f, 1}, 0.4f);
    // The game's own jointed people, walking and standing guard.
    struct Figure {
        const char* name;
        Vec3 at;
        float yaw;
        const char* clip;
        Color shirt;
        bool hat;
    } figures[] = {{"Guard", Vec3(0.5f, 0, 24), 180, "rifleidle", Color{0.35f, 0.33f, 0.2f, 1}, true},
                   {"Guard2", Vec3(-2.5f, 0, 23.5f), 160, "idle", Color{0.25f, 0.3f, 0.38f, 1}, false},
                   {"Walker3", Vec3(5.8f, 0.16f, -2), 180, "walk", Color{0.6f, 0.55f, 0.5f, 1}, false}};
    for (const Figure& f : figures) {
        HumanoidLook look;
        look.shirt = f.shirt;
        look.hat = f.hat;
        Object& o = buildHumanoid(s, f.name, look);
        o.transform().setPosition(f.at);
        o.transform().setEulerAngles(Vec3(0, f.yaw, 0));
        // A figure without an Animation is still placed, just not posed by a clip.
        if (auto* a = o.get<Animation>()) a->play(f.clip);
    }

    Object& sun = s.create("Sun");
    sun.transform().setLocalEulerAngles(Vec3(45, -35, 0));
    sun.add<Light>().intensity = 1.05f;
}

// A shot in progress: the muzzle flash, a bullet trail down the street, blood
// and a puff of smoke where it lands.
void effects(Scene& s) {
    Object& flash = s.create("MuzzleFlash");
    flash.transform().setPosition(Vec3(-1.2f, 8.6f, -36));
    auto& f = flash.add<SpriteRenderer>();
    f.sprite = "flash";
    f.color = Color{1, 0.75f, 0.3f, 1};
    f.size = Vec2(1.6f);
    Object& trail = s.create("BulletTrail");
    auto& line = trail.add<LineRenderer>();
    // Starts exactly at the muzzle flash and ends close to the blood sprite, in front of the Guard
    // placed at (0.5, 0, 24) in world(). Move these together.
    line.points = {Vec3(-1.2f, 8.6f, -36), Vec3(-0.6f, 5, -6), Vec3(0.3f, 1.5f, 23.8f)};
    line.width = 0.12f;
    line.color = Color{1, 0.85f, 0.5f, 0.9f};
    Object& blood = s.create("Blood");
    blood.transform().setPosition(Vec3(0.5f, 1.4f, 23.6f));
    auto& b = blood.add<SpriteRenderer>();
    b.sprite = "blood";
    b.color = Color{0.6f, 0.02f, 0.02f, 0.95f};
    b.size = Vec2(1.2f);
    Object& smoke = s.create("Smoke");
    // Shares the boiler's x and z from world(), 4.8 above the ground. The -90 pitch turns local +Z
    // straight up.
    smoke.transform().setPosition(Vec3(-24, 4.8f, 36));
    smoke.transform().setEulerAngles(Vec3(-90, 0, 0));
    auto& ps = smoke.add<ParticleSystem>();
    ps.startColor = Color{0.85f, 0.85f, 0.85f, 0.7f};
    ps.endColor = Color{0.6f, 0.6f, 0.6f, 0};
    ps.startSize = MinMax(1.5f, 2.5f);
    ps.sizeOverLifetime = 2.5f;
    ps.startSpeed = MinMax(1.5f, 2.5f);
    ps.startLifetime = MinMax(3, 4);
    ps.angle = 12;
    ps.radius = 0.3f;
    // Two bursts stepped by hand give smoke of mixed age without running the scene: the first 30
    // particles end 2.3 s old, the last 20 only 0.8 s. Both are below the shortest lifetime of 3
    // s, so neither burst has died out.
    ps.emit(30);
    ps.simulate(1.5f);
    ps.emit(20);
    ps.simulate(0.8f);
}

void camera(Scene& s, const DemoTownOptions& o) {
    Object& cam = s.create("Main Camera");
    cam.tag = "MainCamera";
    // A negative scopeStyle means no scope. Position is set before lookAt(), which aims from where
    // the camera stands.
    if (o.scopeStyle >= 0) {
        cam.transform().setPosition(Vec3(0, 9, -42));
        cam.transform().lookAt(Vec3(0, 1.2f, 24));
    } else {
        cam.transform().setPosition(Vec3(-2, 11, -44));
        cam.transform().lookAt(Vec3(2, 2, 18));
    }
    auto& c = cam.add<Camera>();
    // The narrow 9 degree view supplies the magnification; the scope picture from canvas() only
    // frames it.
    c.fieldOfView = o.scopeStyle >= 0 ? 9 : 60;
    c.farClipPlane = 600;
}

// The pivot is left to the caller. Most callers set it equal to the anchor, so the offset runs
// from a parent's edge or corner to the same one on the widget.
RectTransform& widget(Scene& s, const std::string& name, Object& parent, Vec2 anchor, Vec2 offset,
                      Vec2 size) {
    Object& o = s.create(name, &parent);
    auto& rt = o.add<RectTransform>();
    rt.place(anchor, offset, size);
    return rt;
}

void canvas(Scene& s, const DemoTownOptions& o) {
    Object& root = s.create("Canvas");
    root.add<Canvas>();
    // The zero offset and size are only placeholders, since stretch() makes the area fill its
    // parent.
    auto& look = widget(s, kDemoLookAreaName, root, Vec2(0.5f), Vec2(0), Vec2(0));
    look.stretch();
    look.object().add<TouchArea>().areaName = "cam";

    if (o.scopeStyle >= 0) {
        auto& scope = widget(s, kDemoScopeName, root, Vec2(0.5f), Vec2(0), Vec2(0));
        scope.stretch();
        auto& img = scope.object().add<Image>();
        img.sprite = "scope" + std::to_string(o.scopeStyle);
        // The picture covers the whole screen, so as a raycast target it would take the touches
        // meant for the look area.
        img.raycastTarget = false;
    }
    // Without ui, the canvas still has the look area and any scope.
    if (!o.ui) return;
    // Children stack upward from the bottom edge by offset plus height: text 16 to 76, bar 90 to
    // 112, slider 130 to 164, timer 180 to 216, all inside the height of 230. A taller row needs
    // the ones above it moved.
    auto& panel = widget(s, "Panel", root, Vec2(0, 0), Vec2(24, 24), Vec2(470, 230));
    panel.pivot = Vec2(0, 0);
    panel.object().add<Image>().color = Color{0.05f, 0.06f, 0.08f, 0.78f};
    panel.object().get<Image>()->sprite = "panel";
    auto& text = widget(s, kDemoTextName, panel.object(), Vec2(0.5f, 0), Vec2(0, 16), Vec2(430, 60));
    text.pivot = Vec2(0.5f, 0);
    auto& t = text.object().add<Text>();
    t.text = "<color=#ffa500>任务</color> 完成 <b>奖励</b> <color=orange>+250</color>";
    t.fontSize = 34;
    t.color = Color{1, 1, 1, 1};
    auto& bar = widget(s, kDemoBarName, panel.object(), Vec2(0.5f, 0), Vec2(0, 90), Vec2(430, 22));
    bar.pivot = Vec2(0.5f, 0);
    auto& fill = bar.object().add<Image>();
    fill.color = Color{0.2f, 0.8f, 0.3f, 1};
    fill.fillMethod = Image::Fill::Horizontal;
    fill.fillAmount = 0.65f;
    auto& slider = widget(s, kDemoSliderName, panel.object(), Vec2(0.5f, 0), Vec2(0, 130), Vec2(430, 34));
    slider.pivot = Vec2(0.5f, 0);
    auto& sl = slider.object().add<Slider>();
    sl.minValue = 10;
    sl.maxValue = 60;
    // The range is set first, so 25 is placed within 10 to 60, three tenths of the way along. No
    // change callback runs.
    sl.setValueWithoutNotify(25);
    auto& timer = widget(s, "Timer", panel.object(), Vec2(1, 0), Vec2(-20, 180), Vec2(36, 36));
    timer.pivot = Vec2(1, 0);
    auto& ring = timer.object().add<Image>();
    ring.sprite = "circle";
    ring.color = Color{1, 0.65f, 0.1f, 1};
    ring.fillMethod = Image::Fill::Radial360;
    ring.fillAmount = 0.7f;

    auto& button = widget(s, kDemoButtonName, root, Vec2(1, 1), Vec2(-40, -40), Vec2(220, 80));
    button.pivot = Vec2(1, 1);
    auto& bimg = button.object().add<Image>();
    bimg.sprite = "button";
    bimg.color = Color{0.85f, 0.2f, 0.15f, 1};
    button.object().add<Button>();
    auto& label = widget(s, "Label", button.object(), Vec2(0.5f), Vec2(0), Vec2(0));
    label.stretch();
    auto& lt = label.object().add<Text>();
    lt.text = "开火";
    lt.fontSize = 36;
    lt.color = Color{1, 1, 1, 1};

    auto& field = widget(s, kDemoFieldName, root, Vec2(0, 1), Vec2(24, -24), Vec2(300, 46));
    field.pivot = Vec2(0, 1);
    field.object().add<Image>().color = Color{0.08f, 0.09f, 0.11f, 0.85f};
    field.object().add<InputField>().text = "玩家";

    auto& scroll = widget(s, "Scrollbar", root, Vec2(1, 0.5f), Vec2(-12, 0), Vec2(16, 300));
    scroll.pivot = Vec2(1, 0.5f);
    scroll.object().add<Scrollbar>().setValue(0.7f);
    auto& spinner = widget(s, "Spinner", root, Vec2(0.5f, 0), Vec2(0, 30), Vec2(64, 64));
    spinner.pivot = Vec2(0.5f, 0);
    spinner.object().add<Image>().sprite = "spinner";
    // Hangs below the button in the same corner: the button spans 40 to 120 down from the top,
    // this one 140 to 220.
    auto& gun = widget(s, "Gun", root, Vec2(1, 1), Vec2(-40, -140), Vec2(260, 80));
    gun.pivot = Vec2(1, 1);
    auto& gimg = gun.object().add<Image>();
    gimg.sprite = "gun3";
    gimg.color = Color{0.12f, 0.12f, 0.14f, 1};
}

}  // namespace

void buildDemoTown(Scene& s, const DemoTownOptions& o) {
    world(s);
    if (o.effects) effects(s);
    camera(s, o);
    canvas(s, o);
}

}  // namespace engine::render
