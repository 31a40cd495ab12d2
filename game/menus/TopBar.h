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
    // False where the screen already runs the level-up step itself (the main
    // menu): the bar then only reads the threshold, so a frame still gains one
    // level at most.
    bool settlesLevels = true;
    // The settings panel's read-outs: quality ("低", "中", "高"), sensitivity
    // and master volume as the buttons leave them. Optional.
    engine::Ref<engine::Text> qualityText, sensitivityText, volumeText;

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

    // "低", "中", "高" for quality levels 1, 2, 3, "" for anything else.
    static const char* qualityName(int qualityLevel);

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

private:
    void showSettings();
};

}  // namespace game
