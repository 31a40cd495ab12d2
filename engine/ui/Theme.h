#pragma once
// The game's look in one place: the palette, the type scale, spacing, the
// icon set and which widget takes which style. Menus and the mission HUD build
// their widgets through scenes/MenuUi, which reads this; the renderer reads
// the style names (sprites) and draws them. Nothing here draws.
//
// Styles are sprite names on an Image, so scene data, scripts and the game
// rules keep treating them as plain images:
//   "panel"    a raised card: rounded, a light border, a soft drop shadow and a
//              top-to-bottom gradient
//   "inset"    a sunken well inside a panel (slots, tracks, empty bars)
//   "button"   a raised button; its look follows the Button's state
//              (normal, hover, pressed, disabled)
//   "bar"      a rounded pill with a gloss (fills of meters)
//   "icon:NAME" one glyph of the icon font, NAME from kIcons
//   "cash", "gold", "energy", "welcomeGift", ... coins and badges: a
//              coloured disc with its icon (see badgeFor)
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace engine::theme {

// --- palette -------------------------------------------------------------------------------
// A dusk-blue night town with a warm brass accent: the sniper's colours.
inline const Color kInk{0.06f, 0.08f, 0.11f, 1};  // the darkest back (full-screen veils)
// Cards and pop-ups, opaque: nothing beneath reads through a stack of them.
inline const Color kPanel{0.13f, 0.17f, 0.23f, 1};
inline const Color kInset{0.05f, 0.07f, 0.10f, 0.85f};   // wells inside a card
inline const Color kBorder{0.42f, 0.52f, 0.64f, 1};      // the light edge of a card
inline const Color kAccent{0.96f, 0.66f, 0.16f, 1};      // primary buttons, fills
inline const Color kAccentDark{0.72f, 0.40f, 0.06f, 1};  // bottom of the accent gradient
inline const Color kText{0.96f, 0.97f, 0.99f, 1};
inline const Color kTextDim{0.66f, 0.72f, 0.80f, 1};
inline const Color kCash{0.30f, 0.78f, 0.38f, 1};
inline const Color kGold{1.00f, 0.80f, 0.18f, 1};
inline const Color kEnergy{0.30f, 0.68f, 1.00f, 1};
inline const Color kDanger{0.90f, 0.22f, 0.18f, 1};
inline const Color kGood{0.36f, 0.84f, 0.42f, 1};

// --- type scale (reference pixels) ---------------------------------------------------------
inline constexpr float kTitle = 36, kHeading = 28, kBody = 22, kCaption = 17;

// --- spacing (reference pixels) ------------------------------------------------------------
inline constexpr float kRadius = 14;  // corner radius of cards; buttons take up to half their height
inline constexpr float kShadow = 10;  // how far the soft shadow reaches
inline constexpr float kBorderWidth = 2;
inline constexpr float kGap = 12;  // between an icon and its label, between controls

// --- icons -----------------------------------------------------------------------------------
// The glyphs of the icon font by the names the game uses.
struct Icon {
    std::string_view name;
    char32_t glyph;
};
inline constexpr Icon kIcons[] = {
    {"settings", 0xe8b8},   {"pause", 0xe034},  {"store", 0xe8d1},   {"gift", 0xe8f6},    {"wheel", 0xe917},
    {"energy", 0xea0b},     {"cash", 0xe227},   {"gold", 0xe263},    {"lock", 0xe897},    {"star", 0xe838},
    {"star_empty", 0xe83a}, {"back", 0xe5c4},   {"sound", 0xe050},   {"play", 0xe037},    {"close", 0xe5cd},
    {"check", 0xe5ca},      {"target", 0xe55c}, {"warning", 0xe002}, {"info", 0xe88e},    {"trophy", 0xea23},
    {"ammo", 0xe3e7},       {"fire", 0xe1b3},   {"health", 0xe87d},  {"refresh", 0xe5d5},
};
// The glyph of an icon name; nothing for a name we do not have.
std::optional<char32_t> iconGlyph(std::string_view name);

// A coin or badge sprite: a disc of `disc` with the icon drawn in `ink` on it.
struct Badge {
    char32_t glyph;
    Color disc, ink;
};
// "cash", "gold", "energy", "welcomeGift", "gift", "lock": the badge each is drawn as.
std::optional<Badge> badgeFor(std::string_view sprite);

// The icon a button takes from its object name (a settings button gets the
// gear, every back button the arrow); nothing when the name says nothing.
std::string_view iconForButton(std::string_view objectName);

// --- rifle pictures ------------------------------------------------------------------------
// The armory's rifle pictures ("gun1" .. "gun9") are taken of the rifles' own
// models: the game lays gun id N into an empty scene (the model, a camera
// looking at its side, a light), the renderer draws that once into a picture.
using RifleSceneBuilder = std::function<void(Scene&, int gunId)>;
void setRifleSceneBuilder(RifleSceneBuilder builder);
const RifleSceneBuilder& rifleSceneBuilder();

}  // namespace engine::theme
