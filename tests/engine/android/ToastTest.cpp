/*
 * Checks toast messages from the call that queues them to what reaches the screen. The tests call
 * ShowToast, step frames of a chosen length, then read the canvases' draw items or the view that
 * ToastView::Find returns. Since the frame length is given, the moment one toast gives way to the
 * next is a simple sum. The trace is reached through static calls, so tear-down closes it before
 * the next test.
 */
#include "engine/android/Toast.h"

#include <gtest/gtest.h>

#include "engine/android/ToastView.h"
#include "engine/core/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using namespace engine;
using engine::android::ShowToast;
using engine::android::ToastView;

namespace {

class ToastTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::SetResolution(540, 960);
    }
    void TearDown() override {
        Trace::Close();
        WorldTest::TearDown();
    }
    // The texts the interface draws this frame, bottom first.
    static std::vector<std::string> DrawnTexts() {
        std::vector<UIDrawItem> items;
        Canvas::CollectDrawItems(items);
        std::vector<std::string> out;
        for (const UIDrawItem& item : items)
            if (auto* text = dynamic_cast<Text*>(item.graphic)) out.push_back(text->text);
        return out;
    }
};

TEST_F(ToastTest, AToastShowsForTwoSecondsOfRealTimeAndTheNextOneFollows) {
    Trace::OpenInMemory();
    ShowToast("No internet connection. Try again");
    ShowToast("Video failed to show. Please retry");
    EXPECT_EQ(
        Trace::TakeText(),
        "{\"t\":0.0000,\"frame\":0,\"event\":\"toast\",\"text\":\"No internet connection. Try again\"}\n"
        "{\"t\":0.0000,\"frame\":0,\"event\":\"toast\",\"text\":\"Video failed to show. Please retry\"}\n");
    // A stopped game clock does not hold a toast on screen.
    Time::SetTimeScale(0.0f);
    Frames(6, 0.25);  // 1.5 s
    EXPECT_EQ(DrawnTexts(), std::vector<std::string>{"No internet connection. Try again"});
    Frames(3, 0.25);  // 2.25 s
    EXPECT_EQ(DrawnTexts(), std::vector<std::string>{"Video failed to show. Please retry"});
    // Eight more frames bring the clock to 4.25 s, past the 4 s at which the second toast's own
    // two seconds end.
    Frames(8, 0.25);
    EXPECT_TRUE(DrawnTexts().empty());
    // The view outlives the last toast and then reports an empty text.
    ASSERT_NE(ToastView::Find(), nullptr);
    EXPECT_EQ(ToastView::Find()->Showing(), "");
}

TEST_F(ToastTest, TheToastSitsLowOnTheScreenOverEverythingAndTakesNoTouch) {
    GameObject& game = GameObject::Create("Game");
    game.AddComponent<Canvas>().sortOrder = 100;
    ShowToast("Hello");
    Frames(20, 0.05);  // past the fade-in
    std::vector<UIDrawItem> items;
    Canvas::CollectDrawItems(items);
    ASSERT_FALSE(items.empty());
    const UIDrawItem& top = items.back();
    ASSERT_NE(dynamic_cast<Text*>(top.graphic), nullptr);
    EXPECT_EQ(top.graphic->color.a, 1.0f);
    auto corners = items[items.size() - 2].placement.ScreenCorners();  // the panel under the text
    for (const Vector3& c : corners) {
        EXPECT_GT(c.x, 0.0f);
        EXPECT_LT(c.x, 540.0f);
        EXPECT_GT(c.y, 0.0f);
        // 960 / 3 = 320: with y growing upward, the panel has to stay in the bottom third.
        EXPECT_LT(c.y, 960.0f / 3.0f);
    }
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    // Corners 0 and 2 are opposite, so their mean is the panel's middle. A null hit there means
    // the touch passes through.
    EXPECT_EQ(EventSystem::Current().Raycast({centre.x, centre.y}), nullptr);
}

TEST_F(ToastTest, ABurstKeepsOnlyTheNewestWaitingToasts) {
    for (int i = 0; i < 10; ++i)
        ShowToast("t" + std::to_string(i));
    ToastView* view = ToastView::Find();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Showing(), "t0");
    EXPECT_EQ(view->Waiting(), ToastView::MaxWaiting);
    Frames(5, 0.5);
    // After 5 * 0.5 = 2.5 s the second toast is up. It is t6, so t1 to t5 were dropped while t6 to
    // t9 waited.
    EXPECT_EQ(view->Showing(), "t6");
}

}  // namespace
