// The overlays and the sample popups as scene files lay them out: the boot scene's scene manager with its
// popup shield, loading overlay and splash, and the two sample popups, built from JSON text and run through
// the manager.
#include <gtest/gtest.h>

#include "engine/io/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "game/scenes/LoadingShield.h"
#include "game/scenes/PopupFlyingAnimation.h"
#include "game/scenes/PopupPoppingAnimation.h"
#include "game/scenes/SamplePopup.h"
#include "game/scenes/SceneManager.h"
#include "support/GameWorld.h"

using namespace Pelorin;

namespace {

// Fields that refer to other objects hold paths that start at the root object's name, so renaming
// or moving a node means changing the paths to it as well. The popup shield starts inactive and
// transparent, the loading layer active and opaque black. Sort orders put the shield (10) under
// the popups (20) and the overlay (100) above both. The splash image has a Splash node of its own
// above it, and hiding the splash switches off that parent.
constexpr const char* BootScene = R"({"objects": [
  {"name": "SceneManager",
   "components": [{"type": "Pelorin.SceneManager", "fields": {
       "popupShield": "SceneManager/PopupShield",
       "loadingShield": "SceneManager/Overlay/LoadingShield",
       "loadingScreen": "SceneManager/Overlay/Splash/SplashImage"}}],
   "children": [
     {"name": "PopupShield", "active": false, "components": [
        {"type": "UI.Canvas", "fields": {"sortOrder": 10}},
        {"type": "UI.Image", "fields": {"color": [0, 0, 0, 0]}},
        {"type": "Pelorin.SceneShield", "fields": {"image": "SceneManager/PopupShield"}}]},
     {"name": "Overlay", "components": [{"type": "UI.Canvas", "fields": {"sortOrder": 100}}],
      "children": [
        {"name": "LoadingShield", "components": [
           {"type": "UI.Image", "fields": {"color": [0, 0, 0, 1]}},
           {"type": "Pelorin.LoadingShield", "fields": {
               "image": "SceneManager/Overlay/LoadingShield",
               "icon": "SceneManager/Overlay/LoadingShield/Icon"}}],
         "children": [
           {"name": "Icon", "components": [
              {"type": "UI.UIRect", "fields": {"sizeDelta": [160, 160]}},
              {"type": "UI.Image", "fields": {"sprite": "loading", "raycastTarget": false}}]}]},
        {"name": "Splash", "children": [
           {"name": "SplashImage", "components": [{"type": "UI.Image", "fields": {"sprite": "splash"}}]}]}]}]}]})";

// The animation sits on Panel and moves that, while its popup field points back to the root, which
// stays where it is. It starts disabled, and its flight begins 1500 units below the rest position.
// openPopup names the scene the open button asks for, which is how the popping popup gets stacked
// on this one.
constexpr const char* FlyingPopupScene = R"({"objects": [
  {"name": "SamplePopupFlying", "components": [
     {"type": "UI.Canvas", "fields": {"sortOrder": 20}},
     {"type": "Pelorin.SamplePopup", "fields": {
         "animation": "SamplePopupFlying/Panel",
         "closeButton": "SamplePopupFlying/Panel/Close",
         "openButton": "SamplePopupFlying/Panel/Open",
         "openPopup": "SamplePopupPopping"}}],
   "children": [
     {"name": "Panel", "components": [
        {"type": "UI.UIRect", "fields": {"sizeDelta": [800, 1000]}},
        {"type": "UI.Image"},
        {"type": "Pelorin.PopupFlyingAnimation", "enabled": false, "fields": {
            "popup": "SamplePopupFlying", "target": "SamplePopupFlying/Panel",
            "from": [0, -1500], "to": [0, 0], "duration": 0.5}}],
      "children": [
        {"name": "Close", "components": [{"type": "UI.UIRect"}, {"type": "UI.Image"}, {"type": "UI.Button"}]},
        {"name": "Open", "components": [{"type": "UI.UIRect"}, {"type": "UI.Image"}, {"type": "UI.Button"}]}]}]}]})";

// Sets neither openButton nor openPopup, so this popup can be closed by its button but stacks
// nothing on itself.
constexpr const char* PoppingPopupScene = R"({"objects": [
  {"name": "SamplePopupPopping", "components": [
     {"type": "UI.Canvas", "fields": {"sortOrder": 20}},
     {"type": "Pelorin.SamplePopup", "fields": {
         "animation": "SamplePopupPopping/Panel", "closeButton": "SamplePopupPopping/Panel/Close"}}],
   "children": [
     {"name": "Panel", "components": [
        {"type": "UI.UIRect", "fields": {"sizeDelta": [600, 600]}},
        {"type": "UI.Image"},
        {"type": "Pelorin.PopupPoppingAnimation", "fields": {"popup": "SamplePopupPopping", "duration": 0.3}}],
      "children": [
        {"name": "Close", "components": [{"type": "UI.UIRect"}, {"type": "UI.Image"}, {"type": "UI.Button"}]}]}]}]})";

