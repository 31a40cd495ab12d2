#pragma once
// The energy shop's one purchase step, shared by the main menu's shop (5
// energy an offer) and the top bar's (2): the price comes off and the energy
// goes on only when the balance holds the price and the meter is low enough
// for the offer; otherwise nothing changes and the message strip says why.
namespace game {

struct EnergyOffer {
    const char* currency;  // "cash" or "gold"
    int price;
    int maxEnergy;  // the offer is sold only at this much energy or less
    int gain;       // added as it is: the main menu's shop may fill the meter past full
};

// Whether the offer was bought. Either way the player hears the answer.
bool buyEnergy(const EnergyOffer& offer);

}  // namespace game
