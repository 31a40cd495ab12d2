#include "engine/app/ScriptRunner.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/app/FrameDriver.h"
#include "engine/app/Runtime.h"
#include "engine/core/Value.h"
#include "engine/host/AppExit.h"
#include "engine/host/Clock.h"
#include "engine/host/DateText.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/StaticFields.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"

namespace engine {

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

namespace {

const std::set<std::string> kOps = {"==", "!=", "<", "<=", ">", ">="};

// The longest stretch one line may play: a day of game time, or as many
// frames. A larger number is a typo that would hang the run, not a test.
constexpr double kMaxSeconds = 24 * 60 * 60;
constexpr long kMaxFrames = 10'000'000;

// A number of seconds: finite, within a day, above 0 (or 0 itself when
// `zeroOk`). Empty when the word is one; else what is wrong.
std::string secondsProblem(const std::string& word, bool zeroOk, const char* what) {
    char* end = nullptr;
    double s = std::strtod(word.c_str(), &end);
    bool number = !word.empty() && *end == '\0' && std::isfinite(s);
    if (!number || s < 0 || (!zeroOk && s == 0)) return "'" + word + "' is not " + what;
    if (s > kMaxSeconds) return "'" + word + "' seconds is more than a day";
    return "";
}

// Reads a number of seconds a check above has let through.
double secondsOf(const std::string& word) {
    return std::strtod(word.c_str(), nullptr);
}

// A number of frames: digits only, at most kMaxFrames.
std::string framesProblem(const std::string& word) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
        return "'" + word + "' is not a whole number of frames";
    if (word.size() > 18 || std::stol(word) > kMaxFrames)
        return "'" + word + "' frames is more than " + std::to_string(kMaxFrames);
    return "";
}

// Splits a line into words; "double quoted" words keep their spaces; `#`
// outside quotes starts a comment. False on an unclosed quote.
bool splitWords(const std::string& line, std::vector<std::string>& out) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    w += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                w += line[i++];
            }
            if (!closed) return false;
            out.push_back(w);
        } else {
            std::string w;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
            out.push_back(w);
        }
    }
    return true;
}

// Checks a condition's words (after `expect` or `until`), returns an error or "".
std::string checkCondition(const std::vector<std::string>& w, size_t at, bool allowTimeout) {
    size_t n = w.size() - at;
    if (n == 0) return "a condition is missing";
    const std::string& kind = w[at];
    auto tail = [&](size_t needed) -> std::string {
        size_t extra = n - needed;
        if (n < needed) return "'" + kind + "' needs " + std::to_string(needed - 1) + " more word(s)";
        if (extra > (allowTimeout ? 1u : 0u)) return "too many words after the condition";
        if (extra == 1) {
            if (auto e = secondsProblem(w.back(), false, "a number of seconds"); !e.empty())
                return "the time limit: " + e;
        }
        return "";
    };
    auto opAt = [&](size_t k) -> std::string {
        if (at + k < w.size() && !kOps.count(w[at + k]))
            return "'" + w[at + k] + "' is not one of == != < <= > >=";
        return "";
    };
    if (kind == "scene") return tail(2);
    if (kind == "pref" || kind == "flag" || kind == "field" || kind == "fill") {
        if (n < 4) return "'" + kind + "' needs NAME OP VALUE";
        if (auto e = opAt(2); !e.empty()) return e;
        return tail(4);
    }
    if (kind == "active" || kind == "enabled") {
        if (n < 3) return "'" + kind + "' needs NAME true|false";
        if (w[at + 2] != "true" && w[at + 2] != "false") return "'" + kind + "' takes true or false";
        return tail(3);
    }
    if (kind == "text") {
        if (n < 4) return "'text' needs NAME == \"...\"";
        if (w[at + 2] != "==" && w[at + 2] != "!=") return "'text' compares with == or !=";
        return tail(4);
    }
    if (kind == "timescale") {
        if (n < 3) return "'timescale' needs OP VALUE";
        if (auto e = opAt(1); !e.empty()) return e;
        return tail(3);
    }
    if (kind == "aimed") return tail(2);
    if (kind == "host-called") {
        if (n == 2) return "";
        if (allowTimeout && (n == 3 || n == 5))
            return n == 3 ? tail(2) : (opAt(2).empty() ? tail(4) : opAt(2));
        if (n >= 4) {
            if (auto e = opAt(2); !e.empty()) return e;
            return tail(4);
        }
        return "'host-called' takes METHOD [OP COUNT]";
    }
    return "unknown condition '" + kind + "'";
}

