#pragma once
// Glyphs from a TrueType face (FreeType), rendered on demand into one
// 8-bit atlas texture that the UI samples as coverage. The game's faces:
// Noto Sans CJK SC regular for texts and its bold for titles and <b>, with
// WenQuanYi Micro Hei standing in when Noto is not installed (then bold is
// emboldened by FreeType), and the Material icon font for the icons, which
// live in the private-use plane.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Gl.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine::render {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline constexpr const char* kTextFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
inline constexpr int kNotoSimplifiedChinese = 2;  // face index of the SC face in the collections
inline constexpr const char* kIconFontPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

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
    // The game's faces: Noto (regular and bold) or WenQuanYi, plus the icons.
    // False only when no text face opens; a missing bold or icon face is
    // told in `error` and drawn without.
    bool loadGameFaces(std::string* error);
    bool loadBold(const std::string& path, int faceIndex);
    bool loadIcons(const std::string& path);
    bool hasBold() const { return bold_ != nullptr; }
    bool hasIcons() const { return icons_ != nullptr; }
    // Icons sit in the private-use area; they are drawn from the icon face.
    static bool isIcon(char32_t c) { return c >= 0xe000 && c <= 0xf8ff; }
    // The glyph of `c` at `pixels` size; a missing glyph draws the face's box.
    const Glyph& glyph(char32_t c, int pixels, bool bold);
    float ascender(int pixels);
    float lineHeight(int pixels);

    // The atlas texture, with every glyph asked for so far uploaded.
    GLuint texture();
    // CPU coverage of the atlas (for tests and screenshots of the atlas).
    const std::vector<uint8_t>& atlas() const { return atlas_; }

private:
    void setSize(FT_Face face, int pixels);
    // The text face's line metrics at `pixels`, worked out once a size: a
    // text set smaller to fit asks for several sizes in turn every frame.
    struct LineMetrics {
        float ascender = 0, lineHeight = 0;
    };
    const LineMetrics& metrics(int pixels);
    bool place(int w, int h, int& x, int& y);
    void resetAtlas();

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr, bold_ = nullptr, icons_ = nullptr;
    std::unordered_map<FT_Face, int> sizes_;  // the pixel size each face is set to
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<int, LineMetrics> metrics_;
    std::vector<uint8_t> atlas_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    int dirtyMin_ = kAtlasSize, dirtyMax_ = -1;  // atlas rows not yet uploaded
    GLuint texture_ = 0;
};

}  // namespace engine::render
