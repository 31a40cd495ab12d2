#pragma once
// Every mission's own rules, one row a mission: the briefing, how the enemy
// fire runs and how hard it hits, what a person does on reaching his
// destination and how near he must come, how many targets the two shooting
// front ends count, which people the objective names, and why an arrival
// loses the mission. The mission manager, the character controller, the aim
// ray, the rifle glue and the objective check all read this one table.
//
// Below the table: the mission's outcome. Whoever decides it (the objective,
// an escape, a shot civilian, a bomb, the player's death) goes through
// MissionOutcome, so the first outcome decided stands for the rest of the
// mission and a loss keeps the reason the failure panel shows.
//
// Sections: the columns - the table - the outcome.

namespace game {

// --- the columns -------------------------------------------------------------------------------

struct MissionBriefing {
    const char* missionName;
    const char* missionDetails;
    const char* mainObjective;
};

// How the enemy fire on the player runs.
enum class FireRule {
    None,       // no fire at all
    OnAlarm,    // the fire starts at the alarm and goes on
    Mission25,  // as OnAlarm, and stops for good once the mission's shooter is dead
    Mission29,  // as OnAlarm, and stops for good once both roof riflemen are dead
};

// What a person does when he reaches his destination.
enum class ArrivalRule {
    None,                       // nothing happens
    StopAndFail,                // he stops; the mission is lost
    HaltAndFail,                // he stops with his animation frozen; lost
    FadeToRifleIdleAndFail,     // he lowers his rifle and stops; lost
    FadeToIdleAndFail,          // he stands and stops; lost
    FailWalkingOn,              // lost, and he walks on
    StopAndShoot,               // he stops and opens fire
    RunnersStopAndShoot,        // only riflemen told to run: they stop and open fire
    RiflemenShootOthersFail,    // riflemen stop and fire; the others stand still and the mission is lost
    StopOthersShootPeopleFail,  // he stops; a person without a rifle loses the mission, the others fire
    BombCarrier,                // he works at the bomb, then runs for the getaway point; reaching it loses
};

// Why a mission was lost, as the failure panel says it.
enum class FailReason {
    None,
    TargetEscaped,    // a target got away
    TargetSucceeded,  // a target reached what he came for
    AlarmRaised,      // the alarm was given
    HostageTaken,     // the hostage was caught
    CivilianShot,     // the player shot a civilian
    BombExploded,     // a bomb went off
    PlayerKilled,     // the enemy fire emptied the health bar
};

// The failure panel's line for that reason ("" for None).
const char* failReasonText(FailReason r);

struct MissionRules {
    int number;
    MissionBriefing briefing;
    FireRule fire;
    float damagePerHit;  // health a hit of the enemy fire takes
    ArrivalRule arrival;
    float arrivalRadius;     // metres from the destination at which the arrival rule acts; 0: never
    FailReason arrivalLoss;  // why an arrival that loses the mission loses it
    bool alarmFromStart;     // every person with a destination raises the alarm from the first frame
    bool peopleTalkOnAlarm;  // at the alarm people without a rifle stand and talk instead of fleeing
    int aimTargets;          // the aim ray's count of targets; 0: every shot takes the bullet camera
    int rifleTargets;        // the rifle front end's own count; 0: it keeps the scene's count
    int references;          // people the objective check refers to ("missionNChar1" ...)
    int notRequired;         // the one of them whose death the objective does not need (0: none)
};

// --- the table ---------------------------------------------------------------------------------

inline constexpr int kMissionCount = 30;

// The row of mission n (1..30); null outside.
const MissionRules* missionRules(int n);

// The arrival radius of mission n for a person of this class and soldier
// type: the row's radius where the row's arrival rule acts on such a person,
// else 0.
float arrivalRadiusFor(int n, int characterClass, bool runner);

// Does reaching his destination lose mission n for a person of this class?
// (The bomb carrier's rule loses only once he runs; that is his own script's to say.)
bool arrivalLoses(int n, int characterClass);

// --- the outcome -------------------------------------------------------------------------------

class MissionOutcome {
public:
    enum class State { Open, Won, Lost };

    // The objective is met. Sets the manager's `complete` unless the mission
    // is already lost; true when the mission is (now or already) won.
    static bool win();
    // The mission is lost for `reason`. Sets the manager's `fail` (when
    // `raiseFailFlag`; the player's death opens its own panel) unless the
    // mission is already won; the first reason stays. True when lost.
    static bool lose(FailReason reason, bool raiseFailFlag = true);

    static State state();
    static FailReason reason() { return reason_; }
    // A new mission: nothing decided.
    static void reset();

private:
    static inline State state_ = State::Open;
    static inline FailReason reason_ = FailReason::None;
};

}  // namespace game
