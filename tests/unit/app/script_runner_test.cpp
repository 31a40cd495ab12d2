// The scripted-session runner: malformed lines are reported with their line
// numbers before anything runs; commands and conditions work on a small
// scene of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/app/FrameDriver.h"
#include "engine/app/Runtime.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/Value.h"
#include "engine/host/Clock.h"
#include "engine/host/DateText.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StaticFields.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"

using namespace engine;

// Each row pairs one bad line with a fragment of the complaint it must draw. Only the fragment is
// compared, so the rest of a message can be reworded without touching the table.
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
        // This has to be an ASSERT, because the next checks read errors[0]. Exactly one error also
        // shows that the launch, the comment and the blank line drew none.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_NE(errors[0].find("t.script:4: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
}

TEST(ScriptParse, QuotedWordsKeepSpacesAndHashes) {
    std::vector<std::string> errors;
    // The first # stands after the closing quote and starts a comment, so the last word is 10 /
    // 10. The second stands inside quotes and stays part of the word. In both, the quotes
    // themselves are dropped.
    auto lines =
        parseScript("expect text Energy == \"10 / 10\"  # full\nexpect text T == \"a # b\"\n", "t", errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].words.back(), "10 / 10");
    EXPECT_EQ(lines[1].words.back(), "a # b");
}

namespace {

// The component the scripts act on. Bump changes the count and the store at once, but the label is
// only rewritten in update, so a script must run a frame between a press and an expectation on the
// text. The names given in reflect are the ones scripts use, as in Counter.clicks.
class Counter : public Component {
    SNIPER_COMPONENT(Counter)
public:
    // Being static, this outlives the scene and the Runtime. A second launch in the same process
    // starts from false because the launch hook sets it back.
    static inline bool ready = false;
    int clicks = 0;
    float ratio = 0;
    Ref<Object> panel;
    Ref<Text> label;
    unsigned ticks() const override { return kUpdate; }
    void update() override {
        if (label) label->text = std::to_string(clicks) + " / 10";
    }
    void Bump() {
        ++clicks;
        // The store is written on each call, so after quit and launch the pref still reads 2 while
        // the new component's field is 0 again.
        Prefs::setInt("clicks", clicks);
        // The panel is used without a check, so it must be set before the second Bump; the launch
        // hook does that. The label, by contrast, may be left empty.
        if (clicks >= 2) panel->setActive(true);
    }
    void reflect(Members& m) override {
        m.field("clicks", clicks);
        m.field("ratio", ratio);
        m.field("panel", panel);
        m.field("label", label);
        m.op("Bump", [this] { Bump(); });
        // Infinity goes into the field and into the store, so that both expect field and expect
        // pref can be tried on it. Undefined below sets the field alone.
        m.op("Overflow", [this] {
            ratio = INFINITY;
            Prefs::setFloat("ratio", ratio);
        });
        m.op("Undefined", [this] { ratio = NAN; });
    }
};

// Builds the little game anew for each launch command: time and the static flag are reset first,
// then the scene is registered, and loading it comes last.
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
            // This button is never switched off itself; only its parent DonePanel is, on the next
            // line. Refusing a press on it therefore takes a look at the parents, not just at the
            // button's own switch.
            s.create("HiddenButton", &panel).add<Button>().bind(&c, "Bump");
            panel.setActive(false);
            auto& locked = s.create("LockedButton", &root).add<Button>();
            // The handler is bound so that interactable is the one thing that can refuse a press
            // here. BareButton below is the reverse: active and interactable, with no handler.
            locked.bind(&c, "Bump");
            locked.interactable = false;
            s.create("BareButton", &root).add<Button>();
            c.panel = Ref<Object>(&panel);
            auto& t = s.create("Label", &root);
            c.label = Ref<Text>(&t.add<Text>());
        });
        rt.scenes().loadScene(0);
    };
    return h;
}

// Gives back the runner's exit code: 0 when all held, 1 when the run failed, 2 when the script was
// refused before running. Each call makes a new runner, so the counts written to passed and failed
// belong to that one script.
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
    // The press brings clicks to 1, and the frame after it writes "1 / 10". The call brings them
    // to 2, which switches the panel on and stores 2. Seven expectations hold before quit and
    // three after the second launch, which makes the ten counted below.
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
    // A failed expectation does not stop the script: the scene check after it still runs and
    // passes, hence one of each. A command that cannot run does end it.
    EXPECT_NE(run("launch\nexpect field Counter.clicks == 3\nexpect scene Menu\n", &passed, &failed), 0);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_NE(run("launch\npress NoSuchButton\n"), 0) << "a command that cannot run stops the run";
    EXPECT_NE(run("press BumpButton\n"), 0) << "nothing to press before launch";
    // The 1 is the value waited for and the 0.5 after it the time limit in seconds. Nothing
    // presses the button, so clicks stays 0 and the limit runs out.
    EXPECT_NE(run("launch\nuntil field Counter.clicks == 1 0.5\n", &passed, &failed), 0);
    EXPECT_EQ(failed, 1) << "a timed-out until counts as a failed expectation";
}

