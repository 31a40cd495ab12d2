#pragma once
// The advert moments of the menus, passed on to the host ad bridge.
namespace game::ads {

void ButtonClickAD();  // a button-click advert
void VideoAD();        // a rewarded video (its energy arrives by the host's call back)
// A mission launched from the mission-select page is running (the 30-second adverts).
void setPlaying(bool playing);

}  // namespace game::ads
