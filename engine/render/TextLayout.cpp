/*
 * Turns UTF-8 text into positioned glyph quads. The text is decoded to code points, split into
 * paragraphs and then into lines, all measured in em units, and a last pass walks each line with a
 * pen to place its glyphs at the wanted size. Lines are index ranges into the decoded text, so
 * that text must stay unchanged until the quads are made. Measuring and placing apply the same
 * advances and kerning, which keeps alignment and wrapping in step with what is drawn.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Line {
    std::size_t begin, end;  // code points [begin, end), without the break
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Advance of a run of code points, with kerning between neighbours.
float Measure(FontAtlas& atlas, const std::u32string& text, std::size_t begin, std::size_t end) {
    float width = 0.0f;
    // -1 means no neighbour yet, so the first glyph of a run gets no kerning.
    int previous = -1;
    for (std::size_t i = begin; i < end; ++i) {
        const FontAtlas::Glyph& g = atlas.Get(text[i]);
        if (previous >= 0) width += atlas.GetFont().Kerning(previous, g.index);
        width += g.advance;
        previous = g.index;
    }
    return width;
}

std::size_t TrimEnd(const std::u32string& text, std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return end;
}

// Appends at least one line per paragraph. If each character is 1 em wide and maxWidth is 5, "aa
// bb cc" first takes "aa bb" (5 em), finds that adding " cc" makes 8, and ends the line at index
// 5; the next starts at 6, past the space.
void BreakParagraph(FontAtlas& atlas, const std::u32string& text, std::size_t begin, std::size_t end,
                    float maxWidth, bool wrap, std::vector<Line>& lines) {
    // An empty paragraph still yields a line, so blank lines keep their height.
    if (!wrap || begin == end) {
        lines.push_back({begin, end});
        return;
    }
    std::size_t start = begin;
    while (start < end) {
        // Greedy: take words while the line (without trailing spaces) fits.
        std::size_t lineEnd = start;
        std::size_t i = start;
        while (i < end) {
            std::size_t wordEnd = i;
            // The spaces before a word are taken with it, which keeps a paragraph's indentation
            // and counts the gap between words in the width.
            while (wordEnd < end && IsSpace(text[wordEnd]))
                ++wordEnd;
            while (wordEnd < end && !IsSpace(text[wordEnd]))
                ++wordEnd;
            // Measured again from the start of the line, so kerning across the gap is included.
            // The small tolerance keeps rounding from pushing out a word that fits exactly.
            const bool fits = Measure(atlas, text, start, TrimEnd(text, start, wordEnd)) <= maxWidth + 1e-4f;
            // Only a line that already holds a word may refuse the next one. The first word is
            // taken even when too wide, so each pass moves forward and the outer loop ends.
            if (!fits && lineEnd > start) break;
            lineEnd = wordEnd;
            i = wordEnd;
            if (!fits) break;  // a lone word wider than the line
        }
        lines.push_back({start, TrimEnd(text, start, lineEnd)});
        start = lineEnd;
        while (start < end && IsSpace(text[start]))
            ++start;
    }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

void DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // i + extra is the index of the sequence's last byte. On a malformed sequence only one
        // byte is skipped, so a good character right after it is not swallowed; a sequence cut
        // short can therefore give several replacements.
        if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut short by the end of the text
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin holds the smallest value that needs each length: C0 80 decodes to 0, below the 0x80
        // for two bytes, and is refused.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

TextLayoutResult LayoutText(FontAtlas& atlas, std::string_view utf8, const TextLayoutSettings& st) {
    TextLayoutResult result;
    LayoutText(atlas, utf8, st, result);
    return result;
}

void LayoutText(FontAtlas& atlas, std::string_view utf8, const TextLayoutSettings& st,
                TextLayoutResult& result) {
    result.quads.clear();
    result.lineCount = 0;
    result.bounds = Rect();
    thread_local std::u32string text;
    thread_local std::vector<Line> lines;
    DecodeUtf8(utf8, text);
    lines.clear();
    // A negative or NaN size also becomes 0, and the result then stays empty.
    const float size = st.fontSize > 0.0f ? st.fontSize : 0.0f;
    if (text.empty() || size <= 0.0f) return;
    const Font& font = atlas.GetFont();
    const float maxWidth = st.rect.width / size;  // in em units

    std::size_t start = 0;
    // Runs one step past the end so that the last paragraph is closed as well. "a\n" therefore
    // gives two lines, the second empty.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            std::size_t end = i;
            if (end > start && text[end - 1] == U'\r') --end;
            // A rectangle without width has nothing to wrap to, so its text breaks only at '\n'.
            BreakParagraph(atlas, text, start, end, maxWidth, st.wrap && st.rect.width > 0.0f, lines);
            start = i + 1;
        }
    }
    result.lineCount = static_cast<int>(lines.size());

    const int a = static_cast<int>(st.alignment);
    // Relies on the anchors being numbered in rows of three, upper row first: 5 gives column 2 and
    // row 1, middle right.
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    const float lineHeight = font.LineHeight() * size;
    // Three lines span two line heights plus one ascent-to-descent extent. `lines` cannot be empty
    // here, since text that is not empty gives at least one line, so size() - 1 does not wrap
    // round.
    const float blockHeight =
        lineHeight * static_cast<float>(lines.size() - 1) + (font.Ascent() - font.Descent()) * size;
    const Rect& r = st.rect;
    // y counts up, so the block hangs down from `top`. A block taller than the rectangle runs past
    // its lower edge here, past both edges when centred, and past the upper edge when anchored
    // low.
    float top = r.y + r.height;
    if (row == 1) top = r.y + r.height * 0.5f + blockHeight * 0.5f;
    if (row == 2) top = r.y + blockHeight;

    float minX = 0.0f, maxX = 0.0f;
    bool anyLine = false;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float width = Measure(atlas, text, line.begin, line.end) * size;
        float x = r.x;
        if (column == 1) x = r.x + (r.width - width) * 0.5f;
        if (column == 2) x = r.x + r.width - width;
        // The first line sets both limits; starting from 0 would stretch the bounds to the origin.
        if (!anyLine || x < minX) minX = x;
        if (!anyLine || x + width > maxX) maxX = x + width;
        anyLine = true;
        const float baseline = top - font.Ascent() * size - lineHeight * static_cast<float>(li);
        int previous = -1;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const FontAtlas::Glyph& g = atlas.Get(text[i]);
            if (previous >= 0) x += font.Kerning(previous, g.index) * size;
            previous = g.index;
            // A glyph with nothing to draw makes no quad but still moves the pen.
            if (g.visible) {
                const Vector2 lo = Vector2(x, baseline) + g.boxMin * size;
                const Vector2 hi = Vector2(x, baseline) + g.boxMax * size;
                result.quads.push_back({Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y), g.uvMin, g.uvMax});
            }
            x += g.advance * size;
        }
    }
    result.bounds = Rect(minX, top - blockHeight, maxX - minX, blockHeight);
}

}  // namespace engine
