#pragma once
// The start screen's way out of the game on the desktop: the quit button (or
// Escape) asks "离开游戏?"; yes writes the store to disk and ends the process,
// no closes the question.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class LeaveGame : public engine::Component {
    SNIPER_COMPONENT(LeaveGame)
public:
    engine::Ref<engine::PopupPanel> leavePanel;  // the question

    void reflect(engine::Members& m) override;

    void AskToLeave();
    void LeaveYes();
    void LeaveNo();
};

}  // namespace game
