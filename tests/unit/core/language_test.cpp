// The English texts: how a text is looked up (numbers, tags, spaces, texts put
// together from parts), the table itself, the settings line that keeps the
// choice, and a walk over the sources that names any Chinese text the table
// has no English for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "tests/unit/prefs/TempDir.h"

using engine::Language;
using engine::localized;

namespace {

// Checks the lookup of English texts and the table behind it. localized() hands Chinese back
// unchanged, or finds the English through a key in which numbers become "{}" slots. The language
// in force is process-wide state, changed through setSettings or setLanguage, so tests that switch
// it restore the defaults at the end. The helpers in the second half read string literals out of
// the sources, and the last test compares them with the table's keys.
TEST(Language, ChineseIsTheDefaultAndShowsEveryTextAsWritten) {
    EXPECT_EQ(engine::Settings{}.language, "zh");
    engine::setSettings(engine::Settings{});
    EXPECT_EQ(engine::language(), Language::Chinese);
    for (const char* text : {"开始", "等级 7", "<color=orange>狙击手</color>", "no entry 没有"})
        EXPECT_EQ(localized(text), text);
}

// The language is passed as an argument, so the process-wide choice is neither needed nor changed
// here.
TEST(Language, EnglishLookups) {
    struct Case {
        const char* why;
        const char* text;
        const char* english;
    };
    // "等级 12" and "等级 1.5" differ only in their number: it is taken out for the lookup and put
    // back into "Level". 1.5 has to be one number, or it would need two slots. A text without an
    // entry comes back as it is, so a gap shows up as Chinese on screen and not as a blank.
    const Case cases[] = {
        {"a whole text", "开始", "Play"},
        {"tags kept", "<color=orange>狙击手</color>", "<color=orange>Sniper</color>"},
        {"a number put back", "等级 12", "Level 12"},
        {"numbers put back in order", "+5 能量  1500 金钱", "+5 energy  1500 cash"},
        {"a number glued to the text", "第3天", "Day 3"},
        {"a decimal is one number", "等级 1.5", "Level 1.5"},
        {"a number inside a tag stays in the tag",
         "<color=#ffa500>任务</color> 完成 <b>奖励</b> <color=orange>+90</color>",
         "<color=#ffa500>Mission</color> complete <b>reward</b> <color=orange>+90</color>"},
        {"spaces at the ends kept", " 巴勃罗", " Pablo"},
        {"lines one by one", "任务完成\n等级 3", "Mission complete\nLevel 3"},
        {"runs between tags one by one", "<color=red>目标逃跑了</color> <b>任务失败</b>",
         "<color=red>The target got away</color> <b>Mission failed</b>"},
        {"a plain lead before the Chinese", "build/x.toml:7: 任务数据的这一行写错了，详情已写入错误日志",
         "build/x.toml:7: this line of the mission data is wrong; the details are in the error log"},
        {"no entry: the Chinese", "一个没有英文的句子", "一个没有英文的句子"},
        {"ascii as it is", "XM-109  12/30", "XM-109  12/30"},
        {"a stray angle bracket is a plain lead, not a tag", "<3 开始", "<3 Play"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(localized(c.text, Language::English), c.english) << c.why;
}

TEST(Language, TheSettingPutsEnglishInForceAndAsksForZhOrEn) {
    testutil::TempDir dir;
    const std::string path = dir / "settings.ini";
    struct Case {
        const char* line;
        const char* language;
        bool problem;
    };
    // Names are matched by case, so "EN" is refused like "fr". Either one is reported and leaves
    // the default zh.
    const Case cases[] = {{"language = en", "en", false},
                          {"language = zh", "zh", false},
                          {"language = fr", "zh", true},
                          {"language = EN", "zh", true}};
    for (const Case& c : cases) {
        testutil::writeFile(path, std::string(c.line) + "\n");
        auto loaded = engine::Settings::load(path);
        EXPECT_EQ(loaded.settings.language, c.language) << c.line;
        EXPECT_EQ(loaded.problems.size(), c.problem ? 1u : 0u) << c.line;
    }
    engine::Settings s;
    s.language = "en";
    engine::setSettings(s);
    EXPECT_EQ(engine::language(), Language::English);
    // Without a language argument localized() follows the settings put in force two lines above.
    EXPECT_EQ(localized("开始"), "Play");
    engine::setSettings(engine::Settings{});
}

// setLanguage returns an empty string on success and a message on failure. The language changes in
// both cases.
TEST(Language, TheChoiceIsWrittenToTheSettingsFileOnlyWhenOneIsSet) {
    testutil::TempDir dir;
    const std::string path = dir / "settings.ini";
    engine::setSettings(engine::Settings{});

    // An empty path means the choice is kept in memory only.
    engine::setLanguageFile({});
    EXPECT_EQ(engine::setLanguage(Language::English), "");
    EXPECT_EQ(engine::language(), Language::English);
    EXPECT_FALSE(std::filesystem::exists(path)) << "a scripted run leaves the disk alone";

    // A file the player edited: its comments and other lines stay.
    testutil::writeFile(path, "# mine\nframeCap = 30\n# language = zh\nlanguage = zh\n");
    engine::setLanguageFile(path);
    EXPECT_EQ(engine::setLanguage(Language::English), "");
    // The commented "# language = zh" holds the same words as the live line, yet only the live
    // line may change.
    EXPECT_EQ(testutil::readFile(path), "# mine\nframeCap = 30\n# language = zh\nlanguage = en\n");
    auto loaded = engine::Settings::load(path);
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_EQ(loaded.settings.language, "en");
    EXPECT_EQ(loaded.settings.frameCap, 30);

    // No line yet, or no file yet: one is added.
    testutil::writeFile(path, "frameCap = 30");
    EXPECT_EQ(engine::setLanguage(Language::Chinese), "");
    // The file had no newline at its end. One has to be added first, or the result would be
    // "frameCap = 30language = zh".
    EXPECT_EQ(testutil::readFile(path), "frameCap = 30\nlanguage = zh\n");
    std::filesystem::remove(path);
    EXPECT_EQ(engine::setLanguage(Language::English), "");
    EXPECT_EQ(engine::Settings::load(path).settings.language, "en");

    // A file that cannot be written is reported; the language changes all the same.
    engine::setLanguageFile(dir / "settings.ini/inside");
    // settings.ini is a regular file from the step before, so nothing can be created beneath it
    // and the write must fail.
    EXPECT_NE(engine::setLanguage(Language::Chinese), "");
    EXPECT_EQ(engine::language(), Language::Chinese);

    // With the path left set, a later setLanguage in this process would still write to this test's
    // folder.
    engine::setLanguageFile({});
    engine::setSettings(engine::Settings{});
}

bool hasChinese(const std::string& s) {
    // U+3000..U+9FFF and the full-width forms start with these lead bytes.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        // char may be signed, and then 0xE3 would be negative and fail the range check.
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0xE3 && b <= 0xE9) return true;
        // EF BC 80 is U+FF00, the start of the full-width block. A byte order mark, EF BB BF,
        // falls below 0xBC and does not count.
        if (b == 0xEF && static_cast<unsigned char>(s[i + 1]) >= 0xBC) return true;
    }
    return false;
}

// The search resumes behind both braces, so "{}{}" counts as 2.
int placeholders(const std::string& s) {
    int n = 0;
    for (size_t at = s.find("{}"); at != std::string::npos; at = s.find("{}", at + 2)) ++n;
    return n;
}

size_t count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(Language, EveryRowOfTheEnglishTableIsWellFormed) {
    std::set<std::string> keys;
    for (const engine::TextPair& p : engine::englishTexts()) {
        const std::string zh = p.zh, en = p.en, key = engine::textKey(zh);
        EXPECT_TRUE(hasChinese(zh)) << zh;
        EXPECT_FALSE(hasChinese(en) && en != "−") << zh << " -> " << en;
        // Rows are compared by key, so two texts that differ only in a number clash as well; a
        // lookup could not tell them apart.
        EXPECT_TRUE(keys.insert(key).second) << "two rows for " << zh;
        EXPECT_EQ(placeholders(en), placeholders(key)) << "every number of " << zh << " has its place";
        // "<color" matches "<color=orange>" but not "</color>", where a slash follows the bracket,
        // so openings and closings are counted apart.
        EXPECT_EQ(count(en, "<color"), count(en, "</color>")) << en;
        EXPECT_EQ(count(en, "<b>"), count(en, "</b>")) << en;
        EXPECT_NE(en, "") << zh;
    }
}

// The Chinese string literals of one source file, escapes left as written.
std::vector<std::string> chineseLiterals(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    // Works line by line, so a literal is read only up to the end of its line. Adjacent literals
    // come out as separate pieces.
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
        for (size_t i = 0; i < line.size(); ++i) {
            // Reached only outside a literal, since literals are consumed whole below. The "//" of
            // a URL inside quotes therefore does not cut the line.
            if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') break;  // a comment to the end
            if (line[i] == '\'' && i + 2 < line.size()) {
                // Moves to the closing quote, 2 on for 'x' and 3 for '\n', and the loop's ++i
                // steps past it. Otherwise '"' would open a string.
                i += line[i + 1] == '\\' ? 3 : 2;  // a character literal, '"' among them
                continue;
            }
            if (line[i] != '"') continue;
            std::string literal;
            size_t j = i + 1;
            for (; j < line.size() && line[j] != '"'; ++j) {
                // Copies the backslash and moves on, so the next line copies the escaped character
                // and \" does not end the literal.
                if (line[j] == '\\' && j + 1 < line.size()) literal += line[j++];
                literal += line[j];
            }
            if (hasChinese(literal)) out.push_back(literal);
            // i lands on the closing quote, so it is not taken for the opening of another literal.
            i = j;
        }
    }
    return out;
}

