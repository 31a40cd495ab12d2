/*
 * Compares two build numbers each frame and shows a panel while the published one is ahead and the
 * stored answer is not 1.
 */
#include "game/core/VersionCheck.h"

#include "engine/core/Settings.h"
#include "engine/host/UrlOpener.h"
#include "engine/prefs/Prefs.h"

namespace game {

void VersionCheck::update() {
    if (currentVersion < newVersion && engine::Prefs::getInt("versioncheck") != 1 && versionPanel)
        versionPanel->setActive(true);
}

void VersionCheck::reflect(engine::Members& m) {
    m.field("currentVersion", currentVersion);
    m.field("newVersion", newVersion);
    m.field("versionPanel", versionPanel);
    m.op("ContimueButton", [this] { ContimueButton(); });
    m.op("UpdateButton", [this] { UpdateButton(); });
}

void VersionCheck::ContimueButton() {
    if (versionPanel) versionPanel->setActive(false);
    // Without this, `update` would switch the panel on again at its next call.
    engine::Prefs::setInt("versioncheck", 1);
}

void VersionCheck::UpdateButton() {
    // Leaves "versioncheck" as it was, so opening the store does not silence the notice.
    engine::urlOpener().open(engine::settings().storeUrl);
}

}  // namespace game
