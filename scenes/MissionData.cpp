/*
 * Reads a mission's TOML file into a MissionSpec, or refuses it with a "file:line: message" text.
 * loadMission() fetches the bytes and parseMission() parses them, then hands the root table to
 * readMission(), which fills the spec table by table through Reader and runs the cross checks
 * last, when all names are known. The reading and checking code reports a fault by throwing
 * Problem; parseMission() catches it and turns it into nullopt and the error text. findDataRoot()
 * and missionFilePath() stand apart and work out where the file of a given mission number lies.
 */
#include "scenes/MissionData.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

// Must come before the include: it makes toml::parse() return a result that can hold an error,
// which parseMission() tests, where the library would otherwise throw its own exception.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>
#include <glm/geometric.hpp>

#include "game/characters/BezierMover.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/mission/MissionCompletionScript.h"

// Mission files are TOML. Every table lists the keys it knows; an unknown key
// is an error (a typo should not silently fall back to a default).
//
// Sections: the reader (typed values with line numbers) - the tables - the
// cross checks - finding the files.

namespace scenes {

namespace {

using engine::Color;
using engine::Vec3;

// --- the reader --------------------------------------------------------------------------

// A problem found while reading: where and what.
struct Problem {
    // Counted from 1 as the parser does; a problem with the file as a whole uses 1.
    int line;
    std::string what;
};

int lineOf(const toml::node& n) {
    return static_cast<int>(n.source().begin.line);
}

// Typed access to one table. A getter without a default insists on the key; one with a default
// returns it only when the key is absent, so a value of the wrong type is still an error. The
// table is held by reference, so the parsed document must outlive the Reader.
class Reader {
public:
    Reader(const toml::table& t, std::string where) : t_(t), where_(std::move(where)) {}

    // Checks that every key of the table is one of `known`.
    void allow(std::initializer_list<std::string_view> known) const {
        // Every table reader calls this before it takes values, and a new key has to be added to
        // that reader's list as well, or files that use it are refused.
        for (auto&& [k, v] : t_) {
            bool ok = false;
            for (auto n : known) ok = ok || k.str() == n;
            if (!ok) throw Problem{lineOf(v), "unknown key '" + std::string(k.str()) + "' in " + where_};
        }
    }
    bool has(std::string_view key) const { return t_.contains(key); }
    int line() const { return lineOf(t_); }
    // A key that is absent has no line of its own, so the table's line stands in. That lets a
    // check complain about a value that came from a default.
    int lineOfKey(std::string_view key) const {
        auto n = t_.get(key);
        return n ? lineOf(*n) : line();
    }

    const toml::node& need(std::string_view key) const {
        auto n = t_.get(key);
        if (!n) throw Problem{line(), where_ + " needs '" + std::string(key) + "'"};
        return *n;
    }

    float number(std::string_view key, float def) const { return has(key) ? number(key) : def; }
    float number(std::string_view key) const { return toNumber(need(key), key); }
    int integer(std::string_view key, int def) const {
        if (!has(key)) return def;
        auto& n = need(key);
        auto v = n.value<int64_t>();
        // value<int64_t>() also converts a whole floating number, so is_integer() is what turns
        // down 3.0. The limits keep the cast to int in range.
        if (!n.is_integer() || !v || *v < -1000000 || *v > 1000000)
            throw Problem{lineOf(n), "'" + std::string(key) + "' must be a whole number"};
        return static_cast<int>(*v);
    }
    bool boolean(std::string_view key, bool def) const {
        if (!has(key)) return def;
        auto& n = need(key);
        if (!n.is_boolean()) throw Problem{lineOf(n), "'" + std::string(key) + "' must be true or false"};
        return *n.value<bool>();
    }
    std::string text(std::string_view key, const std::string& def) const {
        return has(key) ? text(key) : def;
    }
    std::string text(std::string_view key) const {
        auto& n = need(key);
        if (!n.is_string()) throw Problem{lineOf(n), "'" + std::string(key) + "' must be a text in quotes"};
        return std::string(*n.value<std::string_view>());
    }
    // One of `choices`.
    std::string choice(std::string_view key, const std::string& def,
                       std::initializer_list<std::string_view> choices) const {
        // The default is tested like a written value. A default outside `choices` therefore makes
        // the key compulsory, as with 'kind' in readProp(), and an optional key needs its default,
        // even "", in the list.
        std::string v = text(key, def);
        for (auto c : choices)
            if (v == c) return v;
        std::string list;
        for (auto c : choices) list += (list.empty() ? "" : ", ") + std::string("\"") + std::string(c) + "\"";
        throw Problem{lineOfKey(key), "'" + std::string(key) + "' is \"" + v + "\"; use one of " + list};
    }
    Vec3 vec3(std::string_view key) const { return toVec3(need(key), key); }
    Vec3 vec3(std::string_view key, Vec3 def) const { return has(key) ? vec3(key) : def; }
    std::optional<Vec3> optionalVec3(std::string_view key) const {
        if (!has(key)) return std::nullopt;
        return vec3(key);
    }
    Color color(std::string_view key, Color def) const { return has(key) ? toColor(need(key), key) : def; }

