// Settings: the table of entries made from SNIPER_SETTINGS, the file reader,
// and the writer of a file of defaults.
#include "engine/core/Settings.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// ---- values: text in the file <-> a member ---------------------------------------
// Each parse returns what is wrong, or an empty text.

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower() is undefined for negative values, which the bytes of Chinese text are where char
    // is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's text and lives only as long as that does.
std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Length of the valid UTF-8 sequence starting at `s[i]`, or 0.
size_t utf8Length(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    // The lead byte tells the length: 0xE4 starts three bytes, 0xC3 two. A continuation byte and
    // the overlong leads 0xC0 and 0xC1 give 0.
    size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

std::string printableText(std::string_view s, size_t most) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    size_t i = 0;
    // `most` is held against the bytes written so far, before each step, so a Chinese character
    // counts as three and the last step may run a few bytes over. No character or escape is cut in
    // half.
    for (; i < s.size() && out.size() < most; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += s[i];
        } else if (size_t n = b >= 0x80 ? utf8Length(s, i) : 0) {
            out.append(s.substr(i, n));  // Chinese and the like read as they are
            // The loop's own ++i steps over the remaining byte.
            i += n - 1;
        } else {
            // A control byte or broken UTF-8 would garble the terminal.
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    // Bytes are left over only when the limit stopped the loop; the size given is that of the
    // whole input.
    if (i < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

namespace {

// The parseValue() and showValue() overloads are picked by the member's type, so a new setting
// type needs one of each.
std::string parseValue(SettingText& out, std::string_view v) {
    out = std::string(v);
    return {};
}

std::string parseValue(SettingList& out, std::string_view v) {
    out.clear();
    while (!v.empty()) {
        const size_t comma = v.find(',');
        const std::string_view item = trim(v.substr(0, comma));
        // Empty items are dropped: "a, ,b," gives a and b, and an empty value gives an empty list.
        if (!item.empty()) out.emplace_back(item);
        if (comma == std::string_view::npos) break;
        v.remove_prefix(comma + 1);
    }
    return {};
}

std::string parseValue(SettingInt& out, std::string_view v) {
    std::string_view digits = v;
    // from_chars() takes a minus sign but no plus, so a leading plus is removed first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) return "the number is out of range";
    // The number must use up the whole text, so "12px" is refused. `out` is written only after
    // every check has passed.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return "expected a whole number";
    out = value;
    return {};
}

std::string parseValue(SettingBool& out, std::string_view v) {
    const std::string word = lower(v);
    if (word == "true" || word == "yes" || word == "on" || word == "1") {
        out = true;
    } else if (word == "false" || word == "no" || word == "off" || word == "0") {
        out = false;
    } else {
        return "expected true or false";
    }
    return {};
}

std::string quoteText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // These are the two characters unquote() reads back from an escape, so a"b is written
        // "a\"b" and loads as a"b again.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string showValue(const SettingText& v) {
    return quoteText(v);
}
std::string showValue(const SettingList& v) {
    std::string joined;
    // parseValue() splits at the commas and trims the added spaces, so the list loads back as long
    // as no item holds a comma.
    for (const auto& item : v) joined += (joined.empty() ? "" : ", ") + item;
    return quoteText(joined);
}
std::string showValue(SettingInt v) {
    return std::to_string(v);
}
std::string showValue(SettingBool v) {
    return v ? "true" : "false";
}

// ---- the table ---------------------------------------------------------------------

struct Entry {
    // Spelled by the macro from the member's own name, so the key in the file always matches the
    // member.
    const char* name;
    const char* type;
    const char* meaning;
    // Reads text into this entry's member of the given settings; returns what is wrong, or an
    // empty text.
    std::string (*parse)(Settings&, std::string_view);
    std::string (*show)(const Settings&);
};

// The member is a template argument, so each setting gets a plain function of its own whose
// address fits in Entry.
template <auto Member>
std::string parseInto(Settings& s, std::string_view v) {
    return parseValue(s.*Member, v);
}
template <auto Member>
std::string showFrom(const Settings& s) {
    return showValue(s.*Member);
}

#define SNIPER_SETTING_ENTRY(type, name, def, meaning) \
    {#name, #type, meaning, &parseInto<&Settings::name>, &showFrom<&Settings::name>},
// Rows stand in the order of SNIPER_SETTINGS, which is also the order writeDefaults() writes them
// in.
const Entry kEntries[] = {SNIPER_SETTINGS(SNIPER_SETTING_ENTRY)};
#undef SNIPER_SETTING_ENTRY

// Values that the type alone does not rule out.
struct Rule {
    // Must equal the key exactly: applyLine() finds a rule by comparing names, and one that
    // matches no key is never checked.
    const char* name;
    std::function<bool(const Settings&)> holds;
    // Ends the sentence "expected ..." in the message.
    const char* expected;
};
// frameCap = -2, for example, parses as a whole number and is turned down only here. A setting
// without a row takes whatever its type allows.
const Rule kRules[] = {
    {"frontEnd", [](const Settings& s) { return s.frontEnd == "sniper" || s.frontEnd == "rifle"; },
     "sniper or rifle"},
    {"autoAddTime", [](const Settings& s) { return s.autoAddTime > 0; }, "a number of minutes above 0"},
    {"frameCap", [](const Settings& s) { return s.frameCap >= -1; },
     "-1 (the display's refresh rate), 0 (no cap) or more"},
    {"windowWidth", [](const Settings& s) { return s.windowWidth > 0; }, "a width above 0"},
    {"language", [](const Settings& s) { return s.language == "zh" || s.language == "en"; }, "zh or en"},
    {"windowHeight", [](const Settings& s) { return s.windowHeight > 0; }, "a height above 0"},
};

const Entry* findEntry(std::string_view name) {
    for (const Entry& e : kEntries)
        if (name == e.name) return &e;
    return nullptr;
}

// Serves only the hint in the message: "framecap" is still refused, but the player is pointed to
// frameCap.
const Entry* findByCase(std::string_view name) {
    for (const Entry& e : kEntries)
        if (lower(name) == lower(e.name)) return &e;
    return nullptr;
}

// Takes the double quotes off a quoted value (\" and \\ inside stand for " and \).
std::string unquote(std::string_view v, std::string& error) {
    // A value that does not begin with a quote is taken as it stands, with any quotes further in.
    if (v.empty() || v.front() != '"') return std::string(v);
    if (v.size() < 2 || v.back() != '"') {
        error = "the quoted value has no closing \"";
        return {};
    }
    std::string out;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        // The bound keeps a backslash from escaping the closing quote, so "C:\" reads as C:\. A
        // backslash before any other character stays an ordinary backslash.
        if (v[i] == '\\' && i + 2 < v.size() && (v[i + 1] == '"' || v[i + 1] == '\\')) {
            out += v[++i];
        } else if (v[i] == '"') {
            error = "a \" inside a quoted value must be written \\\"";
            return {};
        } else {
            out += v[i];
        }
    }
    return out;
}

// The setting a line names, or null.
const Entry* entryOfLine(std::string_view line) {
    const size_t eq = line.find('=');
    // Null also for an unknown name; applyLine() then words the complaint.
    return eq == std::string_view::npos ? nullptr : findEntry(trim(line.substr(0, eq)));
}

// One line of the file: applies it to `s`, or returns what is wrong.
// `earlier` is the line that already set this key (0: none), whose value
// then stays when this one cannot be used.
std::string applyLine(Settings& s, std::string_view line, int earlier) {
    // Only the first '=' splits the line, so an address with ?id= in it keeps the rest.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "expected `key = value`, found no '='";
    const std::string_view key = trim(line.substr(0, eq));
    const std::string_view raw = trim(line.substr(eq + 1));
    if (key.empty()) return "no setting name before '='";
    const Entry* e = findEntry(key);
    if (!e) {
        const Entry* near = findByCase(key);
        return "unknown setting '" + printableText(key) + "'" +
               (near ? std::string("; did you mean '") + near->name + "'?" : std::string());
    }
    const std::string prefix = std::string(e->name) + ": ";
    // Tells the player which value remains in force: the one from the earlier line, or the
    // compiled default.
    const std::string keep = earlier ? "; the value of line " + std::to_string(earlier) + " is kept"
                                     : "; the default " + e->show(Settings{}) + " is kept";
    std::string error;
    const std::string value = unquote(raw, error);
    if (!error.empty()) return prefix + error + keep;

    // Works on a copy, so a value that fails to parse or breaks a rule leaves `s` untouched. The
    // rules need the parsed value in place, which is why they run on the copy before it is moved
    // back.
    Settings trial = s;
    error = e->parse(trial, value);
    if (!error.empty()) return prefix + error + ", found \"" + printableText(value) + "\"" + keep;
    for (const Rule& r : kRules)
        if (key == r.name && !r.holds(trial))
            return prefix + "expected " + r.expected + ", found \"" + printableText(value) + "\"" + keep;
    s = std::move(trial);
    return {};
}

}  // namespace

Settings::Loaded Settings::load(const std::string& path) {
    Loaded out;
    const std::string shownPath = printableText(path, 4096);
    std::error_code ec;
    // This overload reports through `ec` instead of throwing.
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return out;  // no file: every default
    if (fs::is_directory(status)) {
        out.problems.push_back(shownPath +
                               ": is a folder, not a settings file; every setting keeps its default");
        return out;
    }
    if (!fs::is_regular_file(status)) {
        // A device or a pipe may never end.
        out.problems.push_back(shownPath + ": is not a plain file; every setting keeps its default");
        return out;
    }
    std::ifstream in(path);
    if (!in) {
        out.problems.push_back(shownPath + ": cannot be read; every setting keeps its default");
        return out;
    }
    std::map<std::string, int> setOn;  // key -> the line that last set it
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view text = line;
        // Editors on some systems begin a UTF-8 file with a byte-order mark.
        if (number == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        text = trim(text);
        // A # counts as a comment only at the start of a line; later in the line it belongs to the
        // value, so `frameCap = 60 # note` is refused.
        if (text.empty() || text.front() == '#') continue;
        const std::string where = shownPath + ":" + std::to_string(number) + ": ";
        const Entry* e = entryOfLine(text);
        // Line numbers start at 1, which leaves 0 free to mean that the key was not set before.
        const int earlier = e && setOn.count(e->name) ? setOn[e->name] : 0;
        const std::string error = applyLine(out.settings, text, earlier);
        if (!error.empty()) {
            out.problems.push_back(where + error);
            // Skips the bookkeeping below, so a refused line never counts as the one that set the
            // key.
            continue;
        }
        if (earlier)
            out.problems.push_back(where + e->name + " is given twice, on lines " + std::to_string(earlier) +
                                   " and " + std::to_string(number) + "; line " + std::to_string(number) +
                                   " counts");
        if (e) setOn[e->name] = number;
    }
    return out;
}

std::string replaceSettingsFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    // An error here is not reported by itself; opening the file below then fails and gives the
    // message.
    if (!parent.empty()) fs::create_directories(parent, ec);
    // Written beside and renamed over, so a reader never sees half a file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return "cannot write " + temp;
        out << text;
        // Flushing brings out a write error, such as a full disk, while the old file is still in
        // place. The block then closes the stream before the rename.
        if (!out.flush()) return "cannot write " + temp;
    }
    fs::rename(temp, path, ec);
    if (ec) return "cannot write " + path + ": " + ec.message();
    return {};
}

