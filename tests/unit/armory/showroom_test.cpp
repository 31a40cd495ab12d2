// The 3D showroom and its upgrade panel: choosing rifles, locks, the strip,
// inspect mode, equipping and buying, the upgrade bars and the selection box.
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/armory/UpgradeColliderCheck.h"
#include "game/armory/WeaponColliderCheck.h"
#include "game/armory/WeaponSelectionCameraRotate.h"
#include "game/armory/WeaponSelectionSceneNew.h"
#include "game/armory/WeaponsUpgrasHandler.h"
#include "tests/unit/menus/MenuFixture.h"

using namespace game;
using engine::Object;
using namespace menutest;

namespace {

// Opens the showroom through the real scene and presses its buttons by name. openUpgrades presses
// a button of the showroom, so openShowroom has to come first.
struct Showroom : MenuFixture {
    WeaponSelectionSceneNew& show() { return live<WeaponSelectionSceneNew>(); }
    WeaponsUpgrasHandler& upgrades() { return live<WeaponsUpgrasHandler>(); }
    void openShowroom() {
        open(scenes::kShowroom);
        frames(1);
    }
    // Looks at the object's own switch and not at its parents, so an object left on inside a
    // hidden panel still counts as shown.
    bool shown(const char* name) { return object(name).activeSelf(); }
    void openUpgrades() {
        // In a helper, a failed ASSERT only leaves the helper. The test is marked as failed but
        // goes on with its next line.
        ASSERT_TRUE(press("UpgradeButton"));
        frames(2);
    }
    int shownSegments(const WeaponsUpgrasHandler::Segments& segs) {
        int n = 0;
        for (auto& s : segs) n += s->activeSelf() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(Showroom, OnlyTheChosenRifleIsOnShowAndTheStripTravelsToIt) {
    openShowroom();
    // selectedGun counts from 1 but the guns list from 0, so rifle 1 is guns[0].
    EXPECT_EQ(show().selectedGun, 1);
    EXPECT_TRUE(show().guns[0]->activeSelf());
    EXPECT_FALSE(show().guns[5]->activeSelf());
    ASSERT_TRUE(press("Dsr50_Unselected"));
    frames(1);
    EXPECT_TRUE(show().guns[5]->activeSelf());
    EXPECT_FALSE(show().guns[0]->activeSelf());
    seconds(1.f);
    // The strip starts at 0.85 and moves 0.5 in the second, which leaves 0.35. The margin covers
    // the frame already run after the press.
    EXPECT_NEAR(show().weaponScroll->value(), 0.85f - 0.5f, 0.02f) << "half a strip length a second";
    // Another 0.8 s would carry it 0.4 further, past the end, so it must stop at exactly 0 and
    // clear buttonPressed.
    seconds(0.8f);
    EXPECT_FLOAT_EQ(show().weaponScroll->value(), 0.f);
    EXPECT_FALSE(show().buttonPressed);
}

TEST_F(Showroom, LocksAndButtonsFollowOwnership) {
    setPref("gun4", 1);
    openShowroom();
    EXPECT_TRUE(shown("EquipButton")) << "rifle 1 is always owned here";
    EXPECT_FALSE(shown("BuyButton"));
    show().GunButton(4);
    frames(1);
    // Unlike guns, the lock list is indexed by the rifle's number: lock[4] goes with the pref
    // gun4.
    EXPECT_FALSE(show().lock[4]->activeSelf());
    EXPECT_TRUE(shown("EquipButton"));
    EXPECT_TRUE(shown("UpgradeButton"));
    EXPECT_FALSE(shown("BuyButton"));
    // Ownership is taken away while the rifle stays chosen. One frame is enough to bring back the
    // lock and the buy button, so the screen follows the store and not just the moment of
    // choosing.
    setPref("gun4", 0);
    frames(1);
    EXPECT_TRUE(show().lock[4]->activeSelf());
    EXPECT_FALSE(shown("EquipButton"));
    EXPECT_TRUE(shown("BuyButton"));
    EXPECT_TRUE(show().lock[2]->activeSelf());
}

TEST_F(Showroom, APictureEnteringTheStripTriggerChoosesItsRifle) {
    openShowroom();
    auto& check = live<WeaponColliderCheck>();
    // Rifle 1 is the choice at opening, so another is set first; otherwise the change made by
    // "Dummy" could not be seen.
    show().selectedGun = 4;
    EXPECT_TRUE(check.choose("Dummy"));
    EXPECT_EQ(show().selectedGun, 1);
    EXPECT_TRUE(show().buttonPressed);
    EXPECT_TRUE(check.choose("Tac330_Unselected"));
    EXPECT_EQ(show().selectedGun, 2);
    EXPECT_TRUE(show().selectedGunsImages[1]->activeSelf());
    EXPECT_FALSE(show().selectedGunsImages[0]->activeSelf());
    // A name that belongs to no rifle returns false and must leave the choice at 2.
    EXPECT_FALSE(check.choose("Somebody"));
    EXPECT_EQ(show().selectedGun, 2);
}

TEST_F(Showroom, EquippingWritesTheMissionRifle) {
    setPref("gun2", 1);
    openShowroom();
    show().GunButton(2);
    frames(1);
    ASSERT_TRUE(press("EquipButton"));
    EXPECT_EQ(pref("ingamesniper"), 2);
    show().GunButton(3);
    // Called directly because the equip button is hidden for a rifle not owned. The handler has to
    // check ownership itself.
    show().EquipFunction();  // not owned: no change
    EXPECT_EQ(pref("ingamesniper"), 2);
}

TEST_F(Showroom, BuyingFromTheShowroomUsesTheCatalogue) {
    setPref("cash", 4500);
    openShowroom();
    show().GunButton(2);
    frames(1);
    ASSERT_TRUE(press("BuyButton"));
    frames(1);
    EXPECT_TRUE(shown("ShowroomBuyPanel"));
    EXPECT_EQ(show().BuyTitleText->text, "TAC330");
    EXPECT_EQ(show().cashPrice->text, "4000");
    EXPECT_EQ(show().goldPrice->text, "400");
    // Gold is tried first, with none given by this test. The refusal must leave the purchase open,
    // since the cash press follows without a new BuyButton press: 4500 - 4000 leaves 500.
    ASSERT_TRUE(press("ShowroomBuyGold"));
    EXPECT_EQ(show().cantBuyText->text, "没有足够的黄金!!!");
    ASSERT_TRUE(press("ShowroomBuyCash"));
    EXPECT_EQ(pref("gun2"), 1);
    EXPECT_EQ(pref("cash"), 500);
    frames(1);
    EXPECT_TRUE(shown("EquipButton"));

    show().GunButton(5);  // coming soon: listed, not for sale
    frames(1);
    show().BuyButtonFunction();
    show().BuyWithCash();
    EXPECT_EQ(pref("gun5"), 0);
}

TEST_F(Showroom, InspectModeTravelsInAndReversesAtOnce) {
    openShowroom();
    Object* group = show().gunsAndAmbiance.get();
    // The resting place is taken before the press, as all later distances are measured from it.
    engine::Vec3 rest = group->transform().position();
    ASSERT_TRUE(press("AnimationButton"));
    EXPECT_TRUE(WeaponSelectionCameraRotate::inspectBool);
    EXPECT_TRUE(shown("AnimationCloseButton"));
    frames(3);
    engine::Vec3 partWay = group->transform().position();
    EXPECT_GT(glm::length(partWay - rest), 0.f);
    ASSERT_TRUE(press("AnimationCloseButton"));
    EXPECT_FALSE(WeaponSelectionCameraRotate::inspectBool);
    frames(1);
    // One frame after closing, the group must already be nearer to rest than it was. A travel that
    // first finished its way in would be farther off here.
    EXPECT_LT(glm::length(group->transform().position() - rest), glm::length(partWay - rest));
    seconds(1.f);
    EXPECT_NEAR(glm::length(group->transform().position() - rest), 0.f, 1e-4f);
}

TEST_F(Showroom, TheInspectedRifleTurnsWithTheDrag) {
    openShowroom();
    auto& pivot = *show().cameraRotatePoint;
    press("AnimationButton");
    float y0 = pivot.transform().localEulerAngles().y;
    engine::Input::queueAxis("rot", "Horizontal", 10.f);
    frames(1);
    // The difference is wrapped because angles jump at 360: going from 350 to 5 gives -345, which
    // wraps to the 15 degrees really turned. The drag of 10 must turn the rifle by more than 10
    // degrees.
    float turned = engine::wrapAngle180(pivot.transform().localEulerAngles().y - y0);
    EXPECT_GT(turned, 10.f);
    press("AnimationCloseButton");
    seconds(1.f);
    // Wrapping matters here too: a pivot resting at 359.8 reads as -0.2 and passes.
    EXPECT_NEAR(engine::wrapAngle180(pivot.transform().localEulerAngles().y), 0.f, 0.5f)
        << "leaving inspect mode turns the pivot back to rest";
}

TEST_F(Showroom, UpgradeBarsShowTheStoredLevels) {
    // A level of 2 lights segments 0 and 1. The stored damage of 3 is there to be wiped on
    // opening, and 7 is above the levels a bar handles, so all five zoom segments stay on.
    setPref("gun1range", 2);
    setPref("gun1damage", 3);
    setPref("gun1zoom", 7);
    openShowroom();
    openUpgrades();
    EXPECT_EQ(pref("gun1damage"), 0) << "the damage level starts over when the panel opens";
    EXPECT_EQ(pref("selectedgun"), 1);
    EXPECT_EQ(shownSegments(upgrades().damageImages), 0);
    EXPECT_EQ(shownSegments(upgrades().rangeImages), 2);
    EXPECT_TRUE(upgrades().rangeImages[1]->activeSelf());
    EXPECT_FALSE(upgrades().rangeImages[2]->activeSelf());
    EXPECT_EQ(shownSegments(upgrades().zoomImages), 5) << "a level above 4 changes no segment";
    EXPECT_EQ(shownSegments(upgrades().stabilityImages), 0);
}

TEST_F(Showroom, WithAnotherSelectedGunNoBarChanges) {
    setPref("gun1range", 2);
    openShowroom();
    openUpgrades();
    // Opening the panel writes selectedgun itself, so the other number can only be set afterwards.
    // From then on the bars keep what the first frames drew.
    setPref("selectedgun", 2);
    frames(1);
    EXPECT_EQ(shownSegments(upgrades().damageImages), 0) << "hidden on the first frame, while it was 1";
}

TEST_F(Showroom, TheSpaceKeyRaisesDamageOnlyWithDebugKeys) {
    openShowroom();
    openUpgrades();
    engine::Input::queueKeyTap(engine::Key::Space);
    frames(2);
    EXPECT_EQ(pref("gun1damage"), 0);
    engine::Settings s;
    s.debugKeys = true;
    // The same tap is sent before and after this call, so the setting alone explains why the level
    // goes from 0 to 1.
    engine::setSettings(s);
    engine::Input::queueKeyTap(engine::Key::Space);
    frames(2);
    EXPECT_EQ(pref("gun1damage"), 1);
}

TEST_F(Showroom, TheSelectionBoxSlidesAndTheHighlightFollowsOnArrival) {
    openShowroom();
    openUpgrades();
    ASSERT_TRUE(press("ZoomUpgradeUnselected"));
    // The number changes at the press, the highlight and its text only when the box arrives. While
    // move is true, selectedUpgrade is therefore ahead of what the screen shows.
    EXPECT_EQ(upgrades().selectedUpgrade, 4);
    EXPECT_TRUE(upgrades().move);
    frames(1);
    EXPECT_TRUE(object("DamageSelected").activeSelf()) << "still on its way";
    EXPECT_FALSE(upgrades().increasedZoom->enabled());
    seconds(1.f);
    EXPECT_FALSE(upgrades().move);
    EXPECT_TRUE(object("ZoomSelected").activeSelf());
    EXPECT_FALSE(object("DamageSelected").activeSelf());
    EXPECT_TRUE(upgrades().increasedZoom->enabled());
    EXPECT_FALSE(upgrades().increasedDamage->enabled());
}

TEST_F(Showroom, AnUpgradeTriggerPicksByTheEnteringObjectsName) {
    openShowroom();
    openUpgrades();
    auto checks = scene().findComponents<UpgradeColliderCheck>();
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(UpgradeColliderCheck::attributeOf("StabilityUpgradeUnselected"), 3);
    EXPECT_EQ(UpgradeColliderCheck::attributeOf("Pointer"), 0);
    // The trigger gives its own object a body on start, with gravity off so that it is not pulled
    // out of its place.
    EXPECT_NE(checks[0]->thisCollider->object().get<engine::Rigidbody>(), nullptr)
        << "made a body when it started";
    EXPECT_FALSE(checks[0]->thisCollider->object().get<engine::Rigidbody>()->useGravity);
    // The name starts with a small r, and the lookup has to accept that spelling.
    Object& pointer = scene().create("rangeUpgradeUnselected");
    auto& col = pointer.add<engine::BoxCollider>();
    // The trigger is called by hand, without physics. The entering object's name makes the choice,
    // whichever of the four checks receives it, and the highlight is right at once, with no frame
    // run and no slide.
    checks[0]->onTriggerEnter(col);
    EXPECT_EQ(upgrades().selectedUpgrade, 2);
    EXPECT_TRUE(object("RangeSelected").activeSelf());
}

TEST_F(Showroom, BackLeadsToTheMainMenu) {
    openShowroom();
    ASSERT_TRUE(press("ShowroomBackButton"));
    frames(1);
    EXPECT_EQ(scene().name(), "UI_MainMenu");
}
