/*
 * Tests the scene manager's request queue with roots built in code, whose hooks write lines to a
 * journal, so the order of Init, AnimateIn, AnimateOut and the shield's calls can be compared as a
 * list of strings. A request starts in one frame, a load it needs arrives in the next, and the
 * manager stays busy until the root reports that its animation is done. Roots report at once
 * unless a test holds them. The sets of held and kept-alive names are read when a scene is built,
 * so they must be filled before the open that loads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "game/scenes/SceneManager.h"
#include "support/GameWorld.h"

using namespace Pelorin;
using engine::GameObject;

namespace {

// Points at the running test's journal between SetUp and TearDown and is null otherwise. The roots
// and the shield have no pointer to the fixture, so they write through this one.
std::vector<std::string>* g_journal = nullptr;

void Note(const std::string& s) {
    if (g_journal) g_journal->push_back(s);
}

// Roots whose animations the test can hold and finish by hand; they journal what the manager asks of them.
template <class Base>
class HeldRoot : public Base {
public:
    // While set, AnimateIn is noted but not passed on, so nothing is reported and the request
    // stays open until FinishIn is called.
    bool holdIn = false;
    bool holdOut = false;
    int backPresses = 0;
    bool throwInInit = false;
    // Data, when given, must hold a std::string: any_cast throws on another type, a plain string
    // literal included. That is why the tests pass std::string("hello"), which is noted as
    // Gameplay:Init:hello. The throw comes before the note, so a failing root leaves no Init line.
    void Init(const std::any& data) override {
        if (throwInInit) throw std::runtime_error("init failed");
        Note(this->gameObject().Name() + ":Init" +
             (data.has_value() ? ":" + std::any_cast<std::string>(data) : ""));
    }
    // Counts the press and does not call the base, so a back press closes nothing by itself in
    // these tests.
    void OnBackButtonPressed() override { ++backPresses; }
    void AnimateIn() override {
        // Noted before the hold is looked at, so a held root still shows in the journal that it
        // was asked to animate.
        Note(this->gameObject().Name() + ":In");
        if (!holdIn) Base::AnimateIn();
    }
    void AnimateOut() override {
        Note(this->gameObject().Name() + ":Out");
        if (!holdOut) Base::AnimateOut();
    }
    // Reports in place of the held animation, straight into the manager. It is meant for a held
    // root: one that is not held has reported through its base already.
    void FinishIn() { SceneManager::Instance()->OnSceneAnimatedIn(this); }
    void FinishOut() { SceneManager::Instance()->OnSceneAnimatedOut(this); }
    void VisitFields(engine::FieldVisitor& v) override {
        engine::VisitInherited<Base>(*this, v);
        v("holdIn", holdIn);
        v("holdOut", holdOut);
    }
};
using TestScene = HeldRoot<Scene>;
using TestPopup = HeldRoot<Popup>;

// Notes a call and then runs the real shield, so its fade and active state can be checked as well
// as the order of the calls.
class CountingShield : public SceneShield {
public:
    void Show(float opacity, std::function<void()> onComplete) override {
        // to_string gives 0.800000 for 0.8f and the cut leaves 0.8, a short text that is easy to
        // compare.
        Note("shield:Show:" + std::to_string(opacity).substr(0, 3));
        SceneShield::Show(opacity, std::move(onComplete));
    }
    void Hide() override {
        Note("shield:Hide");
        SceneShield::Hide();
    }
};

// Builds a boot scene by hand with one manager and a journalling shield, and registers two
// full-screen scenes and two popups that load when a test asks for them.
class Manager : public testing_support::GameWorldTest {
protected:
    // The shield is made a child before the manager is added, so it is child 0, and the nodes the
    // manager makes while it is being added follow as children 1 to 3. The shield is handed over
    // only afterwards, which is early enough because requests start in a frame and none has run
    // yet.
    void SetUp() override {
        GameWorldTest::SetUp();
        g_journal = &journal;
        engine::Scene& boot = world->CreateScene("GameManager");
        GameObject& go = GameObject::Create("SceneManager", &boot);
        GameObject& shieldGo = GameObject::Create("PopupShield", &boot);
        shieldGo.transform().SetParent(&go.transform());
        shield = &shieldGo.AddComponent<CountingShield>();
        shieldGo.SetActive(false);
        sm = &go.AddComponent<SceneManager>();
        sm->popupShield = shield;
        // Builders only: nothing is loaded here, and a test may still replace or erase one before
        // it opens the scene.
        for (const char* name : {"Gameplay", "Sample"})
            AddSceneRoot<TestScene>(name);
        for (const char* name : {"SamplePopupFlying", "SamplePopupPopping"})
            AddSceneRoot<TestPopup>(name);
    }
    // The journal pointer goes first, so hooks that run while the world is taken down write
    // nothing.
    void TearDown() override {
        g_journal = nullptr;
        GameWorldTest::TearDown();
    }
    // Scene `name` holds one root object with a root component, plus another root object that must go.
    template <class Root>
    void AddSceneRoot(const std::string& name) {
        // Runs at load time and not here, so it sees the sets as they stand then: filling held or
        // aliveAfterClose after SetUp works as long as the scene is not yet loaded.
        scenes->builders[name] = [this, name](engine::Scene& s) {
            GameObject& root = GameObject::Create("root of " + name, &s);
            Root& r = root.AddComponent<Root>();
            r.aliveAfterClose = aliveAfterClose.count(name) > 0;
            r.holdIn = held.count(name) > 0;
            // One name holds both ways, so such a root needs FinishIn after the open and FinishOut
            // after the close.
            r.holdOut = held.count(name) > 0;
            // A second root without a root component, to show that the manager takes only the one
            // it needs and the rest goes with the scene.
            GameObject::Create("leftover", &s);
        };
    }
    // Null when nothing is registered for the id, and also when the registered root is of another
    // type, so popups need the TestPopup argument.
    template <class Root = TestScene>
    Root* Root_(SceneID id) {
        return dynamic_cast<Root*>(sm->GetLoadedScene(id));
    }
    // Names in list order. They read as scene names because a root is renamed when the manager
    // takes it, from "root of Gameplay" to "Gameplay".
    std::vector<std::string> Visible() {
        std::vector<std::string> out;
        for (const auto& s : sm->VisibleScenes())
            out.push_back(s->gameObject().Name());
        return out;
    }
    // Includes popups hidden beneath a newer one, which stay in the list; the last name is the
    // topmost.
    std::vector<std::string> Popups() {
        std::vector<std::string> out;
        for (const auto& p : sm->VisiblePopups())
            out.push_back(p->gameObject().Name());
        return out;
    }
    // Runs frames until the manager is idle with nothing queued (bounded).
    void Settle(int maxFrames = 20) {
        // With a held root the loop runs to its bound and returns with the manager still busy; the
        // test that holds a popup relies on this.
        for (int i = 0; i < maxFrames && (sm->Busy() || sm->QueuedRequests() > 0); ++i)
            Frames(1);
    }

    SceneManager* sm = nullptr;
    CountingShield* shield = nullptr;
    // Scenes named here keep their root in the pool when closed; the root of a scene not named is
    // destroyed.
    std::set<std::string> aliveAfterClose;
    std::set<std::string> held;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(Manager, CreationMakesThreeNodesAndAdoptsNothingWhenOnlyTheBootSceneIsOpen) {
    const auto& kids = sm->transform().Children();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[1]->gameObject().Name(), "pool");
    EXPECT_EQ(kids[2]->gameObject().Name(), "scenes");
    EXPECT_EQ(kids[3]->gameObject().Name(), "popups");
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(sm->GetLoadedScene(SceneID::GameManager), nullptr);
}

// The manager lives as long as the boot scene, which is the whole run; when it does go, it takes its notice
// handler with it, and scenes loaded later are left to the engine.
TEST_F(Manager, GoingAwayTakesItsSceneLoadedHandlerBack) {
    const std::size_t withManager = world->SceneLoadedHandlerCount();
    // At least one, so the subtraction below cannot wrap the unsigned count.
    ASSERT_GE(withManager, 1u);
    engine::Destroy(sm->gameObject());
    Frames(1);
    EXPECT_EQ(world->SceneLoadedHandlerCount(), withManager - 1);
    const auto load = world->LoadSceneAsync("Sample");
    Frames(2);
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    ASSERT_NE(world->FindScene("Sample"), nullptr) << "no manager took its root, so the scene stays loaded";
    // Both roots are still there, the one with the component and the leftover.
    EXPECT_EQ(world->FindScene("Sample")->RootCount(), 2u);
}

TEST_F(Manager, OpeningLoadsRegistersPlacesAndUnloadsTheEmptiedScene) {
    sm->OpenScene(SceneID::Gameplay, std::string("hello"));
    Frames(1);  // request starts, load asked
    EXPECT_TRUE(sm->Busy());
    Frames(1);  // loaded: placed, initialised, animated in at once
    TestScene* root = Root_(SceneID::Gameplay);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject().Name(), "Gameplay");
    EXPECT_EQ(root->transform().Parent(), sm->SceneNode());
    EXPECT_EQ(root->ID(), SceneID::Gameplay);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gameplay:Init:hello", "Gameplay:In"}));
    EXPECT_FALSE(sm->Busy());
    // The emptied scene is unloaded in the frame after its root was taken.
    Frames(1);
    EXPECT_EQ(world->FindScene("Gameplay"), nullptr);
    // Six objects: the manager, its shield, the three nodes and the Gameplay root.
    EXPECT_EQ(world->ObjectCount(), 6u) << "the leftover root went with its scene";

    // An open of a scene that is up ends at once, in the frame it starts.
    sm->OpenScene(SceneID::Gameplay);
    Frames(1);
    EXPECT_FALSE(sm->Busy());
    // The second open found the root registered and active, so nothing was built again.
    EXPECT_EQ(scenes->builds["Gameplay"], 1);
}

TEST_F(Manager, SingleOpenConsumesEveryVisibleSceneWithoutAnimationAndLeavesPopups) {
    // Set before the first open, since the builder copies it into the root when the scene loads.
    aliveAfterClose = {"Sample"};
    sm->OpenScene(SceneID::Gameplay);
    sm->OpenScene(SceneID::Sample);
    sm->OpenPopup(SceneID::SamplePopupFlying);
    Settle();
    ASSERT_EQ(Visible(), (std::vector<std::string>{"Gameplay", "Sample"}));
    journal.clear();
    // A Ref turns false once its object is destroyed, which a raw pointer could not tell.
    engine::Ref<TestScene> gameplay = Root_(SceneID::Gameplay);

    // Gameplay comes back as a fresh load: the old root is destroyed, Sample (kept alive) goes to the pool.
    sm->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Single);
    Settle();
    // The request ended at once: Gameplay was registered and active, so nothing was consumed.
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Gameplay", "Sample"}));

    // With Gameplay closed first, the next single open has to load it, and this time Sample is
    // consumed.
    sm->CloseScene(SceneID::Gameplay);
    Settle();
    EXPECT_FALSE(gameplay) << "destroyed on close";
    journal.clear();
    sm->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Single);
    Settle();
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Gameplay"}));
    TestScene* sample = Root_(SceneID::Sample);
    ASSERT_NE(sample, nullptr) << "kept alive, still registered";
    // Kept alive means inactive under the pool node, while GetLoadedScene still finds the root.
    EXPECT_FALSE(sample->gameObject().ActiveSelf());
    EXPECT_EQ(sample->transform().Parent(), sm->PoolNode());
    EXPECT_EQ(journal, (std::vector<std::string>{"Gameplay:Init", "Gameplay:In"}))
        << "no animation for the consumed";
    EXPECT_EQ(Popups(), (std::vector<std::string>{"SamplePopupFlying"}));
}

TEST_F(Manager, StackedPopupsShowTheShieldOnceAndComeBackInOrder) {
    sm->OpenPopup(SceneID::SamplePopupFlying);
    sm->OpenPopup(SceneID::SamplePopupPopping);
    Settle();
    // The shield shows before the first popup has loaded and is not shown again for the second.
    // The first popup animates out before the second one's Init.
    EXPECT_EQ(journal, (std::vector<std::string>{"shield:Show:0.8", "SamplePopupFlying:Init",
                                                 "SamplePopupFlying:In", "SamplePopupFlying:Out",
                                                 "SamplePopupPopping:Init", "SamplePopupPopping:In"}));
    TestPopup* a = Root_<TestPopup>(SceneID::SamplePopupFlying);
    EXPECT_FALSE(a->gameObject().ActiveSelf()) << "hidden beneath the newer popup, still listed";
    EXPECT_EQ(Popups(), (std::vector<std::string>{"SamplePopupFlying", "SamplePopupPopping"}));

    journal.clear();
    sm->ClosePopup();
    Settle();
    // The popup beneath returns with an In but no Init, as its root never left the manager.
    EXPECT_EQ(journal, (std::vector<std::string>{"SamplePopupPopping:Out", "SamplePopupFlying:In"}));
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    EXPECT_EQ(sm->GetLoadedScene(SceneID::SamplePopupPopping), nullptr);

    journal.clear();
    sm->ClosePopup();
    Settle();
    // The shield hides only now that no popup is left, and after the last one was asked to animate
    // out.
    EXPECT_EQ(journal, (std::vector<std::string>{"SamplePopupFlying:Out", "shield:Hide"}));
    EXPECT_TRUE(Popups().empty());
}

// Reopening a popup hidden beneath a newer one brings it back on top: it is listed once, the newer one waits
// hidden beneath it, and the shield goes with the last popup.
TEST_F(Manager, AHiddenPopupReopenedComesBackOnTopAndTheShieldGoesWithTheLast) {
    sm->OpenPopup(SceneID::SamplePopupFlying);
    sm->OpenPopup(SceneID::SamplePopupPopping);
    Settle();
    journal.clear();
    sm->OpenPopup(SceneID::SamplePopupFlying);
    Settle();
    // An explicit open runs Init again on the existing root, unlike the return after a close,
    // which only animates it in.
    EXPECT_EQ(journal, (std::vector<std::string>{"SamplePopupPopping:Out", "SamplePopupFlying:Init",
                                                 "SamplePopupFlying:In"}));
    EXPECT_EQ(Popups(), (std::vector<std::string>{"SamplePopupPopping", "SamplePopupFlying"}));
    TestPopup* flying = Root_<TestPopup>(SceneID::SamplePopupFlying);
    TestPopup* popping = Root_<TestPopup>(SceneID::SamplePopupPopping);
    EXPECT_TRUE(flying->gameObject().ActiveSelf());
    EXPECT_FALSE(popping->gameObject().ActiveSelf());
    EXPECT_EQ(sm->PopupNode()->Children().back(), &flying->transform()) << "drawn above the others";
    EXPECT_EQ(scenes->builds["SamplePopupFlying"], 1) << "the hidden root itself, not a new load";

    journal.clear();
    sm->ClosePopup();
    Settle();
    EXPECT_EQ(journal, (std::vector<std::string>{"SamplePopupFlying:Out", "SamplePopupPopping:In"}));
    EXPECT_EQ(Popups(), (std::vector<std::string>{"SamplePopupPopping"}));
    sm->ClosePopup();
    Settle();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(journal.back(), "shield:Hide");
    // More than the 31 frames the shield's 0.5 s fade-out takes, so its deactivation has come.
    Frames(40);
    EXPECT_FALSE(shield->gameObject().ActiveSelf()) << "the game is not left dimmed";
}

// An open of a popup that ends without a popup (the scene is a full-screen one, it fails to load, it has no
// root, the id names no scene) leaves things as they were: no shield over nothing, and a popup hidden for
// the new one comes back.
TEST_F(Manager, APopupRequestThatEndsWithoutAPopupPutsThingsBack) {
    // setUp changes the scene builders before the open; it is left empty where the fixture's
    // builders already give the wanted ending.
    struct Case {
        const char* name;
        SceneID id;
        std::function<void(testing_support::CodeScenes&)> setUp;
    };
    // The cases end the request at different points: at the root's type, at the load, at the
    // missing root, and for END before a load can be asked for. Each runs alone and over an open
    // popup, eight runs in all.
    const Case cases[] = {
        {"a full-screen scene", SceneID::Gameplay, {}},
        {"a load that fails", SceneID::Sample, [](auto& s) { s.builders.erase("Sample"); }},
        {"a scene without a root", SceneID::Sample,
         [](auto& s) { s.builders["Sample"] = [](engine::Scene& sc) { GameObject::Create("x", &sc); }; }},
        {"an id without a scene", SceneID::END, {}},
    };
    for (const Case& c : cases) {
        for (const bool over : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (over ? " over a popup" : " alone"));
            TearDown();  // a fresh manager for each case
            SetUp();
            journal.clear();
            // Called only when filled, as calling an empty std::function throws.
            if (c.setUp) c.setUp(*scenes);
            engine::LogCapture log;
            if (over) sm->OpenPopup(SceneID::SamplePopupFlying);
            sm->OpenPopup(c.id);
            Settle();
            // Settle stops when the manager is idle; the extra frames let a shield that was shown
            // finish its fade-out, so that ActiveSelf tells the final state.
            Frames(40);
            EXPECT_FALSE(sm->Busy());
            EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
            if (!over) {
                EXPECT_TRUE(Popups().empty());
                EXPECT_FALSE(shield->gameObject().ActiveSelf()) << "no shield over nothing";
            } else {
                EXPECT_EQ(Popups(), (std::vector<std::string>{"SamplePopupFlying"}));
                TestPopup* below = Root_<TestPopup>(SceneID::SamplePopupFlying);
                ASSERT_NE(below, nullptr);
                EXPECT_TRUE(below->gameObject().ActiveSelf()) << "the popup hidden for the new one is back";
                EXPECT_TRUE(shield->gameObject().ActiveSelf());
                // Once for its own opening and once for its return after the failed request.
                EXPECT_EQ(std::count(journal.begin(), journal.end(), "SamplePopupFlying:In"), 2);
            }
        }
    }
}

TEST_F(Manager, ClosingAllPopupsAnimatesOnlyTheTopmost) {
    held = {"SamplePopupPopping"};
    sm->OpenPopup(SceneID::SamplePopupFlying);
    sm->OpenPopup(SceneID::SamplePopupPopping);
    Settle();  // Popping is held in its AnimateIn
    // Ends the open by hand; without this the close below would wait in the queue behind it.
    Root_<TestPopup>(SceneID::SamplePopupPopping)->FinishIn();
    journal.clear();
    sm->ClosePopups();
    Frames(1);
    // Flying was hidden when Popping opened, so it is dropped without a second Out.
    EXPECT_EQ(journal, (std::vector<std::string>{"SamplePopupPopping:Out"}));
    EXPECT_TRUE(sm->Busy()) << "waits for the topmost popup's animation";
    // The report finishes the whole request at once, without a further frame.
    Root_<TestPopup>(SceneID::SamplePopupPopping)->FinishOut();
    EXPECT_FALSE(sm->Busy());
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(journal.back(), "shield:Hide");
    EXPECT_EQ(sm->GetLoadedScene(SceneID::SamplePopupFlying), nullptr);
}

TEST_F(Manager, RequestsWithNothingToDoEndAtOnceAndTheNextStartsNextFrame) {
    sm->CloseScene();
    sm->ClosePopup();
    sm->OpenScene(SceneID::Sample);
    Frames(1);
    EXPECT_FALSE(sm->Busy());
    // Three were queued and the first is taken in this frame, leaving two; the next frame leaves
    // one, and the one after that starts the open.
    EXPECT_EQ(sm->QueuedRequests(), 2u) << "one request per frame, even when it ends at once";
    Frames(1);
    EXPECT_EQ(sm->QueuedRequests(), 1u);
    Frames(1);
    EXPECT_TRUE(sm->Busy()) << "the open started in the third frame";
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "shield:Hide") == journal.end())
        << "closing no popup does not touch the shield";

    // Closing by id a scene whose root is a popup ends at once.
    Settle();
    sm->OpenPopup(SceneID::SamplePopupFlying);
    Settle();
    journal.clear();
    // The id is registered, but as a popup, so the scene close has nothing to do and neither an
    // Out nor a shield call is noted.
    sm->CloseScene(SceneID::SamplePopupFlying);
    Frames(1);
    EXPECT_FALSE(sm->Busy());
    EXPECT_TRUE(journal.empty());
}

TEST_F(Manager, ReloadingPutsTheNewRootBackAtItsListPosition) {
    sm->OpenScene(SceneID::Gameplay);
    sm->OpenScene(SceneID::Sample);
    Settle();
    engine::Ref<TestScene> old = Root_(SceneID::Gameplay);
    sm->ReloadScene(SceneID::Gameplay, std::string("again"));
    Settle();
    EXPECT_FALSE(old);
    // The manager's list and the node's children can differ in order: the new root takes the old
    // place in the list but goes last among the children.
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Gameplay", "Sample"})) << "list position restored";
    EXPECT_EQ(sm->SceneNode()->Children().back(), &Root_(SceneID::Gameplay)->transform())
        << "but it is the last child of the scene node";
    EXPECT_EQ(journal.back(), "Gameplay:In");
    EXPECT_EQ(scenes->builds["Gameplay"], 2);
}

TEST_F(Manager, ReloadingAKeptRootOnlyInitialisesIt) {
    aliveAfterClose = {"Sample"};
    sm->OpenScene(SceneID::Sample);
    Settle();
    journal.clear();
    // Sample's root is marked to stay alive, so the reload reuses it: one Init, no animation and
    // no new build. There is nothing to wait for, so the request ends in the frame it starts and
    // the queued close follows a frame later.
    sm->ReloadScene(SceneID::Sample, std::string("data"));
    sm->CloseScene();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Sample:Init:data"}));
    EXPECT_FALSE(sm->Busy());
    Frames(1);
    EXPECT_EQ(journal.back(), "Sample:Out") << "the next request started in the following frame";
    EXPECT_EQ(scenes->builds["Sample"], 1);
}

TEST_F(Manager, ReloadingAllScenesQueuesTheirReopening) {
    sm->OpenScene(SceneID::Gameplay);
    sm->OpenScene(SceneID::Sample);
    Settle();
    sm->ReloadScenes();
    Frames(1);
    EXPECT_TRUE(Visible().empty());
    // The reload request itself empties the list in one frame and leaves one open per scene in the
    // queue, which brings them back in their old order.
    EXPECT_EQ(sm->QueuedRequests(), 2u);
    Settle();
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Gameplay", "Sample"}));
    EXPECT_EQ(scenes->builds["Gameplay"], 2);
}

TEST_F(Manager, PreloadPoolsTheRootAndALaterOpenReactivatesIt) {
    sm->PreloadScene(SceneID::Sample);
    Settle();
    TestScene* root = Root_(SceneID::Sample);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->gameObject().ActiveSelf());
    EXPECT_EQ(root->transform().Parent(), sm->PoolNode());
    EXPECT_TRUE(journal.empty()) << "no Init, no animation";
    sm->OpenScene(SceneID::Sample);
    // One frame is enough, as a pooled root needs no load.
    Frames(1);
    EXPECT_TRUE(root->gameObject().ActiveSelf());
    EXPECT_EQ(root->transform().Parent(), sm->SceneNode());
    EXPECT_EQ(scenes->builds["Sample"], 1) << "taken from the pool, not loaded again";
}

TEST_F(Manager, TheBackKeyGoesToTheTopmostPopupElseTheTopmostScene) {
    world->Feed().KeyDown(engine::KeyCode::Escape);
    Frames(1);  // nothing visible: nothing happens
    // Released so that the next KeyDown counts as a new press.
    world->Feed().KeyUp(engine::KeyCode::Escape);
    sm->OpenScene(SceneID::Gameplay);
    sm->OpenPopup(SceneID::SamplePopupFlying);
    Settle();
    world->Feed().KeyDown(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(Root_<TestPopup>(SceneID::SamplePopupFlying)->backPresses, 1);
    EXPECT_EQ(Root_(SceneID::Gameplay)->backPresses, 0);
    world->Feed().KeyUp(engine::KeyCode::Escape);
    // TestPopup only counts the press, so the test has to close the popup itself before the key
    // can reach the scene.
    sm->ClosePopup();
    Settle();
    world->Feed().KeyDown(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(Root_(SceneID::Gameplay)->backPresses, 1);
}

TEST_F(Manager, BadRequestsAndFailingRootsAreLoggedAndTheQueueGoesOn) {
    // The capture spans the whole test, so the errors are counted by message text to tell the
    // cases apart.
    engine::LogCapture log;
    sm->OpenScene(SceneID::GameManager);  // no loadable name
    sm->OpenScene(SceneID::END);
    Settle();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no loadable scene name"), 2);

    scenes->builders.erase("Sample");  // the load fails
    sm->OpenScene(SceneID::Sample);
    Settle();
    EXPECT_FALSE(sm->Busy());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "scene 'Sample' could not be loaded"), 1);

    scenes->builders["Sample"] = [](engine::Scene& s) { GameObject::Create("no root here", &s); };
    sm->OpenScene(SceneID::Sample);
    Settle();
    EXPECT_FALSE(sm->Busy());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "loaded without a scene root"), 1);

    // Replaces the fixture's builder. The flag can be set after AddComponent because Init comes
    // only when the manager takes the root.
    scenes->builders["Gameplay"] = [](engine::Scene& s) {
        GameObject::Create("root", &s).AddComponent<TestScene>().throwInInit = true;
    };
    sm->OpenScene(SceneID::Gameplay);
    // Queued behind the failing open, to show that an exception in a hook does not block the
    // queue.
    sm->OpenPopup(SceneID::SamplePopupFlying);
    // Init runs on a root that has already been placed and renamed, which is why the message below
    // can give its path under the manager.
    Settle();
    // The module, the root's path under the manager, its type, the hook and what follows.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[scenes] Init on 'SceneManager/scenes/Gameplay' ("), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        ") threw: init failed; the request is ended so the next one can start"),
              1);
    EXPECT_EQ(Popups(), (std::vector<std::string>{"SamplePopupFlying"})) << "the next request still ran";
}

TEST_F(Manager, ScenesOpenAtStartUpAreAdoptedAsTheyAre) {
    // A second manager world: a scene with a root is open before the manager is created.
    MakeWorld();
    // SetUp has already made a manager in the world just replaced; its instance must be forgotten
    // before a second one is created.
    Pelorin::detail::ResetSingletonsForTests();
    engine::Scene& boot = world->CreateScene("GameManager");
    // Open before the manager exists, so the manager cannot learn of it from a later load and has
    // to take the root while it is being created.
    engine::Scene& open = world->CreateScene("Sample");
    GameObject::Create("whatever", &open).AddComponent<TestScene>();
    GameObject& go = GameObject::Create("SceneManager", &boot);
    GameObject& shieldGo = GameObject::Create("PopupShield", &boot);
    shieldGo.transform().SetParent(&go.transform());
    SceneShield& s = shieldGo.AddComponent<SceneShield>();
    journal.clear();
    SceneManager& manager = go.AddComponent<SceneManager>();
    manager.popupShield = &s;
    EXPECT_TRUE(journal.empty()) << "no Init, no animation";
    // No frame has run since the component was added, so adoption is complete by the time
    // AddComponent returns.
    ASSERT_EQ(manager.VisibleScenes().size(), 1u);
    SceneBase* root = manager.GetLoadedScene(SceneID::Sample);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject().Name(), "Sample");
    EXPECT_EQ(root->ID(), SceneID::Sample);
    EXPECT_EQ(root->transform().Parent(), manager.SceneNode());
    Frames(1);
    // Adopting took the root out, so the scene is unloaded in the next frame like one opened by
    // request, and only the boot scene is left.
    EXPECT_EQ(world->FindScene("Sample"), nullptr);
    EXPECT_EQ(world->SceneCount(), 1u);
}