std::string checkLine(const std::vector<std::string>& w) {
    const std::string& c = w[0];
    size_t n = w.size();
    auto exactly = [&](size_t k, const char* usage) -> std::string {
        return n == k ? "" : std::string("usage: ") + usage;
    };
    if (c == "launch" || c == "quit") return exactly(1, c == "launch" ? "launch" : "quit");
    if (c == "wait") {
        if (n != 2) return "usage: wait SECONDS";
        return secondsProblem(w[1], true, "a number of seconds");
    }
    if (c == "frames") {
        if (n != 2) return "usage: frames N";
        return framesProblem(w[1]);
    }
    if (c == "until") return checkCondition(w, 1, true);
    if (c == "expect") return checkCondition(w, 1, false);
    if (c == "press") return exactly(2, "press NAME");
    if (c == "call") {
        if (n != 2 && n != 3) return "usage: call Class.Operation [ARG]";
        return w[1].find('.') == std::string::npos ? "'" + w[1] + "' is not Class.Operation" : "";
    }
    if (c == "key") {
        if (n != 2) return "usage: key K";
        return keyFromName(w[1]) ? "" : "unknown key '" + w[1] + "'";
    }
    if (c == "axis") {
        if (n != 4) return "usage: axis AREA AXIS VALUE";
        return Value::parse(w[3]).asFloat() ? "" : "'" + w[3] + "' is not a number";
    }
    if (c == "slider") {
        if (n != 3) return "usage: slider NAME VALUE";
        return Value::parse(w[2]).asFloat() ? "" : "'" + w[2] + "' is not a number";
    }
    if (c == "aim") {
        if (n == 2) return "";
        if (n == 3 && (w[2] == "head" || w[2] == "body")) return "";
        return "usage: aim NAME [head|body] | aim off";
    }
    if (c == "pref") {
        if (n == 2 && w[1] == "erase-all") return "";
        if (n == 5 && w[1] == "set") {
            if (w[3] != "int" && w[3] != "float" && w[3] != "text")
                return "the kind must be int, float or text";
            if (w[3] == "int" && !Value::parse(w[4]).asInt()) return "'" + w[4] + "' is not a whole number";
            if (w[3] == "float" && !Value::parse(w[4]).asFloat()) return "'" + w[4] + "' is not a number";
            return "";
        }
        return "usage: pref set KEY int|float|text VALUE | pref erase-all";
    }
    if (c == "set") {
        if (n == 4 && (w[1] == "flag" || w[1] == "field")) return "";
        return "usage: set flag|field Class.member VALUE";
    }
    if (c == "clock") {
        if (n == 4 && w[1] == "set")
            return parseIsoDateTime(w[2] + " " + w[3]) ? "" : "usage: clock set YYYY-MM-DD HH:MM:SS";
        if (n == 3 && w[1] == "advance")
            return parseDuration(w[2]) ? "" : "'" + w[2] + "' is not a duration like 90s, 7m, 24h";
        return "usage: clock set YYYY-MM-DD HH:MM:SS | clock advance D";
    }
    if (c == "screenshot") return exactly(2, "screenshot PATH");
    return "unknown command '" + c + "'";
}

}  // namespace

std::vector<ScriptLine> parseScript(const std::string& source, const std::string& file,
                                    std::vector<std::string>& errors) {
    std::vector<ScriptLine> out;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> words;
        if (!splitWords(line, words)) {
            errors.push_back(file + ":" + std::to_string(number) + ": a double quote is not closed");
            continue;
        }
        if (words.empty()) continue;
        if (auto e = checkLine(words); !e.empty()) {
            errors.push_back(file + ":" + std::to_string(number) + ": " + e);
            continue;
        }
        out.push_back({number, std::move(words), line});
    }
    return out;
}

// ---------------------------------------------------------------------------
// Running
// ---------------------------------------------------------------------------

struct ScriptRunner::Impl {
    ScriptHooks hooks;
    ScriptOptions options;
    std::string file;
    std::string prefsPath;
    std::string tempDir;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<FrameDriver> driver;
    Ref<Object> aimTarget;
    std::string aimPart;
    int passed = 0, failed = 0;
    long framesPlayed = 0;  // frames run by the whole script, over every launch

