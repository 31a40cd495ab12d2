// The rifle catalogue and the purchase screen: badges, refusals, purchases,
// equipping, the strip arrows and the way back.
#include "engine/render/PointerRouter.h"
#include "engine/render/UiLayout.h"
#include "game/armory/WeaponCatalogue.h"
#include "game/armory/WeaponSelection.h"
#include "game/menus/MainMenuScript.h"
#include "tests/unit/menus/MenuFixture.h"

using game::WeaponSelection;
using namespace menutest;

TEST(WeaponCatalogue, Rows) {
    struct Row {
        int id;
        const char* name;
        int cash, gold;
        bool onSale;
    };
    // The expected catalogue is written out in full, so a change to a name, price or sale flag
    // must be made here as well. Only the first three rifles are on sale.
    const Row rows[] = {{1, "XM-109", 1000, 20, true},       {2, "TAC-330", 4000, 400, true},
                        {3, "XM-200", 10000, 900, true},     {4, "AMR-2", 6000, 50, false},
                        {5, "DMR-25", 8000, 65, false},      {6, "M-25", 9000, 80, false},
                        {7, "DSR-50", 10000, 100, false},    {8, "SAKO-TRG", 12500, 115, false},
                        {9, "德拉贡诺夫", 15000, 150, false}};
    for (const Row& r : rows) {
        const game::GunRow* g = game::gunRow(r.id);
        // The row is dereferenced right below, so a missing one must stop the test here.
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->id, r.id);
        EXPECT_STREQ(g->name, r.name);
        EXPECT_EQ(g->cashPrice, r.cash);
        EXPECT_EQ(g->goldPrice, r.gold);
        EXPECT_EQ(g->onSale, r.onSale);
        EXPECT_EQ(std::string(g->levelText), std::to_string(r.id) + "级或以上");
        EXPECT_EQ(std::string(game::gunKey(r.id)), "gun" + std::to_string(r.id));
        // The bars are used as fill amounts, as with the 0.30 of rifle 1 on the purchase screen,
        // so each must lie above 0 and at most at 1.
        for (float bar : {g->damage, g->range, g->stability, g->reloadTime}) {
            EXPECT_GT(bar, 0.f);
            EXPECT_LE(bar, 1.f);
        }
    }
    // Valid numbers run from 1 to 9. Either side of that the result is null, which a caller has to
    // check before reading the row.
    EXPECT_EQ(game::gunRow(0), nullptr);
    EXPECT_EQ(game::gunRow(10), nullptr);
    EXPECT_STREQ(game::gunRow(3)->tier, "三级");
    EXPECT_FLOAT_EQ(game::gunRow(9)->reloadTime, 0.85f);
}

namespace {

// Opens the purchase screen with rifle 1 as the mission rifle. The pref is written before the
// scene opens, and again on each call, so a test that wants another equipped rifle must change it
// afterwards.
struct Armory : MenuFixture {
    WeaponSelection& ws() { return live<WeaponSelection>(); }
    void openArmory() {
        setPref("ingamesniper", 1);
        open(scenes::kArmory);
        frames(1);
    }
    bool shown(const char* name) { return object(name).activeSelf(); }
};

}  // namespace

TEST_F(Armory, FirstRunShowsRifleOneEquippedButNotOwned) {
    openArmory();
    EXPECT_EQ(WeaponSelection::selectedGun, 1);
    EXPECT_EQ(pref("ingamescope"), 1);
    // Equipped and owned are two separate facts: ingamesniper is 1, which gives the badge, while
    // gun1 is 0, which keeps the rifle for sale.
    EXPECT_TRUE(shown("EquippedImage"));
    EXPECT_FALSE(shown("LockedImage"));
    EXPECT_TRUE(shown("BuyGunButton")) << "gun1 is 0: the buy button comes back";
    EXPECT_FALSE(shown("EquipButton"));
    EXPECT_EQ(ws().name->text, "XM-109");
    EXPECT_EQ(ws().tier->text, "一级");
    EXPECT_FLOAT_EQ(ws().damage->fillAmount, 0.30f);
    EXPECT_FALSE(shown("GunPreviousButton"));
    EXPECT_TRUE(shown("Gun1Display"));
    EXPECT_FALSE(shown("Gun2Display"));
}

