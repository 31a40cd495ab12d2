#pragma once
// The sniper view: the player drags on the touch area "cam" to look around,
// pulls the zoom slider (or turns the mouse wheel) to raise the scope, and
// presses the fire control to shoot. It owns the first-person rifle animation ("idle", "shoot",
// "reload"), the scope transition (the camera slides from the default point
// to the scope point, then the overlay and the narrow field of view come on
// after `delayForScope`), and the shot timing (0.2 s before the shot, the
// muzzle flash, the automatic scope close, the alarm 2 s later).
//
// What the shot hits is the aim ray's business (Raycasting, on the view
// camera): it consumes `shootNow`. The bullet camera ends its flight by
// setting `detected` to 2, which this view answers with the reload.
//
// Sections: fields - operations bound to controls - lifecycle - the frame's
// steps - timed sequences.
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Widgets.h"

namespace game {

class Player_Controller : public engine::Component {
    SNIPER_COMPONENT(Player_Controller)
public:
    static constexpr float kScopeDelay = 0.3f;        // seconds from scope-in to the zoomed view
    static constexpr float kUnzoomedFov = 57;         // degrees, the view while not zoomed
    static constexpr float kShotDelay = 0.2f;         // seconds from the fire press to the shot
    static constexpr float kAlarmDelay = 2;           // seconds from the shot to the alarm
    static constexpr float kFlashTime = 0.05f;        // seconds the muzzle flash shows
    static constexpr float kReloadDelay = 1;          // seconds from an ordinary shot to the reload
    static constexpr float kCloseScopeDelay = 0.25f;  // seconds from the shot's scope close to scope-out
    static constexpr float kPendingShotLife = 0.5f;   // seconds a pending shot waits for the aim ray
    static constexpr float kKillShotReload = 1.5f;    // seconds from the bullet camera's hit to the reload
    static constexpr float kScopeOutValue = 30;       // slider value that closes the scope
    static constexpr float kScopeInBelow = 28;        // slider at or below: scope in
    static constexpr float kScopeOutFrom = 29;        // slider at or above: scope out
    static constexpr float kWheelZoomStep = 2;        // slider units a mouse-wheel step moves (up zooms in)

    // --- fields, in the order of the scene data --------------------------------------------
    float minRotX = 0, minRotY = 0, maxRotX = 0,
          maxRotY = 0;                          // look limits; not read (the look is unclamped)
    engine::Ref<engine::Animation> sniperAnim;  // the first-person rifle: "idle", "shoot", "reload"
    engine::Ref<engine::Object> scopePoint;     // camera place when scoped in; the object tagged "scopepoint"
    engine::Ref<engine::Object> defaultPoint;   // camera place when scoped out
    engine::Ref<engine::Camera> Camera;         // the view camera that travels between the two points
    int zoomedOutCulling = -1;                  // layer mask while not zoomed (-1: every layer)
    int zoomedInCulling = -1;                   // layer mask while zoomed
    engine::Ref<engine::Object> scopePanel;     // scope overlay, active only while zoomed
    engine::Ref<engine::Object> noScopePanel;   // normal HUD, active only while not zoomed
    engine::Ref<engine::Slider> zoomSlide;      // its value is the field of view while zoomed
    engine::Ref<engine::Object> muzzle;         // muzzle flash, shown for kFlashTime per shot
    engine::Ref<engine::Object> muzzlePoint;    // not read
    engine::Ref<engine::Light> directionalLight;  // not read
    float scopingSpeed = 2;                       // camera travel between the points, world units a second
    bool zoomed = false;    // the scope view is fully in (overlay, zoomed mask, slider field of view)
    bool scopeIn = false;   // the camera travels to (or rests at) scopePoint
    bool scopeOut = false;  // the camera travels to (or rests at) defaultPoint
    float delayForScope = kScopeDelay;  // seconds left between scope-in and zoomed

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool shootNow = false;  // a shot is pending for the aim ray
    static inline bool chaosNow = false;  // the alarm has been raised
    static inline int detected = 0;       // bullet-camera state: 0 nothing, 1 next shot launches it, 2 it hit

    bool ready = true;        // the rifle may fire: false from the shoot animation until the rifle rests
    float rotationSpeed = 0;  // not read
    engine::AudioClipPtr sniperShoot;            // shot sound
    engine::AudioClipPtr sniperReload;           // bolt sound
    engine::Ref<engine::AudioSource> gunSounds;  // plays both as one-shots
    engine::Ref<engine::Image> zoomer;           // not read
    engine::Ref<engine::Image> zoomFiller;       // zoom-level bar; its fill follows the slider

    // --- operations bound to on-screen controls ------------------------------------------
    void ShootButtonFunction();  // the fire button: the shot after kShotDelay
    void ScopeInFunction();      // toggles the scope (the slider rules override it outside 28..29)
    void CloseScopeAuto();       // slider to 30 and scope out, at once
    void ZoomFillerValue();      // the zoom bar from the slider (every frame)

    // The zoom bar's fill for slider value v, or `current` when v lies in no band.
    static float zoomFill(float v, float current);

    // --- lifecycle --------------------------------------------------------------------------
    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // --- timed sequences --------------------------------------------------------------------
    engine::Sequence ShootingDelayFunction();
    engine::Sequence Shoot();
    engine::Sequence MuzzleFlash();
    engine::Sequence CloseScope();
    engine::Sequence ChaosRoutine();
    engine::Sequence DetectedCorutine();
    engine::Sequence ShootBoolFalse();

private:
    // The frame's steps, in order.
    void wheelZoom();
    void fireKey();
    void expirePendingShot();
    void findScopePoint();
    void answerBulletCameraHit();
    void look();
    void restRifle();
    void travel();
    void countDownScope();
    void applyZoom();
    void followSlider();

    // Pieces the steps are written in.
    float sliderValue() const;
    void setSlider(float v);
    void moveCameraTowards(const engine::Ref<engine::Object>& point);
    void playRifle(const char* clip);
    void playGunSound(const engine::AudioClipPtr& clip);
    bool sliderOnScreen() const;

    float wheelCarry_ = 0;  // slider units a whole-number slider has not taken yet
};

}  // namespace game
