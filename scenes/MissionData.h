#pragma once
// The data of one mission, as read from `data/missions/NN.toml`: the level's
// props, its scripted people, civilians, bombs, the boss car, wanderers, the
// player's pose, the intro cinematic and the end camera.
//
// The mission scene builder turns a MissionSpec into objects (LevelBuilder
// for props, PersonBuilder for people, PlayerBuilder for the player). The
// loader checks every value it reads; a bad file is refused with
// "data/missions/05.toml:12: what is wrong" and the mission is not built.
//
// Sections: looks and paths - people - props and set pieces - player and
// cameras - the mission - loading.
//
// Units: metres, degrees, seconds. Space: Y up, +Z forward; a yaw of 0 faces
// +Z, 90 faces +X.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace scenes {

// --- looks and paths -----------------------------------------------------------------------

// How a person is dressed. `role` picks the figure's details: "target",
// "guard" (a rifleman's vest), "civilian", "hostage", "boss" (a suit),
// "worker" (a helmet).
struct PersonLook {
    engine::Color shirt{0.3f, 0.35f, 0.45f, 1};
    engine::Color trousers{0.2f, 0.2f, 0.22f, 1};
    engine::Color skin{0.85f, 0.68f, 0.55f, 1};
    engine::Color hair{0.15f, 0.1f, 0.08f, 1};
    std::string role = "target";
};

// A closed waypoint path for the path follower. Empty: the person stands.
struct PathSpec {
    std::vector<engine::Vec3> waypoints;  // world points, travelled in order, closed
    bool check = false;                   // travel the list backwards
    float tangentLengths = 1;             // length of the curve's tangents at every waypoint, metres
    float time = 0;                       // curve parameter to start at (whole part = segment)
    bool empty() const { return waypoints.empty(); }
};

// --- people --------------------------------------------------------------------------------

// A scripted person with an enemy controller (or, with `enemyController`
// false, a bare figure for another controller: civilians).
struct PersonSpec {
    std::string name;                    // object name; objective references use it ("mission3Char1")
    engine::Vec3 position{0};            // feet, world
    float yaw = 0;                       // degrees
    int characterClass = 1;              // 1 person without a rifle, 2 rifleman
    std::string releventState = "idle";  // "idle", "talking", "running", "walking", "work", "shoot"
    std::string soldierType;             // "runner", "stopper" or empty
    PersonLook look;
    std::optional<engine::Vec3> destination;       // point the person walks to; none: no arrival rules
    std::optional<engine::Vec3> lookingDirection;  // point a shooting rifleman faces
    PathSpec path;
    bool rifle = false;           // carries a rifle with a muzzle flash (riflemen)
    std::string hitTag = "body";  // tag of the body colliders: "body" or "pedestrian"
    bool enemyController = true;  // carries CharacterGenericHandler
    bool active = true;           // false: starts hidden (revealed by the boss car)
    bool marker = true;           // the HUD marker arrow points at this person
    // Mission-manager reference this person fills: "m25", "m29_1", "m29_2" or empty.
    std::string generalRef;
    int line = 0;  // line in the mission file, for messages
};

// A civilian who must survive (DoNotKillCafcs), named `civilian<N>_<k>`.
struct CivilianSpec {
    std::string name;
    engine::Vec3 position{0};
    float yaw = 0;
    std::string currentState = "walking";  // "walking", "running", "idle", "hostage"
    PersonLook look{{0.7f, 0.6f, 0.3f, 1},
                    {0.25f, 0.3f, 0.45f, 1},
                    {0.85f, 0.68f, 0.55f, 1},
                    {0.2f, 0.12f, 0.05f, 1},
                    "civilian"};
    PathSpec path;
    std::optional<engine::Vec3> destination;  // safe point; reaching it the civilian leaves
    int line = 0;
};

// A background person who wanders on the navigation mesh (Characters_AI).
struct WandererSpec {
    std::string name;
    engine::Vec3 position{0};
    float yaw = 0;
    float wanderRadius = 10;  // metres
    PersonLook look{{0.5f, 0.5f, 0.55f, 1},
                    {0.3f, 0.25f, 0.2f, 1},
                    {0.85f, 0.68f, 0.55f, 1},
                    {0.1f, 0.08f, 0.05f, 1},
                    "civilian"};
    int line = 0;
};

// --- props and set pieces ------------------------------------------------------------------

// One piece of the town. Kinds:
//   "house"      a box with window strips and a flat roof slab
//   "roof"       a pitched roof block
//   "box"        a plain box
//   "boiler"     an upright cylinder tank on legs
//   "cylinder"   a plain upright cylinder
//   "container"  a shipping container
//   "barricade"  a striped road barrier
//   "car"        a parked car
//   "street"     a flat road strip with a centre line
//   "ground"     a flat ground plane
struct PropSpec {
    std::string kind;
    std::string name;          // optional object name
    engine::Vec3 position{0};  // centre of the footprint, on the ground (y = bottom)
    engine::Vec3 size{1};      // width (x), height (y), depth (z) before rotation
    float yaw = 0;             // degrees about Y
    engine::Color color{0.7f, 0.7f, 0.7f, 1};
    int line = 0;
};

