/*
 * Drives the upgrade panel from two pieces of state: selectedUpgrade, the attribute picked, and
 * move, which says that the box is still on its way. A button only calls pick(); update() then
 * slides the box through moveBox(), and applySelection() switches highlight and text once the box
 * is within one unit of its target. The bars are separate from this and follow the levels stored
 * in the preferences, read on each frame while rifle 1 is the selected gun.
 */
#include "game/armory/WeaponsUpgrasHandler.h"

#include <glm/geometric.hpp>

#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"

namespace game {

using engine::Prefs::getInt;

engine::Vec2 WeaponsUpgrasHandler::planePosition(engine::Object& o) {
    if (auto* rt = o.get<engine::RectTransform>()) return rt->offset;
    engine::Vec3 p = o.transform().position();
    return {p.x, p.y};
}

namespace {
// Writes to the same place planePosition reads from, so distances and moves share one coordinate
// space. An object that is not a widget keeps its world z.
void setPlanePosition(engine::Object& o, engine::Vec2 p) {
    if (auto* rt = o.get<engine::RectTransform>()) {
        rt->offset = p;
        return;
    }
    engine::Vec3 w = o.transform().position();
    o.transform().setPosition({p.x, p.y, w.z});
}
}  // namespace

void WeaponsUpgrasHandler::start() {
    // update() draws the bars only while this key is 1.
    engine::Prefs::setInt("selectedgun", 1);
    engine::Prefs::setInt("gun1damage", 0);  // the damage level starts over whenever the panel opens
    selectedUpgrade = 1;
    move = false;
}

void WeaponsUpgrasHandler::update() {
    moveBox();
    if (getInt("selectedgun") == 1) showBars();
    raiseDamageOnDebugKey();
}

engine::Object* WeaponsUpgrasHandler::boxTarget() const {
    const engine::Ref<engine::Object>* points[kAttributes] = {&firstPoint, &secondPoint, &thirdPoint,
                                                              &fourthPoint};
    // An attribute outside 1 to 4 has no target, and moveBox then leaves the box and highlights as
    // they are.
    if (selectedUpgrade < 1 || selectedUpgrade > kAttributes) return nullptr;
    return points[selectedUpgrade - 1]->get();
}

void WeaponsUpgrasHandler::moveBox() {
    engine::Object* target = boxTarget();
    if (!target || !selectionBox) return;
    engine::Vec2 from = planePosition(*selectionBox), to = planePosition(*target);
    distance = glm::length(to - from);
    if (move) {
        engine::Vec2 d = to - from;
        float step = engine::Time::deltaTime() * speed;
        // Lands exactly on the target when the rest fits in one step, which also avoids dividing
        // by a zero distance. At speed 600 a frame of 0.02 s gives a step of 12: from 100 away the
        // box moves 12, from 10 away it lands.
        setPlanePosition(*selectionBox, distance <= step ? to : from + d / distance * step);
    }
    // The distance was measured before the move, so a box landing from 10 away is applied on the
    // next frame. The test does not depend on move, so a box already resting on its target has its
    // selection applied too.
    if (distance <= 1) {
        applySelection();
        move = false;
    }
}

// Attributes count from 1 and the array from 0, hence i + 1; a number outside 1 to 4 hides all
// four marks.
void WeaponsUpgrasHandler::highlight(int attribute) {
    engine::Ref<engine::Object>* marks[kAttributes] = {&damageSelected, &rangeSelected, &stabilitySelected,
                                                       &zoomSelected};
    for (int i = 0; i < kAttributes; ++i)
        if (*marks[i]) (*marks[i])->setActive(i + 1 == attribute);
}

void WeaponsUpgrasHandler::applySelection() {
    highlight(selectedUpgrade);
    engine::Ref<engine::Text>* texts[kAttributes] = {&increasedDamage, &increasedRange, &increasedStability,
                                                     &increasedZoom};
    for (int i = 0; i < kAttributes; ++i)
        if (*texts[i]) (*texts[i])->setEnabled(i + 1 == selectedUpgrade);
}

// Level L keeps the first L segments as the scene shows them and hides the rest.
void WeaponsUpgrasHandler::showBars() {
    struct Bar {
        const char* key;
        Segments* segments;
    };
    const Bar bars[kAttributes] = {{"gun1damage", &damageImages},
                                   {"gun1range", &rangeImages},
                                   {"gun1stability", &stabilityImages},
                                   {"gun1zoom", &zoomImages}};
    for (const Bar& b : bars) {
        int level = getInt(b.key);
        // From level 5 up there is no segment left to hide, and a negative level would index
        // before the list; both leave the bar untouched.
        if (level < 0 || level > kSegments - 1) continue;
        // Level 2 hides elements 2, 3 and 4. The second bound covers a list with fewer than five
        // segments.
        for (int i = level; i < kSegments && i < static_cast<int>(b.segments->size()); ++i)
            if ((*b.segments)[i]) (*b.segments)[i]->setActive(false);
    }
}

// Space raises the damage level: a developer's shortcut, so only with the debug keys on.
void WeaponsUpgrasHandler::raiseDamageOnDebugKey() {
    if (engine::settings().debugKeys && engine::Input::getKeyDown(engine::Key::Space))
        engine::Prefs::setInt("gun1damage", getInt("gun1damage") + 1);
}

// Picking again during a slide just changes the target: moveBox looks it up on each frame, so the
// box turns off from where it is.
void WeaponsUpgrasHandler::pick(int attribute) {
    selectedUpgrade = attribute;
    move = true;
}

void WeaponsUpgrasHandler::DamageButton() {
    pick(1);
}
void WeaponsUpgrasHandler::RangeButton() {
    pick(2);
}
void WeaponsUpgrasHandler::StabilityButton() {
    pick(3);
}
void WeaponsUpgrasHandler::ZoomButton() {
    pick(4);
}

void WeaponsUpgrasHandler::reflect(engine::Members& m) {
    m.field("selectedUpgrade", selectedUpgrade);
    m.field("damageSelected", damageSelected);
    m.field("rangeSelected", rangeSelected);
    m.field("stabilitySelected", stabilitySelected);
    m.field("zoomSelected", zoomSelected);
    m.field("firstPoint", firstPoint);
    m.field("secondPoint", secondPoint);
    m.field("thirdPoint", thirdPoint);
    m.field("fourthPoint", fourthPoint);
    m.field("selectionBox", selectionBox);
    m.field("currentDamage", currentDamage);
    m.field("currentRange", currentRange);
    m.field("currentStability", currentStability);
    m.field("currentZoom", currentZoom);
    m.field("increasedDamage", increasedDamage);
    m.field("increasedRange", increasedRange);
    m.field("increasedStability", increasedStability);
    m.field("increasedZoom", increasedZoom);
    m.field("damageImages", damageImages);
    m.field("rangeImages", rangeImages);
    m.field("stabilityImages", stabilityImages);
    m.field("zoomImages", zoomImages);
    m.field("move", move);
    m.field("speed", speed);
    // Recomputed by moveBox whenever box and target exist, so a value set from outside does not
    // last.
    m.field("distance", distance);
    m.op("DamageButton", [this] { DamageButton(); });
    m.op("RangeButton", [this] { RangeButton(); });
    m.op("StabilityButton", [this] { StabilityButton(); });
    m.op("ZoomButton", [this] { ZoomButton(); });
}

}  // namespace game
