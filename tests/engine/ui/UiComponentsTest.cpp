/*
 * Checks that the UI components can be built from data and copied. The first test goes from
 * registered type names through scene text to live components; the second fills fields in code,
 * clones the whole canvas tree and reads the copy. Both read fields back one by one, so a field
 * added to a component is not covered until it is added here as well.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/io/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

// A scene file that names every interface component builds them, each of its own type, with its fields read.
TEST_F(UiTest, ASceneFileMadeOfTheirNamesBuildsEveryComponent) {
    // Comes before the build, which has to turn the "UI." names in the text into component types.
    RegisterUiComponents();
    // All six sit on one object. Those without "fields" have to build as well, and simply keep
    // their defaults.
    const char* text = R"({"objects": [{"name": "Canvas", "components": [
        {"type": "UI.Canvas", "fields": {"sortOrder": 4}},
        {"type": "UI.UIRect"},
        {"type": "UI.Image", "fields": {"sprite": "Joystick/Area"}},
        {"type": "UI.Text", "fields": {"text": "Tap to play"}},
        {"type": "UI.Button"},
        {"type": "UI.FloatingJoystick", "fields": {"handleRange": 75}}]}]})";
    Scene& scene = world->CreateScene("ui");
    const Status built = SceneFile::BuildFromText(text, "ui", scene);
    ASSERT_TRUE(built) << built.Error();
    ASSERT_EQ(scene.RootCount(), 1u);
    GameObject& go = *scene.RootObjects()[0];
    // Pairs each name in the file with a lookup by C++ type, so a name registered for the wrong
    // type shows up as a null pointer or a different TypeName.
    const std::pair<const char*, Component*> made[] = {
        {"UI.Canvas", go.GetComponent<Canvas>()},
        {"UI.UIRect", go.GetComponent<UIRect>()},
        {"UI.Image", go.GetComponent<Image>()},
        {"UI.Text", go.GetComponent<Text>()},
        {"UI.Button", go.GetComponent<Button>()},
        {"UI.FloatingJoystick", go.GetComponent<FloatingJoystick>()},
    };
    for (const auto& [name, component] : made) {
        // Asserted rather than expected, because the next line and the field checks after the loop
        // go through these pointers.
        ASSERT_NE(component, nullptr) << name;
        EXPECT_EQ(component->TypeName(), name);
    }
    EXPECT_EQ(go.GetComponent<Canvas>()->sortOrder, 4);
    EXPECT_EQ(go.GetComponent<Image>()->sprite, "Joystick/Area");
    EXPECT_EQ(go.GetComponent<Text>()->text, "Tap to play");
    EXPECT_EQ(go.GetComponent<FloatingJoystick>()->handleRange, 75.0f);
}

TEST_F(UiTest, EditorSetFieldsSurviveCloningAndReferencesFollowTheClone) {
    Canvas& canvas = MakeCanvas();
    canvas.sortOrder = 3;
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.scaleFactor = 2;
    // Each number differs from the others, so a clone that mixes up two fields or swaps x and y is
    // caught.
    UIRect& area = MakeRect(canvas, "area", {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {7, 8}, {0, 0}});
    Image& image = area.gameObject().AddComponent<Image>();
    image.color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    image.raycastTarget = false;
    image.sprite = "Joystick/Area";
    auto& stick = area.gameObject().AddComponent<FloatingJoystick>();
    UIRect& bg = MakeRect(area, "bg");
    UIRect& knob = MakeRect(bg, "knob");
    // References to objects inside the tree being cloned, one and two levels below the joystick.
    stick.background = &bg;
    stick.handle = &knob;
    stick.handleRange = 75;
    stick.deadZone = 0.25f;
    Text& text = bg.gameObject().AddComponent<Text>();
    text.text = "Tap to play";
    text.font = "DejaVuSans";
    text.fontSize = 48;
    text.alignment = TextAnchor::LowerRight;
    text.wrap = false;
    knob.gameObject().AddComponent<Button>().interactable = false;

    // Cloning the canvas takes its children along: area, bg and knob, with their components.
    const Canvas& c2 = Instantiate(canvas);
    EXPECT_EQ(c2.sortOrder, 3);
    EXPECT_EQ(c2.referenceResolution, Vector2(1080, 1920));
    EXPECT_EQ(c2.matchWidthOrHeight, 0.5f);
    EXPECT_EQ(c2.scaleFactor, 2);
    // The area is the only child of the canvas, so index 0 is its clone.
    const GameObject& a2 = c2.transform().GetChild(0).gameObject();
    const auto* r2 = a2.GetComponent<UIRect>();
    EXPECT_EQ(r2->anchorMin, Vector2(0.1f, 0.2f));
    EXPECT_EQ(r2->anchorMax, Vector2(0.3f, 0.4f));
    EXPECT_EQ(r2->pivot, Vector2(0.5f, 0.6f));
    EXPECT_EQ(r2->sizeDelta, Vector2(7, 8));
    const auto* i2 = a2.GetComponent<Image>();
    EXPECT_EQ(i2->color, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FALSE(i2->raycastTarget);
    EXPECT_EQ(i2->sprite, "Joystick/Area");
    const auto* s2 = a2.GetComponent<FloatingJoystick>();
    EXPECT_EQ(s2->handleRange, 75);
    EXPECT_EQ(s2->deadZone, 0.25f);
    // The checks below reach the cloned text and button through these references, so an empty one
    // ends the test here.
    ASSERT_TRUE(s2->background);
    ASSERT_TRUE(s2->handle);
    // A plain copy of the reference would still lead to the original bg, which is not under the
    // cloned area. Being a child of a2 shows it was redirected.
    EXPECT_TRUE(s2->background->transform().IsChildOf(a2.transform())) << "points into the clone";
    EXPECT_TRUE(s2->handle->transform().IsChildOf(s2->background->transform()));
    const auto* t2 = s2->background->GetComponent<Text>();
    EXPECT_EQ(t2->text, "Tap to play");
    EXPECT_EQ(t2->font, "DejaVuSans");
    EXPECT_EQ(t2->fontSize, 48);
    EXPECT_EQ(t2->alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(t2->wrap);
    EXPECT_FALSE(s2->handle->GetComponent<Button>()->interactable);
    // The enum's names are checked too, since a value can be turned into text.
    EXPECT_EQ(EnumName(TextAnchor::MiddleCenter), "MiddleCenter");
}
