// The mission manager's promotion panel: the store pages of the publisher's
// Drevnik, Tolmaro and Vintrel apps. Each address is a setting; the opener
// passes on only web addresses, and never through a shell.
#include "engine/core/Settings.h"
#include "engine/host/InstalledApps.h"
#include "engine/host/UrlOpener.h"
#include "game/mission/General.h"

namespace game {

namespace {
// An address left empty in the settings switches its button off quietly.
void openStorePage(const std::string& url) {
    if (!url.empty()) engine::urlOpener().open(url);
}
}  // namespace

void General::DrevnikAd() {
    openStorePage(engine::settings().drevnikUrl);
}

void General::TolmaroAd() {
    openStorePage(engine::settings().missionTolmaroUrl);
}

void General::VintrelAd() {
    openStorePage(engine::settings().vintrelUrl);
}

bool General::CheckAppInstallation(const std::string& bundleId) {
    return engine::installedApps().isInstalled(bundleId);
}

void General::reflectPromotion(engine::Members& m) {
    m.op("DrevnikAd", [this] { DrevnikAd(); });
    m.op("TolmaroAd", [this] { TolmaroAd(); });
    m.op("VintrelAd", [this] { VintrelAd(); });
    m.opWithArg("CheckAppInstallation", [](const std::string& id) { CheckAppInstallation(id); });
}

}  // namespace game
