/*
 * Checks the EditorUtils helpers for random picks, shuffling, emptiness, component copying, gizmo
 * drawing, curve keys and angles. Two random sources are in play: picks and percentages are seeded
 * through Random::InitState, shuffles through EditorUtils::Rng(), and a test that relies on
 * repeatable draws must seed the right one first. Component copying rests on VisitFields, where a
 * derived type reports its base's fields through VisitInherited so that they can be told from its
 * own. Small local components show the rule, and a sweep over the registered types then checks
 * that the game's components keep to it.
 */
#include "game/frame/EditorUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "engine/core/Gizmos.h"
#include "engine/core/Random.h"
#include "game/GameComponents.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupFlyingAnimation.h"
#include "game/scenes/SceneBase.h"
#include "support/TestWorld.h"

using namespace engine;
using Pelorin::EditorUtils;
using testing_support::WorldTest;

namespace {

// A component with one field of each kind that matters for copying: a plain value, a list whose
// length can differ, and a reference to an object.
class Sprite : public Component {
public:
    int frame = 0;
    std::vector<int> sheet;
    Ref<GameObject> target;
    void VisitFields(FieldVisitor& v) override {
        v("frame", frame);
        v("sheet", sheet);
        v("target", target);
    }
};

// Has fields of its own on top of inherited ones, so a copy can be seen to take the first and
// leave the second.
class TintedSprite : public Sprite {
public:
    float tint = 0.0f;
    std::string label;
    void VisitFields(FieldVisitor& v) override {
        // Marks the base's fields as inherited. Calling Sprite::VisitFields directly would make
        // them count as declared here, and GetCopyOf would then copy them too.
        VisitInherited<Sprite>(*this, v);
        v("tint", tint);
        v("label", label);
    }
};

// Has a field with the same name and type as Sprite's frame but is unrelated to it, which shows
// that copying goes by component type and not by matching field names.
class Counter : public Component {
public:
    int frame = 0;
    void VisitFields(FieldVisitor& v) override { v("frame", frame); }
};

class EditorUtilsWorld : public WorldTest {};

// A sequence without a size whose elements after the first cannot be reached.
struct FirstThenFail {
    // Just enough of an input iterator for a range that ends at a sentinel. Stepping it throws, so
    // code that counts the elements fails the test at once.
    struct Iterator {
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        const FirstThenFail* seq = nullptr;
        int operator*() const { return 0; }
        Iterator& operator++() { throw std::logic_error("went past the first element"); }
        // An input iterator's post-increment may return nothing; forwarding to the pre-increment
        // makes it throw as well.
        void operator++(int) { ++*this; }
        // Equal to the end exactly when there is no first element. The answer comes from the
        // sequence, so the iterator must not outlive it.
        bool operator==(std::default_sentinel_t) const { return !seq->hasFirst; }
    };
    bool hasFirst;
    Iterator begin() const { return {this}; }
    std::default_sentinel_t end() const { return {}; }
};

// Works on a copy, so a test can compare contents regardless of order and still look at the
// original order afterwards.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(EditorUtils, GetRandomElementsClampsTheCountAndPicksDistinctPositions) {
    Random::InitState(11);
    const std::vector<int> five{1, 2, 3, 4, 5};
    // Seven is cut to the five there are. Taking all of them must return each once, which the
    // sorted comparison shows.
    EXPECT_EQ(Sorted(EditorUtils::GetRandomElements(five, 7)), five);
    // A negative count means none, just like an empty source, and is not an error.
    EXPECT_TRUE(EditorUtils::GetRandomElements(five, -2).empty());
    EXPECT_TRUE(EditorUtils::GetRandomElements(std::vector<int>{}, 3).empty());

    // Equal values at distinct positions are both taken.
    EXPECT_EQ(Sorted(EditorUtils::GetRandomElements(std::vector<int>{7, 7, 8}, 3)),
              (std::vector<int>{7, 7, 8}));

