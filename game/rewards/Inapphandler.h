#pragma once
// The store panel's two tabs: the cash packs and the gold packs. The packs
// themselves sell nothing in the game.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class Inapphandler : public engine::Component {
    SNIPER_COMPONENT(Inapphandler)

public:
    engine::Ref<engine::Object> cashRect, goldRect;  // the two pack lists
    engine::Ref<engine::Object> cashSelectedImg, cashUnselectedImg;
    engine::Ref<engine::Object> goldSelectedImg, goldUnselectedImg;

    void reflect(engine::Members& m) override;
    void BuyCashButton();
    void BuyGoldButton();

private:
    void showTab(bool cash);
};

}  // namespace game