    // Thrown when a command cannot run: ends the run.
    struct Stop {
        std::string message;
    };

    // --- process --------------------------------------------------------------

    // The store file stays the one truth between processes: a quit closes it
    // (everything on disk) and opens it again, so that `pref set` between two
    // launches writes the same file the next process reads.
    void openStore() { Prefs::install(SqlitePrefs::open(prefsPath)); }
    void reopenStore() {
        Prefs::flush();
        openStore();
    }
    void closeStore() {
        Prefs::flush();
        Prefs::install(std::make_unique<MemoryPrefs>());
    }

    void launch() {
        if (runtime) quit();
        clearAppExit();
        runtime = std::make_unique<Runtime>();
        runtime->scenes().onSceneLoaded([](Scene&) { Prefs::flush(); });
        runtime->endOfFrame = [] {
            Prefs::tick();
            hostBridge().tick();
        };
        if (!driver) driver = hooks.makeDriver ? hooks.makeDriver() : std::make_unique<HeadlessDriver>();
        if (hooks.launch) hooks.launch(*runtime);
    }

    void endProcess() {
        aimTarget.reset();
        runtime.reset();
    }
    void quit() {
        endProcess();
        reopenStore();
    }

    void needProcess(const ScriptLine& l) {
        if (!runtime) throw Stop{"'" + l.words[0] + "' needs a running game: add 'launch' first"};
    }

    void frame() {
        if (aimTarget) {
            if (Object* o = aimTarget.get(); o && hooks.aim) hooks.aim(*o, aimPart);
        }
        driver->frame(*runtime, 1.f / static_cast<float>(options.fps));
        ++framesPlayed;
        // The game left of its own accord: the process ends as with `quit`.
        if (appExitRequested()) {
            clearAppExit();
            quit();
            return;
        }
        // The window closed, or the game was told to stop (SIGTERM, SIGINT):
        // the run ends here, as free play would, and says it did not finish.
        if (driver->quitRequested()) throw Stop{"the game was closed before the script ended"};
    }

    // --- lookups ----------------------------------------------------------------

    std::vector<Scene*> scenes() const {
        return runtime ? runtime->scenes().liveScenes() : std::vector<Scene*>{};
    }

    // "OBJECT/Class" or "Class": the live component; active ones first.
    Component* findComponent(const std::string& target, bool includeInactive = true) const {
        std::string objName, cls = target;
        if (auto slash = target.find('/'); slash != std::string::npos) {
            objName = target.substr(0, slash);
            cls = target.substr(slash + 1);
        }
        for (bool inactive : {false, true}) {
            if (inactive && !includeInactive) break;
            for (Scene* s : scenes()) {
                if (!objName.empty()) {
                    Object* o = inactive ? s->findIncludingInactive(objName) : s->find(objName);
                    if (o)
                        if (Component* c = o->getByClass(cls)) return c;
                } else if (Component* c = s->findComponentByClass(cls, inactive)) {
                    return c;
                }
            }
        }
        return nullptr;
    }