TEST_F(Armory, GoldPurchaseOfRifleOne) {
    // One short of the price of 20, so the first press must be refused and the same press with 20
    // must go through, leaving 0.
    setPref("gold", 19);
    openArmory();
    ASSERT_TRUE(press("BuyGunButton"));
    EXPECT_TRUE(shown("BuyPanel"));
    EXPECT_EQ(ws().buyGunPriceCash->text, "1000");
    EXPECT_EQ(ws().buyGunPriceGold->text, "20");
    EXPECT_EQ(ws().levelRequired->text, "1级或以上");
    ASSERT_TRUE(press("BuyGoldButton"));
    EXPECT_EQ(ws().cantBuyText->text, "没有足够的黄金!!!");
    EXPECT_TRUE(shown("CantBuyPanel"));
    EXPECT_EQ(pref("gun1"), 0);
    seconds(2.1f);
    EXPECT_FALSE(shown("CantBuyPanel")) << "the refusal closes itself after 2 s";

    // The gold is raised while the dialog is still open beneath the closed refusal. The next press
    // has to read the store anew and not a sum remembered from opening.
    setPref("gold", 20);
    ASSERT_TRUE(press("BuyGoldButton"));
    EXPECT_EQ(pref("gun1"), 1);
    EXPECT_EQ(pref("gold"), 0);
    EXPECT_FALSE(shown("BuyPanel"));
    // The lock over the picture follows ownership on the next frame, not in the press itself.
    frames(1);
    EXPECT_FALSE(shown("Lock1"));
}

TEST_F(Armory, CashRefusalsNameTheirReason) {
    setPref("cash", 999);
    openArmory();
    press("BuyGunButton");
    press("BuyCashButton");
    // Rifle 1 answers a failed cash purchase with a text of its own. Rifle 2, at 4000, gets the
    // plain one about too little money.
    EXPECT_EQ(ws().cantBuyText->text, "在卡车高地可以解锁!!!");
    EXPECT_EQ(pref("cash"), 999);

    press("BackFromBuyButton");
    press("GunNextButton");
    frames(1);
    press("BuyGunButton");
    press("BuyCashButton");
    EXPECT_EQ(ws().cantBuyText->text, "没有足够的金钱!!!");
}

TEST_F(Armory, TheBuyButtonsActOnlyAfterTheDialogOpened) {
    // 500 would pay for rifle 1 many times over, so the dialog not having been opened is all that
    // can stop the purchase.
    setPref("gold", 500);
    openArmory();
    ws().BuyMainFunctionGold();
    EXPECT_EQ(pref("gun1"), 0);
    EXPECT_EQ(pref("gold"), 500);
}

