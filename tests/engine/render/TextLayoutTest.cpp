// Text layout on the shipped font: where lines go for each anchor, wrapping at the rectangle's width, and
// UTF-8 decoding of what the texts hold.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

// Lays out short texts with LayoutText and checks the line count, the text bounds and the glyph
// boxes it returns. The fixture loads one font atlas for the whole suite, and Lay fills in the
// usual arguments. The y axis points up, so text at the top of a rectangle 200 high ends at y =
// 200. The tests of UTF-8 decoding and of font loading need no atlas and stand outside the
// fixture.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto font = Font::Load(std::string(JOBRUNNER_TEST_ASSETS_DIR) + "/fonts/DejaVuSans.ttf");
        // Stops here on a failed load, before the font that is not there would be moved into the
        // atlas.
        ASSERT_TRUE(font) << font.Error();
        atlas = new FontAtlas(std::move(font.Value()));
    }
    static void TearDownTestSuite() {
        delete atlas;
        atlas = nullptr;
    }
    // The default size of 20 is also written into the margins and the line step the tests expect,
    // so change them together.
    static TextLayoutResult Lay(std::string_view text, Rect rect, TextAnchor anchor, bool wrap = true,
                                float size = 20.0f) {
        return LayoutText(*atlas, text, {rect, size, anchor, wrap});
    }
    // Static because each test gets a fixture object of its own; the suite's set-up creates the
    // atlas and its tear-down deletes it.
    static inline FontAtlas* atlas = nullptr;
};