    // Orders differ between calls and every element gets to come first.
    std::map<std::vector<int>, int> orders;
    // Indexed by the value itself, 1 to 5, so slot 0 stays unused.
    std::array<int, 6> first{};
    for (int i = 0; i < 300; ++i) {
        const auto three = EditorUtils::GetRandomElements(five, 3);
        ASSERT_EQ(three.size(), 3u);
        const auto sorted = Sorted(three);
        // Sorting puts equal values side by side. The five values differ, so a repeated value
        // would mean a position taken twice.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "positions repeat";
        ++orders[three];
        ++first[static_cast<std::size_t>(three[0])];
    }
    // There are 5 * 4 * 3 = 60 possible orders, and 300 draws should meet nearly all of them. Each
    // value should come first about 60 times, so both bounds leave wide room and still catch picks
    // that keep the source's order.
    EXPECT_GT(orders.size(), 30u);
    for (int v = 1; v <= 5; ++v)
        EXPECT_GT(first[static_cast<std::size_t>(v)], 30) << v;

    // Same seed, same picks; sequences without random access are copied first.
    Random::InitState(5);
    const auto a = EditorUtils::GetRandomElements(five, 5);
    Random::InitState(5);
    // A list offers no random access. With the same seed it must give the very picks the vector
    // gave, so copying it may not use up any draws.
    EXPECT_EQ(EditorUtils::GetRandomElements(std::list<int>(five.begin(), five.end()), 5), a);
}

TEST(EditorUtils, GetRandomElementIsEmptyOnlyForAnEmptySequence) {
    Random::InitState(3);
    // The result is an optional, so "nothing to pick" needs no special value. The list takes the
    // path for sequences without random access.
    EXPECT_FALSE(EditorUtils::GetRandomElement(std::vector<int>{}).has_value());
    EXPECT_FALSE(EditorUtils::GetRandomElement(std::list<int>{}).has_value());
    const std::vector<std::string> names{"a", "b", "c"};
    for (int i = 0; i < 20; ++i) {
        const auto picked = EditorUtils::GetRandomElement(names);
        ASSERT_TRUE(picked.has_value());
        EXPECT_NE(std::find(names.begin(), names.end(), *picked), names.end());
    }
    // A zero value is a value, not "none".
    EXPECT_EQ(EditorUtils::GetRandomElement(std::vector<int>{0}), std::optional<int>(0));
}

TEST(EditorUtils, ShuffleIsAFairPermutationAndLeavesTinyListsAlone) {
    EditorUtils::Rng().seed(2024);
    std::vector<int> none;
    std::vector<int> one{9};
    // Copies the generator's whole state. Comparing it afterwards reveals even a single draw,
    // which would shift the results of later shuffles under a fixed seed.
    const auto before = EditorUtils::Rng();
    EditorUtils::Shuffle(none);
    EditorUtils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_EQ(EditorUtils::Rng(), before) << "nothing is drawn for fewer than two elements";

    // Two elements: swapped half of the time (the bound is about five standard deviations).
    int swapped = 0;
    for (int i = 0; i < 10000; ++i) {
        std::array<int, 2> pair{1, 2};
        EditorUtils::Shuffle(pair);
        // The comparison counts as 1 when the pair was swapped and 0 when it was not.
        swapped += pair[0] == 2;
    }
    EXPECT_NEAR(swapped, 5000, 250);

    // Three elements: all six orders equally often; a biased swap scheme is off by about 11%.
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 60000; ++i) {
        std::vector<int> v{1, 2, 3};
        EditorUtils::Shuffle(v);
        ++orders[v];
    }
    // A fair shuffle gives each order about 10000 times. Swapping every position with any of the
    // three has 27 equally likely courses, which cannot spread evenly over 6 orders: some get
    // 4/27, about 8889, others 5/27, about 11111, both outside the margin of 500.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders)
        EXPECT_NEAR(count, 10000, 500);

    // A shuffle of a span keeps every element, and a fixed seed gives a fixed order.
    std::vector<int> many(50);
    for (int i = 0; i < 50; ++i)
        many[static_cast<std::size_t>(i)] = i;
    auto copy = many;
    // The generator is seeded anew before each shuffle, so both start from the same state. The
    // span shuffles the vector it views in place.
    EditorUtils::Rng().seed(7);
    EditorUtils::Shuffle(std::span(many));
    EditorUtils::Rng().seed(7);
    EditorUtils::Shuffle(copy);
    EXPECT_EQ(many, copy);
    // Two untouched lists would also be equal to each other, so this makes sure the order really
    // changed.
    EXPECT_NE(many, Sorted(many));
    EXPECT_EQ(Sorted(many).back(), 49);
}

