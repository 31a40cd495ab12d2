/*
 * Reads and writes reward-timer moments as date text in Prefs, pulling a future moment back to the
 * clock's now.
 */
#include "engine/host/StoredMoment.h"

#include "engine/host/DateText.h"
#include "engine/prefs/Prefs.h"

namespace engine {

std::optional<DateTime> readStoredMoment(const std::string& key) {
    if (!Prefs::hasKey(key)) return std::nullopt;
    auto stored = parseDateText(Prefs::getString(key));
    // Unreadable text is left in the store as it is.
    if (!stored) return std::nullopt;
    const DateTime now = localClock().now();
    if (now < *stored) {
        // Saved as well as returned, so later reads start from this moment.
        Prefs::setString(key, formatDateText(now));
        return now;
    }
    return stored;
}

std::optional<TimeSpan> timeSinceStoredMoment(const std::string& key) {
    auto then = readStoredMoment(key);
    if (!then) return std::nullopt;
    return localClock().now() - *then;
}

void storeNow(const std::string& key) {
    Prefs::setString(key, formatDateText(localClock().now()));
}

}  // namespace engine
