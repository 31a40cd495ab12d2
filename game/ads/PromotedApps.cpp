#include "game/ads/PromotedApps.h"

#include "engine/core/Settings.h"

namespace game {

namespace {
// The promoted package ids are listed in the settings in this order:
// Tolmaro, Pellicor, Skarnet.
int slot(PromotedApp app) {
    return static_cast<int>(app);
}

// A store page address: the game's own store address with the app's id.
std::string storePageOf(const std::string& packageId, const std::string& referrer) {
    if (packageId.empty()) return {};
    const std::string& own = engine::settings().storeUrl;
    auto at = own.find("id=");
    if (at == std::string::npos) return {};
    std::string url = own.substr(0, at + 3) + packageId;
    if (!referrer.empty()) url += "&referrer=" + referrer;
    return url;
}
}  // namespace

std::string promotedPackage(PromotedApp app) {
    const auto& list = engine::settings().promotedPackages;
    int i = slot(app);
    return i < static_cast<int>(list.size()) ? list[i] : std::string();
}

std::string promotedStoreUrl(PromotedApp app) {
    return storePageOf(promotedPackage(app), "banner");
}

std::string pellicorMenuStoreUrl() {
    return storePageOf(promotedPackage(PromotedApp::Pellicor), "menu");
}

}  // namespace game
