/*
 * Switches the store panel between its cash and gold lists. Both buttons go through one method
 * that sets six objects from a single flag, so the two lists are not left open together.
 */
#include "game/rewards/Inapphandler.h"

#include "engine/scene/Object.h"

namespace game {

namespace {
// An unassigned reference is skipped, so a panel lacking some pictures still switches the rest.
void setActive(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void Inapphandler::showTab(bool cash) {
    setActive(cashRect, cash);
    setActive(cashSelectedImg, cash);
    // The unselected picture takes the opposite state, so each tab shows one of its two pictures.
    setActive(cashUnselectedImg, !cash);
    setActive(goldRect, !cash);
    setActive(goldSelectedImg, !cash);
    setActive(goldUnselectedImg, cash);
}

void Inapphandler::BuyCashButton() {
    showTab(true);
}
void Inapphandler::BuyGoldButton() {
    showTab(false);
}

void Inapphandler::reflect(engine::Members& m) {
    m.field("cashRect", cashRect);
    m.field("goldRect", goldRect);
    m.field("cashSelectedImg", cashSelectedImg);
    m.field("cashUnselectedImg", cashUnselectedImg);
    m.field("goldSelectedImg", goldSelectedImg);
    m.field("goldUnselectedImg", goldUnselectedImg);
    m.op("BuyCashButton", [this] { BuyCashButton(); });
    m.op("BuyGoldButton", [this] { BuyGoldButton(); });
}

}  // namespace game
