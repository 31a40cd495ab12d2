#pragma once
// The header shared by the menu screens: level, experience bar and balances,
// the level-up step, and a small energy shop (2 energy a purchase).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class TopBar : public engine::Component {
    SNIPER_COMPONENT(TopBar)

public:
    engine::Ref<engine::Image> xpBar;
    engine::Ref<engine::Text> experienceText;
    engine::Ref<engine::Text> gold, cash;
    int maxXpPoints = 0;  // threshold of the current level
    float temp = 0;       // last bar fill

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

    void LowQuality();
    void MediumQuality();
    void HighQuality();
    void SensitivityUp();
    void SensitivityDown();
    void IncreaseVolume();
    void DecreaseVolume();
    void GetInput(const std::string& name);
    void EnergyOnCash();
    void EnergyOnGold();
};

}  // namespace game