    // Null means that the key is absent, and nothing else: a value of another type throws. Callers
    // can take null as "not given". array() follows the same rule.
    const toml::table* table(std::string_view key) const {
        if (!has(key)) return nullptr;
        auto& n = need(key);
        if (!n.is_table()) throw Problem{lineOf(n), "'" + std::string(key) + "' must be a table { ... }"};
        return n.as_table();
    }
    const toml::array* array(std::string_view key) const {
        if (!has(key)) return nullptr;
        auto& n = need(key);
        if (!n.is_array()) throw Problem{lineOf(n), "'" + std::string(key) + "' must be a list [ ... ]"};
        return n.as_array();
    }

    static float toNumber(const toml::node& n, std::string_view key) {
        // Integers are accepted too, so 5 and 5.0 read the same. TOML can also spell inf and nan,
        // which the finite test keeps out of positions and times.
        if (auto f = n.value<double>(); f && (n.is_floating_point() || n.is_integer())) {
            if (!std::isfinite(*f))
                throw Problem{lineOf(n), "'" + std::string(key) + "' must be a finite number"};
            return static_cast<float>(*f);
        }
        throw Problem{lineOf(n), "'" + std::string(key) + "' must be a number"};
    }
    // Static, like toNumber() and toColor(), because list elements such as waypoints have no key
    // of their own; `key` only names the list in the message.
    static Vec3 toVec3(const toml::node& n, std::string_view key) {
        auto a = n.as_array();
        if (!a || a->size() != 3)
            throw Problem{lineOf(n), "'" + std::string(key) + "' must be a point [x, y, z] of three numbers"};
        Vec3 v;
        for (int i = 0; i < 3; i++) v[i] = toNumber(*a->get(i), key);
        return v;
    }
    // "#rrggbb" or [r, g, b] with 0..1 components.
    static Color toColor(const toml::node& n, std::string_view key) {
        const std::string bad =
            "'" + std::string(key) + "' must be a colour \"#rrggbb\" or [r, g, b] from 0 to 1";
        // A string must be the hex form; anything else falls through to the list form below.
        // Neither form can set alpha, which is 1 in both.
        if (auto s = n.value<std::string_view>()) {
            if (s->size() != 7 || (*s)[0] != '#') throw Problem{lineOf(n), bad};
            unsigned rgb = 0;
            for (size_t i = 1; i < 7; i++) {
                char c = (*s)[i];
                int d = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
                if (d < 0) throw Problem{lineOf(n), bad};
                // Each digit shifts the earlier ones up by four bits. "#ff8000" ends as 0xff8000,
                // which splits into 255, 128 and 0, giving about 1, 0.502 and 0.
                rgb = rgb * 16 + static_cast<unsigned>(d);
            }
            return Color{((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, 1};
        }
        auto a = n.as_array();
        if (!a || a->size() != 3) throw Problem{lineOf(n), bad};
        float c[3];
        for (int i = 0; i < 3; i++) {
            c[i] = toNumber(*a->get(i), key);
            if (c[i] < 0 || c[i] > 1) throw Problem{lineOf(*a->get(i)), bad};
        }
        return Color{c[0], c[1], c[2], 1};
    }

private:
    const toml::table& t_;
    std::string where_;
};

// Each entry of an array of tables ([[person]] ...).
template <class Fn>
void eachTable(const toml::table& root, std::string_view key, Fn fn) {
    // An absent key means no entries and is no error. Entries are handed over in file order, which
    // the numbering of the civilians in checkNames() relies on. A table written with single
    // brackets is not an array and is refused with the spelling to use.
    auto n = root.get(key);
    if (!n) return;
    auto a = n->as_array();
    if (!a)
        throw Problem{lineOf(*n), "'" + std::string(key) + "' must be written [[" + std::string(key) + "]]"};
    for (auto& e : *a) {
        auto t = e.as_table();
        if (!t) throw Problem{lineOf(e), "each '" + std::string(key) + "' must be a table"};
        fn(*t);
    }
}

// --- the tables ---------------------------------------------------------------------------

void checkPositive(const Reader& r, std::string_view key, float v) {
    if (v <= 0) throw Problem{r.lineOfKey(key), "'" + std::string(key) + "' must be above 0"};
}

// `look` comes in holding the defaults, and only the keys present replace them. A rifleman whose
// table gives just a shirt keeps the rest of the rifleman's look.
PersonLook readLook(const Reader& owner, PersonLook look) {
    auto t = owner.table("look");
    if (!t) return look;
    Reader r(*t, "look");
    r.allow({"shirt", "trousers", "skin", "hair", "role"});
    look.shirt = r.color("shirt", look.shirt);
    look.trousers = r.color("trousers", look.trousers);
    look.skin = r.color("skin", look.skin);
    look.hair = r.color("hair", look.hair);
    look.role = r.choice("role", look.role, {"target", "guard", "civilian", "hostage", "boss", "worker"});
    return look;
}

PathSpec readPath(const Reader& owner) {
    PathSpec p;
    auto t = owner.table("path");
    // Without the table the path keeps no waypoints; callers that need one test path.empty()
    // themselves.
    if (!t) return p;
    Reader r(*t, "path");
    r.allow({"waypoints", "check", "tangentLengths", "time"});
    // A missing list comes back as null and is treated like one that is too short.
    auto wps = r.array("waypoints");
    // The curve needs two distinct points to have a direction.
    if (!wps || wps->size() < 2) throw Problem{r.line(), "a path needs at least two waypoints"};
    for (auto& w : *wps) p.waypoints.push_back(Reader::toVec3(w, "waypoints"));
    p.check = r.boolean("check", false);
    p.tangentLengths = r.number("tangentLengths", 1);
    p.time = r.number("time", 0);
    if (p.time < 0) throw Problem{r.lineOfKey("time"), "'time' must be 0 or more"};
    return p;
}

PersonSpec readPerson(const toml::table& t) {
    Reader r(t, "[[person]]");
    r.allow({"name", "position", "yaw", "class", "state", "soldierType", "look", "destination",
             "lookingDirection", "path", "rifle", "hitTag", "active", "marker", "generalRef"});
    PersonSpec p;
    // Kept in the spec so that the cross checks, which run after the tables have been read, can
    // still point at this entry.
    p.line = r.line();
    p.name = r.text("name");
    if (p.name.empty()) throw Problem{r.lineOfKey("name"), "a person's name must not be empty"};
    p.position = r.vec3("position");
    p.yaw = r.number("yaw", 0);
    // Read before the look and the rifle, because both take their defaults from the class.
    p.characterClass = r.integer("class", 1);
    if (p.characterClass < 0 || p.characterClass > 2)
        throw Problem{r.lineOfKey("class"),
                      "'class' must be 1 (no rifle) or 2 (rifleman), or 0 (no state behaviour)"};
    p.releventState = r.choice("state", "idle", {"idle", "talking", "running", "walking", "work", "shoot"});
    p.soldierType = r.choice("soldierType", "", {"", "runner", "stopper"});
    // A class 2 person starts from the rifleman's colours and the role "guard", the others from
    // PersonLook's own defaults; readLook() then applies what the file gives.
    p.look = readLook(r, p.characterClass == 2 ? PersonLook{{0.3f, 0.33f, 0.22f, 1},
                                                            {0.22f, 0.22f, 0.18f, 1},
                                                            {0.85f, 0.68f, 0.55f, 1},
                                                            {0.1f, 0.1f, 0.1f, 1},
                                                            "guard"}
                                               : PersonLook{});
    p.destination = r.optionalVec3("destination");
    p.lookingDirection = r.optionalVec3("lookingDirection");
    p.path = readPath(r);
    // Follows the class unless the file says otherwise, so a class 1 person can be given a rifle
    // and a class 2 person can go without.
    p.rifle = r.boolean("rifle", p.characterClass == 2);
    p.hitTag = r.choice("hitTag", "body", {"body", "pedestrian"});
    p.active = r.boolean("active", true);
    p.marker = r.boolean("marker", true);
    p.generalRef = r.choice("generalRef", "", {"", "m25", "m29_1", "m29_2"});
    // The state defaults to "idle", so a path alone does not make a person walk; the reverse, a
    // moving state with no path to follow, is refused.
    if ((p.releventState == "walking" || p.releventState == "running") && p.path.empty())
        throw Problem{p.line, "person '" + p.name + "' is " + p.releventState + " but has no path"};
    return p;
}

CivilianSpec readCivilian(const toml::table& t) {
    Reader r(t, "[[civilian]]");
    r.allow({"name", "position", "yaw", "state", "look", "path", "destination"});
    CivilianSpec c;
    c.line = r.line();
    c.name = r.text("name");
    c.position = r.vec3("position");
    c.yaw = r.number("yaw", 0);
    c.currentState = r.choice("state", "walking", {"walking", "running", "idle", "hostage"});
    c.look = readLook(r, c.look);
    c.path = readPath(r);
    c.destination = r.optionalVec3("destination");
    // Every civilian may be made to run by the alarm, so every one needs a path.
    if (c.path.empty())
        throw Problem{c.line, "civilian '" + c.name + "' needs a path (the alarm makes civilians run)"};
    return c;
}

// A wanderer has a radius where others have a path, so the path checks do not concern him, but his
// name must still differ from those of people and civilians.
WandererSpec readWanderer(const toml::table& t) {
    Reader r(t, "[[wanderer]]");
    r.allow({"name", "position", "yaw", "wanderRadius", "look"});
    WandererSpec w;
    w.line = r.line();
    w.name = r.text("name");
    w.position = r.vec3("position");
    w.yaw = r.number("yaw", 0);
    w.wanderRadius = r.number("wanderRadius", 10);
    checkPositive(r, "wanderRadius", w.wanderRadius);
    w.look = readLook(r, w.look);
    return w;
}

PropSpec readProp(const toml::table& t) {
    Reader r(t, "[[prop]]");
    r.allow({"kind", "name", "position", "size", "yaw", "color"});
    PropSpec p;
    p.line = r.line();
    // The empty default is not among the choices, so leaving 'kind' out is reported as an error.
    p.kind = r.choice(
        "kind", "",
        {"house", "roof", "box", "boiler", "cylinder", "container", "barricade", "car", "street", "ground"});
    p.name = r.text("name", "");
    p.position = r.vec3("position");
    p.size = r.vec3("size", p.size);
    for (int i = 0; i < 3; i++)
        if (p.size[i] <= 0) throw Problem{r.lineOfKey("size"), "every side of 'size' must be above 0"};
    p.yaw = r.number("yaw", 0);
    p.color = r.color("color", p.color);
    return p;
}

// Two forms share this table. A carried bomb has no place of its own and refuses 'crate' and
// 'explosion'; a bomb that is not carried must give 'crate'. The carrier is only a name here, and
// checkReferences() looks it up once the people are known.
BombSpec readBomb(const toml::table& t) {
    Reader r(t, "[[bomb]]");
    r.allow({"carrier", "carried", "crate", "crateSize", "explosion"});
    BombSpec b;
    b.line = r.line();
    b.carrier = r.text("carrier");
    b.carried = r.boolean("carried", false);
    if (b.carried) {
        for (const char* key : {"crate", "explosion"})
            if (r.has(key))
                throw Problem{r.lineOfKey(key), "a carried bomb goes off on the carrier's back: leave out '" +
                                                    std::string(key) + "'"};
        // A carried bomb has its own default size; the other form below uses the default from
        // BombSpec.
        b.crateSize = r.vec3("crateSize", {0.34f, 0.42f, 0.2f});
        return b;
    }
    b.crate = r.vec3("crate");
    b.crateSize = r.vec3("crateSize", b.crateSize);
    // Without its own point the explosion is placed at the crate: a crate at [4, 0, 7] gives an
    // explosion at [4, 0, 7].
    b.explosion = r.vec3("explosion", b.crate);
    return b;
}

BossCarSpec readBossCar(const toml::table& t) {
    Reader r(t, "[bossCar]");
    r.allow({"position", "yaw", "stop", "target", "color"});
    BossCarSpec b;
    b.line = r.line();
    b.position = r.vec3("position");
    b.yaw = r.number("yaw", 0);
    b.stop = r.vec3("stop");
    // Stays a name until checkReferences() has the whole list of people to look in.
    b.target = r.text("target");
    b.color = r.color("color", b.color);
    return b;
}

PlayerPoseSpec readPlayer(const toml::table& root) {
    auto n = root.get("player");
    if (!n || !n->is_table()) throw Problem{1, "the mission needs a [player] table with its position"};
    Reader r(*n->as_table(), "[player]");
    r.allow({"position", "yaw", "pitch"});
    PlayerPoseSpec p;
    p.position = r.vec3("position");
    p.yaw = r.number("yaw", 0);
    p.pitch = r.number("pitch", 0);
    return p;
}

std::vector<CameraKey> readKeys(const Reader& r, std::string_view key) {
    std::vector<CameraKey> keys;
    auto a = r.array(key);
    if (!a) return keys;
    // Starting below zero lets a first key at time 0 pass the rising test. Times 0, 2, 2 fail at
    // the third key, since 2 <= 2; equal times would leave no span between two keys.
    float last = -1;
    for (auto& e : *a) {
        auto t = e.as_table();
        if (!t)
            throw Problem{lineOf(e),
                          "each entry of '" + std::string(key) + "' must be { time, position, lookAt }"};
        Reader k(*t, std::string(key));
        k.allow({"time", "position", "lookAt"});
        CameraKey c{k.number("time"), k.vec3("position"), k.vec3("lookAt")};
        if (c.time < 0 || c.time <= last)
            throw Problem{k.line(), "camera key times must be 0 or more and rise from key to key"};
        last = c.time;
        keys.push_back(c);
    }
    return keys;
}

CinematicSpec readCinematic(const toml::table& root) {
    CinematicSpec c;
    auto n = root.get("cinematic");
    // Without the table the defaults of CinematicSpec stand and both key lists stay empty.
    if (!n) return c;
    if (!n->is_table()) throw Problem{lineOf(*n), "'cinematic' must be a table"};
    Reader r(*n->as_table(), "[cinematic]");
    r.allow({"panelEvent", "startEvent", "keys", "outro"});
    c.panelEvent = r.number("panelEvent", c.panelEvent);
    c.startEvent = r.number("startEvent", c.startEvent);
    checkPositive(r, "panelEvent", c.panelEvent);
    checkPositive(r, "startEvent", c.startEvent);
    c.keys = readKeys(r, "keys");
    c.outro = readKeys(r, "outro");
    return c;
}

std::optional<EndCameraSpec> readEndCamera(const toml::table& root) {
    auto n = root.get("endCamera");
    if (!n) return std::nullopt;
    if (!n->is_table()) throw Problem{lineOf(*n), "'endCamera' must be a table"};
    Reader r(*n->as_table(), "[endCamera]");
    r.allow({"position", "lookAt"});
    // The table is optional, but once it is there both points are required.
    return EndCameraSpec{r.vec3("position"), r.vec3("lookAt")};
}

// --- the cross checks ----------------------------------------------------------------------

void checkNames(const MissionSpec& m) {
    // People, wanderers and civilians share one set, so a name is unique across all three and not
    // just within its own list.
    std::set<std::string> seen;
    auto unique = [&](const std::string& name, int line) {
        if (!seen.insert(name).second) throw Problem{line, "the name '" + name + "' is used twice"};
    };
    for (auto& p : m.people) unique(p.name, p.line);
    for (auto& w : m.wanderers) unique(w.name, w.line);
    // For mission 7 the names must be civilian7_1, civilian7_2 and so on, in the order of the
    // file. Taking one out of the middle means renumbering those after it.
    const std::string prefix = "civilian" + std::to_string(m.number) + "_";
    for (size_t k = 0; k < m.civilians.size(); k++) {
        auto& c = m.civilians[k];
        std::string want = prefix + std::to_string(k + 1);
        if (c.name != want)
            throw Problem{c.line, "civilian '" + c.name + "' must be named '" + want +
                                      "' (civilians of mission N are civilian<N>_<k>, k counting from 1)"};
        unique(c.name, c.line);
    }
}

// Checks what one table says about another, which cannot be done while the tables are still being
// read. References are looked up among the [[person]] entries only; a civilian or wanderer of that
// name does not count.
void checkReferences(const MissionSpec& m) {
    for (auto& name : game::MissionCompletionScript::requiredTargets(m.number))
        if (!m.person(name))
            throw Problem{1, "mission " + std::to_string(m.number) + " needs a [[person]] named '" + name +
                                 "' (its objective)"};
    for (auto& b : m.bombs) {
        const PersonSpec* carrier = m.person(b.carrier);
        if (!carrier) throw Problem{b.line, "bomb carrier '" + b.carrier + "' is not a [[person]]"};
        // The fuse starts when the carrier stands still. Where arriving does not
        // stop him, only the alarm can: a rifleman told to stand, or one without a post.
        bool walksOn = m.number == 24 || (m.number >= 26 && m.number <= 29);
        // A class 2 "runner" with a destination does not qualify; the same man without a
        // destination does, and so does a "stopper" either way.
        bool alarmStops =
            carrier->characterClass == 2 && (carrier->soldierType == "stopper" || !carrier->destination);
        if (walksOn && !alarmStops)
            throw Problem{carrier->line, "'" + b.carrier +
                                             "' would never stop, so his bomb could never go off: "
                                             "make him class = 2 and soldierType = \"stopper\""};
    }
    if (m.bossCar) {
        auto t = m.person(m.bossCar->target);
        if (!t)
            throw Problem{m.bossCar->line,
                          "the boss car's target '" + m.bossCar->target + "' is not a [[person]]"};
        if (t->active)
            throw Problem{t->line, "'" + t->name + "' arrives by the boss car, so it needs active = false"};
    }
    // An empty generalRef means none and may repeat; each of the others may be given to one person
    // at most.
    std::set<std::string> refs;
    for (auto& p : m.people)
        if (!p.generalRef.empty() && !refs.insert(p.generalRef).second)
            throw Problem{p.line, "generalRef '" + p.generalRef + "' is given to two people"};
    if ((m.number == 4 || m.number == 11) && !m.bombs.empty() && !m.wtf)
        throw Problem{1, "missions 4 and 11 with a bomb need 'wtf', the point the carrier walks on to"};
}

// How near the closed path comes to a point, sampled along the curve the
// path follower walks.
float closestApproach(const PathSpec& path, engine::Vec3 to) {
    constexpr int kSamplesPerSegment = 64;
    const int n = static_cast<int>(path.waypoints.size());
    float best = std::numeric_limits<float>::max();
    // One unit of t covers one waypoint's stretch, and as the path is closed there are as many
    // stretches as waypoints. Four waypoints give 256 samples, the last at t = 3.984; t = 4 would
    // be the start again. Since only samples are measured, the result can overstate the true
    // distance.
    for (int i = 0; i < n * kSamplesPerSegment; i++) {
        float t = static_cast<float>(i) / kSamplesPerSegment;
        best = std::min(
            best, glm::distance(game::BezierMover::PlotPoints(path.waypoints, path.tangentLengths, t), to));
    }
    return best;
}

// A walking person's destination must lie on his way: a point his path
// never comes near enough to would leave the mission without its ending.
void checkDestinations(const MissionSpec& m) {
    auto check = [&](const PersonSpec& p, engine::Vec3 to, const char* what) {
        // The radius comes from the game's own arrival rule, so this check and the running mission
        // agree on what counts as near enough. A radius of 0 or less, or a person without a path,
        // leaves nothing to check.
        float radius =
            game::CharacterGenericHandler::arrivalRadius(m.number, p.characterClass, p.soldierType);
        if (radius <= 0 || p.path.empty()) return;
        float near = closestApproach(p.path, to);
        // With a radius of 2, a path that comes within 1.5 of the point passes and one that stays
        // 3.2 away is refused.
        if (near > radius) {
            char buf[160];
            // snprintf cuts the message at the buffer's size, so a very long name shortens the
            // text and cannot overrun it.
            std::snprintf(buf, sizeof buf,
                          "%s is never reached: '%s''s path comes %.1f m near it, the rule needs %.0f m",
                          what, p.name.c_str(), near, radius);
            throw Problem{p.line, buf};
        }
    };
    for (auto& p : m.people) {
        if (p.destination) check(p, *p.destination, "the destination");
    }
    // Each carrier's path is held against the 'wtf' point as well as against his own destination.
    // Unknown carriers were already refused by checkReferences().
    if (m.wtf)
        for (auto& b : m.bombs)
            if (const PersonSpec* carrier = m.person(b.carrier)) check(*carrier, *m.wtf, "the 'wtf' point");
}

MissionSpec readMission(const toml::table& root, const std::string& fileName) {
    Reader r(root, "the mission file");
    r.allow({"number", "title", "weather", "ambience", "player", "cinematic", "prop", "person", "civilian",
             "wanderer", "bomb", "bossCar", "wtf", "endCamera"});
    MissionSpec m;
    m.file = fileName;
    m.number = r.integer("number", 0);
    // Tested apart from the range, so that a file without a number is told so and not that its 0
    // is out of range.
    if (!r.has("number")) throw Problem{1, "the mission needs 'number = N' (1 to 30)"};
    if (m.number < 1 || m.number > 30) throw Problem{r.lineOfKey("number"), "'number' must be 1 to 30"};
    m.title = r.text("title", "");
    const std::string weather = r.choice("weather", "noon", {"morning", "noon", "overcast", "dusk"});
    // choice() has already limited the word to four, so the last branch can only mean "noon".
    m.weather = weather == "morning"    ? Weather::Morning
                : weather == "overcast" ? Weather::Overcast
                : weather == "dusk"     ? Weather::Dusk
                                        : Weather::Noon;
    // Guarded by has() because the empty default is not among the choices; without the guard every
    // mission would have to name an ambience.
    if (r.has("ambience")) m.ambience = r.choice("ambience", "", {"street", "yard", "siege", "park"});
    m.player = readPlayer(root);
    m.cinematic = readCinematic(root);
    eachTable(root, "prop", [&](const toml::table& t) { m.props.push_back(readProp(t)); });
    eachTable(root, "person", [&](const toml::table& t) { m.people.push_back(readPerson(t)); });
    eachTable(root, "civilian", [&](const toml::table& t) { m.civilians.push_back(readCivilian(t)); });
    eachTable(root, "wanderer", [&](const toml::table& t) { m.wanderers.push_back(readWanderer(t)); });
    eachTable(root, "bomb", [&](const toml::table& t) { m.bombs.push_back(readBomb(t)); });
    if (auto t = r.table("bossCar")) m.bossCar = readBossCar(*t);
    m.wtf = r.optionalVec3("wtf");
    m.endCamera = readEndCamera(root);
    // The checks need the complete spec, so they follow all the tables. checkReferences() comes
    // before checkDestinations(), so that a wrong name is reported as such before any path is
    // measured.
    checkNames(m);
    checkReferences(m);
    checkDestinations(m);
    return m;
}

}  // namespace

// Returns a pointer into `people`, or null for an unknown name. It stays valid only while that
// vector is neither changed nor destroyed.
const PersonSpec* MissionSpec::person(const std::string& name) const {
    for (auto& p : people)
        if (p.name == name) return &p;
    return nullptr;
}

std::optional<MissionSpec> parseMission(const std::string& text, const std::string& fileName,
                                        std::string& error) {
    toml::parse_result parsed = toml::parse(text, fileName);
    // Broken TOML is reported here by the parser itself, in the same "file:line: message" shape as
    // the problems caught below.
    if (!parsed) {
        const auto& e = parsed.error();
        error = fileName + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
        return std::nullopt;
    }
    // The readers refer to `parsed`, which lives until this function returns; the spec holds
    // copies of the values and can outlive it. `error` is written only on failure.
    try {
        return readMission(parsed.table(), fileName);
    } catch (const Problem& p) {
        error = fileName + ":" + std::to_string(p.line) + ": " + p.what;
        return std::nullopt;
    }
}

std::optional<MissionSpec> loadMission(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ":0: cannot open the mission file";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parseMission(ss.str(), path, error);
}

// --- finding the files ---------------------------------------------------------------------

namespace {

// Returns the folder that contains data/missions, not the data folder itself: from
// /src/game/build/bin it finds /src/game. It looks at no more than 12 levels and stops at the file
// system's root, whose parent is itself. An empty start gives an empty result.
std::string walkUpFor(std::filesystem::path dir) {
    std::error_code ec;
    for (int i = 0; i < 12 && !dir.empty(); i++) {
        if (std::filesystem::is_directory(dir / "data" / "missions", ec)) return dir.string();
        auto parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
    return {};
}

}  // namespace

// Tries the environment variable first, then the folders above the working directory, then those
// above the executable, and last the installed places if they were compiled in. The first match
// wins, so a source tree one is working in goes before an installed copy.
std::string findDataRoot() {
    if (const char* env = std::getenv("SNIPER_DATA_DIR"); env && *env) {
        // Either the repository root or the data folder itself.
        std::filesystem::path p(env);
        std::error_code ec;
        if (std::filesystem::is_directory(p / "missions", ec) && p.filename() == "data")
            return p.parent_path().string();
        // The variable is taken at its word even if no missions are found there. A wrong value
        // then shows up as a file that cannot be opened, not as data quietly read from another
        // tree. An empty value counts as unset.
        return p.string();
    }
    std::error_code ec;
    if (auto r = walkUpFor(std::filesystem::current_path(ec)); !r.empty()) return r;
    // Linux offers the path of the running program as this link; where it cannot be read, `ec` is
    // set and the walk from the executable is skipped.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        if (auto r = walkUpFor(exe.parent_path()); !r.empty()) return r;
#ifdef SNIPER_DATA_FROM_BIN
    // An installed game: beside its bin/ folder wherever the tree was put,
    // else where it was installed to.
    const std::filesystem::path installed[] = {
        exe.empty() ? std::filesystem::path() : exe.parent_path() / SNIPER_DATA_FROM_BIN,
        std::filesystem::path(SNIPER_INSTALLED_DATA_ROOT)};
    for (const auto& root : installed)
        if (!root.empty() && std::filesystem::is_directory(root / "data" / "missions", ec))
            return root.lexically_normal().string();
#endif
    // Empty means not found; missionFilePath() then falls back to a relative path.
    return {};
}

std::string missionFilePath(int number) {
    char name[16];
    // Two digits at least, so mission 7 is "07.toml" and mission 12 is "12.toml".
    std::snprintf(name, sizeof name, "%02d.toml", number);
    std::string root = findDataRoot();
    std::string rel = std::string("data/missions/") + name;
    // Without a root the path stays relative to the working directory. Whether the file exists is
    // not tested here; loadMission() reports one that it cannot open.
    return root.empty() ? rel : (std::filesystem::path(root) / rel).string();
}

}  // namespace scenes
