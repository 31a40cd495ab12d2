/*
 * Infers what a shot did by comparing totals from one frame to the next: the rifle's shot counter,
 * the number of dead and the summed health of the living. A new shot opens a short waiting window;
 * a change in the people closes it as a hit, and its running out makes a miss. Those outcomes only
 * set timers, the timers switch the HUD objects on and off, and the last step projects the stored
 * landing onto the canvas to position whatever is on.
 */
#include "game/misc/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Theme.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/misc/ShotEffects.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

const engine::Color kWoundColour{1, 1, 1, 0.95f};
const engine::Color kMissColour{0.78f, 0.78f, 0.76f, 0.8f};

void show(const engine::Ref<engine::Object>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

bool HitFeedback::toCanvas(const engine::Camera& camera, Vec3 point, float aspect, Vec2 reference,
                           Vec2& offset) {
    const engine::Transform& eye = camera.transform();
    Vec3 rel = point - eye.position();
    float depth = glm::dot(rel, eye.forward());
    // Depth runs along the view direction, so this drops points behind the eye and, with a
    // positive near plane, keeps the divisions below away from zero.
    if (depth < camera.nearClipPlane || aspect <= 0) return false;
    float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    float x = glm::dot(rel, eye.right()) / (depth * tanHalf * aspect);
    float y = glm::dot(rel, eye.up()) / (depth * tanHalf);
    if (std::abs(x) > 1 || std::abs(y) > 1) return false;
    // The layout fits the whole reference size into the window and spreads the spare side.
    float halfW = reference.x * 0.5f, halfH = reference.y * 0.5f;
    // For a 1280 x 720 reference in a 4:3 window, halfW stays 640 and halfH grows from 360 to 480.
    if (aspect < reference.x / reference.y)
        halfH = halfW / aspect;
    else
        halfW = halfH * aspect;
    offset = Vec2(x * halfW, -y * halfH);
    return true;
}

void HitFeedback::look(int& dead, float& health) {
    // rescan_ starts at 0, so the first call gathers the people; until the next gathering, the
    // stored Refs are read and empty ones skipped.
    if (rescan_ <= 0) {
        people_.clear();
        for (auto* c : scene().findComponents<CharacterGenericHandler>(true)) people_.emplace_back(c);
        if (!rifle_)
            if (auto found = scene().findComponents<ShotEffects>(true); !found.empty())
                rifle_ = found.front();
        rescan_ = kRescanTime;
    }
    dead = 0;
    health = 0;
    for (const auto& ref : people_) {
        const CharacterGenericHandler* c = ref.get();
        if (!c) continue;
        if (c->dead)
            ++dead;
        else
            health += std::max(0.f, c->health);
    }
}

void HitFeedback::start() {
    // Takes the starting totals, so that people already down and shots already fired are not
    // reported as new.
    look(dead_, health_);
    if (const ShotEffects* r = rifle_.get()) shotsSeen_ = r->shots();
    show(marker, false);
    show(miss, false);
    show(confirm, false);
}

void HitFeedback::update() {
    int dead = 0;
    float health = 0;
    look(dead, health);
    float dt = engine::Time::unscaledDeltaTime();
    // Must come before judge(): if a shot and its wound show up in the same frame, the reverse
    // order would open the window after the wound was used, and the hit would also end as a miss.
    noteShot();
    // A kill usually lowers the health sum too, so judge() lets killed decide the colour. The
    // small margin keeps float rounding from passing as a wound.
    judge(dead > dead_, health < health_ - 1e-3f, dt);
    dead_ = dead;
    health_ = health;
    // Runs before place(), which positions only the objects this step has left active.
    countDown(dt);
    place();
}

void HitFeedback::noteShot() {
    const ShotEffects* r = rifle_.get();
    if (!r || r->shots() == shotsSeen_) return;
    shotsSeen_ = r->shots();
    landing_ = r->landing();
    landed_ = true;
    landingAge_ = 0;
    // A second shot inside the window replaces the first one's landing and starts the wait again.
    verdictLeft_ = kVerdictTime;
}

// A wound or a kill answers the shot that waits; a shot nobody answered in time missed.
void HitFeedback::judge(bool killed, bool wounded, float dt) {
    if (killed || wounded) {
        markerLeft_ = kMarkerTime;
        // A wound that comes after the window has closed also takes down a puff already showing.
        missLeft_ = 0;
        verdictLeft_ = 0;
        if (killed) confirmLeft_ = kKillTime;
        if (auto* img = marker ? marker->get<engine::Image>() : nullptr)
            img->color = killed ? engine::theme::kDanger : kWoundColour;
        return;
    }
    if (verdictLeft_ <= 0) return;
    verdictLeft_ -= dt;
    // Reached once per shot, since the check above returns while no shot is waiting.
    if (verdictLeft_ <= 0) {
        missLeft_ = kMissTime;
        missPlaced_ = false;
    }
}

void HitFeedback::countDown(float dt) {
    rescan_ -= dt;
    landingAge_ += dt;
    // A landing in use by a marker or puff outlives kLandingMemory; once dropped, later markers
    // fall back to the centre.
    if (landingAge_ > kLandingMemory && markerLeft_ <= 0 && missLeft_ <= 0) landed_ = false;
    markerLeft_ = std::max(0.f, markerLeft_ - dt);
    missLeft_ = std::max(0.f, missLeft_ - dt);
    confirmLeft_ = std::max(0.f, confirmLeft_ - dt);
    show(marker, markerLeft_ > 0);
    show(miss, missLeft_ > 0);
    show(confirm, confirmLeft_ > 0);
}

void HitFeedback::place() {
    Vec2 offset(0);
    bool seen = true;
    if (landed_) {
        const engine::Camera* view = rifle_ ? rifle_->view.get() : nullptr;
        const auto* canvas = object().getInParent<engine::Canvas>();
        Vec2 reference = canvas ? Vec2(canvas->referenceWidth, canvas->referenceHeight) : Vec2(1280, 720);
        float aspect = static_cast<float>(engine::Screen::width()) / std::max(1, engine::Screen::height());
        // With a landing but no view, nothing is drawn; without a landing, seen stays true and the
        // offset zero.
        seen = view && toCanvas(*view, landing_, aspect, reference, offset);
    }
    // Out of the picture (the view turned away) the marker is up but not drawn.
    if (marker && marker->activeSelf()) {
        if (auto* rect = marker->get<engine::RectTransform>()) rect->offset = offset;
        if (auto* img = marker->get<engine::Image>()) img->setEnabled(seen);
    }
    if (miss && miss->activeSelf()) {
        if (auto* rect = miss->get<engine::RectTransform>()) rect->offset = offset;
        float life = 1 - missLeft_ / kMissTime;
        // Half way through its life the ring is 22 across, so the radius is 11.
        float radius = 0.5f * (kMissFrom + (kMissTo - kMissFrom) * life);
        // A ring that would touch the cross-hair at its widest goes round the
        // cross-hair instead, clear of its arms by a dot and a pixel, and
        // opens from there: white on grey would read as neither.
        const auto& dots = miss->transform().children();
        const auto* first = dots.empty() ? nullptr : dots[0]->object().get<engine::RectTransform>();
        const float clear = kCrossHairReach + (first ? first->size.x / 2 : 0) + 1;
        const float away = glm::length(offset);
        if (!missPlaced_) {
            missRoundCross_ = away < kMissTo / 2 + clear;
            missPlaced_ = true;
        }
        // The ring stays centred on the landing, so its radius must start at away + clear to
        // enclose the cross-hair. With dots 4 wide, clear is 15; a landing 10 from the centre
        // starts at 7 + 10 + 15 - 7 = 25.
        if (missRoundCross_) radius += away + clear - kMissFrom / 2;
        int i = 0;
        for (engine::Transform* dot : dots) {
            float a = glm::two_pi<float>() * static_cast<float>(i++) / kMissDots;
            if (auto* rect = dot->object().get<engine::RectTransform>())
                rect->offset = Vec2(std::cos(a), std::sin(a)) * radius;
            if (auto* img = dot->object().get<engine::Image>()) {
                img->setEnabled(seen);
                // Fades slowly at first: at half life alpha is 0.8 * 0.75 = 0.6.
                img->color.a = kMissColour.a * (1 - life * life);
            }
        }
    }
}

void HitFeedback::reflect(engine::Members& m) {
    m.field("marker", marker);
    m.field("miss", miss);
    m.field("confirm", confirm);
}

}  // namespace game
