/*
 * Moves the tutorial overlay from hint to hint, with the visible hint itself serving as most of
 * the step state. The drag and zoom handlers start timed sequences that swap one hint for the
 * next, while ShootingStop closes the overlay at once. update handles the aim step, which waits on
 * the static aimed instead of a control.
 */
#include "game/tutorial/TutorialScript.h"

#include "engine/prefs/Prefs.h"

namespace game {

namespace {

void setActive(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}
// An empty reference counts as not shown, so the zoom and aim steps cannot advance without their
// hints.
bool shown(const engine::Ref<engine::Object>& o) {
    return o && o->activeSelf();
}
bool inTutorialMission() {
    return engine::Prefs::getInt("currentmission") == TutorialScript::kMission;
}

}  // namespace

void TutorialScript::start() {
    fuck = false;
    setActive(tutorial, true);
    // Static, so a 3 left by an earlier run would otherwise still stand.
    aimed = 0;
    setActive(zoomButton, false);
    setActive(shootButton, false);
}

// The aim step waits for the aim ray only once its hint is up.
void TutorialScript::update() {
    if (aimed != kEnemyInCrossHair || !shown(AimUi) || fuck) return;
    startSequence("StoppingAim", StoppingAim());
    // Set at once because aimed can stay 3 with the hint up during the 1 s wait, and each frame
    // would start StoppingAim again.
    fuck = true;
}

void TutorialScript::DraggingStop() {
    startSequence("DraggingRoutine", DraggingRoutine());
    setActive(dragButton, false);
}

void TutorialScript::ZoomingStop() {
    if (inTutorialMission() && shown(zoomUi)) startSequence("StoppingZoom", StoppingZoom());
}

void TutorialScript::ShootingStop() {
    if (!inTutorialMission()) return;
    setActive(shootUi, false);
    setActive(tutorial, false);
}

engine::Sequence TutorialScript::DraggingRoutine() {
    co_await engine::wait(kDragHintTime);
    setActive(draggingUi, false);
    setActive(zoomUi, true);
    setActive(zoomButton, true);
}

engine::Sequence TutorialScript::StoppingZoom() {
    co_await engine::wait(kZoomHintTime);
    setActive(zoomUi, false);
    setActive(AimUi, true);
    setActive(shootButton, true);
    // Replaces a 3 set during the wait, so the enemy must be reported again once the aim hint is
    // up.
    aimed = kAimStepShowing;
}

engine::Sequence TutorialScript::StoppingAim() {
    if (!inTutorialMission()) co_return;
    co_await engine::wait(kAimHintTime);
    setActive(AimUi, false);
    setActive(shootUi, true);
}

void TutorialScript::reflect(engine::Members& m) {
    m.field("tutorial", tutorial);
    m.field("dragButton", dragButton);
    m.field("draggingUi", draggingUi);
    m.field("zoomUi", zoomUi);
    m.field("AimUi", AimUi);
    m.field("shootUi", shootUi);
    m.field("fuck", fuck);
    m.field("zoomButton", zoomButton);
    m.field("shootButton", shootButton);
    m.op("DraggingStop", [this] { DraggingStop(); });
    m.op("ZoomingStop", [this] { ZoomingStop(); });
    m.op("ShootingStop", [this] { ShootingStop(); });
}

}  // namespace game
