#pragma once
// The shared header of the menu screens (level, experience bar, balances)
// and the two pop-ups it opens: the small energy shop (2 energy a purchase)
// and the settings (quality, sensitivity, volume).
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/menus/TopBar.h"
#include "scenes/MenuUi.h"

namespace scenes {

// The "TopBarEnergyButton" in `bar` at `at` and its pop-up "TopBarEnergyShop"
// on `canvas`; the same for "TopBarSettingsButton" and "TopBarSettings". Build
// them after the screen's other widgets, so the pop-ups lie over them.
void addTopBarEnergyShop(engine::Scene& s, engine::Object& canvas, engine::Object& bar, game::TopBar& top,
                         ui::Place at);
void addTopBarSettings(engine::Scene& s, engine::Object& canvas, engine::Object& bar, game::TopBar& top,
                       ui::Place at);

// A header of its own for a screen that has none: a "TopBar" group at `where`
// (640 x 44 with balances, 400 x 44 without) with the level, the bar, the
// balances (unless the screen shows them already: pass its texts) and the two
// buttons above at its right end.
game::TopBar& buildCompactTopBar(engine::Scene& s, engine::Object& canvas, engine::Object& parent,
                                 ui::Place where, engine::Text* gold = nullptr, engine::Text* cash = nullptr);

}  // namespace scenes
