/*
 * Does the overflow-checked addition behind the stored whole-number balances.
 */
#include "game/core/Balance.h"

#include <limits>

#include "engine/prefs/Prefs.h"

namespace game {

int saturatingAdd(int value, int amount) {
    int sum = 0;
    if (!__builtin_add_overflow(value, amount, &sum)) return sum;
    // A sum overflows only when both operands have the same sign, so the sign of `amount` tells
    // which end was passed: INT_MAX + 1 gives INT_MAX.
    return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int addToBalance(const char* key, int amount) {
    int next = saturatingAdd(engine::Prefs::getInt(key), amount);
    engine::Prefs::setInt(key, next);
    return next;
}

}  // namespace game
