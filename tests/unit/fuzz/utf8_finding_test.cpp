// Found by fuzz_richtext: malformed UTF-8 that the decoder lets through as
// code points no text may hold. Each row must decode to U+FFFD (one or more).
#include <gtest/gtest.h>

#include <string_view>

#include "engine/render/RichText.h"

namespace {

TEST(FuzzFindingUtf8, MalformedSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string_view bytes;
        const char* what;
    };
    const Case cases[] = {
        {"\xED\xA0\x80", "a UTF-16 surrogate, U+D800"},
        {"\xF4\x90\x80\x80", "above U+10FFFF"},
        {"\xC0\x80", "an overlong NUL"},
        {"\xE0\x80\xAF", "an overlong '/'"},
    };
    for (const Case& c : cases) {
        const std::u32string got = engine::render::decodeUtf8(c.bytes);
        ASSERT_FALSE(got.empty()) << c.what;
        for (char32_t cp : got) EXPECT_EQ(cp, char32_t{0xFFFD}) << c.what;
    }
}

}  // namespace
