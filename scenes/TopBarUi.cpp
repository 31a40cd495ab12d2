/*
 * Builds the menu header and its two pop-ups, and wires their buttons to one TopBar component by
 * passing it as the target along with the name of an operation. The compact header creates that
 * component first, fills in its text and bar pointers, then hands it to the shop and settings
 * builders. These hang the pop-ups on the canvas but put the opening buttons in the bar. Read-outs
 * start blank; the code here only stores pointers to them in the component.
 */
#include "scenes/TopBarUi.h"

#include <string>

namespace scenes {

using engine::Object;
using engine::Scene;
using engine::Vec2;

namespace {

// One row of the settings: its caption, "-", the read-out and "+".
engine::Text& settingsRow(Scene& s, Object& o, const char* name, const char* caption, float y,
                          game::TopBar& top, const char* down, const char* up) {
    // `down` and `up` each serve twice, as the widget name after "TopBar" and as the operation
    // called on `top`, so renaming one changes both.
    std::string n = name;
    ui::text(s, o, "TopBar" + n + "Title", caption, {{0.2f, y}, {0, 0}, {140, 40}});
    ui::button(s, o, std::string("TopBar") + down, "-", {{0.45f, y}, {0, 0}, {48, 48}}, &top, down);
    auto& value = ui::text(s, o, "TopBar" + n + "Text", "", {{0.62f, y}, {0, 0}, {120, 40}});
    ui::button(s, o, std::string("TopBar") + up, "+", {{0.79f, y}, {0, 0}, {48, 48}}, &top, up);
    return value;
}

}  // namespace

// Only the operation name goes with a press; the amounts and prices here are label text, so
// changing them does not change the purchase. `prefix` keeps widget names apart when several
// panels carry the offers.
void addEnergyOffers(Scene& s, Object& panel, const std::string& prefix, game::TopBar& top, float cashY,
                     float goldY) {
    ui::button(s, panel, prefix + "EnergyOnCash", "+2 能量  1500 金钱", {{0.5f, cashY}, {0, 0}, {420, 60}},
               &top, "EnergyOnCash");
    ui::button(s, panel, prefix + "EnergyOnGold", "+2 能量  200 黄金", {{0.5f, goldY}, {0, 0}, {420, 60}},
               &top, "EnergyOnGold");
}

void addTopBarEnergyShop(Scene& s, Object& canvas, Object& bar, game::TopBar& top, ui::Place at,
                         ui::Place panel) {
    // The pop-up comes first because both the close and the opening button need it as their
    // target.
    auto& shop = ui::popup(s, canvas, "TopBarEnergyShop", panel);
    Object& o = shop.object();
    ui::text(s, o, "TopBarEnergyTitle", "能量", {{0.5f, 0.14f}, {0, 0}, {400, 50}}, 32);
    addEnergyOffers(s, o, "TopBar", top, 0.47f, 0.76f);
    ui::button(s, o, "TopBarEnergyClose", "X", {{1, 0}, {-30, 30}, {48, 48}}, &shop, "hide");
    ui::button(s, bar, "TopBarEnergyButton", "能量", at, &shop, "show");
}

void addTopBarSettings(Scene& s, Object& canvas, Object& bar, game::TopBar& top, ui::Place at,
                       ui::Place panel) {
    auto& settings = ui::popup(s, canvas, "TopBarSettings", panel);
    Object& o = settings.object();
    ui::text(s, o, "TopBarSettingsTitle", "设置", {{0.5f, 0.1f}, {0, 0}, {300, 50}}, 32);
    ui::text(s, o, "TopBarQualityTitle", "画质", {{0.2f, 0.32f}, {0, 0}, {140, 40}});
    // The order matters: index i is labelled with qualityName(i + 1), so "LowQuality" must stay
    // first to match 1. On the default 600-wide panel the centres are 0.155 * 600 = 93 apart,
    // leaving 5 between buttons 88 wide.
    const char* ops[3] = {"LowQuality", "MediumQuality", "HighQuality"};
    // Wide enough for "Medium" at the label's full size.
    for (int i = 0; i < 3; ++i)
        ui::button(s, o, std::string("TopBar") + ops[i], game::TopBar::qualityName(i + 1),
                   {{0.39f + 0.155f * i, 0.32f}, {0, 0}, {88, 48}}, &top, ops[i]);
    // These three assignments replace whatever `top` pointed to, so a second settings panel for
    // the same component would take over its read-outs.
    top.qualityText = &ui::text(s, o, "TopBarQualityText", "", {{0.86f, 0.32f}, {0, 0}, {60, 40}});
    top.sensitivityText =
        &settingsRow(s, o, "Sensitivity", "灵敏度", 0.55f, top, "SensitivityDown", "SensitivityUp");
    top.volumeText = &settingsRow(s, o, "Volume", "音量", 0.78f, top, "DecreaseVolume", "IncreaseVolume");
    ui::button(s, o, "TopBarSettingsClose", "X", {{1, 0}, {-30, 30}, {48, 48}}, &settings, "hide");
    ui::button(s, bar, "TopBarSettingsButton", "设置", at, &settings, "show");
}

game::TopBar& buildCompactTopBar(Scene& s, Object& canvas, Object& parent, ui::Place where,
                                 engine::Text* gold, engine::Text* cash) {
    auto& bar = ui::image(s, parent, "TopBar", where, ui::kDark).object();
    auto& top = bar.add<game::TopBar>();
    top.experienceText = &ui::text(s, bar, "ExperienceText", "", {{0, 0.5f}, {60, 0}, {110, 36}}, 20);
    auto& back = ui::image(s, bar, "XpBarBack", {{0, 0.5f}, {175, 0}, {90, 14}}, ui::kPanel);
    // Same size as its backing and centred on it, so the backing shows wherever the horizontal
    // fill stops short.
    auto& xp = ui::image(s, back.object(), "XpBar", {{0.5f, 0.5f}, {0, 0}, {90, 14}}, {0.3f, 0.8f, 0.3f, 1});
    xp.fillMethod = engine::Image::Fill::Horizontal;
    top.xpBar = &xp;
    // Both texts are needed; with just one given, it is ignored and the bar makes its own pair.
    if (gold && cash) {
        top.gold = gold;
        top.cash = cash;
    } else {
        ui::image(s, bar, "GoldIcon", {{0, 0.5f}, {250, 0}, {26, 26}}, {1, 1, 1, 1}, "gold");
        top.gold = &ui::text(s, bar, "GoldText", "", {{0, 0.5f}, {300, 0}, {70, 36}}, 20);
        ui::image(s, bar, "CashIcon", {{0, 0.5f}, {350, 0}, {26, 26}}, {1, 1, 1, 1}, "cash");
        top.cash = &ui::text(s, bar, "CashText", "", {{0, 0.5f}, {408, 0}, {86, 36}}, 20);
    }
    // Wide enough for "Energy" and "Settings" at the bar's own type size.
    addTopBarEnergyShop(s, canvas, bar, top, {{1, 0.5f}, {-137, 0}, {80, 36}});
    // Offsets count from the right end: in a 400-wide bar the energy button starts at 400 - 137 -
    // 40 = 223, just past the experience bar's end at 175 + 45 = 220.
    addTopBarSettings(s, canvas, bar, top, {{1, 0.5f}, {-47, 0}, {88, 36}});
    return top;
}

}  // namespace scenes