std::string Settings::writeDefaults(const std::string& path) {
    std::ostringstream out;
    out << "# Settings of the sniper game, one `key = value` a line.\n"
           "# A line starting with # is a comment; values may be written in double quotes.\n"
           "# A line the game cannot use is reported on stderr and that setting keeps its\n"
           "# default. Delete a line to get its default back.\n";
    // Defaults are printed by the same show functions that messages use, in a form load() reads
    // back. For windowWidth the entry ends in "Int, default 1280." followed by the line
    // windowWidth = 1280.
    const Settings defaults;
    for (const Entry& e : kEntries) {
        out << "\n# " << e.meaning << ". " << e.type << ", default " << e.show(defaults) << ".\n"
            << e.name << " = " << e.show(defaults) << "\n";
    }
    return replaceSettingsFile(path, out.str());
}

std::string defaultSettingsPath() {
    return (fs::path(defaultPrefsPath()).parent_path() / "settings.ini").string();
}

namespace {
Settings& current() {
    // Made on first use, so it is ready even for code that runs before main().
    static Settings s;
    return s;
}
}  // namespace

Settings& settings() {
    return current();
}
void setSettings(Settings s) {
    // Assigns into the same object: a reference from settings() stays valid and sees the new
    // values.
    current() = std::move(s);
}

}  // namespace engine
