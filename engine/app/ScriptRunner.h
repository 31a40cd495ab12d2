#pragma once
// Scripted sessions: a text file of commands, one a line, that plays the game
// as a tester would (launch, wait, press buttons, aim, set the clock) and
// records expectations. `sniper --headless --script FILE` runs one; the run
// ends with "expectations: N passed, M failed" and fails when M > 0 or a
// command could not run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class Object;
class FrameDriver;

// What the game lends the runner: how to start a process, and the marksman
// that turns the active view onto a person.
struct ScriptHooks {
    // Starts the game (first scene) on a fresh runtime.
    std::function<void(Runtime&)> launch;
    // Turns the active view so its aim ray passes through `part` ("head" or
    // "body") of `person`; called before every frame while an aim holds.
    // False when there is no view that can aim.
    std::function<bool(Object& person, const std::string& part)> aim;
    std::function<void()> aimOff;
    // Does the active view's aim ray meet `person` first, nothing between?
    std::function<bool(Object& person)> aimed;
    // Makes the frame driver (headless or a window).
    std::function<std::unique_ptr<FrameDriver>()> makeDriver;
};

struct ScriptOptions {
    std::string prefsPath;  // empty: a temporary store, removed at the end
    uint32_t seed = 1;
    int fps = 60;
};

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;  // quotes removed
    std::string text;                // as written, for messages
};

// Splits a script into command lines. Reports every malformed line (unknown
// command, wrong arguments, unknown operator) as "FILE:LINE: what is wrong".
std::vector<ScriptLine> parseScript(const std::string& source, const std::string& fileName,
                                    std::vector<std::string>& errors);

class ScriptRunner {
public:
    ScriptRunner(ScriptHooks hooks, ScriptOptions options);
    ~ScriptRunner();

    // Runs a script file; returns the process exit code (0 when all passed).
    int runFile(const std::string& path);
    int runSource(const std::string& source, const std::string& fileName);

    int passed() const { return passed_; }
    int failed() const { return failed_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace engine
