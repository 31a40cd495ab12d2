// sniper: the game. Opens a window and plays, or plays a scripted session
// headless (see --help).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/FrameDriver.h"
#include "engine/app/Runtime.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/Language.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/host/HostBridge.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/KeyboardFocus.h"
#include "scenes/Game.h"
#include "scenes/ScriptHooks.h"
#if __has_include("engine/render/WindowDriver.h")
#include "engine/render/WindowDriver.h"
// Defined only when the window driver's header is in the tree. Without it runScript keeps the
// driver its hooks came with, and play refuses with exit code 1.
#define SNIPER_HAS_WINDOW 1
#endif

namespace {

const char* kHelp = R"(usage: sniper [options]

Plays the game in a window, or a scripted session headless.

options:
  --headless             no window, no audio device, a fixed frame rate
  --script FILE          play the scripted session FILE and report its expectations
  --prefs PATH           the progress store (default: $XDG_DATA_HOME/sniper/prefs.sqlite;
                         with --script, a temporary store)
  --settings PATH        the settings file (default: settings.ini beside the store)
  --seed N               seed of the random source (default 1)
  --fps N                frames a second of a scripted run, headless or in a window: each
                         frame moves the game on 1/N s (default 60); free play ignores it
  --front-end NAME       sniper (default) or rifle: which shooting front end missions carry
  --language CODE        zh (default) or en: the language of the game's texts, over the
                         settings file's
  --help                 this text

A scripted session exits 0 when every expectation held and every command ran.
)";

// What the command line said, before the settings file is read. An empty string means the option
// was not given, which is how the later steps know to use a default or leave the file's value
// alone.
struct Options {
    bool headless = false;
    std::string script, prefs, settings, frontEnd, language;
    uint32_t seed = 1;
    int fps = 60;
};