TEST(EditorUtils, IsNullOrEmptyAsksOnlyForTheFirstElementOfAnUnsizedSequence) {
    // The pointer form treats an absent sequence like an empty one; the reference form below has
    // only emptiness to decide.
    const std::vector<int>* absent = nullptr;
    const std::vector<int> empty, full{1};
    EXPECT_TRUE(EditorUtils::IsNullOrEmpty(absent));
    EXPECT_TRUE(EditorUtils::IsNullOrEmpty(&empty));
    EXPECT_FALSE(EditorUtils::IsNullOrEmpty(&full));
    EXPECT_TRUE(EditorUtils::IsNullOrEmpty(empty));
    EXPECT_FALSE(EditorUtils::IsNullOrEmpty(full));

    // Going past the first element would fail; only the first is looked at.
    EXPECT_FALSE(EditorUtils::IsNullOrEmpty(FirstThenFail{true}));
    EXPECT_TRUE(EditorUtils::IsNullOrEmpty(FirstThenFail{false}));
}

TEST_F(EditorUtilsWorld, GetCopyOfCopiesOnlyBetweenEqualTypes) {
    GameObject& go = GameObject::Create("go");
    GameObject& ref = GameObject::Create("ref");
    Sprite& a = go.AddComponent<Sprite>();
    Sprite& b = go.AddComponent<Sprite>();
    b.frame = 4;
    b.sheet = {1, 2};
    b.target = &ref;
    // On success the result is the address of the destination, so a call can be chained; a refused
    // copy gives null.
    EXPECT_EQ(EditorUtils::GetCopyOf(a, b), &a);
    EXPECT_EQ(a.frame, 4);
    EXPECT_EQ(a.sheet, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.target.Get(), &ref) << "references are copied as they stand";

    Counter& counter = go.AddComponent<Counter>();
    counter.frame = 1;
    // Both types have an integer called frame, yet nothing is copied and counter keeps its 1.
    EXPECT_EQ(EditorUtils::GetCopyOf(counter, b), nullptr);
    EXPECT_EQ(counter.frame, 1);
    // Same declared type, different run-time types.
    TintedSprite& tinted = go.AddComponent<TintedSprite>();
    // Naming Sprite as the template argument lets the call compile for both objects. The refusal
    // therefore has to come from comparing run-time types.
    EXPECT_EQ(EditorUtils::GetCopyOf<Sprite>(tinted, b), nullptr);
    EXPECT_EQ(tinted.frame, 0);
}

TEST_F(EditorUtilsWorld, GetCopyOfLeavesTheInheritedFieldsAlone) {
    GameObject& go = GameObject::Create("go");
    TintedSprite& to = go.AddComponent<TintedSprite>();
    TintedSprite& from = go.AddComponent<TintedSprite>();
    to.frame = 1;
    to.sheet = {5};
    from.frame = 2;
    from.sheet = {6, 7, 8};  // lists of other lengths must not shift the fields after them
    from.target = &go;
    from.tint = 0.5f;
    from.label = "blue";

    // Only tint and label are declared by TintedSprite itself. The three Sprite fields differ
    // between the two objects, so a wrongly copied one would show below.
    EXPECT_EQ(EditorUtils::GetCopyOf(to, from), &to);
    EXPECT_EQ(to.tint, 0.5f);
    EXPECT_EQ(to.label, "blue");
    EXPECT_EQ(to.frame, 1);
    EXPECT_EQ(to.sheet, std::vector<int>{5});
    EXPECT_FALSE(to.target);

    // Through the base type the rule is the same: the run-time type's own fields only.
    to.tint = 0.0f;
    EXPECT_EQ(EditorUtils::GetCopyOf<Component>(to, from), &to);
    EXPECT_EQ(to.tint, 0.5f);
    EXPECT_EQ(to.frame, 1);
    EXPECT_EQ(to.sheet, std::vector<int>{5});
}

