// The settings file: good lines apply, bad lines say where and what and keep
// the default, and the file of defaults reads back as the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/Settings.h"
#include "engine/prefs/Prefs.h"
#include "tests/unit/prefs/TempDir.h"

using engine::Settings;

namespace {

// Writes small settings files into a temporary folder, loads them and checks both parts of the
// result: the settings and the list of problems. A line that cannot be used adds a problem and
// leaves the other lines in force. loadText overwrites the same settings.ini on each call, so one
// folder serves a whole table of cases and messages can be compared with a known path. The last
// tests cover the written defaults, the default paths and the process-wide settings; those that
// change the environment or the process put it back.
Settings::Loaded loadText(const testutil::TempDir& dir, const std::string& text) {
    const std::string path = dir / "settings.ini";
    testutil::writeFile(path, text);
    return Settings::load(path);
}

// A Settings built without a file carries the defaults, so a changed default has to be changed
// here too.
TEST(Settings, DefaultsAreTheDocumentedOnes) {
    const Settings s;
    EXPECT_EQ(s.storeUrl, "https://play.example.com/store/apps/details?id=com.studio.sniper");
    EXPECT_EQ(s.developerUrl, "https://play.example.com/store/apps/developer?id=Studio");
    EXPECT_EQ(s.privacyUrl, "https://studio.example.com/privacy");
    EXPECT_EQ(s.packageId, "com.studio.sniper");
    EXPECT_TRUE(s.promotedPackages.empty());
    EXPECT_TRUE(s.installedApps.empty());
    EXPECT_EQ(s.probeUrl, "");
    EXPECT_EQ(s.currentVersion, 1);
    EXPECT_EQ(s.newVersion, 1);
    EXPECT_EQ(s.autoAddTime, 3);
    EXPECT_FALSE(s.debugKeys);
    EXPECT_EQ(s.frontEnd, "sniper");
    EXPECT_EQ(s.frameCap, -1);  // the display's refresh rate
    EXPECT_TRUE(s.pauseOnFocusLoss);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(s.windowHeight, 720);
}

// Having no file is the normal case and stays silent, unlike a folder or device at that path,
// which is reported.
TEST(Settings, AMissingFileIsNoProblem) {
    const auto loaded = Settings::load("/nonexistent/folder/settings.ini");
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_EQ(loaded.settings.windowWidth, 1280);
}

struct GoodLine {
    const char* line;
    // A predicate and not an expected value, since the fields under test have different types.
    std::function<bool(const Settings&)> holds;
};

TEST(Settings, GoodLinesApply) {
    const GoodLine lines[] = {
        {"storeUrl = https://x.test/a?b=c#frag",
         [](auto& s) { return s.storeUrl == "https://x.test/a?b=c#frag"; }},
        {"privacyUrl=\"https://p.test/ with spaces \"",
         [](auto& s) { return s.privacyUrl == "https://p.test/ with spaces "; }},
        {"packageId = \"say \\\"hi\\\" \\\\o/\"", [](auto& s) { return s.packageId == "say \"hi\" \\o/"; }},
        {"probeUrl =", [](auto& s) { return s.probeUrl.empty(); }},
        {"probeUrl = \"\"", [](auto& s) { return s.probeUrl.empty(); }},
        {"promotedPackages = com.a, com.b ,com.c",
         [](auto& s) {
             // Spaces around the commas are dropped.
             return s.promotedPackages == std::vector<std::string>{"com.a", "com.b", "com.c"};
         }},
        {"installedApps = \"com.a,,com.b,\"",
         [](auto& s) {
             // Empty entries are dropped, both between two commas and after the last one.
             return s.installedApps == std::vector<std::string>{"com.a", "com.b"};
         }},
        {"installedApps = ", [](auto& s) { return s.installedApps.empty(); }},
        {"  newVersion   =   2  ", [](auto& s) { return s.newVersion == 2; }},
        {"currentVersion = -3", [](auto& s) { return s.currentVersion == -3; }},
        {"autoAddTime = +5", [](auto& s) { return s.autoAddTime == 5; }},
        {"windowWidth = \"1920\"", [](auto& s) { return s.windowWidth == 1920; }},
        {"debugKeys = true", [](auto& s) { return s.debugKeys; }},
        {"debugKeys = YES", [](auto& s) { return s.debugKeys; }},
        {"pauseOnFocusLoss = off", [](auto& s) { return !s.pauseOnFocusLoss; }},
        {"fullscreen = 1", [](auto& s) { return s.fullscreen; }},
        {"frontEnd = rifle", [](auto& s) { return s.frontEnd == "rifle"; }},
        {"frameCap = 30\r", [](auto& s) { return s.frameCap == 30; }},  // a file saved with CRLF
        {"\tframeCap\t=\t0", [](auto& s) { return s.frameCap == 0; }},
    };
    testutil::TempDir dir;
    for (const GoodLine& g : lines) {
        SCOPED_TRACE(g.line);
        const auto loaded = loadText(dir, std::string("# comment\n\n") + g.line + "\n");
        // The message after << is evaluated only when the check fails, and then problems has a
        // front element.
        EXPECT_TRUE(loaded.problems.empty()) << loaded.problems.front();
        EXPECT_TRUE(g.holds(loaded.settings));
    }
}

struct BadLine {
    const char* line;
    const char* says;  // a piece of the message
};

TEST(Settings, BadLinesNameTheFileAndLineAndKeepTheDefault) {
    // Numbers are taken whole or not at all: "12px" and "1.5" do not become 12 and 1. A key that
    // is wrong only in its case gets a hint with the right spelling, while windowSize is simply
    // unknown. frameCap has its own limit because -1 and 0 both carry a meaning, so -2 is the
    // first value refused.
    const BadLine lines[] = {
        {"windowWidth 1920", "no '='"},
        {"= 5", "no setting name"},
        {"windowSize = 3", "unknown setting 'windowSize'"},
        {"WindowWidth = 3", "did you mean 'windowWidth'"},
        {"windowWidth = wide", "expected a whole number"},
        {"windowWidth = 12px", "expected a whole number"},
        {"windowWidth = 1.5", "expected a whole number"},
        {"windowWidth =", "expected a whole number"},
        {"windowWidth = 99999999999", "out of range"},
        {"windowWidth = 0", "above 0"},
        {"frameCap = -2", "-1 (the display's refresh rate), 0 (no cap) or more"},
        {"autoAddTime = 0", "above 0"},
        {"fullscreen = maybe", "expected true or false"},
        {"frontEnd = shotgun", "sniper or rifle"},
        {"storeUrl = \"https://unterminated", "no closing"},
        {"storeUrl = \"a\"b\"", "must be written"},
    };
    testutil::TempDir dir;
    const Settings defaults;
    for (const BadLine& b : lines) {
        SCOPED_TRACE(b.line);
        // The bad line is line 3, between two good ones that still apply.
        const auto loaded =
            loadText(dir, std::string("# header\nnewVersion = 5\n") + b.line + "\ncurrentVersion = 4\n");
        // An ASSERT, because problems[0] is read next.
        ASSERT_EQ(loaded.problems.size(), 1u);
        const std::string& msg = loaded.problems[0];
        EXPECT_EQ(msg.rfind(dir / "settings.ini:3: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(b.says), std::string::npos) << msg;
        // The good lines before and after the bad one both apply, so a problem neither ends the
        // load nor undoes earlier lines.
        EXPECT_EQ(loaded.settings.newVersion, 5);
        EXPECT_EQ(loaded.settings.currentVersion, 4);
        // These fields are compared for every case, whichever key the bad line names, so a value
        // landing in the wrong field shows up too.
        EXPECT_EQ(loaded.settings.windowWidth, defaults.windowWidth);
        EXPECT_EQ(loaded.settings.frameCap, defaults.frameCap);
        EXPECT_EQ(loaded.settings.fullscreen, defaults.fullscreen);
        EXPECT_EQ(loaded.settings.frontEnd, defaults.frontEnd);
        EXPECT_EQ(loaded.settings.storeUrl, defaults.storeUrl);
    }
}

TEST(Settings, SeveralProblemsAreAllReportedWithTheirLines) {
    testutil::TempDir dir;
    const auto loaded =
        loadText(dir, "fullscreen = true\nbogus\n\n# note\nframeCap = x\nwindowHeight = 600\n");
    ASSERT_EQ(loaded.problems.size(), 2u);
    EXPECT_NE(loaded.problems[0].find(":2: "), std::string::npos) << loaded.problems[0];
    EXPECT_NE(loaded.problems[1].find(":5: "), std::string::npos) << loaded.problems[1];
    // The message also tells which value stays in force.
    EXPECT_NE(loaded.problems[1].find("default -1 is kept"), std::string::npos) << loaded.problems[1];
    EXPECT_TRUE(loaded.settings.fullscreen);
    EXPECT_EQ(loaded.settings.windowHeight, 600);
}

TEST(Settings, AByteOrderMarkIsSkippedAndAKeyGivenTwiceNamesBothLines) {
    testutil::TempDir dir;
    // The first three bytes are the UTF-8 byte order mark. Left in place they would become part of
    // the first key, and windowWidth would be unknown.
    auto loaded = loadText(dir, "\xEF\xBB\xBFwindowWidth = 800\nframeCap = 30\n# again\nframeCap = 50\n");
    ASSERT_EQ(loaded.problems.size(), 1u) << loaded.problems.front();
    EXPECT_EQ(loaded.problems[0],
              dir / "settings.ini:4: frameCap is given twice, on lines 2 and 4; line 4 counts");
    EXPECT_EQ(loaded.settings.windowWidth, 800) << "the first key reads past the mark";
    EXPECT_EQ(loaded.settings.frameCap, 50);

    // A second line that cannot be used leaves the first one's value, and says so.
    loaded = loadText(dir, "frameCap = 30\nframeCap = fast\n");
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_NE(
        loaded.problems[0].find(":2: frameCap: expected a whole number, found \"fast\"; the value of line 1 "
                                "is kept"),
        std::string::npos)
        << loaded.problems[0];
    // The fallback is the earlier line's 30, not the default of -1.
    EXPECT_EQ(loaded.settings.frameCap, 30);
}

// /dev/zero yields bytes without end, so a loader that read up to the end of the file would not
// return. Such a path has to be refused before its contents are read.
TEST(Settings, AFolderOrADeviceIsNoSettingsFile) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir / "settings.ini");
    for (const std::string& path : {std::string(dir / "settings.ini"), std::string("/dev/zero")}) {
        const auto loaded = Settings::load(path);
        ASSERT_EQ(loaded.problems.size(), 1u) << path;
        // The path is followed directly by the reason, with no line number, since the problem is
        // the path itself and not a line.
        EXPECT_EQ(loaded.problems[0].rfind(path + ": is ", 0), 0u) << loaded.problems[0];
        EXPECT_NE(loaded.problems[0].find("every setting keeps its default"), std::string::npos);
    }
    EXPECT_NE(Settings::load(dir / "settings.ini").problems[0].find("is a folder"), std::string::npos);
}

TEST(Settings, MessagesEscapeWhatCannotBePrintedAndShortenLongValues) {
    struct Case {
        // A std::string and not a const char*, because one case holds a zero byte that would end a
        // C string early.
        std::string line;
        const char* says;
    };
    // The length 14 is given by hand so that the zero byte and the b behind it are kept: 8 for the
    // key, 3 for " = ", 3 for the value. Control bytes and bytes that are not valid UTF-8 appear
    // as \x and two hex digits, while valid Chinese passes unchanged. The 5000 x's are cut and
    // their full length is named.
    const Case cases[] = {
        {"frontEnd = ri\x1b[2Jfle", "found \"ri\\x1b[2Jfle\""},
        {std::string("frontEnd = a\0b", 14), "found \"a\\x00b\""},
        {"frontEnd = \xff\xfe", "found \"\\xff\\xfe\""},
        {"frontEnd = 步枪", "found \"步枪\""},  // Chinese is printable
        {"bell\x07 = 1", "unknown setting 'bell\\x07'"},
        {"frontEnd = " + std::string(5000, 'x'), "xxx... (5000 bytes)\""},
    };
    testutil::TempDir dir;
    for (const Case& c : cases) {
        const auto loaded = loadText(dir, c.line + "\n");
        ASSERT_EQ(loaded.problems.size(), 1u) << c.line;
        const std::string& msg = loaded.problems[0];
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        EXPECT_LT(msg.size(), 400u) << "a long value is shortened";
        // Without the cast, bytes of Chinese text would be negative where char is signed, count as
        // below 0x20 and fail the check.
        for (char ch : msg) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << msg;
    }
}

TEST(Settings, TheFileOfDefaultsListsEveryKeyAndReadsBackAsTheDefaults) {
    testutil::TempDir dir;
    // The folder "sub" does not exist yet, so writeDefaults has to create it.
    const std::string path = dir / "sub/settings.ini";
    ASSERT_EQ(Settings::writeDefaults(path), "");
    const std::string text = testutil::readFile(path);
    // The leading newline makes the key start its line, so a key behind a comment sign or inside a
    // longer name does not count. The list is kept by hand and a new setting has to be added to
    // it.
    for (const char* key :
         {"storeUrl", "developerUrl", "privacyUrl", "packageId", "promotedPackages", "installedApps",
          "probeUrl", "currentVersion", "newVersion", "autoAddTime", "debugKeys", "frontEnd", "frameCap",
          "pauseOnFocusLoss", "fullscreen", "windowWidth", "windowHeight"})
        EXPECT_NE(text.find(std::string("\n") + key + " = "), std::string::npos) << key;
    EXPECT_NE(text.find("energy regeneration period, in minutes"), std::string::npos);

    auto loaded = Settings::load(path);
    EXPECT_TRUE(loaded.problems.empty()) << loaded.problems.front();
    const Settings d;
    EXPECT_EQ(loaded.settings.storeUrl, d.storeUrl);
    EXPECT_EQ(loaded.settings.promotedPackages, d.promotedPackages);
    EXPECT_EQ(loaded.settings.windowWidth, d.windowWidth);
    EXPECT_EQ(loaded.settings.pauseOnFocusLoss, d.pauseOnFocusLoss);

    // An edited value with a list survives the same round.
    testutil::writeFile(path, text + "\npromotedPackages = com.x.one, com.x.two\n");
    // The file now holds promotedPackages twice, once from the defaults and once from the added
    // line. The later one counts, so the list read back is the edited one.
    loaded = Settings::load(path);
    EXPECT_EQ(loaded.settings.promotedPackages, (std::vector<std::string>{"com.x.one", "com.x.two"}));
}

TEST(Settings, TheDefaultPathsFollowXdgAndSitSideBySide) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the text getenv returned. After this `old`
    // only tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(engine::defaultPrefsPath(), "/data/home/sniper/prefs.sqlite");
    EXPECT_EQ(engine::defaultSettingsPath(), "/data/home/sniper/settings.ini");
    // A relative path is not accepted, so the location falls back to .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    // Without a HOME there is no known folder to compare with, so the check is skipped.
    if (home && home[0]) {
        EXPECT_EQ(engine::defaultSettingsPath(), std::string(home) + "/.local/share/sniper/settings.ini");
    }
    // The environment is shared by the whole process. A variable that was unset is unset again and
    // not left as an empty string.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(Settings, TheProcessWideSettingsCanBeReplaced) {
    Settings s;
    s.frontEnd = "rifle";
    engine::setSettings(s);
    EXPECT_EQ(engine::settings().frontEnd, "rifle");
    // Checks a second replacement and also leaves the defaults for the tests that follow in this
    // process.
    engine::setSettings(Settings{});
    EXPECT_EQ(engine::settings().frontEnd, "sniper");
}

}  // namespace
