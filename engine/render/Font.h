// A TrueType font read with stb_truetype, and its glyph atlas: glyphs are rendered on first use as signed
// distance fields into one greyscale bitmap, so one atlas serves every text size sharply. Metrics are in em
// units (multiply by the font size). The atlas is plain memory; a renderer uploads it when its revision
// changes. Depends on engine/math.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Status.h"
#include "engine/math/Vector.h"

namespace engine {

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Fails with a message when the file cannot be read or is not a font.
    static Result<std::unique_ptr<Font>> Load(const std::filesystem::path& path);
    static Result<std::unique_ptr<Font>> FromBytes(std::vector<unsigned char> bytes);

    // Em units: the font size multiplies these.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }  // below the baseline, so negative
    float LineGap() const { return _lineGap; }
    float LineHeight() const { return _ascent - _descent + _lineGap; }

    int GlyphIndex(char32_t codepoint) const;  // 0 (the missing-glyph box) when the font lacks it
    float Advance(int glyph) const;
    float Kerning(int left, int right) const;

    struct SdfBitmap {
        int width = 0, height = 0;
        int left = 0, top = 0;  // pixel offset of the bitmap's top-left corner from the pen, y down
        std::vector<std::uint8_t> pixels;
    };
    // The glyph's distance field at `pixelsPerEm`: 128 on the outline, rising inside, `padding` pixels of
    // margin. Empty for a glyph without an outline (a space).
    SdfBitmap RenderSdf(int glyph, float pixelsPerEm, int padding) const;

private:
    struct Impl;
    Font();
    std::vector<unsigned char> _bytes;
    std::unique_ptr<Impl> _impl;
    float _emScale = 0.0f;  // em units per font unit
    float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f;
};

class FontAtlas {
public:
    static constexpr int Size = 1024;            // the bitmap is Size x Size
    static constexpr float PixelsPerEm = 48.0f;  // glyphs are rendered at this size
    static constexpr int Padding = 6;            // pixels of distance field around each glyph
    static constexpr float OnEdge = 128.0f;

    struct Glyph {
        Vector2 boxMin{0.0f}, boxMax{0.0f};  // em units from the pen on the baseline, y up
        Vector2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
        int index = 0;
        bool visible = false;  // has a bitmap in the atlas
    };

    explicit FontAtlas(std::unique_ptr<Font> font);

    const Font& GetFont() const { return *_font; }
    // The glyph of a code point, rendered into the atlas on first use. When the atlas is full the glyph
    // keeps its advance but draws nothing (logged once).
    const Glyph& Get(char32_t codepoint);
    // A block of full coverage, at the same place in every atlas, for plain filled rectangles.
    static constexpr Vector2 WhiteUv() { return Vector2(2.0f / Size, 2.0f / Size); }
    // Distance-field units (0..1 of the texture's range) per em, to turn outline widths into thresholds.
    static float FieldPerEm() { return PixelsPerEm * (OnEdge / static_cast<float>(Padding)) / 255.0f; }

    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Goes up whenever the pixels change.
    std::uint64_t Revision() const { return _revision; }

private:
    bool Place(int w, int h, int& x, int& y);

    std::unique_ptr<Font> _font;
    std::vector<std::uint8_t> _pixels;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::uint64_t _revision = 1;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    bool _fullLogged = false;
};

}  // namespace engine
