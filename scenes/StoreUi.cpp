#include "scenes/StoreUi.h"

#include <algorithm>
#include <string>

#include "game/misc/Toast.h"
#include "scenes/MenuUi.h"

namespace scenes {

using engine::Object;
using engine::Scene;
using engine::Vec2;

namespace {

// A tab's button with the two underlines the handler switches: lit when its
// list shows, dark when the other does.
engine::Button& tab(Scene& s, Object& panel, const char* name, const char* label, float x, float width,
                    game::Inapphandler& tabs, const char* op, engine::Ref<Object>& selected,
                    engine::Ref<Object>& unselected) {
    auto& b = ui::button(s, panel, name, label, {{x, 0}, {0, 52}, {width, 56}}, &tabs, op);
    std::string n = std::string(name).substr(0, 4);  // "Cash" or "Gold"
    selected =
        &ui::image(s, b.object(), n + "Selected", {{0.5f, 1}, {0, 6}, {width, 6}}, {1, 1, 1, 1}).object();
    unselected =
        &ui::image(s, b.object(), n + "Unselected", {{0.5f, 1}, {0, 6}, {width, 6}}, ui::kDark).object();
    return b;
}

// One list: three cards across, each a well with the coin, the amount and
// the buy button.
Object& packList(Scene& s, Object& panel, const char* name, Vec2 size, const char* coin,
                 const StorePack (&packs)[3]) {
    Object& list = ui::group(s, panel, std::string(name) + "Rect", {{0.5f, 1}, {0, -24 - size.y / 2}, size});
    const float gap = 24;
    Vec2 card{std::min(240.f, (size.x - 2 * gap) / 3), std::min(300.f, size.y)};
    for (int i = 0; i < 3; ++i) {
        std::string n = std::string(name) + "Pack";
        std::string number = std::to_string(i + 1);
        auto& well = ui::image(s, list, n + "Card" + number,
                               {{0.5f, 0.5f}, {(i - 1) * (card.x + gap), 0}, card}, ui::kDark)
                         .object();
        ui::image(s, well, n + "Coin" + number, {{0.5f, 0}, {0, 70}, {96, 96}}, {1, 1, 1, 1}, coin)
            .raycastTarget = false;
        auto& amount = ui::text(s, well, n + "Amount" + number, packs[i].amount,
                                {{0.5f, 0}, {0, 150}, {card.x - 16, 40}}, engine::theme::kHeading);
        amount.text = "<b>" + amount.text + "</b>";
        auto& buy = ui::button(s, well, n + number, packs[i].price, {{0.5f, 1}, {0, -50}, {card.x - 48, 56}});
        buy.addListener([] { game::Toast::say(game::messages::kNotSoldHere); });
    }
    return list;
}

}  // namespace

void buildStoreTabs(Scene& s, Object& panel, Vec2 size, game::Inapphandler& tabs) {
    const float tabWidth = 220;
    tab(s, panel, "CashTab", "金钱", 0.3f, tabWidth, tabs, "BuyCashButton", tabs.cashSelectedImg,
        tabs.cashUnselectedImg);
    tab(s, panel, "GoldTab", "黄金", 0.7f, tabWidth, tabs, "BuyGoldButton", tabs.goldSelectedImg,
        tabs.goldUnselectedImg);
    // Below the tabs and their underlines, to the panel's bottom margin.
    Vec2 list{size.x - 60, size.y - 130};
    tabs.cashRect = &packList(s, panel, "Cash", list, "cash", kCashPacks);
    tabs.goldRect = &packList(s, panel, "Gold", list, "gold", kGoldPacks);
    tabs.BuyCashButton();  // the store opens on its cash tab
}

}  // namespace scenes
