#pragma once
// The shared header of the menu screens (level, experience bar, balances)
// and the two pop-ups it opens: the small energy shop (2 energy a purchase)
// and the settings (quality, sensitivity, volume).
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/menus/TopBar.h"
#include "scenes/MenuUi.h"

namespace scenes {

// The "TopBarEnergyButton" in `bar` at `at` and its pop-up "TopBarEnergyShop"
// on `canvas`; the same for "TopBarSettingsButton" and "TopBarSettings". Build
// them after the screen's other widgets, so the pop-ups lie over them.
// `panel` places the pop-up (a screen whose cards lie lower puts it lower,
// so that it covers their top edges rather than leaving a sliver of them).
inline const ui::Place kTopBarEnergyShopAt{{0.5f, 0.5f}, {0, 0}, {560, 300}};
inline const ui::Place kTopBarSettingsAt{{0.5f, 0.5f}, {0, 0}, {600, 400}};
void addTopBarEnergyShop(engine::Scene& s, engine::Object& canvas, engine::Object& bar, game::TopBar& top,
                         ui::Place at, ui::Place panel = kTopBarEnergyShopAt);
void addTopBarSettings(engine::Scene& s, engine::Object& canvas, engine::Object& bar, game::TopBar& top,
                       ui::Place at, ui::Place panel = kTopBarSettingsAt);

// The header's two energy offers (2 energy for 1500 cash, or for 200 gold)
// on `panel`: PREFIX + "EnergyOnCash" and PREFIX + "EnergyOnGold", at those
// heights (fractions of the panel).
void addEnergyOffers(engine::Scene& s, engine::Object& panel, const std::string& prefix, game::TopBar& top,
                     float cashY, float goldY);

// A header of its own for a screen that has none: a "TopBar" group at `where`
// (640 x 44 with balances, 400 x 44 without) with the level, the bar, the
// balances (unless the screen shows them already: pass its texts) and the two
// buttons above at its right end.
game::TopBar& buildCompactTopBar(engine::Scene& s, engine::Object& canvas, engine::Object& parent,
                                 ui::Place where, engine::Text* gold = nullptr, engine::Text* cash = nullptr);

}  // namespace scenes
