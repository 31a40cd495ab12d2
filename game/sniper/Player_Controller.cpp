#include "game/sniper/Player_Controller.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "kit/MouseLook.h"

namespace game {

using engine::Input;
using engine::Key;
using engine::Time;

namespace {

// The zoom bar: slider bands (whole values from 5 to 30) and their fill,
// applied top to bottom so that a later band wins; 5 is checked last and
// beats the band 4 to 9.
struct ZoomBand {
    float from, to, fill;
};
constexpr ZoomBand kZoomBands[] = {
    {30, 30, 0},    {27, 29, 0.1f}, {25, 26, 0.2f}, {22, 24, 0.3f}, {20, 21, 0.4f}, {17, 19, 0.5f},
    {15, 16, 0.6f}, {12, 14, 0.7f}, {10, 11, 0.8f}, {4, 9, 0.8f},   {5, 5, 1},
};

void setActive(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

float Player_Controller::zoomFill(float v, float current) {
    for (const ZoomBand& b : kZoomBands)
        if (v >= b.from && v <= b.to) current = b.fill;
    return current;
}

// --- operations bound to on-screen controls --------------------------------------------------

void Player_Controller::ShootButtonFunction() {
    startSequence("ShootingDelayFunction", ShootingDelayFunction());
}

void Player_Controller::ScopeInFunction() {
    bool was = scopeIn;
    scopeIn = !scopeIn;
    scopeOut = was;
}

void Player_Controller::CloseScopeAuto() {
    setSlider(kScopeOutValue);
    scopeIn = false;
    scopeOut = true;
}

void Player_Controller::ZoomFillerValue() {
    if (zoomFiller && zoomSlide)
        zoomFiller->fillAmount = zoomFill(zoomSlide->value(), zoomFiller->fillAmount);
}

// --- lifecycle ---------------------------------------------------------------------------------

void Player_Controller::start() {
    Time::setTimeScale(1);
    chaosNow = false;
    scopeOut = false;
    delayForScope = kScopeDelay;
    zoomed = false;
    scopeIn = false;
    setActive(noScopePanel, true);
    shootNow = false;
    ready = true;
    scopePoint = scene().findWithTag("scopepoint");
    detected = 0;
}

void Player_Controller::update() {
    wheelZoom();
    ZoomFillerValue();
    fireKey();
    expirePendingShot();
    findScopePoint();
    answerBulletCameraHit();
    look();
    restRifle();
    travel();
    countDownScope();
    applyZoom();
    followSlider();
}

// --- the frame's steps -------------------------------------------------------------------------

// The mouse wheel moves the zoom slider as a drag would, before the frame's
// rules read it: up lowers the value (zooms in), down raises it, clamped to the
// slider's range. Only while the player could drag it: the slider showing on
// an enabled canvas, and the game not paused.
void Player_Controller::wheelZoom() {
    float steps = Input::wheel();
    if (steps == 0 || !zoomSlide || !sliderOnScreen() || Time::timeScale() == 0) return;
    float before = zoomSlide->value();
    float wanted = before + wheelCarry_ - steps * kWheelZoomStep;
    zoomSlide->setValue(wanted);
    // A whole-number slider rounds small touch-pad steps away; keep them for
    // the next step, but not what the range cut off.
    wheelCarry_ = wanted - zoomSlide->value();
    if (std::abs(wheelCarry_) > 0.5f) wheelCarry_ = 0;
}

// The A key (a keyboard key or an on-screen control bound to it) fires like the button.
void Player_Controller::fireKey() {
    if (Input::getKeyDown(Key::A)) ShootButtonFunction();
}

// One expiry a frame while a shot waits; the first to finish clears it.
void Player_Controller::expirePendingShot() {
    if (shootNow) startSequence("ShootBoolFalse", ShootBoolFalse());
}

void Player_Controller::findScopePoint() {
    if (!scopePoint) scopePoint = scene().findWithTag("scopepoint");
}

void Player_Controller::answerBulletCameraHit() {
    if (detected == 2) startSequence("DetectedCorutine", DetectedCorutine());
}

// The touch area's axes turn the view as reported: no clamp, no speed, no
// frame time - except through the scope, where the drag is scaled by the
// zoom (unless the settings turn that off), so that fine aiming at 5 degrees
// is not a twitch. Pitch is x (positive looks down), so dragging up looks up.
void Player_Controller::look() {
    engine::Vec3 e = transform().localEulerAngles();
    float k = zoomed && Camera ? kit::zoomedLookScale(Camera->fieldOfView, kUnzoomedFov) : 1.f;
    float v = Input::axis("cam", "Vertical") * k;
    float h = Input::axis("cam", "Horizontal") * k;
    if (v == 0 && h == 0 && e.z == 0) return;  // nothing to change; spares the transform a write
    transform().setLocalEulerAngles({e.x - v, e.y + h, 0});
}

// The rifle at rest is ready again.
void Player_Controller::restRifle() {
    if (!sniperAnim || sniperAnim->isPlaying()) return;
    sniperAnim->play("idle");
    ready = true;
}

void Player_Controller::travel() {
    if (scopeIn) moveCameraTowards(scopePoint);
    if (scopeOut) {
        moveCameraTowards(defaultPoint);
        delayForScope = kScopeDelay;
        zoomed = false;
    }
}

void Player_Controller::countDownScope() {
    if (!scopeIn) return;
    if (delayForScope > 0) delayForScope -= Time::deltaTime();
    if (delayForScope <= 0) zoomed = true;
}

void Player_Controller::applyZoom() {
    if (Camera) {
        Camera->cullingMask = static_cast<unsigned>(zoomed ? zoomedInCulling : zoomedOutCulling);
        Camera->fieldOfView = zoomed ? sliderValue() : kUnzoomedFov;
    }
    setActive(scopePanel, zoomed);
    setActive(noScopePanel, !zoomed);
}

// Last in the frame, so a slider change reaches the camera in the next frame.
void Player_Controller::followSlider() {
    if (!zoomSlide) return;
    float v = zoomSlide->value();
    if (v <= kScopeInBelow) {
        scopeIn = true;
        scopeOut = false;
    }
    if (v >= kScopeOutFrom) {
        scopeIn = false;
        scopeOut = true;
    }
}

// --- pieces ------------------------------------------------------------------------------------

float Player_Controller::sliderValue() const {
    return zoomSlide ? zoomSlide->value() : kScopeOutValue;
}

void Player_Controller::setSlider(float v) {
    if (zoomSlide) zoomSlide->setValue(v);
}

bool Player_Controller::sliderOnScreen() const {
    if (!zoomSlide->interactable || !zoomSlide->isActiveAndEnabled()) return false;
    for (const engine::Transform* t = &zoomSlide->transform(); t; t = t->parent())
        if (const auto* c = t->object().get<engine::Canvas>(); c && !c->enabled()) return false;
    return true;
}

void Player_Controller::moveCameraTowards(const engine::Ref<engine::Object>& point) {
    if (!Camera || !point) return;
    engine::Transform& cam = Camera->transform();
    cam.setPosition(
        engine::moveTowards(cam.position(), point->transform().position(), Time::deltaTime() * scopingSpeed));
}

void Player_Controller::playRifle(const char* clip) {
    if (sniperAnim) sniperAnim->play(clip);
}

void Player_Controller::playGunSound(const engine::AudioClipPtr& clip) {
    if (gunSounds && clip) gunSounds->playOneShot(clip);
}

// --- timed sequences (scaled time: they stretch under the bullet camera) -----------------------

engine::Sequence Player_Controller::ShootingDelayFunction() {
    co_await engine::wait(kShotDelay);
    if (!ready) co_return;
    playGunSound(sniperShoot);
    shootNow = true;
    startSequence("ChaosRoutine", ChaosRoutine());
    startSequence("MuzzleFlash", MuzzleFlash());
    startSequence("Shoot", Shoot());
}

// The bullet-camera state as the shot leaves decides the rest: an ordinary
// shot reloads itself, a bullet-camera shot leaves it to DetectedCorutine.
engine::Sequence Player_Controller::Shoot() {
    const int state = detected;
    if (state == 2) co_return;
    ready = false;
    playRifle("shoot");
    startSequence("CloseScope", CloseScope());
    co_await engine::wait(kReloadDelay);
    if (state == 1) co_return;
    playGunSound(sniperReload);
    playRifle("reload");
    shootNow = false;
    if (detected != 1) co_return;
    ready = false;
    playRifle("shoot");
    startSequence("CloseScope", CloseScope());
    co_await engine::wait(kReloadDelay);
}

engine::Sequence Player_Controller::MuzzleFlash() {
    setActive(muzzle, true);
    co_await engine::wait(kFlashTime);
    setActive(muzzle, false);
}

engine::Sequence Player_Controller::CloseScope() {
    setSlider(kScopeOutValue);
    co_await engine::wait(kCloseScopeDelay);
    scopeIn = false;
    scopeOut = true;
}

// Every shot raises the alarm, whatever it hit; nothing clears it again.
engine::Sequence Player_Controller::ChaosRoutine() {
    co_await engine::wait(kAlarmDelay);
    chaosNow = true;
}

// Only the first instance to see the hit goes on: it takes the state back to 0.
engine::Sequence Player_Controller::DetectedCorutine() {
    if (detected != 2) co_return;
    detected = 0;
    co_await engine::wait(kKillShotReload);
    playGunSound(sniperReload);
    playRifle("reload");
    shootNow = false;
}

engine::Sequence Player_Controller::ShootBoolFalse() {
    co_await engine::wait(kPendingShotLife);
    shootNow = false;
}

// --- reflection --------------------------------------------------------------------------------

void Player_Controller::reflect(engine::Members& m) {
    m.field("minRotX", minRotX);
    m.field("minRotY", minRotY);
    m.field("maxRotX", maxRotX);
    m.field("maxRotY", maxRotY);
    m.field("sniperAnim", sniperAnim);
    m.field("scopePoint", scopePoint);
    m.field("defaultPoint", defaultPoint);
    m.field("Camera", Camera);
    m.field("zoomedOutCulling", zoomedOutCulling);
    m.field("zoomedInCulling", zoomedInCulling);
    m.field("scopePanel", scopePanel);
    m.field("noScopePanel", noScopePanel);
    m.field("zoomSlide", zoomSlide);
    m.field("muzzle", muzzle);
    m.field("muzzlePoint", muzzlePoint);
    m.field("directionalLight", directionalLight);
    m.field("scopingSpeed", scopingSpeed);
    m.field("zoomed", zoomed);
    m.field("scopeIn", scopeIn);
    m.field("scopeOut", scopeOut);
    m.field("delayForScope", delayForScope);
    m.field("ready", ready);
    m.field("rotationSpeed", rotationSpeed);
    m.field("gunSounds", gunSounds);
    m.field("zoomer", zoomer);
    m.field("zoomFiller", zoomFiller);
    m.op("ShootButtonFunction", [this] { ShootButtonFunction(); });
    m.op("ScopeInFunction", [this] { ScopeInFunction(); });
    m.op("CloseScopeAuto", [this] { CloseScopeAuto(); });
    m.op("ZoomFillerValue", [this] { ZoomFillerValue(); });
}

}  // namespace game