// Game types copy only the fields they declare themselves: a popup animation keeps the popup it reports to,
// a popup keeps its aliveAfterClose, and a scene root that declares no field of its own copies nothing. The
// rule is the run-time type's, also when GetCopyOf is called through a base type.
TEST_F(EditorUtilsWorld, GetCopyOfCopiesOnlyTheFieldsTheRunTimeTypeDeclaresItself) {
    GameObject& go = GameObject::Create("go");
    Pelorin::Popup& mine = go.AddComponent<Pelorin::Popup>();
    Pelorin::Popup& theirs = go.AddComponent<Pelorin::Popup>();

    auto& flyTo = go.AddComponent<Pelorin::PopupFlyingAnimation>();
    auto& flyFrom = go.AddComponent<Pelorin::PopupFlyingAnimation>();
    flyTo.popup = &mine;
    flyFrom.popup = &theirs;
    flyFrom.target = &go.transform();
    flyFrom.from = {0.0f, -1500.0f};
    flyFrom.duration = 2.0f;
    for (const bool throughBase : {false, true}) {
        SCOPED_TRACE(throughBase ? "through Component" : "as itself");
        // Set back in each pass, so duration is the field that proves the second copy took place;
        // from and target still hold what the first pass copied.
        flyTo.duration = 0.5f;
        // Through the base type the result is a Component pointer, so it is cast back to give both
        // branches one type that can be compared with flyTo.
        Pelorin::PopupFlyingAnimation* copied = throughBase
                                                    ? dynamic_cast<Pelorin::PopupFlyingAnimation*>(
                                                          EditorUtils::GetCopyOf<Component>(flyTo, flyFrom))
                                                    : EditorUtils::GetCopyOf(flyTo, flyFrom);
        EXPECT_EQ(copied, &flyTo);
        EXPECT_EQ(flyTo.popup.Get(), &mine) << "inherited from PopupAnimation: kept";
        EXPECT_EQ(flyTo.duration, 2.0f);
        EXPECT_EQ(flyTo.from, (engine::Vector2{0.0f, -1500.0f}));
        EXPECT_EQ(flyTo.target.Get(), &go.transform());
    }

    theirs.aliveAfterClose = true;
    theirs.animation = &flyFrom;
    EXPECT_EQ(EditorUtils::GetCopyOf(mine, theirs), &mine);
    EXPECT_FALSE(mine.aliveAfterClose) << "inherited from SceneBase: kept";
    // Popup declares animation itself, so it is copied. The copy refers to the very same component
    // and not to a counterpart belonging to the destination.
    EXPECT_EQ(mine.animation.Get(), &flyFrom);

    auto& sceneTo = go.AddComponent<Pelorin::Scene>();
    auto& sceneFrom = go.AddComponent<Pelorin::Scene>();
    sceneFrom.aliveAfterClose = true;
    // A copy between equal types succeeds even when there is no field to copy, so the result is
    // the destination and not null.
    EXPECT_EQ(EditorUtils::GetCopyOf(sceneTo, sceneFrom), &sceneTo);
    EXPECT_FALSE(sceneTo.aliveAfterClose) << "Scene declares no field of its own";
}