    // Splits "OBJECT/Class.member" into ("OBJECT/Class", "member").
    static bool splitMember(const std::string& target, std::string& comp, std::string& member) {
        auto dot = target.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) return false;
        comp = target.substr(0, dot);
        member = target.substr(dot + 1);
        return true;
    }

    const FieldInfo* findField(const std::string& target, Component** owner) const {
        std::string comp, member;
        if (!splitMember(target, comp, member)) return nullptr;
        Component* c = findComponent(comp);
        if (!c) return nullptr;
        if (owner) *owner = c;
        return c->members().findField(member);
    }

    // An object by name (active first), or the object a `Class.field` refers
    // to, or the object carrying component class NAME.
    Object* findObject(const std::string& name) const {
        for (Scene* s : scenes())
            if (Object* o = s->find(name)) return o;
        for (Scene* s : scenes())
            if (Object* o = s->findIncludingInactive(name)) return o;
        if (name.find('.') != std::string::npos) {
            std::string target = name;
            int index = 0;
            // "Class.list[3]" picks an entry of a list of references.
            if (auto br = target.find('['); br != std::string::npos && target.back() == ']') {
                index = std::atoi(target.substr(br + 1).c_str());
                target = target.substr(0, br);
            }
            if (const FieldInfo* f = findField(target, nullptr); f && f->object) return f->object(index);
        }
        if (Component* c = findComponent(name)) return &c->object();
        return nullptr;
    }

    Object& needObject(const std::string& name) const {
        Object* o = findObject(name);
        if (!o) throw Stop{"there is no object '" + name + "'"};
        return *o;
    }

    template <class W>
    W& needWidget(const std::string& name, const char* what) const {
        Object& o = needObject(name);
        W* w = o.get<W>();
        if (!w) throw Stop{"'" + name + "' has no " + what};
        return *w;
    }

    // --- conditions ---------------------------------------------------------------

    struct Outcome {
        bool holds;
        std::string actual;
    };

    Value prefValue(const std::string& key, const Value& expected) const {
        if (!Prefs::hasKey(key)) {
            // Absent: the default of the kind the script expects.
            if (std::holds_alternative<std::string>(expected.storage())) return Value(std::string());
            if (std::holds_alternative<float>(expected.storage())) return Value(0.f);
            return Value(0);
        }
        int i = Prefs::getInt(key, INT_MIN);
        if (i != INT_MIN || Prefs::getInt(key, INT_MAX) != INT_MAX) return Value(i);
        float f = Prefs::getFloat(key, NAN);
        if (!std::isnan(f)) return Value(f);
        return Value(Prefs::getString(key));
    }

    Outcome compare(const Value& actual, const std::string& op, const std::string& expectedWord) const {
        Value expected = Value::parse(expectedWord);
        auto r = compareValues(actual, op, expected);
        return {r.value_or(false), actual.asText()};
    }

    Outcome evaluate(const std::vector<std::string>& w, size_t at) {
        const std::string& kind = w[at];
        auto arg = [&](size_t k) -> const std::string& { return w[at + k]; };
        if (kind == "scene") {
            Scene* s = runtime ? runtime->scenes().active() : nullptr;
            std::string name = s ? s->name() : "none";
            return {name == arg(1), name};
        }
        if (kind == "pref") return compare(prefValue(arg(1), Value::parse(arg(3))), arg(2), arg(3));
        if (kind == "flag") {
            const StaticField* f = findStaticField(arg(1));
            if (!f) throw Stop{"there is no shared flag '" + arg(1) + "'"};
            return compare(f->get(), arg(2), arg(3));
        }
        if (kind == "field") {
            const FieldInfo* f = findField(arg(1), nullptr);
            if (!f) throw Stop{"there is no live field '" + arg(1) + "'"};
            return compare(f->get(), arg(2), arg(3));
        }
        if (kind == "active") {
            Object* o = findObject(arg(1));
            bool want = arg(2) == "true";
            bool is = o && o->activeInHierarchy();
            if (!o && want) return {false, "no such object"};
            return {is == want, is ? "true" : "false"};
        }
        if (kind == "enabled") {
            auto& b = needWidget<Button>(arg(1), "button");
            bool want = arg(2) == "true";
            return {b.interactable == want, b.interactable ? "true" : "false"};
        }
        if (kind == "text") {
            auto& t = needWidget<Text>(arg(1), "text");
            bool same = t.text == arg(3);
            return {arg(2) == "==" ? same : !same, "\"" + t.text + "\""};
        }
        if (kind == "fill") {
            auto& img = needWidget<Image>(arg(1), "image");
            return compare(Value(img.fillAmount), arg(2), arg(3));
        }
        if (kind == "timescale") return compare(Value(Time::timeScale()), arg(1), arg(2));
        if (kind == "aimed") {
            if (!hooks.aimed) throw Stop{"'aimed' needs a view that can aim"};
            Object& o = needObject(arg(1));
            bool yes = hooks.aimed(o);
            return {yes, yes ? "aimed" : "not aimed"};
        }
        if (kind == "host-called") {
            int count = 0;
            for (auto& c : hostBridge().calls())
                if (c.method == arg(1)) ++count;
            if (w.size() - at == 2) return {count >= 1, std::to_string(count) + " call(s)"};
            auto o = compare(Value(count), arg(2), arg(3));
            o.actual += " call(s)";
            return o;
        }
        throw Stop{"unknown condition '" + kind + "'"};
    }

    static std::string conditionText(const std::vector<std::string>& w, size_t from, size_t to) {
        std::string s;
        for (size_t i = from; i < to; ++i) s += (i > from ? " " : "") + w[i];
        return s;
    }

    void record(const ScriptLine& l, bool ok, const std::string& expected, const std::string& actual) {
        if (ok) {
            ++passed;
            return;
        }
        ++failed;
        std::fprintf(stderr, "%s:%d: expected %s, actual %s\n", file.c_str(), l.number, expected.c_str(),
                     actual.c_str());
    }

    // --- commands -------------------------------------------------------------------

    void run(const ScriptLine& l) {
        const auto& w = l.words;
        const std::string& c = w[0];
        if (c == "launch") return launch();
        if (c == "quit") return quit();
        if (c == "pref") {
            if (w[1] == "erase-all") return Prefs::deleteAll();
            if (w[3] == "int") Prefs::setInt(w[2], *Value::parse(w[4]).asInt());
            if (w[3] == "float") Prefs::setFloat(w[2], *Value::parse(w[4]).asFloat());
            if (w[3] == "text") Prefs::setString(w[2], w[4]);
            return;
        }
        if (c == "clock") {
            if (w[1] == "set") return localClock().setScripted(*parseIsoDateTime(w[2] + " " + w[3]));
            return localClock().advance(*parseDuration(w[2]));
        }
        if (c == "set" && w[1] == "flag") {
            const StaticField* f = findStaticField(w[2]);
            if (!f) throw Stop{"there is no shared flag '" + w[2] + "'"};
            if (!f->set(Value::parse(w[3]))) throw Stop{"'" + w[3] + "' does not fit " + w[2]};
            return;
        }
        // Between processes (after `quit`, or after the game left of its own
        // accord) the store and the absence of a scene can still be looked at.
        if (c == "expect" && !runtime && (w[1] == "scene" || w[1] == "pref")) {
            Outcome o = evaluate(w, 1);
            return record(l, o.holds, conditionText(w, 1, w.size()), o.actual);
        }
        needProcess(l);
        if (c == "wait") {
            long n = std::lround(secondsOf(w[1]) * options.fps);
            for (long i = 0; i < n && runtime; ++i) frame();
            return;
        }
        if (c == "frames") {
            long n = std::stol(w[1]);
            for (long i = 0; i < n && runtime; ++i) frame();
            return;
        }
        if (c == "until") return runUntil(l);
        if (c == "expect") {
            Outcome o = evaluate(w, 1);
            return record(l, o.holds, conditionText(w, 1, w.size()), o.actual);
        }
        if (c == "press") return press(w[1]);
        if (c == "call") return call(w[1], w.size() > 2 ? w[2] : std::string());
        if (c == "key") return Input::queueKeyTap(*keyFromName(w[1]));
        if (c == "axis") return Input::queueAxis(w[1], w[2], *Value::parse(w[3]).asFloat());
        if (c == "slider") {
            auto& s = needWidget<Slider>(w[1], "slider");
            s.setValue(*Value::parse(w[2]).asFloat());
            return;
        }
        if (c == "aim") return aim(w);
        if (c == "set" && w[1] == "field") {
            Component* owner = nullptr;
            const FieldInfo* f = findField(w[2], &owner);
            if (!f) throw Stop{"there is no live field '" + w[2] + "'"};
            if (!f->set(Value::parse(w[3]))) throw Stop{"'" + w[3] + "' does not fit " + w[2]};
            return;
        }
        if (c == "screenshot") {
            if (driver->screenshot(w[1])) return;
            if (driver->draws()) throw Stop{"the screenshot " + w[1] + " could not be saved"};
            std::fprintf(stderr, "%s:%d: no window: screenshot %s skipped\n", file.c_str(), l.number,
                         w[1].c_str());
            return;
        }
        throw Stop{"unknown command '" + c + "'"};
    }

    void runUntil(const ScriptLine& l) {
        const auto& w = l.words;
        // A trailing number after a complete condition is the time limit.
        size_t end = w.size();
        double limit = 30;
        if (checkCondition(std::vector<std::string>(w.begin(), w.end() - 1), 1, false).empty() &&
            w.size() > 2 && secondsProblem(w.back(), false, "").empty()) {
            limit = secondsOf(w.back());
            end = w.size() - 1;
        }
        std::vector<std::string> cond(w.begin(), w.begin() + static_cast<long>(end));
        long maxFrames = std::lround(limit * options.fps);
        Outcome o = evaluate(cond, 1);
        for (long i = 0; i < maxFrames && !o.holds; ++i) {
            frame();
            if (!runtime) break;
            o = evaluate(cond, 1);
        }
        if (o.holds) {
            ++passed;
            return;
        }
        record(l, false, conditionText(cond, 1, cond.size()) + " within " + std::to_string(limit) + " s",
               o.actual);
        throw Stop{"gave up waiting"};
    }

    void press(const std::string& name) {
        Object* o = findObject(name);
        Button* b = o ? o->get<Button>() : nullptr;
        if (!b) {
            // The component class NAME may sit on the button's object.
            if (Component* c = findComponent(name, false)) b = c->object().get<Button>();
        }
        if (!b) throw Stop{"there is no button '" + name + "'"};
        // A press a player could not make, or one nothing answers (its screen
        // has not started yet), would pass silently and test nothing.
        if (!b->isActiveAndEnabled()) throw Stop{"the button '" + name + "' is not active"};
        if (!b->interactable) throw Stop{"the button '" + name + "' is not interactable"};
        if (!b->hasListeners())
            throw Stop{"the button '" + name + "' has no handler yet (give its screen a frame)"};
        b->click();
    }

    void call(const std::string& target, const std::string& arg) {
        std::string comp, op;
        splitMember(target, comp, op);
        Component* c = findComponent(comp, false);
        if (!c) throw Stop{"there is no live " + comp};
        const OpInfo* info = c->members().findOp(op);
        if (!info) throw Stop{comp + " has no operation " + op};
        info->call(arg);
    }

    void aim(const std::vector<std::string>& w) {
        if (w[1] == "off") {
            aimTarget.reset();
            if (hooks.aimOff) hooks.aimOff();
            return;
        }
        Object& person = needObject(w[1]);
        aimPart = w.size() > 2 ? w[2] : "body";
        if (!hooks.aim || !hooks.aim(person, aimPart))
            throw Stop{"there is no view that can aim at '" + w[1] + "'"};
        aimTarget = Ref<Object>(&person);
    }
};

