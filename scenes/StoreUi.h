#pragma once
// The store's contents, shared by the main menu's store and the region
// screen's: the cash and gold tabs (game::Inapphandler switches them) over
// their lists of three packs. Each pack is a card with its coin, its amount,
// and a buy button with its price; the packs are sold on phones only, so on
// the desktop a press says so in the screen's message strip.
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/rewards/Inapphandler.h"

namespace scenes {

struct StorePack {
    const char* amount;  // what the pack holds, as the card says it
    const char* price;   // what the phone's store asks for it
};
inline constexpr StorePack kCashPacks[3] = {
    {"5000 金钱", "¥6"}, {"20000 金钱", "¥18"}, {"50000 金钱", "¥30"}};
inline constexpr StorePack kGoldPacks[3] = {{"100 黄金", "¥6"}, {"500 黄金", "¥25"}, {"1500 黄金", "¥68"}};

// Fills the store pop-up `panel` of `size` reference pixels (at least 760 x
// 460): "CashTab" and "GoldTab" with their underlines, "CashRect" and
// "GoldRect" with the cards "CashPackCardN" / "GoldPackCardN" and their buy
// buttons "CashPackN" / "GoldPackN" (N = 1 .. 3). Opens on the cash tab.
void buildStoreTabs(engine::Scene& s, engine::Object& panel, engine::Vec2 size, game::Inapphandler& tabs);

}  // namespace scenes