TEST(Language, EveryChineseTextOfTheGameHasEnglish) {
    // A text the table has whole, or a piece the game puts together with
    // numbers or other pieces into a text the table has.
    std::vector<std::string> keys;
    for (const engine::TextPair& p : engine::englishTexts()) keys.push_back(engine::textKey(p.zh));
    // The literal's key is searched inside the table's keys, not the other way round. A fragment
    // passes when some longer table text contains it.
    auto covered = [&](const std::string& literal) {
        const std::string key = engine::textKey(literal);
        for (const std::string& k : keys)
            if (k.find(key) != std::string::npos) return true;
        return false;
    };

    namespace fs = std::filesystem;
    // The build must define SNIPER_SOURCE_DIR as the root of the source tree.
    const fs::path root = SNIPER_SOURCE_DIR;
    std::vector<std::string> missing;
    int literals = 0;
    for (const char* dir : {"engine", "game", "scenes", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const fs::path& file = entry.path();
            if (file.extension() != ".cpp" && file.extension() != ".h") continue;
            // rfind with position 0 tests for a prefix.
            if (file.filename().string().rfind("Language_", 0) == 0) continue;  // the tables themselves
            for (const std::string& literal : chineseLiterals(file)) {
                ++literals;
                if (!covered(literal))
                    missing.push_back(fs::relative(file, root).string() + ": \"" + literal + "\"");
            }
        }
    }
    // A walk that finds nothing would leave `missing` empty and pass, so a minimum number of
    // literals is required.
    EXPECT_GT(literals, 100) << "the walk found the game's texts";
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "Chinese texts with no English row in engine/core/Language_en.cpp:"
                                 << list;
}

}  // namespace
