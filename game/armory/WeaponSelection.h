#pragma once
// The rifle purchase screen: one rifle at a time with its name, tier, stat
// bars and state badge, a strip of rifles moved by two arrows, the buy dialog
// (cash or gold) and the equip button.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Widgets.h"

namespace game {

class WeaponSelection : public engine::Component {
    SNIPER_COMPONENT(WeaponSelection)

public:
    static constexpr int kGuns = 9;

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int selectedGun = 0;  // gun id shown for purchase
    static inline int sG = 1;           // set when the screen starts; not read

    // --- scene references -------------------------------------------------
    engine::Ref<engine::Text> name, tier;
    std::vector<engine::Ref<engine::Object>> guns =
        std::vector<engine::Ref<engine::Object>>(kGuns);  // display object of gun id i + 1
    engine::Ref<engine::Object> gunsMainTransform;        // not read
    std::array<engine::Ref<engine::Object>, kGuns> lock;  // lock1 .. lock9
    engine::Ref<engine::Object> nextButton;               // the equip button
    engine::Ref<engine::Object> buyPanel;
    engine::Ref<engine::Image> buyGunImage;
    engine::Ref<engine::Text> buyGunName, buyGunPriceCash, buyGunPriceGold, levelRequired;
    std::array<std::string, kGuns> gunSprite;  // gun1 .. gun9 pictures
    engine::Ref<engine::Object> buyGunButton;
    engine::Ref<engine::Object> cantBuyPanel;
    engine::Ref<engine::Text> cantBuyText;
    engine::Ref<engine::Image> damage, range, stability, reloadtime;
    engine::Ref<engine::Object> loadingImage;
    engine::Ref<engine::Scrollbar> gunScroll;  // the rifle strip
    engine::Ref<engine::Object> gunNextButton, gunPreviousButton;
    engine::Ref<engine::Object> weaponPanel;  // lock handling runs only while it is active
    engine::Ref<engine::Object> loadingPanel;
    engine::Ref<engine::Component> check;  // the showroom trigger; not read
    engine::Ref<engine::Object> lockedImage, unlockedImage, equippedImage;
    engine::Ref<engine::Object> comingSoonImage;
    int showroomScene = 8;  // scene number of the 3D showroom

    // --- state ------------------------------------------------------------
    int index = 0;                                   // 1 once the buy dialog has been opened
    float timer = 2;                                 // seconds left before the refusal panel closes
    int smallIndex = 0;                              // not read
    float progress = 0;                              // scene-load progress
    bool moveForward = false, moveBackward = false;  // the strip is moving
    float tempValue = 0;                             // strip position when an arrow was pressed
    int stripFrom = 1;                               // the rifle the strip is travelling away from
    bool movingStrip = false;                        // the screen itself is moving the strip right now

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // --- handlers -------------------------------------------------------------
    void BuyGunGenericButton();
    void BackFromBuy();
    // The refusal's own button: the notice closes before its time, and the
    // next one stands its full time again.
    void CloseRefusal();
    void BuyMainFunctionCash();
    void BuyMainFunctionGold();
    void NextButton();
    void BackButton();
    void NextGunFunction();
    void PreviousGunFunction();
    void ShowroomButton();
    engine::Sequence LoadAsync(int level);
    engine::Sequence NextLevelStupidShit();
    engine::Sequence ThisWholeGameIsStupid();
    engine::Sequence ThisJustGotEvenStupider();

private:
    static bool owns(int id);
    void keepStripInRange();
    void moveStrip(float value);
    void followDraggedStrip();
    void LockedImages();
    void StatsCheck();
    void GunsTransitionsOnButtons();
    void SmoothingGunsRect();
    void ActivatingAndDeactiviatingGuns();
    void CheckGunsLocks();
    void closeRefusalWhenDue();
    void refuse(const char* message);
    void buy(bool withGold);
};

}  // namespace game
