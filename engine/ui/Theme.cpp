/*
 * Picks the look of interface elements from their names: a glyph for an icon, a coloured badge for
 * a sprite, an icon name for a button. Names without a match give an empty result. It also stores
 * one replaceable rifle scene builder for the process.
 */
#include "engine/ui/Theme.h"

#include <array>

namespace engine::theme {
namespace {

bool has(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

}  // namespace

namespace {
// Holds a default-constructed builder until setRifleSceneBuilder replaces it. Callers of the
// getter receive a reference to this slot, so they see later replacements too.
RifleSceneBuilder& builderSlot() {
    static RifleSceneBuilder builder;
    return builder;
}
}  // namespace

void setRifleSceneBuilder(RifleSceneBuilder builder) {
    builderSlot() = std::move(builder);
}
const RifleSceneBuilder& rifleSceneBuilder() {
    return builderSlot();
}

std::optional<char32_t> iconGlyph(std::string_view name) {
    for (const Icon& i : kIcons)
        if (i.name == name) return i.glyph;
    return std::nullopt;
}

std::optional<Badge> badgeFor(std::string_view sprite) {
    const Color white{1, 1, 1, 1};
    struct Entry {
        std::string_view sprite, icon;
        Color disc, ink;
    };
    const std::array<Entry, 8> entries{{
        {"cash", "cash", kCash, white},
        {"gold", "gold", kGold, Color{0.45f, 0.28f, 0.02f, 1}},
        {"energy", "energy", kEnergy, white},
        {"welcomeGift", "gift", kAccent, white},
        {"gift", "gift", kAccent, white},
        {"lock", "lock", Color{0.22f, 0.25f, 0.30f, 1}, Color{0.85f, 0.88f, 0.92f, 1}},
        {"check", "check", kGood, white},
        {"wheel", "wheel", Color{0.55f, 0.30f, 0.85f, 1}, white},
    }};
    // Sprite and icon names may differ: "welcomeGift" shows the "gift" icon. The icon of a new row
    // must exist in kIcons, because the lookup result is dereferenced without a test.
    for (const Entry& e : entries)
        if (e.sprite == sprite) return Badge{*iconGlyph(e.icon), e.disc, e.ink};
    return std::nullopt;
}

std::string_view iconForButton(std::string_view n) {
    // Most specific first: "SettingsCloseButton" closes, "EnergyBackButton" goes back.
    if (has(n, "Close") || n == "QuitNoButton") return "close";
    if (has(n, "Back") || n == "LevelPreviousButton" || n == "GunPreviousButton") return "back";
    if (has(n, "Settings")) return "settings";
    // The two exclusions let longer names fall through: "PauseRestartButton" reaches the next test
    // and gets "refresh", while "PauseMainMenuButton" matches nothing and gets no icon.
    if (has(n, "Pause") && !has(n, "PauseMainMenu") && !has(n, "PauseRestart")) return "pause";
    if (has(n, "Restart") || has(n, "Replay")) return "refresh";
    if (n == "StoreButton" || n == "InAppButton") return "store";
    if (has(n, "DailyBonus") || has(n, "Claim")) return "gift";
    if (n == "WheelButton" || has(n, "Spin")) return "wheel";
    // Has to come before the currency tests, or "GoldPackButton" would get "gold".
    if (has(n, "Pack")) return "store";  // a store pack's buy button, whatever its currency
    if (has(n, "Energy")) return "energy";
    if (has(n, "Gold")) return "gold";
    if (has(n, "Cash")) return "cash";
    if (has(n, "Volume")) return "sound";
    if (n == "PlayButton" || n == "StartButton" || has(n, "StartMission") || has(n, "StartLevel") ||
        n == "ResumeButton" || n == "ContinueButton" || n == "NextButton")
        return "play";
    if (n == "FireButton") return "fire";
    // An empty view means that no rule matched the name.
    return {};
}

}  // namespace engine::theme
