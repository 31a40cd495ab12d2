#pragma once
// The game's settings: addresses, package ids, versions and desktop options
// that are not player progress. Read from a plain text file beside the
// preferences store (`key = value` a line, `#` comments), defaults compiled in.
//
// Every setting is declared once, in SNIPER_SETTINGS below: its type, name (the
// key in the file), default and meaning. Adding a setting is one line there.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Types a setting can have. A list is written comma separated in the file.
using SettingText = std::string;
using SettingList = std::vector<std::string>;
using SettingInt = int;
using SettingBool = bool;

// clang-format off
//  X(type, name, default, meaning)
#define SNIPER_SETTINGS(X) \
    X(Text, storeUrl,         "https://play.example.com/store/apps/details?id=com.studio.sniper", "store page of this game (rate and update buttons)") \
    X(Text, developerUrl,     "https://play.example.com/store/apps/developer?id=Studio",          "the publisher's developer page (more games button)") \
    X(Text, privacyUrl,       "https://studio.example.com/privacy",                              "privacy-policy page") \
    X(Text, drevnikUrl,       "https://play.example.com/store/apps/details?id=com.studio.drevnik", "store page of the Drevnik app, offered by the mission's promotion panel (empty: its button opens nothing)") \
    X(Text, missionTolmaroUrl,"https://play.example.com/store/apps/details?id=com.studio.tolmaro2","store page of the Tolmaro app the mission's promotion panel offers (another app than the banner's Tolmaro)") \
    X(Text, vintrelUrl,       "https://play.example.com/store/apps/details?id=com.studio.vintrel", "store page of the Vintrel app, offered by the mission's promotion panel") \
    X(Text, packageId,        "com.studio.sniper",                                               "package id of this game") \
    X(List, promotedPackages, SettingList{},                                                     "package ids of the sister apps the game promotes, comma separated") \
    X(List, installedApps,    SettingList{},                                                     "package ids taken as installed on this machine (desktop stand-in for the installed-app check)") \
    X(Text, probeUrl,         "",                                                                "address fetched to tell whether the game is online; empty means always offline") \
    X(Int,  currentVersion,   1,                                                                 "version number of this build") \
    X(Int,  newVersion,       1,                                                                 "latest published version; above currentVersion shows the new-version notice") \
    X(Int,  autoAddTime,      3,                                                                 "energy regeneration period, in minutes") \
    X(Bool, debugKeys,        false,                                                             "enable the debug keys") \
    X(Text, language,         "zh",                                                              "language of the game's texts: zh (Chinese) or en (English)") \
    X(Text, frontEnd,         "sniper",                                                          "which front end plays the missions: sniper or rifle") \
    X(Int,  frameCap,         -1,                                                                "frames a second at most; -1 follows the display's refresh rate (60 when unknown), 0 means no cap") \
    X(Bool, pauseOnFocusLoss, true,                                                              "pause the game while its window is not focused") \
    X(Bool, fullscreen,       false,                                                             "start in full screen") \
    X(Int,  windowWidth,      1280,                                                              "window width in pixels") \
    X(Int,  windowHeight,     720,                                                               "window height in pixels") \
    X(List, keyBindings,      SettingList{},                                                     "keys rebound as Physical=GameKey, comma separated (F=A fires with F; key names as in scripts)") \
    X(Bool, zoomedLookScaling, true,                                                             "through the scope a drag turns the view in step with the zoom, so the picture moves as far as the pointer; false: a drag turns the same angle at every zoom")
// clang-format on

struct Settings {
#define SNIPER_SETTING_MEMBER(type, name, def, meaning) Setting##type name = def;
    SNIPER_SETTINGS(SNIPER_SETTING_MEMBER)
#undef SNIPER_SETTING_MEMBER

    // Reads `path` over the defaults. Each line that cannot be used leaves its
    // key at the default and adds a problem naming the file, the line and what
    // is wrong; the caller prints them. A missing file is no problem; a folder
    // or a device in its place is one. A UTF-8 byte-order mark is skipped; a
    // key given twice is reported with both lines and the later one counts.
    // Problems show what is not printable as \xNN, and long values cut short.
    struct Loaded;
    static Loaded load(const std::string& path);

    // Writes every setting with its default and meaning, as a file to edit.
    // Returns an empty text, or what went wrong.
    static std::string writeDefaults(const std::string& path);
};

struct Settings::Loaded {
    Settings settings;
    std::vector<std::string> problems;
};

// `s` fit for a message: bytes that are not printable (control bytes, broken
// UTF-8) escaped as \xNN, and cut after `most` characters.
std::string printableText(std::string_view s, size_t most = 80);

// Writes `text` as the whole file at `path` (its folder made when missing),
// beside it first and renamed over, so a reader never sees half a file.
// Returns an empty text, or what went wrong.
std::string replaceSettingsFile(const std::string& path, const std::string& text);

// `settings.ini` beside the default preferences store.
std::string defaultSettingsPath();

// The process-wide settings (the defaults until set).
Settings& settings();
void setSettings(Settings s);

}  // namespace engine
