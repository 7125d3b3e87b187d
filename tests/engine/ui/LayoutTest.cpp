/*
 * Checks how UI rectangles are placed on the screen, from the anchors, pivot, size and transform
 * of each element through its parents up to the canvas scale. Expected positions are screen pixels
 * with the origin at the bottom left, on the 1000x500 screen set by UiTest unless a test changes
 * it. A table covers single elements; the other tests cover nesting, the way back from screen to
 * local points, and the canvas scale with its fallbacks for bad settings.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRect.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using ui_test::RectLayout;
using ui_test::UiTest;

namespace {

using Corners = std::array<Vector2, 4>;  // bottom-left, top-left, top-right, bottom-right

// Compares x and y only, so depth left by a turn is ignored. The order of corners matters: they
// are matched by index, not as a set.
void ExpectCorners(const std::array<Vector3, 4>& got, const Corners& want, const std::string& what) {
    static const char* names[] = {"bottom-left", "top-left", "top-right", "bottom-right"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << what << ", " << names[i] << " x";
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << what << ", " << names[i] << " y";
    }
}

// One element directly under a canvas. With margins, for example, the anchors span 1000x500 and
// sizeDelta (-20, -40) leaves 980x460 around (500, 250), so x runs from 10 to 990 and y from 20 to
// 480.
struct LayoutCase {
    const char* name;
    Vector2 referenceResolution;  // of the canvas; (0, 0) for scale 1
    // Fields a row leaves out keep the RectLayout defaults: centred, 100x100.
    RectLayout rect;
    Vector3 euler;
    // Unlike the euler angles, where {} means no turn, a scale of 1 has to be spelled out in every
    // row.
    Vector3 scale;
    // In pixels, named by the element's own corners before any turn. After a half turn its
    // "bottom-left" is therefore at the upper right, (550, 300).
    Corners corners;
};

// Screen 1000x500; a canvas of scale 1 is centred on (500, 250).
const LayoutCase kLayoutCases[] = {
    {"centred default", {}, {}, {}, {1, 1, 1}, {{{450, 200}, {450, 300}, {550, 300}, {550, 200}}}},
    {"offset from the anchor",
     {},
     {.position = {10, 20}},
     {},
     {1, 1, 1},
     {{{460, 220}, {460, 320}, {560, 320}, {560, 220}}}},
    {"anchored bottom-left",
     {},
     {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 10}},
     {},
     {1, 1, 1},
     {{{10, 10}, {10, 110}, {210, 110}, {210, 10}}}},
    {"stretched over the parent",
     {},
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
     {},
     {1, 1, 1},
     {{{0, 0}, {0, 500}, {1000, 500}, {1000, 0}}}},
    {"stretched with margins",
     {},
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}},
     {},
     {1, 1, 1},
     {{{10, 20}, {10, 480}, {990, 480}, {990, 20}}}},
    {"stretched across only",
     {},
     {{0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}},
     {},
     {1, 1, 1},
     {{{0, 420}, {0, 500}, {1000, 500}, {1000, 420}}}},
    {"scaled about a top-right pivot",
     {},
     {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}},
     {},
     {2, 2, 1},
     {{{800, 400}, {800, 500}, {1000, 500}, {1000, 400}}}},
    {"turned a quarter about its corner",
     {},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}},
     {0, 0, 90},
     {1, 1, 1},
     {{{500, 250}, {450, 250}, {450, 350}, {500, 350}}}},
    {"turned a half about its centre",
     {},
     {},
     {0, 0, 180},
     {1, 1, 1},
     {{{550, 300}, {550, 200}, {450, 200}, {450, 300}}}},
    {"canvas at twice the reference",
     {500, 250},
     {},
     {},
     {1, 1, 1},
     {{{400, 150}, {400, 350}, {600, 350}, {600, 150}}}},
    {"corner-anchored on a scaled canvas",
     {500, 250},
     {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 0}},
     {},
     {1, 1, 1},
     {{{20, 0}, {20, 100}, {120, 100}, {120, 0}}}},
};

}  // namespace

TEST_F(UiTest, ElementCornersFollowAnchorsPivotScaleRotationAndCanvasScale) {
    for (const LayoutCase& c : kLayoutCases) {
        Canvas& canvas = MakeCanvas(c.name);
        canvas.referenceResolution = c.referenceResolution;
        UIRect& r = MakeRect(canvas, "element", c.rect);
        r.transform().SetLocalEulerAngles(c.euler);
        r.transform().SetLocalScale(c.scale);
        ExpectCorners(r.ScreenCorners(), c.corners, c.name);
        // The middle of the rectangle is inside it; a point just outside a corner is not.
        const auto corners = r.ScreenCorners();
        // Opposite corners are averaged, which finds the middle of a turned rectangle as well.
        const Vector2 mid{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        EXPECT_TRUE(r.ContainsScreenPoint(mid)) << c.name;
        // Goes 2% beyond the corner from the middle: for the centred default, (550, 300) becomes
        // (551, 301), just outside.
        EXPECT_FALSE(r.ContainsScreenPoint(mid + (Vector2(corners[2]) - mid) * 1.02f)) << c.name;
        // The canvas goes before the next row builds its own, so rows do not pile up in the world.
        Destroy(canvas.gameObject());
        Frames(1);
    }
}

// The panel covers (100, 100) to (300, 300). The group has no rectangle of its own and takes over
// the panel's, so the stretched child is 200x200 too, and half scale about its centre (200, 200)
// leaves 150 to 250.
TEST_F(UiTest, PlacementsChainThroughParentsAndPlainObjectsFillTheirParent) {
    Canvas& canvas = MakeCanvas();
    UIRect& panel = MakeRect(canvas, "panel", {{0, 0}, {0, 0}, {0, 0}, {200, 200}, {100, 100}});
    // A plain group object without a UIRect, then a stretched child at half scale.
    GameObject& group = GameObject::Create("group");
    group.transform().SetParent(&panel.transform());
    UIRect& child = MakeRect(group.transform(), "child", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    child.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    ExpectCorners(UIRect::PlacementOf(group.transform()).ScreenCorners(),
                  {{{100, 100}, {100, 300}, {300, 300}, {300, 100}}}, "group");
    ExpectCorners(child.ScreenCorners(), {{{150, 150}, {150, 250}, {250, 250}, {250, 150}}}, "child");
    // The local rectangle is measured from the pivot before the element's own scale, hence 200
    // wide although 100 pixels show.
    EXPECT_EQ(child.LocalRect(), Rect(-100, -100, 200, 200));

    // Moving and turning the panel carries the child along.
    panel.transform().SetLocalEulerAngles({0, 0, 90});
    // The turn is about the panel's pivot (100, 100): the child corner at (150, 150), offset (50,
    // 50), turns to (-50, 50) and lands on (50, 150).
    ExpectCorners(child.ScreenCorners(), {{{50, 150}, {-50, 150}, {-50, 250}, {50, 250}}},
                  "child, panel turned");
}

// Canvas scale 2, a turned and unevenly scaled panel, and off-centre anchors and pivot all have to
// be undone to find the local position for a given pixel. Mapping the pivot back to the screen
// checks the result without repeating that sum.
TEST_F(UiTest, PlacePivotAtPutsThePivotOnTheScreenPointUnderAnyParent) {
    Canvas& canvas = MakeCanvas();
    canvas.referenceResolution = {500, 250};
    UIRect& panel = MakeRect(canvas, "panel", {{1, 0}, {1, 0}, {1, 0}, {300, 200}, {-20, 40}});
    panel.transform().SetLocalEulerAngles({0, 0, 30});
    panel.transform().SetLocalScale({0.5f, 1.5f, 1});
    UIRect& dot = MakeRect(panel, "dot", {{0.2f, 0.7f}, {0.2f, 0.7f}, {0.3f, 0.9f}, {10, 10}, {0, 0}});
    // A depth other than zero, to show that placing the pivot changes x and y only.
    dot.transform().SetLocalPosition({0, 0, 5});

    ASSERT_TRUE(UIRect::PlacePivotAt(dot.transform(), {321, 123}));
    const Vector3 pivot = dot.Placement().LocalToScreen({0, 0});
    EXPECT_NEAR(pivot.x, 321, 1e-2f);
    EXPECT_NEAR(pivot.y, 123, 1e-2f);
    EXPECT_EQ(dot.transform().LocalPosition().z, 5) << "the depth is kept";
    // A canvas takes its placement from the screen, so there is nothing to move and the call
    // reports false.
    EXPECT_FALSE(UIRect::PlacePivotAt(canvas.transform(), {1, 1})) << "a canvas is the screen";
}

TEST_F(UiTest, EdgeOnAndCollapsedElementsContainNothing) {
    Canvas& canvas = MakeCanvas();
    UIRect& r = MakeRect(canvas, "r", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    EXPECT_TRUE(r.ContainsScreenPoint({500, 250}));
    r.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(r.ContainsScreenPoint({500, 250}));
    // cos 60° is 0.5, so the 1000 pixel width shrinks to 500 around x = 500 and reaches from 250
    // to 750.
    r.transform().SetLocalEulerAngles({0, 60, 0});  // foreshortened to half its width
    EXPECT_TRUE(r.ContainsScreenPoint({740, 250}));
    EXPECT_FALSE(r.ContainsScreenPoint({760, 250}));
    r.transform().SetLocalEulerAngles({0, 0, 0});
    r.transform().SetLocalScale({0, 0, 0});  // a popup at the start of its scale animation
    EXPECT_FALSE(r.ContainsScreenPoint({500, 250}));
    // Marker values: when the placement cannot be inverted, the call returns false and leaves the
    // output as it was.
    Vector2 local{7, 7};
    EXPECT_FALSE(r.Placement().ScreenToLocal({500, 250}, local));
    EXPECT_EQ(local, Vector2(7, 7));
}

// The scale blends the ratios of screen to reference, width at match 0 and height at match 1. For
// 2160x1920 against 1080x1920 the ratios are 2 and 1, so a match of 0.5 gives 2^0.5 * 1^0.5 =
// sqrt(2), not the plain average 1.5.
TEST_F(UiTest, CanvasScaleFactorFitsTheReferenceResolution) {
    struct Case {
        int w, h;
        Vector2 reference;
        float match;
        float scaleFactor;
        float expected;
    };
    const Case cases[] = {
        {1080, 1920, {1080, 1920}, 0.0f, 1, 1.0f},
        {540, 960, {1080, 1920}, 0.5f, 1, 0.5f},
        {2160, 1920, {1080, 1920}, 0.0f, 1, 2.0f},             // fits the width
        {2160, 1920, {1080, 1920}, 1.0f, 1, 1.0f},             // fits the height
        {2160, 1920, {1080, 1920}, 0.5f, 1, std::sqrt(2.0f)},  // blended in log space
        {720, 1280, {1080, 1920}, 7.0f, 1, 720.0f / 1080.0f},  // match clamped to 1
        {1000, 500, {0, 0}, 0.0f, 1.5f, 1.5f},                 // no reference: the fixed factor
        {1000, 500, {0, 0}, 0.0f, -2.0f, 1.0f},                // a bad fixed factor falls back to 1
    };
    Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        Screen::SetResolution(c.w, c.h);
        canvas.referenceResolution = c.reference;
        canvas.matchWidthOrHeight = c.match;
        canvas.scaleFactor = c.scaleFactor;
        // No frame runs after the changes above, so the factor has to follow the current screen
        // size and fields.
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
        // The canvas always covers the whole screen.
        ExpectCorners(canvas.ScreenPlacement().ScreenCorners(),
                      {{{0, 0}, {0, float(c.h)}, {float(c.w), float(c.h)}, {float(c.w), 0}}}, "canvas");
    }
}

// A reference with just one side at zero is an error, unlike (0, 0), which means no reference.
// Each bad field gets its own report, and the scale falls back to 1 so layout can go on.
TEST_F(UiTest, BadCanvasSettingsAreReportedWhenApplied) {
    LogCapture log;
    Canvas& canvas = MakeCanvas();
    canvas.referenceResolution = {1080, 0};
    canvas.scaleFactor = 0;
    canvas.OnValidate();
    EXPECT_EQ(log.Count(LogLevel::Error, "referenceResolution"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "scaleFactor"), 1);
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
}

TEST_F(UiTest, ScreenSizeBelongsToTheWorldAndStaysUsable) {
    // Sizes below one pixel are raised to 1, which keeps later divisions by the screen size
    // defined.
    Screen::SetResolution(0, -5);
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
    Screen::SetDpi(0);
    EXPECT_EQ(Screen::Dpi(), Screen::DefaultDpi);
    // A new world starts from the defaults, not from the 1x1 left in the old one.
    MakeWorld();
    EXPECT_EQ(Screen::Width(), Screen::DefaultWidth);
    EXPECT_EQ(Screen::Height(), Screen::DefaultHeight);
}