// Writes `out` only on success, so a refused text leaves the caller's number as it was. Both
// bounds are allowed values.
bool parseNumber(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // The empty text needs its own test: strtol reads it as 0 and stops at its end, so "" would
    // otherwise pass for seed 0. `*end` catches trailing characters, as in "60x", where it points
    // at the x.
    if (!*text || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Returns false (after saying why) when the command line is wrong.
bool parseArgs(int argc, char** argv, Options& o, bool& help) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` on to the value, so the loop's own ++i then steps past it. The next argument
        // is taken whatever it looks like: after "--script --headless" the script is named
        // "--headless".
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "sniper: %s needs a value (see --help)\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        long n = 0;
        // Parsing goes on after this, so a wrong option later in the line still ends in an error
        // instead of the help text.
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            const char* v = value("--script");
            if (!v) return false;
            o.script = v;
        } else if (a == "--prefs") {
            const char* v = value("--prefs");
            if (!v) return false;
            o.prefs = v;
        } else if (a == "--settings") {
            const char* v = value("--settings");
            if (!v) return false;
            o.settings = v;
        } else if (a == "--seed" || a == "--fps") {
            const char* v = value(a.c_str());
            if (!v) return false;
            // The seed's limit is the largest uint32_t, so the cast below loses nothing. The frame
            // rate runs from 1 to 1000; 0 is refused because a scripted frame lasts 1/N s.
            long hi = a == "--seed" ? 4294967295L : 1000;
            if (!parseNumber(v, a == "--seed" ? 0 : 1, hi, n)) {
                std::fprintf(stderr, "sniper: %s takes a whole number, not '%s'\n", a.c_str(), v);
                return false;
            }
            if (a == "--seed")
                o.seed = static_cast<uint32_t>(n);
            else
                o.fps = static_cast<int>(n);
        } else if (a == "--front-end") {
            const char* v = value("--front-end");
            if (!v) return false;
            if (std::strcmp(v, "sniper") != 0 && std::strcmp(v, "rifle") != 0) {
                std::fprintf(stderr, "sniper: --front-end is sniper or rifle, not '%s'\n", v);
                return false;
            }
            o.frontEnd = v;
        } else if (a == "--language") {
            const char* v = value("--language");
            if (!v) return false;
            // Parsed only to check the code. The text itself is kept, since the settings hold the
            // language as a string.
            engine::Language lang;
            if (!engine::parseLanguage(v, lang)) {
                std::fprintf(stderr, "sniper: --language is zh or en, not '%s'\n", v);
                return false;
            }
            o.language = v;
        } else {
            std::fprintf(stderr, "sniper: unknown option '%s' (see --help)\n", a.c_str());
            return false;
        }
    }
    return true;
}

// Puts the settings in force for the whole process. It has to run before play or runScript, which
// both take their window options from engine::settings().
void loadSettings(const Options& o) {
    std::string path = o.settings.empty() ? engine::defaultSettingsPath() : o.settings;
    auto loaded = engine::Settings::load(path);
    // Problems in the file are reported but do not stop the game; it goes on with the settings
    // that load returned.
    for (auto& p : loaded.problems) std::fprintf(stderr, "sniper: %s\n", p.c_str());
    // Applied after the load so that the command line wins over the file.
    if (!o.frontEnd.empty()) loaded.settings.frontEnd = o.frontEnd;
    if (!o.language.empty()) loaded.settings.language = o.language;
    engine::setSettings(loaded.settings);
}

int runScript(const Options& o) {
    engine::ScriptHooks hooks = scenes::scriptHooks();
    if (!o.headless) {
#ifdef SNIPER_HAS_WINDOW
        // Runs when the script runner asks for a driver. A window that fails to open is no error
        // here: the session carries on headless, where play would give up.
        hooks.makeDriver = []() -> std::unique_ptr<engine::FrameDriver> {
            std::string error;
            auto w =
                engine::WindowDriver::open(engine::WindowOptions::fromSettings(engine::settings()), &error);
            if (!w) {
                std::fprintf(stderr, "sniper: no window (%s); playing headless\n", error.c_str());
                return std::make_unique<engine::HeadlessDriver>();
            }
            return w;
        };
#endif
    }
    // Buttons work from the keyboard in scripted runs as in play.
    hooks.launch = [launch = hooks.launch](engine::Runtime& rt) {
        // `launch` is a copy of the hook taken before it was replaced; calling hooks.launch here
        // would call this lambda again. The test matters because calling an empty std::function
        // throws.
        if (launch) launch(rt);
        engine::render::runKeyboardFocus(rt);
    };
    engine::ScriptOptions so;
    // Passed on even when empty, unlike in play, so a script without --prefs never falls back to
    // the player's own store.
    so.prefsPath = o.prefs;
    so.seed = o.seed;
    so.fps = o.fps;
    engine::ScriptRunner runner(hooks, so);
    return runner.runFile(o.script);
}

int play(const Options& o) {
#ifdef SNIPER_HAS_WINDOW
    engine::Prefs::install(engine::SqlitePrefs::open(o.prefs.empty() ? engine::defaultPrefsPath() : o.prefs));
    // The language chosen in the settings panels holds for the next game (a
    // scripted run changes nothing on disk).
    engine::setLanguageFile(o.settings.empty() ? engine::defaultSettingsPath() : o.settings);
    std::string error;
    engine::WindowOptions wo = engine::WindowOptions::fromSettings(engine::settings());
    auto window = engine::WindowDriver::open(wo, &error);
    if (!window) {
        std::fprintf(stderr, "sniper: cannot open a window: %s\nsniper: %s\n", error.c_str(),
                     engine::WindowDriver::whatToTry().c_str());
        return 1;
    }
    // Declared after the window, so it is destroyed first, while the window still exists.
    engine::Runtime rt;
    // Registered before the launch below, so that scenes loaded from there on are covered from the
    // first.
    rt.scenes().onSceneLoaded([](engine::Scene&) { engine::Prefs::flush(); });
    rt.endOfFrame = [] {
        engine::Prefs::tick();
        engine::hostBridge().tick();
    };
    scenes::LaunchOptions lo;
    lo.seed = o.seed;
    lo.headless = false;
    scenes::launch(rt, lo);
    engine::render::runKeyboardFocus(rt);
    window->run(rt);
    // Saves what changed after the last scene load, the other point where this function flushes.
    engine::Prefs::flush();
    return 0;
#else
    (void)o;
    std::fprintf(stderr, "sniper: this build has no window; use --headless --script FILE\n");
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool help = false;
    // Exit code 2 means a wrong command line, 1 that the game could not start or its store is in
    // use. A script's own result is returned as it is.
    if (!parseArgs(argc, argv, o, help)) return 2;
    // Answered before loadSettings, so asking for help reads no settings file.
    if (help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    loadSettings(o);
    if (o.headless && o.script.empty()) {
        std::fprintf(stderr, "sniper: --headless plays only a --script\n");
        return 2;
    }
    try {
        // The script's name alone picks the mode, so --script "" counts as no script and opens the
        // game for play.
        return o.script.empty() ? play(o) : runScript(o);
    } catch (const engine::StoreInUse& e) {
        std::fprintf(stderr, "sniper: %s\n", e.what());
        return 1;
    }
}
