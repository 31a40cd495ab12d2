/*
 * Sells energy in two steps: one check picks the first reason to refuse, and only when there is
 * none do the meter and the balance change.
 */
#include "game/menus/EnergyShop.h"

#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"
#include "game/core/Balance.h"
#include "game/misc/Toast.h"

namespace game {

using engine::Prefs::getInt;

// A meter too high for the offer says so first: more cash would not help.
static const char* refusal(const EnergyOffer& offer) {
    int energy = getInt("energy");
    if (energy >= 10) return messages::kEnergyFull;
    // With a `maxEnergy` of 5, a meter at 5 passes and one at 6 is refused.
    if (energy > offer.maxEnergy) return messages::kEnergyTooHigh;
    // The string_view makes == compare the text; two plain char pointers would compare addresses.
    if (getInt(offer.currency) < offer.price)
        return std::string_view(offer.currency) == "gold" ? messages::kNotEnoughGold
                                                          : messages::kNotEnoughCash;
    return nullptr;
}

bool buyEnergy(const EnergyOffer& offer) {
    if (const char* why = refusal(offer)) {
        Toast::say(why);
        return false;
    }
    addToBalance("energy", offer.gain);
    // `refusal` has already found the price in the balance, so a price of 0 or more cannot take it
    // below zero.
    engine::Prefs::setInt(offer.currency, getInt(offer.currency) - offer.price);
    Toast::say(messages::energyBought(offer.gain));
    return true;
}

}  // namespace game
