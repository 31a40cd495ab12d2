#pragma once
// Camera control: which view the player sees (first or third person), how far
// the third-person camera stands behind, and whether the view is being
// rotated by a gesture (no firing meanwhile). It also names the player object,
// the weapons holder and the visible player character for everyone else.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace kit {

class CameraControl : public engine::Component {
    SNIPER_COMPONENT(CameraControl)
public:
    bool thirdPerson = false;
    float zoomDistance = 0;                       // metres behind the player in third person
    bool rotating = false;                        // the view is being swung round
    engine::Ref<engine::Object> playerObj;        // the object carrying the player component
    engine::Ref<engine::Object> weaponObj;        // the weapons holder (audio sources, rifles)
    engine::Ref<engine::Object> playerCharacter;  // the body seen in third person, may be empty

    void reflect(engine::Members& m) override;
};

}  // namespace kit
