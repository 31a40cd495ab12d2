#pragma once
// The new-version notice: shown while this build is older than the latest
// published one, until the player has pressed continue once.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class VersionCheck : public engine::Component {
    SNIPER_COMPONENT(VersionCheck)
public:
    int currentVersion = 1;  // this build (scene data, from the settings)
    int newVersion = 1;      // the latest published build (scene data, from the settings)
    engine::Ref<engine::Object> versionPanel;

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

    void ContimueButton();  // hides the notice for good ("versioncheck" = 1)
    void UpdateButton();    // opens this game's store page
};

}  // namespace game
