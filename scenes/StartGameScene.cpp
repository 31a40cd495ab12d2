// The start screen "StartGame": a title, the start button, the new-version
// notice, and the host ad bridge (made here, it then survives every load).
#include "engine/core/Settings.h"
#include "engine/scene/Scene.h"
#include "game/ads/AD.h"
#include "game/core/StrtGameBtn.h"
#include "game/core/VersionCheck.h"
#include "game/menus/KeyboardShortcuts.h"
#include "game/menus/LeaveGame.h"
#include "scenes/Builders.h"
#include "scenes/MenuUi.h"

namespace scenes {

namespace {

using engine::Object;
using engine::Scene;
using engine::Vec2;

void buildAdBridge(Scene& s) {
    s.create(std::string(game::AD::kBridgeObjectName)).add<game::AD>();
}

void buildStartButton(Scene& s, Object& canvas) {
    auto& button = ui::button(s, canvas, "StartButton", "开始游戏", {{0.5f, 0.75f}, {0, 0}, {320, 90}});
    button.object().add<game::StrtGameBtn>();
}

// The notice sits above the start button and stays hidden until VersionCheck
// finds this build older than the latest one.
void buildVersionNotice(Scene& s, Object& canvas) {
    Object& holder = ui::group(s, canvas, "VersionCheck", {{0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto& check = holder.add<game::VersionCheck>();
    check.currentVersion = engine::settings().currentVersion;
    check.newVersion = engine::settings().newVersion;

    Object& panel = ui::group(s, canvas, "VersionPanel", {{0.5f, 0.5f}, {0, 0}, {640, 360}});
    panel.add<engine::Image>().color = ui::kPanel;
    ui::text(s, panel, "VersionText", "发现新版本，请更新游戏", {{0.5f, 0.3f}, {0, 0}, {560, 80}}, 30);
    ui::button(s, panel, "ContinueButton", "继续", {{0.3f, 0.78f}, {0, 0}, {200, 70}}, &check,
               "ContimueButton");
    ui::button(s, panel, "UpdateButton", "更新", {{0.7f, 0.78f}, {0, 0}, {200, 70}}, &check, "UpdateButton");
    panel.setActive(false);
    check.versionPanel = engine::Ref<Object>(&panel);
}

// The quit button in the corner and its question, drawn over everything else
// of the screen (the version notice included).
void buildLeaveGame(Scene& s, Object& canvas) {
    auto& leave = canvas.add<game::LeaveGame>();
    ui::button(s, canvas, "QuitGameButton", "退出游戏", {{1, 1}, {-110, -50}, {180, 60}}, &leave,
               "AskToLeave");
    auto& panel = ui::popup(s, canvas, "LeavePanel", {{0.5f, 0.5f}, {0, 0}, {520, 280}});
    ui::text(s, panel.object(), "LeaveText", "离开游戏?", {{0.5f, 0.3f}, {0, 0}, {460, 60}}, 30);
    ui::button(s, panel.object(), "LeaveYesButton", "是", {{0.3f, 0.75f}, {0, 0}, {160, 60}}, &leave,
               "LeaveYes");
    ui::button(s, panel.object(), "LeaveNoButton", "否", {{0.7f, 0.75f}, {0, 0}, {160, 60}}, &leave,
               "LeaveNo");
    leave.leavePanel = &panel;
    canvas.add<game::KeyboardShortcuts>();  // Escape: asks whether to leave
}

}  // namespace

void buildStartGame(Scene& s) {
    Object& canvas = ui::canvas(s, "Canvas");
    ui::backdrop(s, canvas);
    ui::page(s, canvas, "Background").add<engine::Image>().color = ui::kDark;
    ui::text(s, canvas, "Title", "狙击手", {{0.5f, 0.3f}, {0, 0}, {800, 140}}, 96);
    buildStartButton(s, canvas);
    buildVersionNotice(s, canvas);
    buildLeaveGame(s, canvas);
    buildAdBridge(s);
}

}  // namespace scenes
