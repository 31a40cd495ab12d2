#pragma once
// The language of the texts the player sees. Every widget keeps its Chinese
// text as written (scripts and the game's own checks read that); the text is
// put into the language in force only where it is laid out to be drawn, by
// localized(). Chinese is the default, whatever the machine's locale, so that
// every run plays the same.
//
// The English table (Language_en.cpp) maps each Chinese text to ours. A text
// built with numbers is looked up with each run of digits written as {} and
// the numbers put back in order; colour and style tags stay where they are.
// A text with no entry is shown in Chinese.
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class Language { Chinese, English };

// One row of a language's table: the Chinese text as the game writes it (with
// {} for each number) and what is shown instead.
struct TextPair {
    const char* zh;
    const char* en;
};
std::span<const TextPair> englishTexts();

// "zh" or "en" (the settings' `language` values); nothing for any other word.
bool parseLanguage(std::string_view code, Language& out);
const char* languageCode(Language lang);

// The language in force: the settings' `language`.
Language language();
// Puts `lang` in force and, when a settings file is set, writes it there so
// that it holds the next time the game starts. Returns what went wrong
// writing, or an empty text.
std::string setLanguage(Language lang);
// Where setLanguage() writes; empty (the default, and in scripted runs):
// only this process changes.
void setLanguageFile(std::string path);

// `text` in the language in force; as it is when that is Chinese.
std::string localized(std::string_view text);
std::string localized(std::string_view text, Language lang);

// The form a text is looked up by: trimmed of spaces at its ends, every run of
// digits outside the tags written {}.
std::string textKey(std::string_view text);

// Sets `key = value` in the settings file at `path`, keeping every other line
// (and its comments) as it was; adds the line when the file has none.
std::string writeSettingLine(const std::string& path, std::string_view key, std::string_view value);

}  // namespace engine
