#pragma once
// Whether another app is installed on the device, by package id. The Android
// host asks its package manager; on desktop the settings list the package ids
// taken as installed (`installedApps`).
#include <memory>
#include <string>

namespace engine {

class InstalledApps {
public:
    virtual ~InstalledApps() = default;
    virtual bool isInstalled(const std::string& packageId) const = 0;
};

// Desktop: installed exactly when the id is in settings().installedApps.
class SettingsInstalledApps : public InstalledApps {
public:
    bool isInstalled(const std::string& packageId) const override;
};

InstalledApps& installedApps();
void setInstalledApps(std::unique_ptr<InstalledApps> apps);

}  // namespace engine
