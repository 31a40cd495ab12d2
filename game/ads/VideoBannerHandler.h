#pragma once
// The rotating promotion banner: every 4 seconds it draws one of the three
// promoted apps and, while the game is online, shows that app's banner
// unless the app is already installed. Its buttons open the apps' store pages.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace game {

class VideoBannerHandler : public engine::Component {
    SNIPER_COMPONENT(VideoBannerHandler)

public:
    static constexpr float kRotation = 4.f;  // seconds (scaled) between draws

    engine::Ref<engine::Object> tolmaro, pellicor, skarnet;  // the three banners
    int adRandom = 0;                                        // the banner drawn last, 1 .. 3

    void start() override;
    void reflect(engine::Members& m) override;

    bool CheckAppInstallation(const std::string& bundleId) const;
    void Tolmaro();
    void Pellicor();
    void Skarnet();

private:
    engine::Sequence rotate();
    void showDrawnBanner();
};

}  // namespace game
