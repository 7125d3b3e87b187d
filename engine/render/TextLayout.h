// Lays a text out in a rectangle: lines broken at '\n' and, when wrapping, between words at the rectangle's
// width; lines placed by the anchor (upper, middle, lower; left, centre, right). A word wider than the whole
// rectangle keeps its own line and runs past the edge. Coordinates are the rectangle's own (y up), in the
// same units as the font size. Depends on Font.h and the text anchors of engine/ui.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

struct GlyphQuad {
    Rect box;  // where the glyph's bitmap goes
    Vector2 uvMin, uvMax;
};

struct TextLayoutSettings {
    Rect rect;  // a zero-size rectangle places the text around a point
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
    Rect bounds;  // of the lines' advances, from the top of the first line to the bottom of the last
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void DecodeUtf8(std::string_view text, std::u32string& out);

TextLayoutResult LayoutText(FontAtlas& atlas, std::string_view utf8, const TextLayoutSettings& settings);
// The same into `out`, whose buffers (and the layout's own, kept per thread) are reused: a text laid out
// every frame allocates nothing once its glyphs are in the atlas.
void LayoutText(FontAtlas& atlas, std::string_view utf8, const TextLayoutSettings& settings,
                TextLayoutResult& out);

}  // namespace engine
