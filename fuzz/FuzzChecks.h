#pragma once
// What each fuzzer checks of one input, shared by the fuzzers in fuzz/ and
// the regression tests in tests/unit/fuzz/ (which replay the seed corpora and
// every input a fuzzer ever found). Each check returns an empty text when
// the parser behaved, or what it did wrong.
//
//   checkScript    scripted-session parser
//   checkMission   mission data loader
//   checkSettings  settings file (the bytes become a file in $TMPDIR)
//   checkDateText  date-time and duration texts
//   checkRichText  rich-text tags of the text widget, UTF-8 decoding
//   checkPrefs     the preferences store opening a damaged file
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/ScriptRunner.h"
#include "engine/core/Settings.h"
#include "engine/host/DateText.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RichText.h"
#include "scenes/MissionData.h"

namespace fuzzcheck {

inline bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// A folder of this process under $TMPDIR, made once.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "sniper-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline bool writeBytes(const std::string& path, std::string_view bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Any text splits into command lines or errors; every kept line has words,
// every error names the file and the line.
inline std::string checkScript(std::string_view input) {
    std::vector<std::string> errors;
    const auto lines = engine::parseScript(std::string(input), "fuzz.script", errors);
    for (const auto& l : lines)
        if (l.words.empty() || l.number < 1) return "a kept line without words or number: " + l.text;
    for (const auto& e : errors)
        if (!startsWith(e, "fuzz.script:")) return "an error that does not name the file: " + e;
    return {};
}

// Any text is a checked mission or an error naming the file and the line.
inline std::string checkMission(std::string_view input) {
    std::string error;
    const auto mission = scenes::parseMission(std::string(input), "fuzz.toml", error);
    if (!mission && !startsWith(error, "fuzz.toml:"))
        return "a refusal that does not name the file: " + error;
    return {};
}

// Whatever the file says, every problem names the file and the values the
// game gets keep their rules.
inline std::string checkSettings(std::string_view input) {
    const std::string path = (scratchDir() / "settings.ini").string();
    if (!writeBytes(path, input)) return "cannot write " + path;
    const engine::Settings::Loaded loaded = engine::Settings::load(path);
    for (const auto& p : loaded.problems) {
        if (!startsWith(p, path)) return "a problem that does not name the file: " + p;
        for (char c : p)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return "a problem with a control byte in it";
    }
    const engine::Settings& s = loaded.settings;
    if (s.autoAddTime <= 0 || s.frameCap < -1 || s.windowWidth <= 0 || s.windowHeight <= 0)
        return "a number setting outside its rule";
    if (s.frontEnd != "sniper" && s.frontEnd != "rifle") return "frontEnd is " + s.frontEnd;
    return {};
}

// The date text reader takes exactly what the writer writes: anything it
// accepts is written back byte for byte. ISO moments have fields in range.
inline std::string checkDateText(std::string_view input) {
    if (const auto t = engine::parseDateText(input)) {
        const std::string written = engine::formatDateText(*t);
        if (written != input) return "read, then written as '" + written + "'";
    }
    if (const auto t = engine::parseIsoDateTime(input)) {
        const auto f = t->fields();
        if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 ||
            f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59)
            return "an ISO moment with a field out of range";
        const auto back = engine::parseDateText(engine::formatDateText(*t));
        if (!back || *back != *t) return "an ISO moment that does not survive the store's form";
    }
    (void)engine::parseDuration(input);
    return {};
}

inline bool validCodePoint(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// decodeUtf8 once passed surrogates (ED A0 80), code points above U+10FFFF
// (F4 90 80 80) and overlong forms (C0 80) through; it now reads them as
// U+FFFD, and tests/unit/fuzz/utf8_finding_test.cpp keeps the inputs.
inline constexpr bool kCheckCodePoints = true;

// Decoded code points are valid; plain text keeps every code point; rich
// text never shows more than the plain text holds.
inline std::string checkRichText(std::string_view input) {
    const std::u32string decoded = engine::render::decodeUtf8(input);
    if (kCheckCodePoints)
        for (char32_t c : decoded)
            if (!validCodePoint(c)) return "decoded an invalid code point";
    auto shown = [](const std::vector<engine::render::TextRun>& runs, size_t& n) -> std::string {
        n = 0;
        for (const auto& r : runs) {
            if (kCheckCodePoints)
                for (char32_t c : r.text)
                    if (!validCodePoint(c)) return "a run with an invalid code point";
            if (!(r.size >= 0)) return "a run with a negative or NaN size";
            n += r.text.size();
        }
        return {};
    };
    size_t plainLength = 0, richLength = 0;
    if (auto e = shown(engine::render::parseRichText(input, false), plainLength); !e.empty()) return e;
    if (plainLength != decoded.size()) return "plain text lost or gained code points";
    if (auto e = shown(engine::render::parseRichText(input, true), richLength); !e.empty()) return e;
    if (richLength > decoded.size()) return "rich text shows more than was written";
    (void)engine::render::parseTextColor(input);
    return {};
}

// A file SQLite refuses as "unsupported file format" (SQLITE_ERROR, not
// NOTADB or CORRUPT) was once taken for disk trouble, never set aside and
// never saved again; the store now sets it aside, and
// tests/unit/fuzz/prefs_finding_test.cpp keeps the input. Kept as a switch
// so the check can be loosened while a new finding waits for its fix.
inline constexpr bool kTolerateUnsupportedFormat = false;

inline bool sqliteSaysUnsupportedFormat(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool unsupported = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
        unsupported = std::string_view(sqlite3_errmsg(db)) == "unsupported file format";
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return unsupported;
}

// The bytes become the store's file. Opening never fails: the values load,
// or the file is set aside and a fresh store begins. Either way the store
// then keeps a write, and the file it leaves opens with that write.
inline std::string checkPrefs(std::string_view input) {
    namespace fs = std::filesystem;
    const fs::path dir = scratchDir() / "store";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const std::string path = (dir / "prefs.sqlite").string();
    if (!writeBytes(path, input)) return "cannot write " + path;
    {
        auto store = engine::SqlitePrefs::open(path);
        (void)store->getInt("energy");
        (void)store->getFloat("sensitivity");
        (void)store->getString("daily");
        store->setInt("fuzz", 1234);
        store->setString("note", "after the damage");
        store->flush();
        if (store->getInt("fuzz") != 1234 || store->getString("note") != "after the damage")
            return "a write did not read back";
        if (!store->stats().onDisk) {
            if (kTolerateUnsupportedFormat && sqliteSaysUnsupportedFormat(path)) return {};
            return "the store did not reach the disk";
        }
    }
    auto again = engine::SqlitePrefs::open(path);
    if (again->getInt("fuzz") != 1234) return "the write was not in the file at the next open";
    return {};
}

}  // namespace fuzzcheck