// The names of the fields a visit reaches.
class FieldNames final : public FieldVisitor {
public:
    // Owns its strings, so the names remain valid after the visited object is gone.
    std::set<std::string> names;
    // This and the overrides below ignore the value they are handed, so a visit leaves the
    // component unchanged.
    void Field(std::string_view n, bool&) override { Add(n); }
    void Field(std::string_view n, std::int32_t&) override { Add(n); }
    void Field(std::string_view n, float&) override { Add(n); }
    void Field(std::string_view n, double&) override { Add(n); }
    void Field(std::string_view n, std::string&) override { Add(n); }
    void Field(std::string_view n, Vector2&) override { Add(n); }
    void Field(std::string_view n, Vector3&) override { Add(n); }
    void Field(std::string_view n, Vector4&) override { Add(n); }
    void Field(std::string_view n, Quaternion&) override { Add(n); }
    void Field(std::string_view n, Color&) override { Add(n); }
    void Enum(std::string_view n, std::int32_t&, std::span<const EnumEntry>) override { Add(n); }
    void Reference(std::string_view n, RefSlot&) override { Add(n); }
    // Records the list under its own name and does not go into its elements.
    void List(std::string_view n, ListSlot&) override { Add(n); }

private:
    void Add(std::string_view n) {
        // A field without a name could not be told apart by name, so it is left out of the
        // comparison.
        if (!n.empty()) names.emplace(n);
    }
};

// The rule holds for every registered type: none of the fields a registered base lists counts as declared
// by a type derived from it (a derived type that called its base's VisitFields directly would fail here).
TEST_F(EditorUtilsWorld, NoRegisteredTypeDeclaresTheFieldsOfARegisteredBase) {
    // Has to come before Registered(), which reports what has been registered by then.
    Pelorin::RegisterGameComponents();
    const auto types = ComponentRegistry::Registered();
    ASSERT_FALSE(types.empty());
    int derivedPairs = 0;
    for (const ComponentType* derived : types) {
        // A bare instance that is not attached to any GameObject. It is there to be visited and to
        // be asked for its type, and is freed at the end of each pass.
        const std::unique_ptr<Component> object = derived->create();
        FieldNames declared;
        VisitDeclaredFields(*object, declared);
        for (const ComponentType* base : types) {
            // Keeps just the pairs where the object is also an instance of the other type. A type
            // is always an instance of itself, so that pair is skipped first.
            if (base == derived || !base->isInstance(*object)) continue;
            ++derivedPairs;
            FieldNames inherited;
            // The temporary component lives until the end of this statement, long enough for the
            // visit. The full VisitFields is used here, so what the base itself inherits is
            // compared too.
            base->create()->VisitFields(inherited);
            for (const std::string& name : inherited.names)
                EXPECT_EQ(declared.names.count(name), 0u)
                    << derived->name << " declares '" << name << "', a field of its base " << base->name;
        }
    }
    // Guards the loop against passing because no pair was found, for example if isInstance stopped
    // recognising base types.
    EXPECT_GE(derivedPairs, 5) << "Popup and Scene roots, popup animations, the loading shield";
}

TEST_F(EditorUtilsWorld, AddComponentAddsACopy) {
    GameObject& source = GameObject::Create("source");
    GameObject& dest = GameObject::Create("dest");
    Counter& original = source.AddComponent<Counter>();
    original.frame = 12;
    // The result is the new component on dest, not the original; its frame of 12 shows that the
    // field values came along.
    Counter* added = EditorUtils::AddComponent(dest, original);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(dest.GetComponent<Counter>(), added);
    EXPECT_EQ(added->frame, 12);
}

TEST_F(EditorUtilsWorld, DrawGizmoDiskIsAFlatRingInTheTransformsHorizontalPlane) {
    GameObject& go = GameObject::Create("disk");
    Transform& t = go.transform();
    t.SetPosition({1, 2, 3});
    t.SetRotation(Quat::Euler(0, 0, 90));  // the local horizontal plane stands upright
    t.SetLocalScale({3, 3, 3});            // the transform's scale plays no part
    const Matrix4x4 custom = glm::mat4(2.0f);
    // A matrix other than the identity, set before the call, so that one left behind or not
    // restored would be noticed.
    Gizmos::SetMatrix(custom);

    EditorUtils::DrawGizmoDisk(t, 2.0f);
    EXPECT_EQ(Gizmos::Matrix(), custom);
    const auto& lines = Gizmos::Lines();
    // As many lines as three circles have segments.
    ASSERT_EQ(lines.size(), 3u * Gizmos::CircleSegments);
    float widest = 0.0f;
    for (const GizmoLine& line : lines) {
        // Takes the line's start back into the transform's own axes by removing the position and
        // then the rotation. The scale is deliberately not undone: if it had an effect, the radius
        // would come out as 2 * 3 = 6 and break the limit below.
        const Vector3 local = glm::inverse(t.Rotation()) * (line.from - t.Position());
        EXPECT_LE(std::abs(local.y), 2.0f * EditorUtils::GizmoDiskThickness + 1e-5f);
        const float across = std::hypot(local.x, local.z);
        EXPECT_LE(across, 2.0f + 1e-5f);
        widest = std::max(widest, across);
    }
    // The limit inside the loop would also accept a ring that is too small, so the widest point
    // has to reach the radius.
    EXPECT_NEAR(widest, 2.0f, 1e-5f);
}