// Loads the boot scene from its text and keeps the manager that this creates; the popup scenes are
// only registered here and are built when a test opens them.
class SceneLayout : public testing_support::GameWorldTest {
protected:
    // The order matters: the base comes first, the UI component types must be registered before a
    // text that names them is built, and the builders must be in place before the boot scene is
    // loaded.
    void SetUp() override {
        GameWorldTest::SetUp();
        engine::RegisterUiComponents();
        for (auto [name, text] :
             {std::pair{"GameManager", BootScene}, std::pair{"SamplePopupFlying", FlyingPopupScene},
              std::pair{"SamplePopupPopping", PoppingPopupScene}}) {
            // The name is copied into a string and text points at a literal, so the builder stays
            // valid after the loop and can run at a later load.
            scenes->builders[name] = [name = std::string(name), text = text](engine::Scene& s) {
                const engine::Status built = engine::SceneFile::BuildFromText(text, name, s);
                // A failed ASSERT returns from this lambda only, not from SetUp or the test, so a
                // bad text is reported here with its error and the run goes on to the next check.
                ASSERT_TRUE(built) << built.Error();
            };
        }
        ASSERT_NE(world->LoadScene("GameManager"), nullptr);
        sm = SceneManager::Instance();
        ASSERT_NE(sm, nullptr);
    }
    void Settle() {
        // Waits for the manager alone; a shield fade that is still running does not keep the loop
        // going. The bound of 200 frames ends the wait if a request never finishes.
        for (int i = 0; i < 200 && (sm->Busy() || sm->QueuedRequests() > 0); ++i)
            Frames(1);
    }
    // Null when the popup is not loaded. The tests read the panel and not the root, since the
    // animations sit on the panel.
    engine::Transform* Panel(SceneID id) {
        SceneBase* root = sm->GetLoadedScene(id);
        return root ? root->transform().Find("Panel") : nullptr;
    }

    SceneManager* sm = nullptr;
};

}  // namespace

TEST_F(SceneLayout, TheBootSceneOverlaysHideAtTheStartOfPlayAndTheLoadingOverlayShowsAgain) {
    ASSERT_TRUE(sm->popupShield && sm->loadingShield && sm->loadingScreen);
    LoadingShield& loading = *sm->loadingShield;
    ASSERT_TRUE(loading.image && loading.icon);
    EXPECT_TRUE(loading.rotateTween.IsActive()) << "the spin was made when the overlay was created";
    EXPECT_FALSE(loading.rotateTween.IsPlaying());
    const auto& kids = sm->transform().Children();
    // PopupShield and Overlay come from the text, then the three nodes the manager adds: pool,
    // scenes and popups.
    ASSERT_EQ(kids.size(), 5u);
    EXPECT_EQ(kids[2]->gameObject().Name(), "pool") << "the manager's nodes follow the overlays";

    // What the gameplay root does when it is created.
    sm->HideLoading();
    sm->HideSplash();
    // One frame for the fades to begin and 30 for the 0.5 s loading fade, which also covers the
    // 0.2 s splash.
    Frames(31);
    EXPECT_FALSE(loading.gameObject().ActiveSelf());
    EXPECT_FALSE(sm->loadingScreen->transform().Parent()->gameObject().ActiveSelf());

    // What the ad controller does while a rewarded video is asked for.
    sm->ShowLoading(true, 0.7f, {});
    Frames(31);
    EXPECT_EQ(loading.image->Alpha(), 0.7f);
    EXPECT_EQ(loading.icon->Alpha(), 1.0f);
    EXPECT_TRUE(loading.rotateTween.IsPlaying());
    std::vector<engine::UIDrawItem> items;
    engine::Canvas::CollectDrawItems(items);
    // The popup shield is inactive and the splash is off, so neither adds an item. The layer comes
    // before the icon, parent before child.
    ASSERT_EQ(items.size(), 2u) << "the layer and its icon";
    EXPECT_EQ(items[0].graphic, loading.image.Get());
    EXPECT_EQ(items[1].graphic, loading.icon.Get());
}

TEST_F(SceneLayout, TheSamplePopupsStackFlyPopAndCloseByTheirButtons) {
    sm->OpenPopup(SceneID::SamplePopupFlying);
    Settle();
    ASSERT_NE(Panel(SceneID::SamplePopupFlying), nullptr);
    EXPECT_EQ(Panel(SceneID::SamplePopupFlying)->LocalPosition(), engine::Vector3(0, 0, 0));
    EXPECT_TRUE(sm->popupShield->gameObject().ActiveSelf());
    EXPECT_EQ(sm->popupShield->image->Alpha(), 0.8f);

    auto* flying = dynamic_cast<SamplePopup*>(sm->GetLoadedScene(SceneID::SamplePopupFlying));
    ASSERT_TRUE(flying && flying->openButton && flying->closeButton);
    flying->openButton->Press();  // stacks the popping popup
    Settle();
    ASSERT_EQ(sm->VisiblePopups().size(), 2u);
    // The lower popup is hidden yet stays loaded, with its panel left at the end of its flight
    // out.
    EXPECT_EQ(Panel(SceneID::SamplePopupFlying)->LocalPosition(), engine::Vector3(0, -1500, 0));
    EXPECT_EQ(Panel(SceneID::SamplePopupPopping)->LocalScale(), engine::Vector3(1.0f));

    auto* popping = dynamic_cast<SamplePopup*>(sm->GetLoadedScene(SceneID::SamplePopupPopping));
    ASSERT_TRUE(popping && popping->closeButton);
    popping->closeButton->Press();
    Settle();
    EXPECT_EQ(sm->GetLoadedScene(SceneID::SamplePopupPopping), nullptr);
    EXPECT_EQ(Panel(SceneID::SamplePopupFlying)->LocalPosition(), engine::Vector3(0, 0, 0))
        << "flew in again";
    // The pointer taken before the second popup was opened still holds, because the flying popup
    // was hidden and not destroyed.
    flying->closeButton->Press();
    Settle();
    // Settle does not wait for the shield's fade-out, so a few spare frames let it end and switch
    // the shield off.
    Frames(5);
    EXPECT_TRUE(sm->VisiblePopups().empty());
    EXPECT_FALSE(sm->popupShield->gameObject().ActiveSelf());
}
