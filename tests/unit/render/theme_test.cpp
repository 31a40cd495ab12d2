// The theme as the renderer reads it: style names to shapes, icons by name
// into texts and onto buttons, and every icon present in the icon font.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Theme.h"

namespace {

using namespace engine;
using namespace engine::render;

TEST(Theme, StyleNamesPickTheirShapes) {
    struct Case {
        const char* sprite;
        SpriteShape shape;
        int variant;
    };
    const Case cases[] = {
        {"panel", SpriteShape::Panel, kRaised},
        {"inset", SpriteShape::Panel, kSunken},
        {"button", SpriteShape::Panel, kButtonFace},
        {"bar", SpriteShape::Bar, 0},
        {"icon:settings", SpriteShape::Icon, 0},
        {"cash", SpriteShape::Badge, kCoin},
        {"gold", SpriteShape::Badge, kCoin},
        {"welcomeGift", SpriteShape::Badge, kCoin},
        {"backdrop", SpriteShape::Vignette, 1},
        {"vignette", SpriteShape::Vignette, 0},
        {"icon:no_such_icon", SpriteShape::Rounded, 0},  // an unknown icon is still drawn as something
        {"", SpriteShape::Rect, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        SpriteLook look = spriteShapeFor(c.sprite);
        EXPECT_EQ(look.shape, c.shape);
        EXPECT_EQ(look.variant, c.variant);
    }
    EXPECT_EQ(spriteShapeFor("icon:settings").glyph, *theme::iconGlyph("settings"));
    EXPECT_EQ(spriteShapeFor("gold").glyph, *theme::iconGlyph("gold"));
}

TEST(Theme, ButtonsTakeTheIconTheirNameCallsFor) {
    const std::pair<const char*, const char*> cases[] = {
        {"SettingsButton", "settings"},
        {"SettingsCloseButton", "close"},
        {"ArmoryBackButton", "back"},
        {"EnergyBackButton", "back"},
        {"PauseButton", "pause"},
        {"PauseRestartButton", "refresh"},
        {"StoreButton", "store"},
        {"DailyBonusButton", "gift"},
        {"WheelButton", "wheel"},
        {"FreeSpinButton", "wheel"},
        {"PlayButton", "play"},
        {"FireButton", "fire"},
        {"IncreaseVolumeButton", "sound"},
        {"MissionTile7", ""},
        {"RateButton", ""},
    };
    for (auto [name, icon] : cases) EXPECT_EQ(theme::iconForButton(name), icon) << name;
}

TEST(Theme, AnIconTagIsOneGlyphInTheRunAroundIt) {
    auto runs = parseRichText("<color=#ff0000><icon=cash> 500</color>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, std::u32string(1, *theme::iconGlyph("cash")) + U" 500");
    ASSERT_TRUE(runs[0].color);
    // A name we do not have is not a tag: shown as written.
    EXPECT_EQ(parseRichText("<icon=nope>")[0].text, U"<icon=nope>");
}

TEST(Theme, EveryIconIsInTheIconFontAndTitlesHaveABoldFace) {
    Font font;
    std::string why;
    ASSERT_TRUE(font.loadGameFaces(&why)) << why;
    EXPECT_EQ(why, "") << "fonts-noto-cjk and fonts-material-design-icons-iconfont are installed";
    ASSERT_TRUE(font.hasIcons());
    EXPECT_TRUE(font.hasBold());
    for (const theme::Icon& i : theme::kIcons) EXPECT_GT(font.glyph(i.glyph, 32, false).width, 0) << i.name;
    // The bold face draws heavier strokes than the regular one, not just the same glyph.
    const Font::Glyph &regular = font.glyph(U'任', 32, false), &bold = font.glyph(U'任', 32, true);
    EXPECT_NE(regular.uv, bold.uv);
}

}  // namespace
