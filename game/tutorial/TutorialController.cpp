/*
 * Walks the player through mission 1 by showing and hiding hint objects as static flags report
 * progress. start picks the mode and raises the first request; update answers each report by
 * swapping hints and clearing that step's flags. The aim report leads into the timed waitTarget,
 * which alone opens the fire step.
 */
#include "game/tutorial/TutorialController.h"

#include "engine/prefs/Prefs.h"

namespace game {

namespace {
void show(const engine::Ref<engine::Object>& o, bool visible) {
    if (o) o->setActive(visible);
}
}  // namespace

void TutorialController::start() {
    levelNumber = engine::Prefs::getInt("currentmission");
    if (levelNumber != 1) {
        show(fireB, true);
        show(zoomB, true);
        return;
    }
    show(mainTutorial, true);
    show(aimEnemy, true);
    getEnemy = true;
    show(fireB, false);
    show(zoomB, false);
    startSequence("stopHandAnim", stopHandAnim());
}

void TutorialController::update() {
    if (levelNumber != 1) return;
    if (enemyDetected) {
        // Clearing the report together with its request makes the step run once per report.
        enemyDetected = getEnemy = false;
        show(touchRegion, false);
        show(zoomGun, true);
        show(zoomB, true);
        getAim = true;
        show(aimEnemy, false);
    }
    if (aimDetected) {
        aimDetected = getAim = false;
        // The scope button stays hidden: the player stays scoped for the tutorial shot.
        show(zoomB, false);
        show(zoomGun, false);
        show(targeted, true);
        show(touchRegion, true);
        startSequence("waitTarget", waitTarget());
    }
    if (fireDetected) {
        fireDetected = getFire = false;
        show(fireGun, false);
        show(mainTutorial, false);
    }
}

// Only hides the hand, 3 s after start, even if the enemy was found sooner.
engine::Sequence TutorialController::stopHandAnim() {
    co_await engine::wait(kHandTime);
    show(handanim, false);
}

engine::Sequence TutorialController::waitTarget() {
    co_await engine::wait(kTargetedTime);
    show(targeted, false);
    show(fireGun, true);
    show(fireB, true);
    // Raised only now, along with the fire button, so no shot is requested while the 0.5 s hint is
    // still up.
    getFire = true;
}

void TutorialController::reflect(engine::Members& m) {
    m.field("levelNumber", levelNumber);
    m.field("mainTutorial", mainTutorial);
    m.field("aimEnemy", aimEnemy);
    m.field("targeted", targeted);
    m.field("zoomGun", zoomGun);
    m.field("fireGun", fireGun);
    m.field("handanim", handanim);
    m.field("touchRegion", touchRegion);
    m.field("fireB", fireB);
    m.field("zoomB", zoomB);
    m.field("detectionCollider", detectionCollider);
}

}  // namespace game
