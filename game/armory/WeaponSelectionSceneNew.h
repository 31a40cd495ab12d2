#pragma once
// The 3D showroom: six rifles in a lit scene, a strip of rifle pictures that
// travels to the chosen one, the chosen rifle's model alone on show, an
// inspect mode that brings the camera close, and equip, upgrade and buy
// buttons.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Widgets.h"

namespace game {

class WeaponSelectionSceneNew : public engine::Component {
    SNIPER_COMPONENT(WeaponSelectionSceneNew)

public:
    static constexpr int kRifles = 6;
    using Objects = std::vector<engine::Ref<engine::Object>>;

    // --- scene references -------------------------------------------------
    engine::Ref<engine::Text> cash, gold;
    Objects guns = Objects(kRifles);                // models, element i for gun id i + 1
    Objects selectedGunsImages = Objects(kRifles);  // strip highlights
    engine::Ref<engine::Object> weaponsPanel;       // the rifle list
    engine::Ref<engine::Object> upgradesPanel;      // not read
    engine::Ref<engine::Scrollbar> weaponScroll;    // the picture strip
    engine::Ref<engine::PopupPanel> upgradePanel, mainPanel, buyPanel;
    engine::Ref<engine::Object> animationCloseButton, animationButton;   // leave and enter inspect mode
    engine::Ref<engine::Object> cameraInitailPoint, cameraFocusedPoint;  // resting points of the rifle group
    engine::Ref<engine::Object> gunsAndAmbiance;                         // the rifle group with its lights
    engine::Ref<engine::Object> initialCamera, focusedCamera;  // the moving camera and its close-up target
    engine::Ref<engine::Object> initcameraPoint;               // the moving camera's resting point
    Objects lock = Objects(kRifles + 1);                       // lock2 .. lock6 (0 and 1 unused)
    engine::Ref<engine::Object> equipButton, upgradeButton, BuyButton;
    std::vector<std::string> gunImg = std::vector<std::string>(kRifles + 1);  // gun2Img .. gun6Img
    engine::Ref<engine::Image> buyImage;
    engine::Ref<engine::Text> cashPrice, goldPrice, BuyTitleText;
    engine::Ref<engine::Text> cantBuyText;          // why the last purchase from here was refused
    engine::Ref<engine::Object> cameraRotatePoint;  // pivot turned back when inspect mode ends
    int backScene = 0;                              // where the back button leads (the main menu)

    // --- state ------------------------------------------------------------
    int selectedGun = 1;                                // chosen gun id, 1 .. 6
    bool buttonPressed = false;                         // the strip is travelling to the chosen rifle
    bool moveToFocused = false, moveToInitial = false;  // inspect travel in and out

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // --- handlers -------------------------------------------------------------
    void GunButton(int id);  // Gun1Button .. Gun6Button
    void UpgradesButton();
    void BackFromUpgrade();
    void AnimationButton();
    void AnimationCloseFunction();
    void BuyButtonFunction();
    void BackToMain();
    void EquipFunction();
    void BuyWithCash();
    void BuyWithGold();
    engine::Sequence FocusedCameraToBeActive();

    // Strip value at which gun id 1 .. 6 is centred.
    static float stripPosition(int id);
    static bool owned(int id);  // rifle 1 always counts as owned here

private:
    void inspectTravel();
    void locks();
    void balances();
    void models();
    void strip();
    void buy(bool withGold);
};

}  // namespace game
