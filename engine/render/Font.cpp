/*
 * Reads a TrueType font through stb_truetype and packs its glyphs, rendered as distance fields,
 * into one square bitmap. FromBytes checks the table directory's bounds before stb parses
 * anything, then converts the metrics to em units. FontAtlas::Get drives the rest: for a new code
 * point it asks the font for index, advance and field, has Place find room, copies the rows in and
 * caches the glyph.
 */
#include "engine/render/Font.h"

#include <cstring>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace engine {

// Keeps stb's type out of the header. Its info points into the font's _bytes, so it is usable only
// as long as they are.
struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::Font() : _impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

Result<std::unique_ptr<Font>> Font::Load(const std::filesystem::path& path) {
    Result<std::string> text = ReadFile(path);
    if (!text) return text.GetStatus();
    const std::string& raw = text.Value();
    auto font = FromBytes(std::vector<unsigned char>(raw.begin(), raw.end()));
    if (!font) return Status::Failure("font file '" + path.string() + "': " + font.Error());
    return font;
}

Result<std::unique_ptr<Font>> Font::FromBytes(std::vector<unsigned char> bytes) {
    // stb_truetype trusts the offsets inside the file: the table directory and every table it lists must at
    // least lie within the bytes. (Fonts are shipped assets, not outside input; this catches a damaged file.)
    if (bytes.size() < 12) return Status::Failure("too short to be a TrueType font");
    // TrueType numbers are big-endian: the bytes 1 and 2 read as 258.
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(bytes[at] << 8 | bytes[at + 1]); };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    const std::size_t tables = u16(4);
    // A 12-byte header is followed by 16 bytes per table, so 10 tables need at least 172 bytes.
    // This must hold before the loop reads the records.
    if (12 + 16 * tables > bytes.size())
        return Status::Failure("not a TrueType font (its table directory runs past the end of the file)");
    for (std::size_t i = 0; i < tables; ++i) {
        // Held in 64 bits so that the sum of two 32-bit values cannot wrap round and pass the
        // check.
        const std::uint64_t offset = u32(12 + 16 * i + 8), length = u32(12 + 16 * i + 12);
        if (offset + length > bytes.size())
            return Status::Failure("not a TrueType font (a table lies past the end of the file)");
    }
    std::unique_ptr<Font> font(new Font());
    // stb keeps a pointer to the data instead of a copy, so the bytes must be in their final place
    // before stbtt_InitFont and must not be changed or reallocated afterwards.
    font->_bytes = std::move(bytes);
    const int offset = stbtt_GetFontOffsetForIndex(font->_bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->_impl->info, font->_bytes.data(), offset))
        return Status::Failure("not a TrueType font");
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->_impl->info, &ascent, &descent, &gap);
    // One em over the font's units per em: with 2048 units, an ascent of 1536 becomes 0.75.
    font->_emScale = stbtt_ScaleForMappingEmToPixels(&font->_impl->info, 1.0f);
    font->_ascent = static_cast<float>(ascent) * font->_emScale;
    font->_descent = static_cast<float>(descent) * font->_emScale;
    font->_lineGap = static_cast<float>(gap) * font->_emScale;
    return font;
}

int Font::GlyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * _emScale;
}

// Takes glyph indices, as GlyphIndex returns them, not code points.
float Font::Kerning(int left, int right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, left, right)) * _emScale;
}

Font::SdfBitmap Font::RenderSdf(int glyph, float pixelsPerEm, int padding) const {
    SdfBitmap out;
    const float scale = _emScale * pixelsPerEm;
    // The value falls from 128 to 0 across the padding: with 6 pixels that is about 21.3 per
    // pixel. The padding must therefore be above 0.
    const float perPixel = FontAtlas::OnEdge / static_cast<float>(padding);
    unsigned char* data =
        stbtt_GetGlyphSDF(&_impl->info, scale, glyph, padding, static_cast<unsigned char>(FontAtlas::OnEdge),
                          perPixel, &out.width, &out.height, &out.left, &out.top);
    if (!data) return SdfBitmap{};
    out.pixels.assign(data,
                      data + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // The buffer is stb's own allocation, so it goes back through stb once the pixels are copied.
    stbtt_FreeSDF(data, nullptr);
    return out;
}

FontAtlas::FontAtlas(std::unique_ptr<Font> font)
    : _font(std::move(font)), _pixels(static_cast<std::size_t>(Size) * Size, 0) {
    // A 4 x 4 block of full coverage in the corner; its centre is sampled for filled rectangles.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            _pixels[static_cast<std::size_t>(y) * Size + static_cast<std::size_t>(x)] = 255;
    // Starts the first shelf past the white block with two pixels between, so filtering at a
    // glyph's edge does not pick up the white. The height of 4 keeps the next shelf below the
    // block.
    _shelfX = 6;
    _shelfHeight = 4;
}

// Packs in shelves, left to right, each as tall as its tallest bitmap, with a one-pixel gap. At
// _shelfX = 1000 a bitmap 40 wide would need 1041 of 1024 pixels, so a new shelf opens below. x
// and y are set only on success.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    constexpr int gap = 1;
    if (w + gap > Size || h + gap > Size) return false;
    if (_shelfX + w + gap > Size) {
        _shelfY += _shelfHeight + gap;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h + gap > Size) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + gap;
    if (h > _shelfHeight) _shelfHeight = h;
    return true;
}

const FontAtlas::Glyph& FontAtlas::Get(char32_t codepoint) {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end()) return it->second;
    Glyph g;
    g.index = _font->GlyphIndex(codepoint);
    g.advance = _font->Advance(g.index);
    const Font::SdfBitmap bmp = _font->RenderSdf(g.index, PixelsPerEm, Padding);
    int x = 0, y = 0;
    if (bmp.width > 0 && bmp.height > 0) {
        if (Place(bmp.width, bmp.height, x, y)) {
            for (int row = 0; row < bmp.height; ++row)
                std::memcpy(&_pixels[static_cast<std::size_t>(y + row) * Size + static_cast<std::size_t>(x)],
                            &bmp.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(bmp.width)],
                            static_cast<std::size_t>(bmp.width));
            // Bitmap rows run down from `top`; the atlas's v runs down the rows too.
            const float inv = 1.0f / PixelsPerEm;
            // Flips y from down to up: at 48 pixels per em, a top of -30 and a height of 40 give a
            // box from -10/48 to 30/48 em.
            g.boxMin = Vector2(static_cast<float>(bmp.left), -static_cast<float>(bmp.top + bmp.height)) * inv;
            g.boxMax = Vector2(static_cast<float>(bmp.left + bmp.width), -static_cast<float>(bmp.top)) * inv;
            // Pairs with boxMin, the lower corner, so it takes the bitmap's bottom edge and its v
            // is larger than uvMax's.
            g.uvMin =
                Vector2(static_cast<float>(x), static_cast<float>(y + bmp.height)) / static_cast<float>(Size);
            g.uvMax =
                Vector2(static_cast<float>(x + bmp.width), static_cast<float>(y)) / static_cast<float>(Size);
            g.visible = true;
            ++_revision;
        } else if (!_fullLogged) {
            _fullLogged = true;
            Log::Warning("[render] the font atlas is full; further new characters are not drawn");
        }
    }
    // Glyphs without a bitmap are cached too and not rendered again. An unordered_map keeps its
    // elements in place as it grows, so references returned earlier stay valid.
    return _glyphs.emplace(codepoint, g).first->second;
}

}  // namespace engine
