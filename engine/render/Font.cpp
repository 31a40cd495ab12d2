/*
 * Rasterizes glyphs with FreeType the first time they are asked for and packs them in rows into a
 * CPU atlas, which is copied to a GL texture later. glyph() chooses a face, sets its size,
 * renders, finds room with place() and caches the result; texture() then uploads the rows changed
 * since its last call. So a text's glyphs have to be requested before texture() is called for
 * drawing it. When the atlas is full, the cache and the pixels are thrown away together. A text
 * face must be loaded before the bold and icon faces, because load() starts the library.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

namespace engine::render {

Font::Font() : atlas_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {}

// Faces go before the library: FT_Done_FreeType destroys the faces still open in it, so releasing
// them afterwards would touch freed memory.
Font::~Font() {
    if (texture_) glDeleteTextures(1, &texture_);
    for (FT_Face f : {face_, bold_, icons_})
        if (f) FT_Done_Face(f);
    if (library_) FT_Done_FreeType(library_);
}

bool Font::load(const std::string& path, int faceIndex, std::string* error) {
    if (!library_ && FT_Init_FreeType(&library_)) {
        if (error) *error = "FreeType could not start";
        return false;
    }
    // Cached line metrics belong to the text face being replaced.
    metrics_.clear();
    if (FT_New_Face(library_, path.c_str(), faceIndex, &face_)) {
        if (error) *error = "cannot open the font " + path + " (install fonts-wqy-microhei)";
        face_ = nullptr;
        return false;
    }
    return true;
}

bool Font::loadBold(const std::string& path, int faceIndex) {
    // A second call keeps the face already open and just reports whether there is one.
    if (!library_ || bold_) return bold_ != nullptr;
    if (FT_New_Face(library_, path.c_str(), faceIndex, &bold_)) bold_ = nullptr;
    return bold_ != nullptr;
}

bool Font::loadIcons(const std::string& path) {
    if (!library_ || icons_) return icons_ != nullptr;
    if (FT_New_Face(library_, path.c_str(), 0, &icons_)) icons_ = nullptr;
    return icons_ != nullptr;
}

// Success can still leave a message in error, so callers have to judge by the return value. The
// first failure goes into why and is dropped if the fallback face opens.
bool Font::loadGameFaces(std::string* error) {
    std::string why;
    bool noto = load(kTextFontPath, kNotoSimplifiedChinese, &why);
    if (!noto && !load(kDefaultFontPath, 0, error)) return false;
    std::string missing;
    if (noto && !loadBold(kBoldFontPath, kNotoSimplifiedChinese))
        missing += " the bold face (fonts-noto-cjk)";
    if (!noto) missing += " Noto Sans CJK (fonts-noto-cjk)";
    if (!loadIcons(kIconFontPath)) missing += " the icons (fonts-material-design-icons-iconfont)";
    if (error && !missing.empty()) *error = "drawn without" + missing;
    return true;
}

void Font::setSize(FT_Face face, int pixels) {
    // A face seen for the first time gets an entry of 0, so any positive size differs and is set.
    // The three faces keep separate sizes, since switching between them does not disturb the
    // others.
    int& current = sizes_[face];
    if (pixels == current) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    current = pixels;
}

// Lines are set at most 1.3 of the size: Noto's own line gap (1.45) would
// spread the menus' two-line labels past their buttons. The ascender loses
// half of what is cut, so the glyphs stay centred in the line.
const Font::LineMetrics& Font::metrics(int pixels) {
    if (auto it = metrics_.find(pixels); it != metrics_.end()) return it->second;
    LineMetrics m;
    if (!face_) {
        m.ascender = static_cast<float>(pixels) * 0.8f;
        m.lineHeight = static_cast<float>(pixels) * 1.2f;
    } else {
        setSize(face_, pixels);
        // FreeType gives these metrics in 64ths of a pixel. For size 20 and a height of 29, the
        // line is held to 26, the cut is 3, and the ascender drops by 1.5.
        float height = static_cast<float>(face_->size->metrics.height) / 64.f;
        m.lineHeight = std::min(height, static_cast<float>(pixels) * 1.3f);
        float cut = std::max(0.f, height - m.lineHeight);
        m.ascender = static_cast<float>(face_->size->metrics.ascender) / 64.f - cut * 0.5f;
    }
    return metrics_.emplace(pixels, m).first->second;
}

float Font::ascender(int pixels) {
    return metrics(pixels).ascender;
}

float Font::lineHeight(int pixels) {
    return metrics(pixels).lineHeight;
}

void Font::resetAtlas() {
    // Full: start over. Glyphs of this frame are rendered again on demand.
    glyphs_.clear();
    std::fill(atlas_.begin(), atlas_.end(), 0);
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    // The whole texture counts as changed, so the old glyphs are wiped from the GPU copy too.
    dirtyMin_ = 0;
    dirtyMax_ = kAtlasSize - 1;
}

bool Font::place(int w, int h, int& x, int& y) {
    // The 2 is the one-pixel border on both sides. Glyphs fill a row from left to right, and a new
    // row starts below the tallest glyph of the last one. The empty pixel between neighbours keeps
    // linear filtering from picking up the next glyph's edge.
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) return false;
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const Font::Glyph& Font::glyph(char32_t c, int pixels, bool bold) {
    // The key packs the character above bit 24, the size in the 23 bits below it and bold in bit
    // 0, so each combination has its own entry.
    uint64_t key =
        (static_cast<uint64_t>(c) << 24) | (static_cast<uint64_t>(pixels & 0x7fffff) << 1) | (bold ? 1 : 0);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    bool icon = isIcon(c) && icons_;
    // Icons win over bold, and without an icon face an icon character is looked up in the text
    // face. With bold asked for but no bold face open, the regular outline is thickened before
    // rendering.
    FT_Face face = icon ? icons_ : bold && bold_ ? bold_ : face_;
    if (face) {
        setSize(face, pixels);
        FT_UInt index = FT_Get_Char_Index(face, c);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
            FT_GlyphSlot slot = face->glyph;
            if (bold && !bold_ && !icon) FT_GlyphSlot_Embolden(slot);
            FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
            const FT_Bitmap& bm = slot->bitmap;
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            g.left = slot->bitmap_left;
            // The icon face stands on the baseline; CJK ink reaches about
            // 0.12 of the size below it: lowered that much, an icon sits
            // centred beside the text.
            g.top = slot->bitmap_top - (icon ? static_cast<int>(std::lround(pixels * 0.12f)) : 0);
            g.advance = static_cast<float>(slot->advance.x) / 64.f;
            int x = 0, y = 0;
            if (g.width > 0 && g.height > 0) {
                // g is still a local and not yet in glyphs_, so it survives the reset. References
                // handed out earlier do not, so callers should not keep them across calls.
                if (!place(g.width, g.height, x, y)) {
                    resetAtlas();
                    place(g.width, g.height, x, y);
                }
                // Rows are copied one at a time because the bitmap's pitch can differ from its
                // width, and the atlas has its own row length.
                for (int row = 0; row < g.height; ++row)
                    std::memcpy(&atlas_[static_cast<size_t>(y + row) * kAtlasSize + static_cast<size_t>(x)],
                                bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch,
                                static_cast<size_t>(g.width));
                dirtyMin_ = std::min(dirtyMin_, y);
                dirtyMax_ = std::max(dirtyMax_, y + g.height);
                float s = 1.f / kAtlasSize;
                g.uv = Vec4(static_cast<float>(x) * s, static_cast<float>(y) * s,
                            static_cast<float>(x + g.width) * s, static_cast<float>(y + g.height) * s);
            }
        }
    }
    // Blank glyphs such as the space, and ones that failed to load, are cached as well, with zero
    // width and height, so they are not tried again.
    return glyphs_.emplace(key, g).first->second;
}

GLuint Font::texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Rows are single bytes per pixel and tightly packed; GL's default alignment of 4 is not
        // assumed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas_.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirtyMin_ = kAtlasSize;
        dirtyMax_ = -1;
    } else if (dirtyMax_ >= dirtyMin_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // dirtyMax_ may lie one row past the last glyph and is treated as inclusive, so the count
        // is clamped to the atlas height. Full-width rows are sent, which needs no row length
        // setting.
        int rows = std::min(kAtlasSize, dirtyMax_ + 1) - dirtyMin_;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMin_, kAtlasSize, rows, GL_RED, GL_UNSIGNED_BYTE,
                        &atlas_[static_cast<size_t>(dirtyMin_) * kAtlasSize]);
        // A minimum above the maximum means nothing is waiting.
        dirtyMin_ = kAtlasSize;
        dirtyMax_ = -1;
    }
    return texture_;
}

}  // namespace engine::render
