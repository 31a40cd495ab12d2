#pragma once
// The game's faces, loaded once for the tests that lay text out as the
// window draws it (measures, fitting, the layout walk).
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Font.h"

namespace testsupport {

inline engine::render::Font& gameFont() {
    static engine::render::Font font;
    static const bool loaded = [] {
        std::string error;
        bool ok = font.loadGameFaces(&error);
        EXPECT_TRUE(ok && error.empty()) << "the game's faces are installed: " << error;
        return ok;
    }();
    (void)loaded;
    return font;
}

}  // namespace testsupport