TEST_F(Armory, BuyingAndEquippingRifleTwo) {
    setPref("cash", 5000);
    openArmory();
    ASSERT_TRUE(press("GunNextButton"));
    seconds(0.5f);
    EXPECT_EQ(WeaponSelection::selectedGun, 2);
    EXPECT_EQ(ws().name->text, "TAC-330");
    // One step of the strip is about 0.11: rifle 1 sits at 0, rifle 2 near 0.11 and rifle 3 at
    // 0.222. The half second before this gives the travel time to end, which moveForward confirms.
    EXPECT_NEAR(ws().gunScroll->value(), 0.11f, 0.011f) << "the strip travelled to the second rifle";
    EXPECT_FALSE(ws().moveForward);
    EXPECT_TRUE(shown("GunPreviousButton"));
    EXPECT_TRUE(shown("LockedImage"));

    press("BuyGunButton");
    ASSERT_TRUE(press("BuyCashButton"));
    EXPECT_EQ(pref("gun2"), 1);
    EXPECT_EQ(pref("cash"), 1000);
    frames(1);
    EXPECT_TRUE(shown("UnlockedImage"));
    EXPECT_TRUE(shown("EquipButton"));
    EXPECT_FALSE(shown("BuyGunButton"));

    ASSERT_TRUE(press("EquipButton"));
    EXPECT_EQ(pref("ingamesniper"), 2);
    frames(1);
    EXPECT_TRUE(shown("EquippedImage"));
    EXPECT_FALSE(shown("EquipButton"));

    // The result of this press is ignored since the button is hidden. The handler is then called
    // directly, because it must refuse an owned rifle by itself.
    press("BuyGunButton");  // hidden, and an owned rifle opens no dialog
    ws().BuyGunGenericButton();
    EXPECT_FALSE(shown("BuyPanel"));
    ws().BuyMainFunctionCash();
    EXPECT_EQ(pref("cash"), 1000) << "an owned rifle is never charged again";
}

TEST_F(Armory, TheArrowsStayAmongTheRiflesOnSale) {
    openArmory();
    press("GunPreviousButton");  // hidden on the first rifle
    ws().PreviousGunFunction();
    EXPECT_EQ(WeaponSelection::selectedGun, 1);
    // Four steps from rifle 1 give 2, 3, 3 and 3. One step back afterwards gives 2, so the surplus
    // presses are not stored up.
    for (int i = 0; i < 4; ++i) {
        ws().NextGunFunction();
        seconds(0.5f);
    }
    EXPECT_EQ(WeaponSelection::selectedGun, 3);
    EXPECT_LE(ws().gunScroll->value(), 0.3f) << "the strip never passes the third rifle";
    ws().PreviousGunFunction();
    seconds(0.5f);
    EXPECT_EQ(WeaponSelection::selectedGun, 2);
}

TEST_F(Armory, RiflesBeyondThreeAreComingSoonAndCannotBeBought) {
    setPref("cash", 100000);
    setPref("gold", 100000);
    openArmory();
    // Set directly because the arrows stop at rifle 3.
    WeaponSelection::selectedGun = 5;
    frames(1);
    EXPECT_TRUE(shown("ComingSoonImage"));
    EXPECT_TRUE(shown("Gun5Display"));
    ws().BuyGunGenericButton();
    EXPECT_TRUE(shown("BuyPanel"));
    EXPECT_EQ(ws().buyGunPriceCash->text, "8000");
    // The funds far exceed the 8000 cash or 65 gold asked, so the refusal comes from the rifle not
    // being on sale. The dialog still opens and shows its price.
    ws().BuyMainFunctionCash();
    ws().BuyMainFunctionGold();
    EXPECT_EQ(pref("gun5"), 0);
    EXPECT_EQ(pref("cash"), 100000);
}

TEST_F(Armory, AStripJumpLastsHalfASecond) {
    // A number stored here before opening asks the screen to travel to a place on the strip. It is
    // set back to 0 once the travel is over, so a later visit does not jump again.
    setPref("weapon", 3);
    openArmory();
    frames(1);
    EXPECT_GT(ws().gunScroll->value(), 0.1f);
    seconds(0.6f);
    EXPECT_EQ(pref("weapon"), 0);
}

TEST_F(Armory, BackReturnsToTheMainMenuAndTheShowroomIsOneButtonAway) {
    openArmory();
    ASSERT_TRUE(press("ShowroomButton"));
    EXPECT_TRUE(untilScene("Showroom"));
    openArmory();
    ASSERT_TRUE(press("ArmoryBackButton"));
    // Read straight after the press, before the scene has had time to change.
    EXPECT_EQ(game::MainMenuScript::leveltoload, 0);
    EXPECT_TRUE(untilScene("UI_MainMenu"));
}

