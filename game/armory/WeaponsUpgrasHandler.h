#pragma once
// The upgrade panel of the armory: four attributes of rifle 1 (damage,
// range, stability, zoom), each a bar of five segments, and a selection box
// that slides to the attribute picked; its highlight and increase text
// follow when the box arrives.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class WeaponsUpgrasHandler : public engine::Component {
    SNIPER_COMPONENT(WeaponsUpgrasHandler)

public:
    static constexpr int kAttributes = 4;
    static constexpr int kSegments = 5;
    using Segments = std::vector<engine::Ref<engine::Object>>;

    int selectedUpgrade = 1;  // 1 damage, 2 range, 3 stability, 4 zoom
    engine::Ref<engine::Object> damageSelected, rangeSelected, stabilitySelected, zoomSelected;
    engine::Ref<engine::Object> firstPoint, secondPoint, thirdPoint, fourthPoint;  // box targets
    engine::Ref<engine::Object> selectionBox;
    engine::Ref<engine::Text> currentDamage, currentRange, currentStability, currentZoom;  // scene text only
    engine::Ref<engine::Text> increasedDamage, increasedRange, increasedStability, increasedZoom;
    Segments damageImages = Segments(kSegments), rangeImages = Segments(kSegments);
    Segments stabilityImages = Segments(kSegments), zoomImages = Segments(kSegments);
    bool move = false;   // the box is sliding
    float speed = 600;   // box speed, in layout units (reference pixels) a second
    float distance = 0;  // planar distance from the box to its target

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    void DamageButton();
    void RangeButton();
    void StabilityButton();
    void ZoomButton();
    // Picks an attribute and starts the box on its way (the buttons and the touch triggers).
    void pick(int attribute);
    // Shows attribute `attribute`'s highlight and hides the other three.
    void highlight(int attribute);

    // Where an object of the panel sits in its plane: its layout offset when
    // it is a widget, else its world x and y.
    static engine::Vec2 planePosition(engine::Object& o);

private:
    void moveBox();
    void applySelection();
    void showBars();
    void raiseDamageOnDebugKey();
    engine::Object* boxTarget() const;
};

}  // namespace game
