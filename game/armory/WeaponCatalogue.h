#pragma once
// The nine rifles, by gun id 1 .. 9: names, tier texts, prices, the level
// text and the four stat bars of the purchase screen. Rifles 1 .. 3 are on
// sale; 4 .. 9 are listed as coming soon.
namespace game {

struct GunRow {
    int id;
    const char* name;
    const char* tier;  // "一级" .. "三级"; empty for the rifles not on sale
    int cashPrice, goldPrice;
    const char* levelText;                       // shown only: no purchase checks the level
    float damage, range, stability, reloadTime;  // bar fills, 0..1
    bool onSale;
};

inline constexpr int kGunCount = 9;
extern const GunRow kGuns[kGunCount];

// Row of gun id 1 .. 9, or null.
const GunRow* gunRow(int id);

// Ownership key "gun1" .. "gun9" of a gun id (empty text for other ids).
const char* gunKey(int id);

// Strip value at which gun id 1 .. 9 is centred on the purchase screen.
float stripPosition(int id);

// Buys rifle `id` (1 .. 3) for cash or gold at the catalogue price: marks it
// owned and takes the price. Rifles not on sale and rifles already owned are
// never charged.
struct Purchase {
    bool bought = false;
    const char* refusal = nullptr;  // the message to show when money was short
};
Purchase buyGun(int id, bool withGold);

}  // namespace game
