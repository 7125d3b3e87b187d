// A World with a chosen screen size and helpers that build UI trees and feed touches.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRect.h"
#include "support/TestWorld.h"

namespace ui_test {

// Layout values for MakeRect. Tests fill it by position or by field name, so the order of the
// fields is part of its use; the defaults give a centred 100x100 element.
struct RectLayout {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    // Added to the span between the anchors: with equal anchors it is the size itself, with
    // anchors (0, 0) to (1, 1) a value of (0, 0) fills the parent.
    engine::Vector2 sizeDelta{100.0f, 100.0f};
    // Offset of the pivot from the anchor, in canvas units.
    engine::Vector2 position{0.0f, 0.0f};
};

class UiTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Follows the base SetUp because the screen size belongs to the world, and a new world
        // resets it.
        engine::Screen::SetResolution(1000, 500);
    }

    engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0,
                               engine::Transform* parent = nullptr) {
        engine::GameObject& go = engine::GameObject::Create(name);
        if (parent) go.transform().SetParent(parent);
        auto& canvas = go.AddComponent<engine::Canvas>();
        canvas.sortOrder = sortOrder;
        return canvas;
    }
    // Any component can serve as the parent, a canvas, another rectangle or a bare transform,
    // since only its transform is used.
    engine::UIRect& MakeRect(engine::Component& parent, const std::string& name,
                             const RectLayout& layout = {}) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.transform().SetParent(&parent.transform());
        auto& r = go.AddComponent<engine::UIRect>();
        r.anchorMin = layout.anchorMin;
        r.anchorMax = layout.anchorMax;
        r.pivot = layout.pivot;
        r.sizeDelta = layout.sizeDelta;
        // Set once anchors and pivot are in place, as the position is measured from them.
        r.SetAnchoredPosition(layout.position);
        return r;
    }
    // An element with an image, `size` pixels wide and high, with its lower-left corner at `corner` of a
    // canvas of scale 1.
    engine::Image& MakeImage(engine::Component& parent, const std::string& name, engine::Vector2 corner,
                             engine::Vector2 size) {
        RectLayout layout;
        // With anchor and pivot both at the lower left, the position is the corner itself: corner
        // (0, 0) and size (100, 100) cover pixels 0 to 100.
        layout.anchorMin = layout.anchorMax = {0.0f, 0.0f};
        layout.pivot = {0.0f, 0.0f};
        layout.sizeDelta = size;
        layout.position = corner;
        return MakeRect(parent, name, layout).gameObject().AddComponent<engine::Image>();
    }

    // Each feeds one event and runs one frame.
    void Down(int finger, engine::Vector2 p) {
        world->Feed().TouchDown(finger, p);
        Frames(1);
    }
    void Move(int finger, engine::Vector2 p) {
        world->Feed().TouchMove(finger, p);
        Frames(1);
    }
    void Up(int finger, engine::Vector2 p) {
        world->Feed().TouchUp(finger, p);
        Frames(1);
    }
    // Takes two frames, so press and release are never seen in the same one.
    void Tap(int finger, engine::Vector2 p) {
        Down(finger, p);
        Up(finger, p);
    }
};

}  // namespace ui_test
