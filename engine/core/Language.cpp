// Language: the language in force, the lookup of a text in its table and the
// line of the settings file that keeps the player's choice.
#include "engine/core/Language.h"

#include <fstream>
#include <unordered_map>
#include <vector>

#include "engine/core/Settings.h"

namespace engine {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A rich-text tag: '<', a letter or '/', and a '>' before the next '<'.
// Anything else in angle brackets is ordinary text, as the text drawing reads it.
size_t tagLength(std::string_view s, size_t at) {
    if (s[at] != '<' || at + 1 >= s.size()) return 0;
    const char first = s[at + 1];
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '/';
    if (!letter) return 0;
    for (size_t i = at + 1; i < s.size(); ++i) {
        if (s[i] == '>') return i - at + 1;
        if (s[i] == '<') return 0;
    }
    return 0;
}

// The lookup form of `text` and the numbers taken out of it, in order.
std::string keyOf(std::string_view text, std::vector<std::string_view>* numbers) {
    std::string key;
    key.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const size_t tag = tagLength(text, i)) {
            key.append(text.substr(i, tag));
            i += tag;
        } else if (isDigit(text[i])) {
            size_t end = i;
            while (end < text.size() && isDigit(text[end])) ++end;
            // 1.5 is one number
            if (end + 1 < text.size() && text[end] == '.' && isDigit(text[end + 1])) {
                ++end;
                while (end < text.size() && isDigit(text[end])) ++end;
            }
            if (numbers) numbers->push_back(text.substr(i, end - i));
            key += "{}";
            i = end;
        } else {
            key += text[i++];
        }
    }
    return key;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The table, by lookup form.
const std::unordered_map<std::string, std::string_view>& englishTable() {
    static const auto table = [] {
        std::unordered_map<std::string, std::string_view> t;
        for (const TextPair& p : englishTexts()) t.emplace(textKey(p.zh), p.en);
        return t;
    }();
    return table;
}

// `pattern` with each {} replaced by the next of the numbers.
std::string fill(std::string_view pattern, const std::vector<std::string_view>& numbers) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.substr(i, 2) == "{}") {
            if (next < numbers.size()) out.append(numbers[next++]);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The whole of `text` from the table, keeping the spaces at its ends.
bool translateWhole(std::string_view text, const std::unordered_map<std::string, std::string_view>& table,
                    std::string& out) {
    const std::string_view core = trimmed(text);
    if (core.empty()) return false;
    std::vector<std::string_view> numbers;
    const auto it = table.find(keyOf(core, &numbers));
    if (it == table.end()) return false;
    const size_t lead = static_cast<size_t>(core.data() - text.data());
    out.assign(text.substr(0, lead));
    out += fill(it->second, numbers);
    out.append(text.substr(lead + core.size()));
    return true;
}

// A Chinese text after a plain-ASCII lead, such as the file and line before a
// data error: the lead as it is, the rest from the table.
bool translateAfterPrefix(std::string_view text,
                          const std::unordered_map<std::string, std::string_view>& table, std::string& out) {
    size_t firstWide = 0;
    while (firstWide < text.size() && static_cast<unsigned char>(text[firstWide]) < 0x80) ++firstWide;
    const size_t space = text.substr(0, firstWide).rfind(' ');
    if (firstWide == text.size() || space == std::string_view::npos) return false;
    std::string rest;
    if (!translateWhole(text.substr(space), table, rest)) return false;
    out.assign(text.substr(0, space));
    out += rest;
    return true;
}

// A text the table does not hold whole: line by line, then the runs between
// its tags one by one, so a text put together from known parts still reads.
std::string translate(std::string_view text, const std::unordered_map<std::string, std::string_view>& table) {
    std::string out;
    if (translateWhole(text, table, out)) return out;
    out.clear();
    if (text.find('\n') != std::string_view::npos) {
        size_t start = 0;
        while (true) {
            const size_t nl = text.find('\n', start);
            out += translate(text.substr(start, nl == std::string_view::npos ? nl : nl - start), table);
            if (nl == std::string_view::npos) break;
            out += '\n';
            start = nl + 1;
        }
        return out;
    }
    size_t plainStart = 0;
    auto flushPlain = [&](size_t end) {
        const std::string_view plain = text.substr(plainStart, end - plainStart);
        std::string piece;
        if (translateWhole(plain, table, piece) || translateAfterPrefix(plain, table, piece)) {
            out += piece;
        } else {
            out += plain;
        }
    };
    for (size_t i = 0; i < text.size();) {
        if (const size_t tag = tagLength(text, i)) {
            flushPlain(i);
            out.append(text.substr(i, tag));
            i += tag;
            plainStart = i;
        } else {
            ++i;
        }
    }
    flushPlain(text.size());
    return out;
}

std::string& languageFile() {
    static std::string path;
    return path;
}

}  // namespace

bool parseLanguage(std::string_view code, Language& out) {
    if (code == "zh") {
        out = Language::Chinese;
    } else if (code == "en") {
        out = Language::English;
    } else {
        return false;
    }
    return true;
}

const char* languageCode(Language lang) {
    return lang == Language::English ? "en" : "zh";
}

Language language() {
    Language lang = Language::Chinese;
    parseLanguage(settings().language, lang);
    return lang;
}

void setLanguageFile(std::string path) {
    languageFile() = std::move(path);
}

std::string setLanguage(Language lang) {
    settings().language = languageCode(lang);
    if (languageFile().empty()) return {};
    return writeSettingLine(languageFile(), "language", languageCode(lang));
}

std::string textKey(std::string_view text) {
    return keyOf(trimmed(text), nullptr);
}

std::string localized(std::string_view text) {
    return localized(text, language());
}

std::string localized(std::string_view text, Language lang) {
    if (lang == Language::Chinese) return std::string(text);
    // Plain ASCII has nothing to translate (numbers, names, English already).
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(text);

    // Texts are drawn every frame: keep what was worked out (the menus and the
    // HUD show a few hundred texts at most; a counter that changes each frame
    // only refills the cache now and then).
    thread_local std::unordered_map<std::string, std::string> cache;
    const std::string source(text);
    if (const auto hit = cache.find(source); hit != cache.end()) return hit->second;
    if (cache.size() > 4096) cache.clear();
    std::string out = translate(text, englishTable());
    cache.emplace(source, out);
    return out;
}

std::string writeSettingLine(const std::string& path, std::string_view key, std::string_view value) {
    std::vector<std::string> lines;
    {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    const std::string entry = std::string(key) + " = " + std::string(value);
    bool replaced = false;
    for (std::string& line : lines) {
        const std::string_view t = trimmed(line);
        if (t.empty() || t.front() == '#') continue;
        const size_t eq = t.find('=');
        if (eq != std::string_view::npos && trimmed(t.substr(0, eq)) == key) {
            line = entry;
            replaced = true;
            break;
        }
    }
    if (!replaced) lines.push_back(entry);

    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return replaceSettingsFile(path, text);
}

}  // namespace engine
