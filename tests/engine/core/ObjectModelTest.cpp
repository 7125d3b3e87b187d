/*
 * Exercises objects, components and transforms through their public calls: lifetime, activation,
 * lookup, parenting, cloning and scenes. Two kinds of effect are kept apart throughout. Creating,
 * activating, parenting and cloning take effect at once, with Awake and OnEnable run inside the
 * call, while destruction, scene unloading, Start and the per-frame hooks wait for Frames(). Tests
 * therefore hold a Ref to whatever may be destroyed, since a plain reference dangles after that
 * frame, and read the hook order from the fixture's journal.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Probe;
using testing_support::WorldTest;

namespace {

// Carries one field of each kind that cloning has to treat: a plain value, a reference to an
// object, one to a component, and a list of references.
class Marker : public Component {
public:
    int value = 0;
    Ref<GameObject> target;
    Ref<Marker> other;
    std::vector<Ref<Transform>> list;
    // Hands each field to the visitor by name. A field added to this class has to be listed here
    // too if it is to take part in what the engine does through visitors.
    void VisitFields(FieldVisitor& v) override {
        v("value", value);
        v("target", target);
        v("other", other);
        v("list", list);
    }
};

// Adds nothing of its own; it exists so that lookups by the base type can be seen to find a
// derived component, and lookups by this type to pass over plain markers.
class SpecialMarker : public Marker {};

class ObjectModel : public testing_support::JournalWorldTest {};

}  // namespace

TEST_F(ObjectModel, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadAbsent) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&parent.transform());
    // Refs to the parent, to the child's transform and to a component on the child: destroying
    // only the parent has to empty all three.
    Ref<GameObject> refParent = &parent;
    Ref<Transform> refChild = &child.transform();
    Ref<Marker> marker = &child.AddComponent<Marker>();

    Destroy(parent);
    EXPECT_TRUE(refParent);
    EXPECT_EQ(parent.transform().ChildCount(), 1u) << "still a child until the frame ends";
    Frames(1);
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(marker);
    EXPECT_EQ(marker.Get(), nullptr);
    EXPECT_TRUE(marker == nullptr);
}

TEST_F(ObjectModel, DestroyWithDelayCountsGameTime) {
    GameObject& go = GameObject::Create("timed");
    Ref<GameObject> ref = &go;
    Destroy(go, 0.5f);
    // At 1/60 s a frame, 29 frames are still short of the delay, and the 30th both reaches 0.5 s
    // and removes the object.
    Frames(29);  // 0.4833 s
    EXPECT_TRUE(ref);
    Frames(1);  // 0.5 s
    EXPECT_FALSE(ref);
}

TEST_F(ObjectModel, HooksRunInOrderAndDestructionRunsOnDisableThenOnDestroy) {
    GameObject& go = GameObject::Create("a");
    AddProbe(go, "a");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    journal.Clear();
    // One frame is about 0.0167 s, short of the 0.02 s fixed step, so no FixedUpdate is due yet.
    Frames(1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    journal.Clear();
    Frames(1);  // 2/60 s: the first 50 Hz step is due, and Start has run, so FixedUpdate comes first
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    journal.Clear();
    Destroy(go);
    Frames(1);
    // Only the count and the last entry are checked, as the journal may also hold the hooks that
    // ran earlier in this same frame.
    EXPECT_EQ(journal.Count("a:OnDisable"), 1u);
    EXPECT_EQ(journal.entries.back(), "a:OnDestroy");
}

TEST_F(ObjectModel, ActivationFollowsTheHierarchy) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child");
    // Switched off before the probe is added; on an active object the probe would get its Awake
    // during AddProbe.
    child.SetActive(false);
    child.transform().SetParent(&root.transform());
    AddProbe(child, "child");
    EXPECT_TRUE(journal.entries.empty()) << "no Awake on an inactive object";

    child.SetActive(true);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    journal.Clear();

    // The child keeps its own flag but counts as inactive through its parent, and its OnDisable
    // runs inside this call.
    root.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"child:OnDisable"}));
    journal.Clear();
    Frames(1);
    EXPECT_TRUE(journal.entries.empty()) << "no hooks run on an inactive hierarchy";

    root.SetActive(true);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"child:OnEnable"})) << "Awake runs only once";
}

TEST_F(ObjectModel, DisabledComponentGetsAwakeButNoUpdate) {
    GameObject& go = GameObject::Create("go");
    go.SetActive(false);
    Probe& p = AddProbe(go, "p");
    // Disabled while the object is still inactive. Awake depends only on the object becoming
    // active; OnEnable, Start and Update also need the component to be enabled.
    p.SetEnabled(false);
    go.SetActive(true);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"p:Awake"}));
    Frames(2);
    EXPECT_EQ(journal.Count("p:Update"), 0u);
    EXPECT_EQ(journal.Count("p:Start"), 0u);
    // Start was held back, not lost: it runs in the next frame, ahead of the first Update.
    p.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal.Count("p:OnEnable"), 1u);
    EXPECT_EQ(journal.Count("p:Start"), 1u);
    EXPECT_EQ(journal.Count("p:Update"), 1u);
}

TEST_F(ObjectModel, LookupsHonourInactiveObjectsAndHierarchyOrder) {
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& a1 = GameObject::Create("a1");
    a.transform().SetParent(&root.transform());
    b.transform().SetParent(&root.transform());
    a1.transform().SetParent(&a.transform());
    Marker& ma1 = a1.AddComponent<Marker>();
    Marker& mb = b.AddComponent<SpecialMarker>();
    Marker& mroot = root.AddComponent<Marker>();

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &mroot);
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), &ma1);
    // Results come depth first in hierarchy order, root, a1, b, although the markers were added in
    // the order a1, b, root. The derived marker on b is found by its base type.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&mroot, &ma1, &mb}));
    EXPECT_EQ(root.GetComponentInChildren<SpecialMarker>(), &mb);
    EXPECT_EQ(a1.GetComponentInParent<Marker>(), &ma1);
    EXPECT_EQ(a1.GetComponentInParent<SpecialMarker>(), nullptr);

    // Makes a1 inactive in the hierarchy too, though its own flag stays on, so its marker drops
    // out of the plain lookups until they are asked to include inactive objects.
    a.SetActive(false);
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Marker>(true), &ma1);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&mroot, &mb}));
    EXPECT_EQ(a1.GetComponentInParent<Marker>(), &mroot) << "inactive objects on the way up are skipped";
    EXPECT_EQ(a1.GetComponentInParent<Marker>(true), &ma1);

    EXPECT_EQ(FindObjectOfType<SpecialMarker>(), &mb);
    b.SetActive(false);
    EXPECT_EQ(FindObjectOfType<SpecialMarker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<SpecialMarker>(true), &mb);
    EXPECT_EQ(root.GetComponent<Transform>(), &root.transform());
}

TEST_F(ObjectModel, ParentingKeepsLocalPlacementByDefault) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("child");
    child.transform().SetLocalPosition({1, 2, 3});

    child.transform().SetParent(&parent.transform());
    EXPECT_EQ(child.transform().LocalPosition(), Vector3(1, 2, 3));
    // Local (1, 2, 3) times the parent's scale of 2, plus its position (10, 0, 0), gives (12, 4,
    // 6).
    EXPECT_EQ(child.transform().Position(), Vector3(12, 4, 6));

    GameObject& other = GameObject::Create("other");
    // With true the world placement is kept and the local values are worked out again: the new
    // parent has no scale of its own, so the doubled size moves into the child's local scale.
    child.transform().SetParent(&other.transform(), true);
    EXPECT_NEAR(child.transform().Position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(child.transform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(parent.transform().ChildCount(), 0u);

    // An object cannot go under its own descendant.
    other.transform().SetParent(&child.transform());
    // The request is ignored and not answered with an error: the object stays a root, and the
    // hierarchy stays free of cycles.
    EXPECT_EQ(other.transform().Parent(), nullptr);
}

TEST_F(ObjectModel, SiblingOrderCanBeReadAndWritten) {
    GameObject& root = GameObject::Create("root");
    std::vector<GameObject*> kids;
    for (const char* n : {"k0", "k1", "k2", "k3"}) {
        kids.push_back(&GameObject::Create(n));
        kids.back()->transform().SetParent(&root.transform());
    }
    EXPECT_EQ(kids[2]->transform().GetSiblingIndex(), 2u);
    // The index is the place after the move: k3 leaves the end and goes in at 1, which pushes k1
    // and k2 one place back.
    kids[3]->transform().SetSiblingIndex(1);
    auto names = [&] {
        std::string s;
        for (Transform* t : root.transform().Children())
            s += t->gameObject().Name() + " ";
        return s;
    };
    EXPECT_EQ(names(), "k0 k3 k1 k2 ");
    kids[0]->transform().SetAsLastSibling();
    EXPECT_EQ(names(), "k3 k1 k2 k0 ");
    // An index past the end is clamped to the last place, so 99 acts like SetAsLastSibling here.
    kids[2]->transform().SetSiblingIndex(99);
    EXPECT_EQ(names(), "k3 k1 k0 k2 ");
    // Root objects of a scene have an order too.
    Scene& scene = root.GetScene();
    GameObject& second = GameObject::Create("second");
    EXPECT_EQ(second.transform().GetSiblingIndex(), scene.RootCount() - 1);
    second.transform().SetAsFirstSibling();
    EXPECT_EQ(scene.RootObjects().front(), &second);
    EXPECT_EQ(root.transform().Find("k1")->gameObject().Name(), "k1");
}

TEST_F(ObjectModel, InstantiateClonesFieldsAndPointsInnerReferencesAtTheClones) {
    GameObject& outside = GameObject::Create("outside");
    GameObject& original = GameObject::Create("original");
    GameObject& inner = GameObject::Create("inner");
    inner.transform().SetParent(&original.transform());
    inner.transform().SetLocalPosition({0, 1, 0});
    Marker& m = original.AddComponent<Marker>();
    Marker& innerMarker = inner.AddComponent<Marker>();
    m.value = 7;
    m.target = &outside;
    m.other = &innerMarker;
    // One entry inside the cloned tree and one outside it, so that a single list shows both
    // treatments: the first is redirected to the clone, the second is kept.
    m.list = {&inner.transform(), &outside.transform()};
    // Turned off to check that the clone copies the flag, and that references into an inactive
    // part are still redirected.
    inner.SetActive(false);

    GameObject& holder = GameObject::Create("holder");
    holder.transform().SetPosition({5, 0, 0});
    // Passing a component clones its whole object with all children, and returns the matching
    // component on the clone.
    Marker& copy = Instantiate(m, &holder.transform());
    GameObject& clone = copy.gameObject();
    EXPECT_EQ(clone.Name(), "original(Clone)");
    EXPECT_EQ(clone.transform().Parent(), &holder.transform());
    EXPECT_EQ(copy.value, 7);
    EXPECT_EQ(copy.target.Get(), &outside) << "outside references stay";
    ASSERT_TRUE(copy.other);
    EXPECT_NE(copy.other.Get(), &innerMarker) << "inner references point at the clone";
    EXPECT_EQ(&copy.other->gameObject(), &clone.transform().GetChild(0).gameObject());
    ASSERT_EQ(copy.list.size(), 2u);
    EXPECT_EQ(copy.list[0].Get(), &clone.transform().GetChild(0));
    EXPECT_EQ(copy.list[1].Get(), &outside.transform());
    EXPECT_FALSE(clone.transform().GetChild(0).gameObject().ActiveSelf());
    // The clone keeps the local placement under its new parent: holder (5, 0, 0) plus the child's
    // local (0, 1, 0).
    EXPECT_EQ(clone.transform().GetChild(0).Position(), Vector3(5, 1, 0));
}

TEST_F(ObjectModel, CloneHooksRunAfterTheWholeTreeIsBuilt) {
    GameObject& original = GameObject::Create("original");
    AddProbe(original, "orig");
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&original.transform());
    AddProbe(child, "child");
    // The clones carry the same tags as the originals, so the originals' entries have to go before
    // the clone is made.
    journal.Clear();
    GameObject& clone = Instantiate(original);
    // Both probes of the clone get Awake and then OnEnable, parent before child, all before
    // Instantiate returns.
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"orig:Awake", "orig:OnEnable", "child:Awake", "child:OnEnable"}));
    EXPECT_EQ(&clone.GetScene(), &original.GetScene());
}

TEST_F(ObjectModel, CloningUnderItselfOrItsChildCopiesTheTreeAsItWas) {
    GameObject& original = GameObject::Create("original");
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&original.transform());

    // The copy becomes a child of the very tree being copied. The source is taken as it was
    // before, otherwise the copy would contain itself.
    GameObject& underSelf = Instantiate(original, &original.transform());
    EXPECT_EQ(underSelf.transform().ChildCount(), 1u) << "only the child that was there is copied";
    EXPECT_EQ(original.transform().ChildCount(), 2u);

    // The original now holds the child and the first copy, so this clone gets two children, and
    // the second of them brings its own child along.
    GameObject& underChild = Instantiate(original, &child.transform());
    EXPECT_EQ(underChild.transform().ChildCount(), 2u) << "the child and the first copy";
    EXPECT_EQ(underChild.transform().GetChild(1).ChildCount(), 1u);
    EXPECT_EQ(child.transform().ChildCount(), 1u);
}

TEST_F(ObjectModel, ParentingUnderAnotherSceneMovesTheSubtree) {
    Scene& first = world->ActiveScene();
    Scene& second = world->CreateScene("second");
    GameObject& holder = GameObject::Create("holder", &second);
    GameObject& mover = GameObject::Create("mover", &first);
    GameObject& moverChild = GameObject::Create("moverChild", &first);
    moverChild.transform().SetParent(&mover.transform());

    // Scene membership follows the parent: the whole subtree changes scene, and the old scene
    // loses its root entry.
    mover.transform().SetParent(&holder.transform());
    EXPECT_EQ(&mover.GetScene(), &second);
    EXPECT_EQ(&moverChild.GetScene(), &second);
    EXPECT_EQ(first.RootCount(), 0u);

    // Detaching does not return the object to its first scene; it becomes the last root of the
    // scene it is in now.
    mover.transform().SetParent(nullptr);
    EXPECT_EQ(second.RootObjects().back(), &mover);
}

TEST_F(ObjectModel, SurvivingObjectsOutliveTheirScene) {
    Scene& level = world->CreateScene("level");
    GameObject& keeper = GameObject::Create("keeper", &level);
    GameObject& goner = GameObject::Create("goner", &level);
    // Moves the object out of its level and into the persistent scene, so the unload below no
    // longer covers it.
    DontDestroyOnLoad(keeper);
    Ref<GameObject> k = &keeper, g = &goner;
    world->UnloadSceneAsync(level);
    Frames(1);
    EXPECT_TRUE(k);
    EXPECT_FALSE(g);
    EXPECT_TRUE(keeper.GetScene().IsPersistent());
    EXPECT_EQ(world->FindScene("level"), nullptr);
}

TEST_F(ObjectModel, ComponentDestroyLeavesTheObject) {
    GameObject& go = GameObject::Create("go");
    Probe& p = AddProbe(go, "p");
    Ref<Probe> ref = &p;
    // Component destruction is deferred like that of objects, which is why p may still be passed
    // to Destroy again on the next line.
    Destroy(p);
    Destroy(p);  // twice is harmless
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(journal.Count("p:OnDestroy"), 1u);
}

TEST_F(ObjectModel, RenameAndLayer) {
    GameObject& go = GameObject::Create("before");
    go.SetName("after");
    go.SetLayer(12);
    EXPECT_EQ(go.Name(), "after");
    EXPECT_EQ(go.Layer(), 12);
    // A component has no name of its own and reports that of its object, here the one set by the
    // rename.
    EXPECT_EQ(go.AddComponent<Marker>().Name(), "after");
}
