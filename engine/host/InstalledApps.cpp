/*
 * Looks package ids up in the settings list, behind a replaceable process-wide instance that
 * starts out as the settings-based one.
 */
#include "engine/host/InstalledApps.h"

#include <algorithm>

#include "engine/core/Settings.h"

namespace engine {

bool SettingsInstalledApps::isInstalled(const std::string& packageId) const {
    if (packageId.empty()) return false;
    const auto& list = settings().installedApps;
    return std::find(list.begin(), list.end(), packageId) != list.end();
}

namespace {
std::unique_ptr<InstalledApps>& slot() {
    static std::unique_ptr<InstalledApps> apps = std::make_unique<SettingsInstalledApps>();
    return apps;
}
}  // namespace

InstalledApps& installedApps() {
    return *slot();
}
void setInstalledApps(std::unique_ptr<InstalledApps> apps) {
    // A null is ignored, so the slot stays filled and installedApps() can dereference it.
    if (apps) slot() = std::move(apps);
}

}  // namespace engine