// A bomb (Mission4): the carrier walks to it; missions 4 and 11 make him run
// 10 s after he stops, every other mission explodes 5 s after he stops.
// A carried bomb is a bag on the carrier's back and goes off where he stands.
struct BombSpec {
    std::string carrier;    // name of the person who carries the bomb
    bool carried = false;   // on the carrier's back: no crate or explosion point of its own
    engine::Vec3 crate{0};  // position of the bomb crate (bottom centre)
    engine::Vec3 crateSize{0.6f, 0.4f, 0.6f};  // a carried bag: width, height, depth
    engine::Vec3 explosion{0};                 // where the explosion is spawned
    int line = 0;
};

// The boss car: drives to `stop` and, 2 s after stopping, reveals `target`.
struct BossCarSpec {
    engine::Vec3 position{0};
    float yaw = 0;
    engine::Vec3 stop{0};
    std::string target;  // name of the hidden person it delivers
    engine::Color color{0.08f, 0.08f, 0.1f, 1};
    int line = 0;
};

// --- player and cameras ------------------------------------------------------------------

// Where the player stands in this mission. The scope and default points and
// the rest of the rig are the player builder's business.
struct PlayerPoseSpec {
    engine::Vec3 position{0};
    float yaw = 0;    // degrees
    float pitch = 0;  // degrees, positive looks down
};

// One key of the intro cinematic's camera: at `time` seconds it stands at
// `position` looking at `lookAt`; between keys it moves smoothly.
struct CameraKey {
    float time = 0;
    engine::Vec3 position{0};
    engine::Vec3 lookAt{0, 0, 1};
};

// The intro: a camera flight with two events. At `panelEvent` the briefing
// panel opens (time is stopped from 2 s after the scene starts, so the flight
// runs in real time); after the start button the rest plays, and
// `startEvent` seconds after the start button play begins.
struct CinematicSpec {
    std::vector<CameraKey> keys;   // before the briefing, ascending times
    std::vector<CameraKey> outro;  // after the start button, times from the press
    float panelEvent = 2.5f;       // seconds from the scene start
    float startEvent = 1.5f;       // seconds from the start button
};

// A camera switched on at the mission's end (EndCameraHandler): it shows for
// 2 s, then hands back to the main camera.
struct EndCameraSpec {
    engine::Vec3 position{0};
    engine::Vec3 lookAt{0, 0, 1};
};

// --- the mission ---------------------------------------------------------------------------

// The light a mission is played in: where the sun stands, the sky, the haze.
enum class Weather { Morning, Noon, Overcast, Dusk };

struct MissionSpec {
    int number = 0;                   // 1 to 30
    Weather weather = Weather::Noon;  // `weather = "morning" | "noon" | "overcast" | "dusk"`
    // What the set sounds like: `ambience = "street" | "yard" | "siege" | "park"`;
    // empty when the file names none (the set's pieces then decide, SetAmbience::clipFor).
    std::string ambience;
    std::string title;  // a note for whoever edits the file; the briefing texts are the game's
    std::string file;   // path it was read from
    PlayerPoseSpec player;
    CinematicSpec cinematic;
    std::vector<PropSpec> props;
    std::vector<PersonSpec> people;
    std::vector<CivilianSpec> civilians;
    std::vector<WandererSpec> wanderers;
    std::vector<BombSpec> bombs;
    std::optional<BossCarSpec> bossCar;
    std::optional<engine::Vec3> wtf;  // the second point of missions 4 and 11 (tag "wtf")
    std::optional<EndCameraSpec> endCamera;

    const PersonSpec* person(const std::string& name) const;
};

// --- loading -------------------------------------------------------------------------------

// Reads and checks one mission file. On any problem returns nothing and sets
// `error` to "PATH:LINE: what is wrong" (the path as given).
std::optional<MissionSpec> loadMission(const std::string& path, std::string& error);
// The same, from text (tests); `fileName` is used in messages.
std::optional<MissionSpec> parseMission(const std::string& text, const std::string& fileName,
                                        std::string& error);

// The folder holding `data/`: $SNIPER_DATA_DIR when set, else the first
// folder holding `data/missions` found walking up from the working directory,
// then from the executable's folder, then the installed data (`share/sniper`
// beside the executable's `bin/`, else the install prefix's). Empty when none.
std::string findDataRoot();
// "data/missions/NN.toml" under the data root (N = 1..30, two digits).
std::string missionFilePath(int number);

}  // namespace scenes
