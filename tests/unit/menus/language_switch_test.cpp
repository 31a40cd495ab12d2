// The language switch of the two settings panels: a press puts the other
// language in force at once, the button names it, and a second press comes back.
#include "engine/core/Language.h"
#include "engine/ui/Widgets.h"
#include "game/mission/General.h"
#include "tests/unit/menus/MenuFixture.h"

using namespace menutest;

namespace {

struct LanguageSwitch : MenuFixture {
    std::string label() { return object("LanguageButton").child("LanguageLabel")->get<engine::Text>()->text; }
    void pressBothWays() {
        EXPECT_EQ(label(), "语言：中文");
        ASSERT_TRUE(press("LanguageButton"));
        EXPECT_EQ(engine::settings().language, "en");
        EXPECT_EQ(label(), "Language: English");
        EXPECT_EQ(engine::localized("设置"), "Settings");
        ASSERT_TRUE(press("LanguageButton"));
        EXPECT_EQ(engine::settings().language, "zh");
        EXPECT_EQ(label(), "语言：中文");
    }
};

TEST_F(LanguageSwitch, MainMenuSettingsPanel) {
    open(scenes::kMainMenu);
    frames(1);
    ASSERT_TRUE(press("SettingsButton"));
    pressBothWays();
}

TEST_F(LanguageSwitch, MissionSettingsPanel) {
    setPref("currentmission", 1);
    open(scenes::kMission);
    frames(1);
    live<game::General>().SettingsFunction();
    pressBothWays();
}

TEST_F(LanguageSwitch, TheButtonNamesTheLanguageItOpensIn) {
    engine::settings().language = "en";
    open(scenes::kMainMenu);
    frames(1);
    EXPECT_EQ(label(), "Language: English");
}

}  // namespace
