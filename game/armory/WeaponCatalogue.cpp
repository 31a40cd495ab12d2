/*
 * Holds the rifle table and answers lookups by gun id; an id out of range gives null, empty text
 * or 0 instead of a read past an array. buyGun joins the lookups with the stored preferences: the
 * row gives the price, gunKey the ownership entry, and "cash" or "gold" the balance.
 */
#include "game/armory/WeaponCatalogue.h"

#include "engine/prefs/Prefs.h"

namespace game {

// clang-format off
const GunRow kGuns[kGunCount] = {
    {1, "XM-109", "一级", 1000, 20, "1级或以上", 0.30f, 0.40f, 0.35f, 0.60f, true},
    {2, "TAC-330", "二级", 4000, 400, "2级或以上", 0.40f, 0.50f, 0.45f, 0.50f, true},
    {3, "XM-200", "三级", 10000, 900, "3级或以上", 0.50f, 0.45f, 0.30f, 0.70f, true},
    {4, "AMR-2", "", 6000, 50, "4级或以上", 0.55f, 0.50f, 0.50f, 0.40f, false},
    {5, "DMR-25", "", 8000, 65, "5级或以上", 0.60f, 0.50f, 0.60f, 0.40f, false},
    {6, "M-25", "", 9000, 80, "6级或以上", 0.65f, 0.60f, 0.55f, 0.30f, false},
    {7, "DSR-50", "", 10000, 100, "7级或以上", 0.70f, 0.60f, 0.65f, 0.63f, false},
    {8, "SAKO-TRG", "", 12500, 115, "8级或以上", 0.85f, 0.75f, 0.70f, 0.50f, false},
    {9, "德拉贡诺夫", "", 15000, 150, "9级或以上", 0.95f, 0.60f, 0.85f, 0.85f, false},
};
// clang-format on

const GunRow* gunRow(int id) {
    // The id is turned straight into an index, so the table's rows must stay in id order without
    // gaps.
    return id >= 1 && id <= kGunCount ? &kGuns[id - 1] : nullptr;
}

const char* gunKey(int id) {
    static const char* const keys[kGunCount] = {"gun1", "gun2", "gun3", "gun4", "gun5",
                                                "gun6", "gun7", "gun8", "gun9"};
    return id >= 1 && id <= kGunCount ? keys[id - 1] : "";
}

float stripPosition(int id) {
    static const float positions[kGunCount] = {0.f,    0.107f, 0.22f,  0.34f, 0.44f,
                                               0.562f, 0.667f, 0.773f, 0.888f};
    return id >= 1 && id <= kGunCount ? positions[id - 1] : 0.f;
}

Purchase buyGun(int id, bool withGold) {
    const GunRow* row = gunRow(id);
    // An empty Purchase, neither bought nor refused, lets the caller tell these cases from a lack
    // of money.
    if (!row || !row->onSale || engine::Prefs::getInt(gunKey(id)) == 1) return {};
    const char* currency = withGold ? "gold" : "cash";
    int price = withGold ? row->goldPrice : row->cashPrice;
    // A balance equal to the price is enough: 1000 cash buys rifle 1 and leaves 0.
    if (engine::Prefs::getInt(currency) < price) {
        if (withGold) return {false, "没有足够的黄金!!!"};
        return {false, id == 2 ? "没有足够的金钱!!!" : "在卡车高地可以解锁!!!"};
    }
    engine::Prefs::setInt(gunKey(id), 1);
    engine::Prefs::setInt(currency, engine::Prefs::getInt(currency) - price);
    return {true, nullptr};
}

}  // namespace game