TEST_F(Armory, DraggingTheStripShowsTheNearestRifleOnSale) {
    openArmory();
    // 0.2 is 0.022 away from rifle 3 at 0.222 but about 0.09 from rifle 2, so rifle 3 is the
    // nearest.
    ws().gunScroll->setValue(0.2f);  // the player drags it near the third rifle
    frames(1);
    EXPECT_EQ(WeaponSelection::selectedGun, 3);
    EXPECT_EQ(ws().name->text, "XM-200");
    ws().gunScroll->setValue(0.29f);
    // No frame has run since the value was set, so setting it is enough to update the choice.
    // Likewise 0.05 below is a little nearer to rifle 1 at 0 than to rifle 2 at about 0.11.
    EXPECT_EQ(WeaponSelection::selectedGun, 3) << "past the third rifle the strip stops there";
    frames(1);
    EXPECT_FLOAT_EQ(ws().gunScroll->value(), 0.29f);
    ws().gunScroll->setValue(0.05f);
    EXPECT_EQ(WeaponSelection::selectedGun, 1);
    ws().gunScroll->setValue(0.9f);
    frames(1);
    // A small overshoot such as 0.29 is left where it is, while 0.9 is brought back to the place
    // of rifle 3 on the next frame.
    EXPECT_FLOAT_EQ(ws().gunScroll->value(), 0.222f);
    EXPECT_EQ(WeaponSelection::selectedGun, 3);
}

// The buy dialog and the refusal over it are pop-ups: while one shows, a
// press on a control beside it (the screen's buttons, or the dialog's under
// the refusal) reaches nothing. The refusal's own button closes it early,
// and the next refusal stands its full two seconds again.
TEST_F(Armory, TheBuyDialogAndItsRefusalHoldEveryPress) {
    setPref("gold", 0);
    setPref("cash", 0);
    openArmory();
    // Lays the screen out afresh, takes the middle of the named control and asks which button a
    // press there would reach. Anything lying over it, or a control absent from the layout, gives
    // false.
    auto reachable = [&](const char* name) {
        auto f = engine::render::layoutUi(rt.scenes().liveScenes(), {1280, 720});
        const engine::render::UiNode* n = f.find(&object(name));
        if (!n) return false;
        engine::Vec2 mid(n->rect.x + n->rect.w / 2, n->rect.y + n->rect.h / 2);
        return engine::render::controlAt(f, mid) == object(name).get<engine::Button>();
    };
    // Checked first with no dialog open, so that a false later on means the button is covered and
    // not that the probe cannot find it.
    ASSERT_TRUE(reachable("ShowroomButton"));
    ASSERT_TRUE(press("BuyGunButton"));
    seconds(0.5f);
    for (const char* beside : {"ShowroomButton", "ArmoryBackButton", "TopBarSettingsButton", "GunNextButton"})
        EXPECT_FALSE(reachable(beside)) << beside << " answers beside the dialog";
    EXPECT_TRUE(reachable("BuyGoldButton"));
    ASSERT_TRUE(press("BuyGoldButton"));
    // Half a second short of the two seconds, so the refusal is still up and is closed by its own
    // button.
    seconds(1.5f);
    ASSERT_TRUE(shown("CantBuyPanel"));
    EXPECT_FALSE(reachable("BuyGoldButton")) << "the dialog's buttons answer under the refusal";
    EXPECT_FALSE(reachable("BackFromBuyButton"));
    ASSERT_TRUE(reachable("CantBuyOkButton"));
    ASSERT_TRUE(press("CantBuyOkButton"));
    EXPECT_FALSE(shown("CantBuyPanel"));
    EXPECT_TRUE(reachable("BuyGoldButton"));
    ASSERT_TRUE(press("BuyCashButton"));
    // Had the first refusal's countdown kept running, its last half second would close this one
    // early. It must still stand at 1.9 s and be gone at 2.1 s.
    seconds(1.9f);
    EXPECT_TRUE(shown("CantBuyPanel")) << "a second refusal stands its full time";
    seconds(0.2f);
    EXPECT_FALSE(shown("CantBuyPanel"));
}
