#pragma once
// Glyphs from a TrueType face (FreeType), rendered on demand into one
// 8-bit atlas texture that the UI samples as coverage. The game's CJK font is
// WenQuanYi Micro Hei (face 0 of the collection).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Gl.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine::render {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class Font {
public:
    static constexpr int kAtlasSize = 2048;

    struct Glyph {
        Vec4 uv{0};                 // u0, v0, u1, v1 in the atlas
        int width = 0, height = 0;  // bitmap pixels
        int left = 0, top = 0;      // bearing from the pen position (top is up from the baseline)
        float advance = 0;          // pixels
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool load(const std::string& path, int faceIndex, std::string* error);
    // The glyph of `c` at `pixels` size; a missing glyph draws the face's box.
    const Glyph& glyph(char32_t c, int pixels, bool bold);
    float ascender(int pixels);
    float lineHeight(int pixels);

    // The atlas texture, with every glyph asked for so far uploaded.
    GLuint texture();
    // CPU coverage of the atlas (for tests and screenshots of the atlas).
    const std::vector<uint8_t>& atlas() const { return atlas_; }

private:
    void setSize(int pixels);
    bool place(int w, int h, int& x, int& y);
    void resetAtlas();

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int currentSize_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> atlas_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    int dirtyMin_ = kAtlasSize, dirtyMax_ = -1;  // atlas rows not yet uploaded
    GLuint texture_ = 0;
};

}  // namespace engine::render