TEST(ScriptRun, StoreWritesBetweenProcessesReachTheNextOne) {
    int passed = 0, failed = 0;
    // The first pref set comes before any launch and the others between quit and the next launch,
    // so the store must take writes while no game is running. The 7 has to replace the 5 that the
    // first game saw.
    EXPECT_EQ(
        run("pref set clicks int 5\nlaunch\nexpect pref clicks == 5\nquit\npref set clicks int 7\n"
            "pref set name text \"a b\"\nlaunch\nexpect pref clicks == 7\nexpect pref name == \"a b\"\n",
            &passed, &failed),
        0);
    EXPECT_EQ(passed, 3);
}

TEST(ScriptRun, WaitsAdvanceRealTimeAndTheClockMoves) {
    EXPECT_EQ(
        run("clock set 2026-12-23 10:00:00\nclock advance 7m\nlaunch\nwait 1.5\nexpect timescale == 1\n"), 0);
    // Time is static, so it can still be read after the run. The launch hook reset it, so the 1.5
    // s come from this script's wait alone.
    EXPECT_NEAR(Time::unscaledTime(), 1.5, 1e-4);
    auto t = localClock().now();
    // The clock is shared by the whole process. It is read first, since after this call it would
    // give the machine's time, and it is handed back so that later tests do not inherit the
    // scripted date.
    localClock().useSystem();
    // Exactly 420 s: the seven minutes of clock advance. The 1.5 s wait moves game time but leaves
    // the scripted clock alone.
    EXPECT_EQ((t - *parseIsoDateTime("2026-12-23 10:00:00")).totalSeconds, 7 * 60);
}

// The runner is a test tool: each of these lines must end the run with the
// outcome given, never pass by accident or hang.
TEST(ScriptRun, NothingPassesByAccident) {
    struct Case {
        const char* script;
        int code;  // 2: refused before anything runs; 1: the run fails
        const char* says;
    };
    // The number rows sit just outside what the types hold: 1e10 is above the largest 32-bit int,
    // 2147483647, and 1e39 above the largest float, about 3.4e38. NaN is unequal to everything, so
    // ==, < and >= must all fail on it while != must pass, as the last group checks.
    const Case cases[] = {
        // Numbers no run can use are malformed lines.
        {"launch\nframes 99999999999999999999\n", 2, "frames is more than"},
        {"launch\nframes 20000000\n", 2, "frames is more than"},
        {"launch\nwait inf\n", 2, "'inf' is not a number of seconds"},
        {"launch\nwait nan\n", 2, "is not a number of seconds"},
        {"launch\nwait 1e300\n", 2, "more than a day"},
        {"launch\nuntil scene Menu 1e300\n", 2, "more than a day"},
        {"launch\nuntil scene Menu inf\n", 2, "time limit"},
        {"pref set k int 1e10\n", 2, "not a whole number"},
        {"pref set k float 1e39\n", 2, "not a number"},
        {"launch\nslider S 1e39\n", 2, "not a number"},
        // Infinity and NaN compare as they are, with no tolerance to hide them.
        {"launch\ncall Counter.Overflow\nexpect field Counter.ratio == 12345\n", 1, "expected field"},
        {"launch\ncall Counter.Overflow\nexpect field Counter.ratio < 12345\n", 1, "expected field"},
        {"launch\ncall Counter.Overflow\nexpect pref ratio == 12345\n", 1,
         "expected pref ratio == 12345, actual inf"},
        {"launch\ncall Counter.Undefined\nexpect field Counter.ratio == 0\n", 1, "actual nan"},
        {"launch\ncall Counter.Undefined\nexpect field Counter.ratio >= 0\n", 1, "actual nan"},
        {"launch\ncall Counter.Undefined\nexpect field Counter.ratio < 0\n", 1, "actual nan"},
        // A press a player could not make, or that nothing answers, fails with its line.
        {"launch\nframes 1\npress HiddenButton\n", 1, "t.script:3: the button 'HiddenButton' is not active"},
        {"launch\nframes 1\npress LockedButton\n", 1, "'LockedButton' is not interactable"},
        {"launch\nframes 1\npress BareButton\n", 1, "'BareButton' has no handler yet"},
        // And what holds still passes.
        {"launch\ncall Counter.Overflow\nexpect field Counter.ratio > 1e30\nexpect field Counter.ratio != "
         "5\n",
         0, ""},
        {"launch\ncall Counter.Undefined\nexpect field Counter.ratio != 0\n", 0, ""},
        {"launch\nframes 1\npress BumpButton\nexpect field Counter.clicks == 1\nwait 0\n", 0, ""},
    };
    for (const Case& c : cases) {
        // The capture is opened and closed inside the loop, so a message can only satisfy the row
        // whose run wrote it. Googletest allows one capture at a time, so it must be fetched
        // before the next row starts.
        testing::internal::CaptureStderr();
        int code = run(c.script);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.script << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.script << "said: " << err;
    }
}

