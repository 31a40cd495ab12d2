#pragma once
// The campaign's texts on the menus: the main menu's next-mission card and
// the mission-select page's detail area. The two tables are written apart on
// purpose; their titles and objectives differ.
namespace game {

struct MissionCard {
    const char* title;
    const char* number;  // "N/30"
    const char* objective;
    float barFill;  // campaign progress bar, 0.034 a mission, 1 on the last
};

struct MissionBrief {
    const char* title;
    const char* story;
    const char* objective;
    float scroll;  // tile-list scroll value that brings the tile into view
};

// Index = mission number - 1.
extern const MissionCard kMissionCards[30];
extern const MissionBrief kMissionBriefs[30];

}  // namespace game
