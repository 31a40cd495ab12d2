#pragma once
// The player's balances (cash, gold, xp, energy) change only by saturating
// steps: a reward added near the top of the whole-number range stops at the
// top instead of wrapping round to a negative balance, and a step down stops
// at the bottom the same way.
namespace game {

// value + amount, held inside the range of int.
int saturatingAdd(int value, int amount);

// Adds `amount` to the whole-number store key, saturating; returns the new value.
int addToBalance(const char* key, int amount);

}  // namespace game
