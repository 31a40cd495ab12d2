#pragma once
// What the HUD says about a shot once the player's view is back: a marker
// where the shot landed, not at the cross-hair (white for a wound, red for a
// kill, a small grey puff for a miss), and on a kill the confirmation under
// the cross-hair. It lives under the HUD, so nothing of it shows over the
// bullet camera or the kill close-up: a kill seen there is marked and
// confirmed the moment the HUD returns, where the shot went in.
//
// The landing comes from the rifle's ShotEffects; what the shot did, from
// the people: a wound or a kill within kVerdictTime of the shot is its hit,
// none is a miss. With no shot to go by (a front end without ShotEffects) the
// marker stands on the cross-hair.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"
#include "engine/ui/Widgets.h"

namespace game {

class CharacterGenericHandler;
class ShotEffects;

class HitFeedback : public engine::Component {
    SNIPER_COMPONENT(HitFeedback)
public:
    static constexpr float kMarkerTime = 0.6f;    // real seconds a hit marker shows
    static constexpr float kMissTime = 0.8f;      // and a miss's puff
    static constexpr float kKillTime = 1.4f;      // and a kill confirmation
    static constexpr float kVerdictTime = 0.25f;  // real seconds a shot waits for a wound before it is a miss
    static constexpr float kLandingMemory = 3;    // real seconds (HUD up) a landing still places a marker
    static constexpr int kMissDots = 8;           // a miss is marked by a ring of dots
    static constexpr float kMissFrom = 14,
                           kMissTo = 30;  // that opens across its life, reference pixels across
    // How far the HUD's white cross-hair reaches from the middle of the
    // screen (half its 24 reference pixels): a miss at the cross-hair opens
    // its ring outside that, so the grey dots never sit on the white arms.
    static constexpr float kCrossHairReach = 12;

    engine::Ref<engine::Object> marker;   // "HitMarker"
    engine::Ref<engine::Object> miss;     // "MissMarker", the group of its dots
    engine::Ref<engine::Object> confirm;  // "KillConfirm"

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // Where `point` shows through `camera` on a canvas of `reference` size laid
    // out over a window of `aspect` (width / height): the offset of a widget
    // anchored at the canvas's centre, in reference units, y down. False when
    // the point is behind the camera or outside the picture.
    static bool toCanvas(const engine::Camera& camera, engine::Vec3 point, float aspect,
                         engine::Vec2 reference, engine::Vec2& offset);

private:
    // The steps of the frame.
    void look(int& dead, float& health);  // the people's state: how many are down, their health left
    void noteShot();                      // a new shot from the rifle starts waiting for its verdict
    void judge(bool killed, bool wounded, float dt);
    void countDown(float dt);
    void place();  // the markers over the landing as the view now sees it

    static constexpr float kRescanTime = 2;  // real seconds between looks for newly made people
    int dead_ = 0;
    float health_ = 0;
    float markerLeft_ = 0, missLeft_ = 0, confirmLeft_ = 0;
    float verdictLeft_ = 0;
    // Walking a whole town's objects every frame costs; the people (and the
    // rifle's effects) are gathered once and again only now and then.
    std::vector<engine::Ref<CharacterGenericHandler>> people_;
    engine::Ref<ShotEffects> rifle_;
    float rescan_ = 0;
    int shotsSeen_ = 0;
    bool landed_ = false;  // a landing is known and recent
    // A miss's ring round the cross-hair, decided the first frame it shows
    // so that it does not jump as the view is dragged.
    bool missPlaced_ = false, missRoundCross_ = false;
    float landingAge_ = 0;
    engine::Vec3 landing_{0};
};

}  // namespace game