TEST(ScriptRun, ComparisonsWithInfinityAndNaN) {
    struct Case {
        Value actual;
        const char* op;
        Value expected;
        bool holds;
    };
    const float inf = INFINITY, nan = NAN;
    // Equality allows for rounding, as the last row shows. A margin that grew with its operands
    // would be infinite here and call inf equal to 12345, while a plain difference would make inf
    // == inf fail, since inf - inf is NaN.
    const Case cases[] = {
        {inf, "==", 12345.f, false}, {inf, "!=", 12345.f, true}, {inf, ">", 12345.f, true},
        {inf, "<", 12345.f, false},  {-inf, "<", -1e30f, true},  {inf, "==", inf, true},
        {nan, "==", 0.f, false},     {nan, "!=", 0.f, true},     {nan, "<", 0.f, false},
        {nan, ">=", 0.f, false},     {nan, "==", nan, false},    {1.f, "==", 1.00001f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareValues(c.actual, c.op, c.expected), c.holds)
            << c.actual.asText() << " " << c.op << " " << c.expected.asText();
    EXPECT_FALSE(Value::parse("1e10").asInt()) << "no int holds 1e10";
    EXPECT_FALSE(Value::parse("1e39").asFloat()) << "no float holds 1e39";
    // Exponent form is fine for an int as long as the value is whole and fits.
    EXPECT_EQ(Value::parse("1e5").asInt(), 100000);
}

TEST(ScriptRun, FoldersAndDevicesAreNoScripts) {
    ScriptRunner r(testHooks(), ScriptOptions{});
    testing::internal::CaptureStderr();
    EXPECT_EQ(r.runFile(std::filesystem::temp_directory_path().string()), 2);
    // This device never reaches an end, so a runner that began reading it would hang. Both paths
    // must be turned away before their content is read.
    EXPECT_EQ(r.runFile("/dev/zero"), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is not a script file"), std::string::npos) << err;
}

namespace {

// A window stand-in: remembers the game as it stood at each screenshot, and
// reports the window closed after `closeAfter` frames.
struct Seen {
    std::vector<std::pair<std::string, int>> shots;  // path, clicks at that moment
    int frames = 0;
};

class PictureDriver : public FrameDriver {
public:
    // The driver belongs to the runner, so what the test wants to look at afterwards is kept in
    // the caller's Seen, held here by reference. That object must outlive the run.
    PictureDriver(Seen& seen, int closeAfter, bool saves)
        : seen_(seen), closeAfter_(closeAfter), saves_(saves) {}
    void frame(Runtime& rt, float seconds) override {
        rt.frame(seconds);
        // Counted after the game's frame, so the number is that of finished frames.
        ++seen_.frames;
    }
    bool screenshot(const std::string& path) override {
        // The cast is sound because the lookup asks for Counter by name. It needs a loaded scene
        // holding one, so a script must launch before it takes a screenshot.
        auto* c = Runtime::current().scenes().active()->findComponentByClass("Counter", false);
        seen_.shots.emplace_back(path, static_cast<Counter*>(c)->clicks);
        // No file is written; the flag alone decides whether the runner is told that the shot was
        // saved.
        return saves_;
    }
    bool draws() const override { return true; }
    // A negative closeAfter keeps the window open for good. With 10, it reports closed once the
    // tenth frame is done.
    bool quitRequested() const override { return closeAfter_ >= 0 && seen_.frames >= closeAfter_; }

private:
    Seen& seen_;
    int closeAfter_;
    bool saves_;
};

int runOn(Seen& seen, const std::string& source, int closeAfter = -1, bool saves = true) {
    // The record is cleared first, so one Seen can serve several runs and frames and shots are
    // those of the latest.
    seen = Seen{};
    ScriptHooks hooks = testHooks();
    hooks.makeDriver = [&seen, closeAfter, saves] {
        return std::make_unique<PictureDriver>(seen, closeAfter, saves);
    };
    ScriptRunner r(hooks, ScriptOptions{});
    return r.runSource(source, "t.script");
}

}  // namespace

TEST(ScriptRun, ScreenshotsShowTheGameAtTheirLineAndAClosedWindowEndsTheRun) {
    Seen d;
    // The shot is taken at its line: the press after it is not in the picture,
    // and a shot on the last line is taken too.
    EXPECT_EQ(
        runOn(d, "launch\nframes 1\npress BumpButton\nscreenshot a.png\npress BumpButton\nscreenshot b.png"),
        0);
    ASSERT_EQ(d.shots.size(), 2u);
    EXPECT_EQ(d.shots[0], std::make_pair(std::string("a.png"), 1));
    EXPECT_EQ(d.shots[1], std::make_pair(std::string("b.png"), 2));

    testing::internal::CaptureStderr();
    EXPECT_EQ(runOn(d, "launch\nframes 1\nscreenshot a.png\n", -1, false), 1) << "a shot not saved fails";
    EXPECT_EQ(runOn(d, "launch\nwait 600\nexpect scene Menu\n", 10), 1) << "closed mid-wait: the run fails";
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(d.frames, 10) << "the run stops at the frame the window closed";
    EXPECT_NE(err.find("could not be saved"), std::string::npos) << err;
    EXPECT_NE(err.find("t.script:2: the game was closed before the script ended"), std::string::npos) << err;
}