TEST(EditorUtils, AddOrEditKeyFrameAddsOrReplacesTheKeyAtThatTime) {
    AnimationCurve curve({{1.0f, 10.0f}});
    Keyframe replacement(1.0f, 20.0f, 0.5f, -0.5f, 0.8f, 0.2f);
    // The constructor does not take the weighted mode, so it is set separately; the comparison
    // below then covers it as well.
    replacement.weightedMode = WeightedMode::Both;
    // The result tells how many keys were replaced, not where: the replaced key sits at index 0
    // and gives 1, while the key added below lands at index 1 and gives 0.
    EXPECT_EQ(EditorUtils::AddOrEditKeyFrame(curve, replacement), 1);
    ASSERT_EQ(curve.Length(), 1);
    EXPECT_EQ(curve[0], replacement) << "the whole key is replaced";

    EXPECT_EQ(EditorUtils::AddOrEditKeyFrame(curve, {2.0f, 30.0f}), 0);
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve[1].value, 30.0f);

    // A neighbour within the tolerance is neither replaced nor left sharing the time.
    AnimationCurve close({{0.9995f, 1.0f}, {1.0f, 2.0f}});
    // Two keys lie only 0.0005 apart. The one exactly at 1.0 must be replaced, the other must keep
    // its time and value, and the length stays 2.
    EXPECT_EQ(EditorUtils::AddOrEditKeyFrame(close, {1.0f, 3.0f}), 1);
    ASSERT_EQ(close.Length(), 2);
    EXPECT_EQ(close[0], Keyframe(0.9995f, 1.0f));
    EXPECT_EQ(close[1], Keyframe(1.0f, 3.0f));
}

TEST(EditorUtils, RandomPercentageDrawsBelowTheUpperEnd) {
    Random::InitState(99);
    int fifty = 0;
    for (int i = 0; i < 4000; ++i) {
        // 100 must succeed on every draw and 0 on none, which holds when the draw stays below 100
        // and has to be strictly less than the given percentage.
        EXPECT_TRUE(EditorUtils::RandomPercentage(100.0f));
        EXPECT_FALSE(EditorUtils::RandomPercentage(0.0f));
        fifty += EditorUtils::RandomPercentage(50.0f);
    }
    // 4000 draws at one half have a standard deviation of about 32, so the margin of 200 is more
    // than six of them.
    EXPECT_NEAR(fifty, 2000, 200);
}

TEST(EditorUtils, ToRadiansUsesTheSinglePrecisionFactorInBothForms) {
    // The double form multiplies by a factor rounded to float, so the result leaves pi at the
    // eighth decimal. The exact comparisons are intended: a more precise factor would change the
    // results and fail here.
    EXPECT_EQ(EditorUtils::ToRadians(180.0), 3.1415926292538643);
    EXPECT_NE(EditorUtils::ToRadians(180.0), 3.141592653589793);
    EXPECT_EQ(EditorUtils::ToRadians(1.0), 0.01745329238474369);
    EXPECT_EQ(EditorUtils::ToRadians(180.0f), 3.14159274f);
    EXPECT_EQ(EditorUtils::ToRadians(-90.0f), -1.57079637f);
    // Also requires that the function can be evaluated at compile time; if it could not, this file
    // would not build.
    static_assert(EditorUtils::ToRadians(0.0) == 0.0);
}
