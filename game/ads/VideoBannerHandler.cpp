/*
 * Runs an endless sequence, begun in start(), that draws an app number and, when connected, turns
 * on that app's banner and turns off the other two. The first draw comes at once, later ones after
 * each kRotation wait. The last draw stays in adRandom, but the three button handlers open their
 * own app's page whatever was drawn.
 */
#include "game/ads/VideoBannerHandler.h"

#include "engine/core/Random.h"
#include "engine/host/InstalledApps.h"
#include "engine/host/UrlOpener.h"
#include "engine/scene/Object.h"
#include "game/ads/PromotedApps.h"
#include "game/menus/MainMenuScript.h"

namespace game {

void VideoBannerHandler::start() {
    startSequence("rotate", rotate());
}

engine::Sequence VideoBannerHandler::rotate() {
    for (;;) {
        adRandom = engine::Random::range(1, 4);
        // Drawing and waiting go on while offline, so banners resume by themselves in a later
        // round.
        if (MainMenuScript::connectionStatus) showDrawnBanner();
        co_await engine::wait(kRotation);
    }
}

// An installed app keeps whatever banner is up for another round.
void VideoBannerHandler::showDrawnBanner() {
    const PromotedApp apps[3] = {PromotedApp::Tolmaro, PromotedApp::Pellicor, PromotedApp::Skarnet};
    engine::Ref<engine::Object>* banners[3] = {&tolmaro, &pellicor, &skarnet};
    // Keeps the index below within 0 to 2: a draw of 3 picks entry 2, Skarnet.
    if (adRandom < 1 || adRandom > 3) return;
    int drawn = adRandom - 1;
    if (CheckAppInstallation(promotedPackage(apps[drawn]))) return;
    for (int i = 0; i < 3; ++i)
        if (*banners[i]) (*banners[i])->setActive(i == drawn);
}

bool VideoBannerHandler::CheckAppInstallation(const std::string& bundleId) const {
    return engine::installedApps().isInstalled(bundleId);
}

void VideoBannerHandler::Tolmaro() {
    engine::urlOpener().open(promotedStoreUrl(PromotedApp::Tolmaro));
}
void VideoBannerHandler::Pellicor() {
    engine::urlOpener().open(promotedStoreUrl(PromotedApp::Pellicor));
}
void VideoBannerHandler::Skarnet() {
    engine::urlOpener().open(promotedStoreUrl(PromotedApp::Skarnet));
}

void VideoBannerHandler::reflect(engine::Members& m) {
    m.field("tolmaro", tolmaro);
    m.field("pellicor", pellicor);
    m.field("skarnet", skarnet);
    m.field("adRandom", adRandom);
    m.op("Tolmaro", [this] { Tolmaro(); });
    m.op("Pellicor", [this] { Pellicor(); });
    m.op("Skarnet", [this] { Skarnet(); });
}

}  // namespace game
