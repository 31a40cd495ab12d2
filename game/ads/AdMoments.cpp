#include "game/ads/AdMoments.h"

#include "game/ads/AD.h"

namespace game::ads {

// The bridge lives on the start screen's surviving object; a menu opened
// without it (a test, a debug start) simply has no adverts.
void ButtonClickAD() {
    if (AD* ad = AD::instance()) ad->ButtonClickAD();
}
void VideoAD() {
    if (AD* ad = AD::instance()) ad->VideoAD();
}
void setPlaying(bool playing) {
    if (AD* ad = AD::instance()) ad->isPlaying = playing;
}

}  // namespace game::ads
