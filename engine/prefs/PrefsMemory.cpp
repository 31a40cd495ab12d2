// MemoryPrefs, the process-wide access point, and where the store lives on disk.
#include <bit>
#include <cstdlib>

#include "engine/prefs/Prefs.h"

namespace engine {

// ---- MemoryPrefs -------------------------------------------------------------

const PrefsValue* MemoryPrefs::find(const std::string& key) const {
    // The pointer leads into the map itself. It survives later inserts, but not deleteAll().
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int MemoryPrefs::getInt(const std::string& key, int def) const {
    const PrefsValue* v = find(key);
    // get_if gives null for another kind, so a key holding the float 2.0 reads as `def` here, not
    // as 2.
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : def;
}

float MemoryPrefs::getFloat(const std::string& key, float def) const {
    const PrefsValue* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string MemoryPrefs::getString(const std::string& key, const std::string& def) const {
    const PrefsValue* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : def;
}

namespace {
// Floats compare by their bits, so that -0 over 0 (or a NaN) still counts as a change.
bool sameValue(const PrefsValue& a, const PrefsValue& b) {
    // A change of kind counts as a change even when the numbers agree, as with int 1 and float 1.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    // Only two ints or two texts get here, and for those == is exact.
    return a == b;
}
}  // namespace

// On an empty store, putting int 5 under a key returns true, putting it again returns false, and
// putting float 5 there returns true and replaces the int.
bool MemoryPrefs::put(const std::string& key, PrefsValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, std::move(value));
        return true;
    }
    if (sameValue(it->second, value)) return false;
    it->second = std::move(value);
    return true;
}

// ---- where the store lives -----------------------------------------------------

std::string defaultPrefsPath() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable fails this test too and falls through to HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/sniper/prefs.sqlite";
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; otherwise the path would start at the root folder.
    if (home && home[0]) return std::string(home) + "/.local/share/sniper/prefs.sqlite";
    return "sniper-prefs.sqlite";  // no home at all: the working folder
}

// ---- the process-wide store ------------------------------------------------------

namespace Prefs {
namespace {
// Built at the first call, so code that runs during static initialisation already finds a store.
// Returning the slot by reference lets install() replace what is in it.
std::unique_ptr<PrefsStore>& installed() {
    static std::unique_ptr<PrefsStore> s = std::make_unique<MemoryPrefs>();
    return s;
}
}  // namespace

void install(std::unique_ptr<PrefsStore> s) {
    auto& slot = installed();
    // The old store must be flushed before the assignment below destroys it. Its values are not
    // copied to the new one.
    if (slot) slot->flush();
    // Null installs an empty memory store, so store() has something to dereference.
    slot = s ? std::move(s) : std::make_unique<MemoryPrefs>();
}
// The reference dies with the next install(), so don't keep it. The functions below fetch the
// store anew on every call.
PrefsStore& store() {
    return *installed();
}

int getInt(const std::string& key, int def) {
    return store().getInt(key, def);
}
float getFloat(const std::string& key, float def) {
    return store().getFloat(key, def);
}
std::string getString(const std::string& key, const std::string& def) {
    return store().getString(key, def);
}
void setInt(const std::string& key, int value) {
    store().setInt(key, value);
}
void setFloat(const std::string& key, float value) {
    store().setFloat(key, value);
}
void setString(const std::string& key, const std::string& value) {
    store().setString(key, value);
}
bool hasKey(const std::string& key) {
    return store().hasKey(key);
}
void deleteAll() {
    store().deleteAll();
}
// Can block until the writer thread has served the request when a SqlitePrefs is installed; a
// MemoryPrefs inherits the empty default and returns at once.
void flush() {
    store().flush();
}
void tick() {
    store().tick();
}
}  // namespace Prefs

}  // namespace engine
