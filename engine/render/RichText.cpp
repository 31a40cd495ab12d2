/*
 * Turns a localized UTF-8 string into runs of uniformly styled text. parseRichText decodes the
 * string to code points and walks them once, offering each bracketed candidate first to iconTag
 * and then to Styles::apply; what both refuse stays in the text. A style tag closes the current
 * run, and the next run starts as a snapshot of the open tags taken by Styles::runStyle.
 * parseTextColor reads the colour tags' values and can also be called on its own.
 */
#include "engine/render/RichText.h"
#include "engine/core/Language.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/ui/Theme.h"

namespace engine::render {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};
// Keep the names in lower case: parseTextColor lowers its input but compares it with these entries
// as they stand.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00}};

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 0x7f become where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one matching pair of quotes, so 'red' in quotes gives red, while mismatched quotes stay.
// The size check keeps a lone quote from counting as both ends. The result points into the
// caller's storage.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<uint32_t> hexValue(std::string_view s) {
    uint32_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // The whole view must be consumed: "12g" stops at the g and fails, as do an empty view and a
    // value beyond 32 bits.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// An empty result doubles as "not a tag": iconTag finds no prefix in it and parseRichText tests
// for it before calling apply, so the brackets stay text.
std::string toUtf8Ascii(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c > 0x7f) return {};  // tags are plain ASCII; anything else is not a tag
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// The style state while walking the text: one stack per tag kind.
struct Styles {
    std::vector<Color> colors;
    std::vector<float> sizes;
    // Counters rather than flags, so in <b><b>x</b>y the y is still bold.
    int bold = 0, italic = 0;

    TextRun runStyle() const {
        TextRun r;
        if (!colors.empty()) r.color = colors.back();
        if (!sizes.empty()) r.size = sizes.back();
        r.bold = bold > 0;
        r.italic = italic > 0;
        return r;
    }

    // Applies a tag; false when `tag` is not one we know (then it is text).
    bool apply(std::string_view tag) {
        std::string t = lower(tag);
        if (t == "b") return ++bold, true;
        if (t == "i") return ++italic, true;
        // Clamped at zero so that a stray </b> cannot cancel a <b> that comes after it.
        if (t == "/b") return bold = std::max(0, bold - 1), true;
        if (t == "/i") return italic = std::max(0, italic - 1), true;
        if (t == "/color") return pop(colors), true;
        if (t == "/size") return pop(sizes), true;
        if (t.rfind("color=", 0) == 0) {
            // The prefix was matched on the lowered copy, but the value is cut from the original;
            // the offset of 6 fits both because lowering keeps the length.
            auto c = parseTextColor(unquote(std::string_view(tag).substr(6)));
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        if (t.rfind("size=", 0) == 0) {
            std::string_view v = unquote(std::string_view(t).substr(5));
            float px = 0;
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), px);
            // Trailing characters refuse the tag ("12px" stops at the p), and so does zero, which
            // in a TextRun means the widget's own size.
            if (ec != std::errc() || ptr != v.data() + v.size() || px <= 0) return false;
            sizes.push_back(px);
            return true;
        }
        return false;
    }

    template <class T>
    static void pop(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();  // a stray closing tag is dropped
    }
};

// <icon=name>: one glyph of the icon font, in the style of the text around it.
std::optional<char32_t> iconTag(std::string_view tag) {
    // Compared without lowering, unlike the tags in apply: <ICON=x> is no icon, and apply does not
    // know it either, so it is shown as written.
    if (tag.rfind("icon=", 0) != 0) return std::nullopt;
    return theme::iconGlyph(unquote(tag.substr(5)));
}

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of bytes that follow: 0xc3 >> 5 is 6, so one.
        // A continuation byte or anything from 0xf8 up gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        // The last byte of the sequence, at i + extra, must exist. A lone 0xc3 at the end gives 0
        // + 1 >= 1 and is replaced; the added 1 for ASCII keeps the test from ever failing there.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for one, two or three further
        // bytes. For e2 82 ac, c goes 0x2, 0x82, 0x20ac.
        char32_t c = extra == 0 ? b : b & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xc0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3f);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not
        // text: they read as one replacement character a byte, like a broken
        // sequence.
        static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (c < kShortest[extra] || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff)) ok = false;
        if (!ok) {
            out.push_back(0xfffd);
            // Only the lead byte is skipped, so a good character behind it survives: c3 41 reads
            // as U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::optional<Color> parseTextColor(std::string_view value) {
    if (value.empty()) return std::nullopt;
    if (value[0] == '#') {
        std::string_view hex = value.substr(1);
        auto v = hexValue(hex);
        if (!v) return std::nullopt;
        auto channel = [](uint32_t x) { return static_cast<float>(x & 0xff) / 255.f; };
        // The digit count picks the layout, since the number alone cannot tell #f80 from #000f80.
        // Short digits divide by 15, which matches doubling them: 8/15 equals 0x88/255. Other
        // lengths are refused.
        switch (hex.size()) {
            case 3:
                return Color{static_cast<float>((*v >> 8) & 0xf) / 15.f,
                             static_cast<float>((*v >> 4) & 0xf) / 15.f, static_cast<float>(*v & 0xf) / 15.f,
                             1};
            case 6:
                return Color{channel(*v >> 16), channel(*v >> 8), channel(*v), 1};
            case 8:
                return Color{channel(*v >> 24), channel(*v >> 16), channel(*v >> 8), channel(*v)};
            default:
                return std::nullopt;
        }
    }
    std::string name = lower(value);
    for (const NamedColor& n : kNamedColors)
        if (n.name == name)
            return Color{static_cast<float>((n.rgb >> 16) & 0xff) / 255.f,
                         static_cast<float>((n.rgb >> 8) & 0xff) / 255.f,
                         static_cast<float>(n.rgb & 0xff) / 255.f, 1};
    return std::nullopt;
}

std::vector<TextRun> parseRichText(std::string_view utf8, bool rich) {
    // Localized before parsing, so the tags that count are those of the translated text.
    std::u32string text = decodeUtf8(engine::localized(utf8));  // in the language in force
    std::vector<TextRun> runs;
    if (!rich) {
        if (!text.empty()) runs.push_back(TextRun{std::move(text), std::nullopt, false, false, 0});
        return runs;
    }
    Styles styles;
    TextRun current = styles.runStyle();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'<') {
            // Stopping at either bracket lets a bare < stand as text without hiding a later tag:
            // in "a < b <i>c" the first < meets another < and is kept, and <i> still works.
            size_t close = text.find_first_of(U"<>", i + 1);
            if (close != std::u32string::npos && text[close] == U'>') {
                std::string tag = toUtf8Ascii(text.substr(i + 1, close - i - 1));
                if (auto icon = iconTag(tag)) {
                    // An icon joins the current run instead of splitting it, so it takes the
                    // surrounding style.
                    current.text.push_back(*icon);
                    i = close;
                    continue;
                }
                if (!tag.empty() && styles.apply(tag)) {
                    // Adjacent tags leave no empty runs: <b><i>x yields a single run. The
                    // moved-from run is replaced right after, before more text is added.
                    if (!current.text.empty()) runs.push_back(std::move(current));
                    current = styles.runStyle();
                    i = close;
                    continue;
                }
            }
        }
        // For a refused tag this adds just the <; the loop then passes over its remaining
        // characters as ordinary text.
        current.text.push_back(text[i]);
    }
    if (!current.text.empty()) runs.push_back(std::move(current));
    return runs;
}

}  // namespace engine::render