ScriptRunner::ScriptRunner(ScriptHooks hooks, ScriptOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->hooks = std::move(hooks);
    impl_->options = options;
    if (impl_->options.fps <= 0) impl_->options.fps = 60;
}

ScriptRunner::~ScriptRunner() {
    if (impl_->runtime) impl_->quit();
    if (!impl_->tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(impl_->tempDir, ec);
    }
}

int ScriptRunner::runFile(const std::string& path) {
    // A folder or a device (/dev/zero would be read for ever) is no script.
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::fprintf(stderr, "%s: is not a script file (a folder or a device)\n", path.c_str());
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the script\n", path.c_str());
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return runSource(ss.str(), path);
}

int ScriptRunner::runSource(const std::string& source, const std::string& fileName) {
    Impl& m = *impl_;
    m.file = fileName;
    std::vector<std::string> errors;
    auto lines = parseScript(source, fileName, errors);
    if (!errors.empty()) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::printf("expectations: 0 passed, 0 failed\n");
        return 2;
    }
    m.prefsPath = m.options.prefsPath;
    if (m.prefsPath.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sniper-script-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            std::fprintf(stderr, "%s: cannot make a temporary folder for the store\n", fileName.c_str());
            return 2;
        }
        m.tempDir = buf.data();
        m.prefsPath = m.tempDir + "/prefs.sqlite";
    }
    m.openStore();
    int code = 0;
    for (const ScriptLine& l : lines) {
        try {
            m.run(l);
        } catch (const Impl::Stop& s) {
            std::fprintf(stderr, "%s:%d: %s (in: %s)\n", fileName.c_str(), l.number, s.message.c_str(),
                         l.text.c_str());
            code = 1;
            break;
        }
    }
    m.endProcess();  // the script is over: no next process needs the store again
    m.closeStore();
    passed_ = m.passed;
    failed_ = m.failed;
    std::printf("played: %ld frames, %.2f s of real time in the game\n", m.framesPlayed,
                static_cast<double>(m.framesPlayed) / m.options.fps);
    std::printf("expectations: %d passed, %d failed\n", m.passed, m.failed);
    if (m.failed > 0) code = 1;
    return code;
}

}  // namespace engine
