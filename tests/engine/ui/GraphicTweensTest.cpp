// The tween kinds of the interface graphics: Tween::Fade and Tween::ColorTo on a Graphic.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
class GraphicTweens : public testing_support::WorldTest {};
}  // namespace

TEST_F(GraphicTweens, FadeTheAlphaAloneAndColorToTheWholeColour) {
    Image& image = GameObject::Create("shield").AddComponent<Image>();
    image.color = {0, 0, 0, 0};
    bool faded = false;
    // The shield's fade: from the current alpha, with the default ease; the colour stays.
    Tween::Fade(image, 0.8f, 0.5f).OnComplete([&] { faded = true; });
    Frames(1 + 15);
    EXPECT_NEAR(image.Alpha(), 0.8f * 0.75f, 1e-5);
    Frames(14);
    EXPECT_FALSE(faded);
    image.color.r = 0.5f;  // a fade writes the alpha alone
    Frames(1);
    EXPECT_TRUE(faded);
    EXPECT_EQ(image.color, Color(0.5f, 0, 0, 0.8f));

    Tween::Fade(image, -0.3f, 0.5f).SetRelative().SetEase(Ease::Linear);
    Tween::ColorTo(image, Color(1, 1, 1, 1), 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(1 + 30);
    EXPECT_NEAR(image.Alpha(), 0.5f, 1e-5);
    Frames(15);
    EXPECT_NEAR(image.color.r, 0.75f, 1e-5);
    EXPECT_NEAR(image.color.g, 0.5f, 1e-5);
    EXPECT_NEAR(image.color.a, 0.75f, 1e-5);
    Frames(15);
    EXPECT_EQ(image.color, Color(1, 1, 1, 1));
}
