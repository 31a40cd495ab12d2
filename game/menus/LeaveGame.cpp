#include "game/menus/LeaveGame.h"

#include "engine/host/AppExit.h"
#include "engine/prefs/Prefs.h"

namespace game {

void LeaveGame::AskToLeave() {
    if (leavePanel) leavePanel->show();
}

// The main loop flushes again on its way out; flushing here first keeps the
// progress safe even if the process is cut short after this frame.
void LeaveGame::LeaveYes() {
    engine::Prefs::flush();
    engine::requestAppExit();
}

void LeaveGame::LeaveNo() {
    if (leavePanel) leavePanel->hide();
}

void LeaveGame::reflect(engine::Members& m) {
    m.field("leavePanel", leavePanel);
    m.op("AskToLeave", [this] { AskToLeave(); });
    m.op("LeaveYes", [this] { LeaveYes(); });
    m.op("LeaveNo", [this] { LeaveNo(); });
}

}  // namespace game