// The box starts inside out, so the first quad sets all four edges. Without quads the result has a
// negative size, so callers need at least one glyph.
Rect QuadBounds(const TextLayoutResult& r) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const GlyphQuad& q : r.quads) {
        x0 = std::min(x0, q.box.x);
        y0 = std::min(y0, q.box.y);
        x1 = std::max(x1, q.box.x + q.box.width);
        y1 = std::max(y1, q.box.y + q.box.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(TextLayoutTest, EachAnchorPlacesTheTextAtItsSideOfTheRectangle) {
    const Rect rect(0, 0, 400, 200);
    struct Case {
        TextAnchor anchor;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextLayoutResult r = Lay("Doctor", rect, c.anchor);
        ASSERT_EQ(r.lineCount, 1);
        // The bounds follow the line box and not the glyphs, so they can be compared to within
        // 0.01 while the quads below need a margin.
        const Rect b = r.bounds;
        const float cx = b.x + b.width * 0.5f, cy = b.y + b.height * 0.5f;
        if (c.column == 0) {
            EXPECT_NEAR(b.x, 0.0f, 0.01f);
        }
        if (c.column == 1) {
            EXPECT_NEAR(cx, 200.0f, 0.01f);
        }
        if (c.column == 2) {
            EXPECT_NEAR(b.x + b.width, 400.0f, 0.01f);
        }
        if (c.row == 0) {
            EXPECT_NEAR(b.y + b.height, 200.0f, 0.01f);
        }
        if (c.row == 1) {
            EXPECT_NEAR(cy, 100.0f, 0.01f);
        }
        if (c.row == 2) {
            EXPECT_NEAR(b.y, 0.0f, 0.01f);
        }
        // The glyphs stay on the line box they belong to, give or take their distance-field margin.
        const float margin =
            FontAtlas::Padding / FontAtlas::PixelsPerEm * 20.0f + 0.5f;  // and a little overhang
        const Rect q = QuadBounds(r);
        EXPECT_GE(q.x, b.x - margin);
        EXPECT_LE(q.x + q.width, b.x + b.width + margin);
        EXPECT_GE(q.y, b.y - margin);
        EXPECT_LE(q.y + q.height, b.y + b.height + margin);
    }
}

TEST_F(TextLayoutTest, WrapsBetweenWordsAtTheWidthAndKeepsLongWordsWhole) {
    const Rect narrow(0, 0, 120, 400);
    const TextLayoutResult wrapped = Lay("the quick brown fox jumps over", narrow, TextAnchor::UpperLeft);
    // Only a lower limit, because the exact breaks depend on the widths in the font.
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.bounds.width, 120.0f + 0.01f);
    const Rect q = QuadBounds(wrapped);
    EXPECT_LE(q.x + q.width, 120.0f + FontAtlas::Padding / FontAtlas::PixelsPerEm * 20.0f)
        << "no glyph of a wrapped line runs past the right edge";

    // With wrapping off the same text stays on one line and runs out of the rectangle.
    const TextLayoutResult unwrapped =
        Lay("the quick brown fox jumps over", narrow, TextAnchor::UpperLeft, false);
    EXPECT_EQ(unwrapped.lineCount, 1);
    EXPECT_GT(unwrapped.bounds.width, 120.0f);

    // The middle word is wider than 60 pixels but is not split: "a" ends up before it and "b"
    // after it, which makes three lines.
    const TextLayoutResult longWord = Lay("a extraordinarily b", Rect(0, 0, 60, 400), TextAnchor::UpperLeft);
    EXPECT_EQ(longWord.lineCount, 3) << "the long word keeps a line of its own";

    // "\r\n" counts as one break and the empty line counts too: "one", "two", "" and "four".
    EXPECT_EQ(Lay("one\ntwo\r\n\nfour", Rect(0, 0, 400, 400), TextAnchor::UpperLeft).lineCount, 4);
    // Lines step down by the font's line height.
    const TextLayoutResult two = Lay("A\nA", Rect(0, 0, 400, 400), TextAnchor::UpperLeft);
    // The line break itself gives no quad, only the two letters do.
    ASSERT_EQ(two.quads.size(), 2u);
    // LineHeight is in ems, hence the factor 20. The first line lies higher, so the difference is
    // positive.
    EXPECT_NEAR(two.quads[0].box.y - two.quads[1].box.y, atlas->GetFont().LineHeight() * 20.0f, 0.01f);
}

TEST_F(TextLayoutTest, NothingToDrawGivesNoGlyphs) {
    EXPECT_TRUE(Lay("", Rect(0, 0, 100, 100), TextAnchor::MiddleCenter).quads.empty());
    EXPECT_TRUE(Lay("   ", Rect(0, 0, 100, 100), TextAnchor::MiddleCenter).quads.empty());
    // At a size of zero or below even real text gives no quads.
    EXPECT_TRUE(Lay("Chef", Rect(0, 0, 100, 100), TextAnchor::MiddleCenter, true, 0.0f).quads.empty());
    EXPECT_TRUE(Lay("Chef", Rect(0, 0, 100, 100), TextAnchor::MiddleCenter, true, -3.0f).quads.empty());
}

TEST(Utf8, DecodesCharactersAndReplacesWhatIsMalformed) {
    struct Case {
        std::string bytes;
        std::u32string want;
    };
    // After a bad byte decoding goes on at the next one, so E2 28 A1 keeps the 28 as "(" between
    // two replacement characters, and the three bytes of the surrogate give three. The literal
    // with FF is split because the "b" would otherwise be read as another hex digit.
    const Case cases[] = {
        {"Chef", U"Chef"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x82\xAC 5", U"\u20AC 5"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC3", U"a\uFFFD"},                    // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate half
        {"\xFF"
         "b",
         U"\uFFFDb"},
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},  // a broken continuation
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes), c.want) << c.bytes;
}

TEST(FontFile, BadBytesGiveAClearError) {
    // The 64 bytes of 0x41 are long enough to pass the length check, so they fail on the file type
    // instead.
    const struct {
        Result<std::unique_ptr<Font>> font;
        const char* says;
    } cases[] = {
        {Font::FromBytes({}), "too short"},
        {Font::FromBytes(std::vector<unsigned char>(64, 0x41)), "not a TrueType font"},
        {Font::Load("/nonexistent/font.ttf"), "/nonexistent/font.ttf"},
    };
    // Taken by reference, since a result that holds a unique_ptr cannot be copied.
    for (const auto& c : cases) {
        EXPECT_FALSE(c.font);
        EXPECT_NE(c.font.Error().find(c.says), std::string::npos) << c.font.Error();
    }
    // Relies on the missing file staying third in the list.
    EXPECT_TRUE(cases[2].font.NotFound()) << "a missing file says so";
}

}  // namespace
