// The scripted-session runner: malformed lines are reported with their line
// numbers before anything runs; commands and conditions work on a small
// scene of their own.
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/app/ScriptRunner.h"
#include "engine/host/Clock.h"
#include "engine/host/DateText.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StaticFields.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"

using namespace engine;

TEST(ScriptParse, MalformedLinesNameTheirLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"jump", "unknown command 'jump'"},
        {"wait soon", "is not a number of seconds"},
        {"frames -3", "is not a whole number"},
        {"expect pref cash =~ 5", "is not one of"},
        {"expect active Panel maybe", "true or false"},
        {"expect text Title \"unclosed", "double quote is not closed"},
        {"until scene Menu soon", "time limit"},
        {"key Banana", "unknown key"},
        {"pref set cash integer 5", "int, float or text"},
        {"pref set cash int five", "not a whole number"},
        {"clock set 2026-13-01 10:00:00", "usage: clock set"},
        {"clock advance 3 weeks", "usage: clock"},
        {"aim mission3Char1 leg", "usage: aim"},
        {"expect weather sunny", "unknown condition"},
        {"call General", "is not Class.Operation"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        std::string source = std::string("launch\n# a comment\n\n") + c.line + "\n";
        parseScript(source, "t.script", errors);
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_NE(errors[0].find("t.script:4: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
}

TEST(ScriptParse, QuotedWordsKeepSpacesAndHashes) {
    std::vector<std::string> errors;
    auto lines = parseScript("expect text Energy == \"10 / 10\"  # full\nexpect text T == \"a # b\"\n", "t", errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].words.back(), "10 / 10");
    EXPECT_EQ(lines[1].words.back(), "a # b");
}

namespace {

class Counter : public Component {
    SNIPER_COMPONENT(Counter)
public:
    static inline bool ready = false;
    int clicks = 0;
    Ref<Object> panel;
    Ref<Text> label;
    unsigned ticks() const override { return kUpdate; }
    void update() override {
        if (label) label->text = std::to_string(clicks) + " / 10";
    }
    void Bump() {
        ++clicks;
        Prefs::setInt("clicks", clicks);
        if (clicks >= 2) panel->setActive(true);
    }
    void reflect(Members& m) override {
        m.field("clicks", clicks);
        m.field("panel", panel);
        m.field("label", label);
        m.op("Bump", [this] { Bump(); });
    }
};

ScriptHooks testHooks() {
    ScriptHooks h;
    h.launch = [](Runtime& rt) {
        Time::reset();
        Counter::ready = false;
        registerStaticBool("Counter.ready", &Counter::ready);
        rt.scenes().addScene(0, "Menu", [](Scene& s) {
            auto& root = s.create("Canvas");
            root.add<Canvas>();
            auto& c = root.add<Counter>();
            auto& btn = s.create("BumpButton", &root);
            btn.add<Button>().bind(&c, "Bump");
            auto& panel = s.create("DonePanel", &root);
            panel.setActive(false);
            c.panel = Ref<Object>(&panel);
            auto& t = s.create("Label", &root);
            c.label = Ref<Text>(&t.add<Text>());
        });
        rt.scenes().loadScene(0);
    };
    return h;
}

int run(const std::string& source, int* passed = nullptr, int* failed = nullptr) {
    ScriptRunner r(testHooks(), ScriptOptions{});
    int code = r.runSource(source, "t.script");
    if (passed) *passed = r.passed();
    if (failed) *failed = r.failed();
    return code;
}

}  // namespace

TEST(ScriptRun, ButtonsFieldsTextsAndTheStoreAcrossLaunches) {
    int passed = 0, failed = 0;
    int code = run(R"(
launch
expect scene Menu
expect active DonePanel false
press BumpButton
frames 1
expect text Counter.label == "1 / 10"
call Counter.Bump
expect active Counter.panel true
expect field Counter.clicks == 2
expect pref clicks == 2
set flag Counter.ready true
expect flag Counter.ready == true
quit
launch
expect pref clicks >= 2
expect flag Counter.ready == false
expect field Counter.clicks == 0
)",
                   &passed, &failed);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(passed, 10);
    EXPECT_EQ(failed, 0);
}

TEST(ScriptRun, FailedExpectationsAndCommandsFailTheRun) {
    int passed = 0, failed = 0;
    EXPECT_NE(run("launch\nexpect field Counter.clicks == 3\nexpect scene Menu\n", &passed, &failed), 0);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_NE(run("launch\npress NoSuchButton\n"), 0) << "a command that cannot run stops the run";
    EXPECT_NE(run("press BumpButton\n"), 0) << "nothing to press before launch";
    EXPECT_NE(run("launch\nuntil field Counter.clicks == 1 0.5\n", &passed, &failed), 0);
    EXPECT_EQ(failed, 1) << "a timed-out until counts as a failed expectation";
}

TEST(ScriptRun, StoreWritesBetweenProcessesReachTheNextOne) {
    int passed = 0, failed = 0;
    EXPECT_EQ(run("pref set clicks int 5\nlaunch\nexpect pref clicks == 5\nquit\npref set clicks int 7\n"
                  "pref set name text \"a b\"\nlaunch\nexpect pref clicks == 7\nexpect pref name == \"a b\"\n",
                  &passed, &failed),
              0);
    EXPECT_EQ(passed, 3);
}

TEST(ScriptRun, WaitsAdvanceRealTimeAndTheClockMoves) {
    EXPECT_EQ(run("clock set 2026-12-23 10:00:00\nclock advance 7m\nlaunch\nwait 1.5\nexpect timescale == 1\n"), 0);
    EXPECT_NEAR(Time::unscaledTime(), 1.5, 1e-4);
    auto t = localClock().now();
    localClock().useSystem();
    EXPECT_EQ((t - *parseIsoDateTime("2026-12-23 10:00:00")).totalSeconds, 7 * 60);
}
