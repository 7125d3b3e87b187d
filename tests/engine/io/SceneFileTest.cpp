/*
 * Loads scenes through a world whose scene source is SceneFile and checks what comes out: objects,
 * field values, references, error texts and hook order. A test writes JSON into the fixture's
 * temporary scenes folder with PutScene, asks the world to load it by name, then finds the built
 * objects with At. The two test components append their hook calls to one shared list, so tests
 * clear that list before the stretch they compare. Mover carries the fields to be read, while
 * Target is what its references point at.
 */
#include "engine/io/SceneFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiComponents.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The values leave a gap at 1 on purpose of the check: "Angry" is entry 1 in the name table but
// has the value 2, so storing the entry's position instead of its value would fail the test.
enum class Mood { Calm = 0, Angry = 2 };

}  // namespace

// An explicit specialization cannot sit inside the unnamed namespace, so that namespace is closed
// before this and opened again after it.
template <>
struct engine::EnumNames<Mood> {
    static std::span<const EnumEntry> Entries() {
        // The returned span points into this array, so it has to be static; an ordinary local
        // would be gone when the caller reads the names.
        static constexpr EnumEntry entries[] = {{0, "Calm"}, {2, "Angry"}};
        return entries;
    }
};

namespace {

// Hook calls in the order they ran, as "<hook> <object path>". It is a global that outlives a
// test, so SetUp empties it.
std::vector<std::string> g_events;

// Records Awake and OnEnable but has no OnValidate, so a Target that is awake but disabled shows
// up as an Awake line with no OnEnable line after it.
class Target : public Component {
public:
    // Also tells apart objects that share a path: the two "Level/Station" objects in GoodScene
    // carry 2 and 9.
    std::int32_t hits = 0;
    void VisitFields(FieldVisitor& v) override { v("hits", hits); }
    void Awake() override { g_events.push_back("Awake " + gameObject().Path()); }
    void OnEnable() override { g_events.push_back("OnEnable " + gameObject().Path()); }
};

// Holds a field of each kind the tests read. The initial values written out here differ from those
// in GoodScene, so a field the loader skipped shows up as a mismatch. Its OnEnable is not
// recorded.
class Mover : public Component {
public:
    bool flag = false;
    std::int32_t count = 0;
    float speed = 1.0f;
    double precise = 0.0;
    std::string label = "default";
    Vector2 v2{0.0f};
    Vector3 v3{0.0f};
    Vector4 v4{0.0f};
    Quaternion rot{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<std::int32_t> numbers;
    std::vector<std::string> names;
    Ref<GameObject> object;
    Ref<Transform> place;
    Ref<Target> target;
    std::vector<Ref<GameObject>> others;
    // Stays at -1 if OnValidate finds no target. A value of 2 after loading GoodScene proves that
    // the reference was resolved and the Target's own field was filled before the hook ran.
    int targetHitsAtValidate = -1;

    // The strings are the keys under "fields" in a scene file. Their order matters too: the
    // unknown field case expects an error listing "flag, count" first, so renaming or reordering
    // these breaks that text.
    void VisitFields(FieldVisitor& v) override {
        v("flag", flag);
        v("count", count);
        v("speed", speed);
        v("precise", precise);
        v("label", label);
        v("v2", v2);
        v("v3", v3);
        v("v4", v4);
        v("rot", rot);
        v("tint", tint);
        v("mood", mood);
        v("numbers", numbers);
        v("names", names);
        v("object", object);
        v("place", place);
        v("target", target);
        v("others", others);
    }
    void OnValidate() override {
        g_events.push_back("OnValidate " + gameObject().Path());
        // The target is null when the file leaves it out, as in the test of defaults, hence the
        // check before reading hits.
        if (Target* t = target.Get()) targetHitsAtValidate = t->hits;
    }
    void Awake() override { g_events.push_back("Awake " + gameObject().Path()); }
};

// Built so that one load covers several rules. Player comes first but refers to objects under
// Level, which are read later. Two Stations share a path, so lookup has to pick one. Hand is
// inactive and the first Station's Target is disabled, which gives two different gaps in the
// recorded hooks. The last entry of "others" is null, which must stay in the list as an empty
// reference.
constexpr const char* GoodScene = R"({"objects": [
  {"name": "Player", "layer": 8,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [
     {"type": "Test.Mover", "fields": {
        "flag": true, "count": -3, "speed": 4.5, "precise": 0.125, "label": "runner",
        "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "rot": [0, 0, 90], "tint": "#FF8000",
        "mood": "Angry", "numbers": [1, 2, 3], "names": ["a", "b"],
        "object": "Level/Station", "place": "Level/Station/Seat", "target": "Level/Station",
        "others": ["Player", "Player/Hand", null]}}],
   "children": [{"name": "Hand", "active": false, "components": [{"type": "Test.Target"}]}]},
  {"name": "Level", "children": [
     {"name": "Station", "components": [{"type": "Test.Target", "enabled": false, "fields": {"hits": 2}}],
      "children": [{"name": "Seat"}]},
     {"name": "Station", "components": [{"type": "Test.Target", "fields": {"hits": 9}}]}]}
]})";

// Gives each test a world that reads scenes from a temporary assets folder of its own.
class SceneFileTest : public testing_support::WorldTest {
protected:
    // The order matters: the folder must exist and be stored in assets before the base class sets
    // up the world, because Settings() hands that path over, and the scene source can be installed
    // only once world exists. The UI types are needed by the canvas cases.
    void SetUp() override {
        ComponentRegistry::Register<Mover>("Test.Mover");
        ComponentRegistry::Register<Target>("Test.Target");
        RegisterUiComponents();
        g_events.clear();
        assets = testing_support::MakeTempDir("scenes");
        fs::create_directories(assets / "scenes");
        WorldTest::SetUp();
        world->SetSceneSource(std::make_unique<SceneFile>());
    }
    void TearDown() override {
        // The world goes first, so its folder is still there for as long as the world is.
        WorldTest::TearDown();
        fs::remove_all(assets);
    }
    engine::WorldSettings Settings() override {
        engine::WorldSettings s = WorldTest::Settings();
        s.assetsPath = assets.string();
        return s;
    }
    // Writes a scene file and returns its full path, which the bad file test looks for in the
    // error. Opening the stream truncates, so a name can be reused, as the case loop does with
    // "Bad".
    fs::path PutScene(const std::string& name, const std::string& text) const {
        const fs::path p = assets / "scenes" / (name + std::string(SceneFile::Extension));
        // The temporary stream closes at the end of this statement, so the text is on file before
        // a load reads it.
        std::ofstream(p) << text;
        return p;
    }
    // The object at a path of names from the scene's roots; the first one when names repeat.
    static GameObject* At(const Scene& scene, const std::string& path) {
        GameObject* found = nullptr;
        std::size_t start = 0;
        const std::vector<GameObject*>* level = &scene.RootObjects();
        std::vector<GameObject*> children;
        // Takes one name per pass. For "Player/Hand" the first slash is at 6, giving "Player" and
        // start 7; the next search finds none, giving "Hand" and start 12, which is past the size
        // of 11 and ends the loop.
        while (start <= path.size()) {
            // Without a further slash, find returns npos, the largest size_t, and min turns it
            // into the end of the path.
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, slash - start);
            found = nullptr;
            for (GameObject* go : *level)
                if (go->Name() == name) {
                    found = go;
                    break;
                }
            if (!found) return nullptr;
            // From the second pass on, level points at this same vector. Clearing it is fine here
            // because found is already picked and points to the object, not into the vector.
            children.clear();
            for (Transform* t : found->transform().Children())
                children.push_back(&t->gameObject());
            level = &children;
            start = slash + 1;
        }
        return found;
    }

    fs::path assets;
};

}  // namespace

TEST_F(SceneFileTest, BuildsObjectsChildrenComponentsAndEveryFieldKind) {
    PutScene("Level", GoodScene);
    Scene* scene = world->LoadScene("Level");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->RootCount(), 2u);

    GameObject* player = At(*scene, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Layer(), 8);
    EXPECT_EQ(player->transform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(player->transform().LocalEulerAngles(), Vector3(0, 90, 0));
    EXPECT_EQ(player->transform().LocalScale(), Vector3(2, 2, 2));
    GameObject* hand = At(*scene, "Player/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->ActiveSelf());

    Mover* m = player->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->count, -3);
    EXPECT_EQ(m->speed, 4.5f);
    EXPECT_EQ(m->precise, 0.125);
    EXPECT_EQ(m->label, "runner");
    EXPECT_EQ(m->v2, Vector2(1, 2));
    EXPECT_EQ(m->v3, Vector3(1, 2, 3));
    EXPECT_EQ(m->v4, Vector4(1, 2, 3, 4));
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1 rather than the four components.
    EXPECT_NEAR(std::abs(glm::dot(m->rot, Quat::Euler(0, 0, 90))), 1.0f, 1e-6f);
    // The hex pair 80 is 128, hence 128/255 for green; with six digits and no alpha given, alpha
    // is 1.
    EXPECT_EQ(m->tint, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(m->mood, Mood::Angry);
    EXPECT_EQ(m->numbers, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(m->names, (std::vector<std::string>{"a", "b"}));

    // References point forward in the file; with two objects at one path the first is meant.
    GameObject* station = At(*scene, "Level/Station");
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(m->object.Get(), station);
    // A Ref to a component is written as the path of its object; the loader picks the component by
    // the field's type, here the Transform of Seat.
    EXPECT_EQ(m->place.Get(), &At(*scene, "Level/Station/Seat")->transform());
    ASSERT_EQ(m->target.Get(), station->GetComponent<Target>());
    EXPECT_EQ(m->target->hits, 2);
    EXPECT_FALSE(m->target->Enabled());
    ASSERT_EQ(m->others.size(), 3u);
    EXPECT_EQ(m->others[0].Get(), player);
    EXPECT_EQ(m->others[1].Get(), hand);
    EXPECT_EQ(m->others[2].Get(), nullptr);
    // Reached by child index because At stops at the first Station; the second one must keep its
    // own value of 9.
    EXPECT_EQ(scene->RootObjects()[1]->transform().GetChild(1).gameObject().GetComponent<Target>()->hits, 9);

    // All fields were in place before any OnValidate; Awake came after the build, for active objects only.
    EXPECT_EQ(m->targetHitsAtValidate, 2);
    // Player's Mover validates and wakes. The first Station's Target is disabled, so it wakes
    // without OnEnable; the second does both. Both have the same path, so their Awake lines look
    // alike. Hand is inactive and adds nothing.
    const std::vector<std::string> expected = {"OnValidate Player", "Awake Player", "Awake Level/Station",
                                               "Awake Level/Station", "OnEnable Level/Station"};
    EXPECT_EQ(g_events, expected);
}

// A null "fields", an empty "transform" and empty lists count as left out: the load succeeds and
// the values from the constructors stay.
TEST_F(SceneFileTest, LeftOutKeysTakeTheirDefaults) {
    PutScene("Bare", R"({"objects": [{"name": "A", "components": [{"type": "Test.Mover", "fields": null}]},
                                      {"name": "B", "transform": {}, "components": [], "children": []}]})");
    Scene* scene = world->LoadScene("Bare");
    ASSERT_NE(scene, nullptr);
    GameObject* a = At(*scene, "A");
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Layer(), 0);
    EXPECT_EQ(a->transform().LocalPosition(), Vector3(0));
    EXPECT_EQ(a->transform().LocalScale(), Vector3(1));
    Mover* m = a->GetComponent<Mover>();
    EXPECT_TRUE(m->Enabled());
    EXPECT_EQ(m->speed, 1.0f);
    EXPECT_EQ(m->label, "default");

    // An empty list is a valid scene with no roots, unlike a missing "objects" key, which fails
    // the load.
    PutScene("Empty", R"({"objects": []})");
    ASSERT_NE(world->LoadScene("Empty"), nullptr);
    EXPECT_EQ(world->FindScene("Empty")->RootCount(), 0u);
}

// Every bad file fails the load with one error that names the file, the object and the field, and leaves
// nothing of the scene behind.
TEST_F(SceneFileTest, ABadFileFailsWithOneErrorAndLeavesNothing) {
    // The label shown in the trace, the whole file text, and the fragments that must each occur in
    // the one error.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> mentions;
    };
    // Wraps field text in a Mover on the nested object "A/B", so an error has to give the full
    // path and not just the name. "A" itself has no components, which the wrong type reference
    // case relies on.
    auto mover = [](const std::string& fields) {
        return R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Test.Mover",
                   "fields": {)" +
               fields + R"(}}]}]}, {"name": "T", "components": [{"type": "Test.Target"}]}]})";
    };
    // Wrapped from the inside out: 300 turns around one innermost object give 301 levels, well
    // over the limit of 256.
    std::string deep = R"({"name": "D"})";
    for (int i = 0; i < 300; ++i)
        deep = R"({"name": "D", "children": [)" + deep + "]}";
    // An object without a usable name is located by its parent's list and a zero-based index, such
    // as "children"[0]. The number 1e400 is refused by the JSON parser, while "NaN" and "Infinity"
    // are valid JSON strings and are refused when the value is read.
    const Case cases[] = {
        {"too deep", R"({"objects": [)" + deep + "]}", {"objects nest deeper than 256 levels"}},
        {"not JSON", R"({"objects": [)", {"not valid JSON", "line 1"}},
        {"top not an object", "[]", {"expected an object {\"objects\": [...]} at the top, got an array"}},
        {"no objects", "{}", {"no \"objects\" at the top"}},
        {"objects not a list", R"({"objects": {}})", {"\"objects\": expected an array of objects"}},
        {"unknown top key", R"({"objects": [], "version": 2})", {"the top: unknown key 'version'"}},
        {"unknown object key",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})",
         {"object 'A/B': unknown key 'colour'", "name, active, layer, transform, components, children"}},
        {"unknown transform key",
         R"({"objects": [{"name": "A", "transform": {"pos": [0, 0, 0]}}]})",
         {"object 'A', transform: unknown key 'pos'"}},
        {"unknown component key",
         R"({"objects": [{"name": "A", "components": [{"type": "Test.Target",
            "field": {}}]}]})",
         {"object 'A', component [0]: unknown key 'field'"}},
        {"unknown component",
         R"({"objects": [{"name": "A", "components": [{"type": "Test.Nope"}]}]})",
         {"object 'A': unknown component type 'Test.Nope'", "Test.Mover", "Test.Target"}},
        {"component without type",
         R"({"objects": [{"name": "A", "components": [{}]}]})",
         {"object 'A', component [0]: missing \"type\""}},
        {"unknown field",
         mover(R"("sped": 3)"),
         {"object 'A/B', component 'Test.Mover': unknown field 'sped'", "fields of Test.Mover: flag, count"}},
        {"wrong field type",
         mover(R"("speed": "fast")"),
         {"object 'A/B', component 'Test.Mover', field 'speed': expected a number, got a string"}},
        {"number too big", mover(R"("precise": 1e400)"), {"not valid JSON: number overflow parsing '1e400'"}},
        {"wrong list element",
         mover(R"("names": ["a", 2])"),
         {"object 'A/B', component 'Test.Mover', field 'names[1]': expected a string or null, got a number"}},
        {"wrong enum",
         mover(R"("mood": "Happy")"),
         {"object 'A/B', component 'Test.Mover', field 'mood': unknown value 'Happy' (values: Calm, Angry)"}},
        {"dangling reference",
         mover(R"("target": "A/Nope")"),
         {"object 'A/B', component 'Test.Mover', field 'target': reference path 'A/Nope' names no object"}},
        {"dangling reference in a list",
         mover(R"("others": ["A", "Z"])"),
         {"object 'A/B', component 'Test.Mover', field 'others[1]': reference path 'Z' names no object"}},
        {"reference of the wrong type",
         mover(R"("target": "A")"),
         {"field 'target': object 'A' has no component of type 'Test.Target'"}},
        {"reference not a path",
         mover(R"("object": 5)"),
         {"field 'object': expected a reference path (string) or null, got a number"}},
        {"fields not an object",
         R"({"objects": [{"name": "A", "components": [{"type": "Test.Target",
            "fields": [1]}]}]})",
         {"object 'A', component 'Test.Target': \"fields\": expected an object, got an array"}},
        {"wrong transform type",
         R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         {"object 'A', transform, key 'position': expected an array of 3 numbers, got an array of 2"}},
        {"wrong object key type",
         R"({"objects": [{"name": "A", "active": "yes"}]})",
         {"object 'A', key 'active': expected true or false, got a string"}},
        {"layer out of range",
         R"({"objects": [{"name": "A", "layer": 32}]})",
         {"object 'A', key 'layer': expected 0 to 31, got 32"}},
        {"missing name",
         R"({"objects": [{"name": "A", "children": [{"layer": 1}]}]})",
         {"object 'A', \"children\"[0]: missing \"name\""}},
        {"empty name",
         R"({"objects": [{"name": "A"}, {"name": ""}]})",
         {"\"objects\"[1]: \"name\" is empty"}},
        {"name with a slash",
         R"({"objects": [{"name": "A", "children": [{"name": "x/y"}]}]})",
         {"object 'A', \"children\"[0]: the name 'x/y' holds a '/'"}},
        {"name not a string",
         R"({"objects": [{"name": 3}]})",
         {"\"objects\"[0], key 'name': expected a string or null, got a number"}},
        {"children not a list",
         R"({"objects": [{"name": "A", "children": {}}]})",
         {"object 'A', \"children\": expected an array of objects, got an object"}},
        // Numbers a scene cannot use: not a number or infinite (the words JSON records use for them), and
        // values a component rules out.
        {"NaN in a position",
         R"({"objects": [{"name": "A", "transform": {"position": ["NaN", 0, 0]}}]})",
         {"object 'A', transform, key 'position': expected an array of 3 numbers, got \"NaN\", not a finite "
          "number, at [0]"}},
        {"infinite rotation",
         R"({"objects": [{"name": "A", "transform": {"rotation": [0, "Infinity", 0]}}]})",
         {"key 'rotation'", "\"Infinity\", not a finite number, at [1]"}},
        {"infinite scale",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "transform": {"scale": [1, 1, "-Infinity"]}}]}]})",
         {"object 'A/B', transform, key 'scale'", "not a finite number"}},
        {"NaN in a float field",
         mover(R"("speed": "NaN")"),
         {"object 'A/B', component 'Test.Mover', field 'speed': expected a finite number, got \"NaN\""}},
        {"infinite double field",
         mover(R"("precise": "-Infinity")"),
         {"field 'precise': expected a finite number, got \"-Infinity\""}},
        {"NaN in a vector field",
         mover(R"("v3": [0, "NaN", 0])"),
         {"field 'v3'", "not a finite number, at [1]"}},
        {"NaN in a colour", mover(R"("tint": [1, "NaN", 0])"), {"field 'tint'", "not a finite number"}},
        {"canvas reference resolution of zero",
         R"({"objects": [{"name": "A", "components": [{"type": "UI.Canvas",
            "fields": {"referenceResolution": [0, 0]}}]}]})",
         {"object 'A', component 'UI.Canvas', field 'referenceResolution': expected two numbers above 0 "
          "(leave "
          "it out to scale by scaleFactor)"}},
        {"canvas reference resolution with a negative side",
         R"({"objects": [{"name": "A", "components": [{"type": "UI.Canvas",
            "fields": {"referenceResolution": [-1080, 1920]}}]}]})",
         {"field 'referenceResolution': expected two numbers above 0"}},
        {"canvas scale factor of zero",
         R"({"objects": [{"name": "A", "components": [{"type": "UI.Canvas",
            "fields": {"scaleFactor": 0}}]}]})",
         {"field 'scaleFactor': expected a number above 0"}},
    };
    // A good scene stays open through the whole loop, so a failed load that closed or changed it
    // would shift the counts below.
    PutScene("Keep", R"({"objects": [{"name": "Kept", "components": [{"type": "Test.Target"}]}]})");
    ASSERT_NE(world->LoadScene("Keep"), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = PutScene("Bad", c.text);
        const std::size_t objects = world->ObjectCount();
        const std::size_t scenes = world->SceneCount();
        // Drops the hooks that loading "Keep" recorded; otherwise the check for an empty list
        // would fail on the first case.
        g_events.clear();
        // Lives for one pass, so the errors counted belong to this case alone.
        LogCapture log;
        EXPECT_EQ(world->LoadScene("Bad"), nullptr);
        const std::vector<std::string> errors = log.Lines(LogLevel::Error);
        // Guards errors[0] below. A wrong count leaves the whole test, so later cases do not run.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("scene file '" + file.string() + "': "), std::string::npos) << errors[0];
        for (const std::string& m : c.mentions)
            EXPECT_NE(errors[0].find(m), std::string::npos) << errors[0];
        EXPECT_EQ(world->ObjectCount(), objects);
        EXPECT_EQ(world->SceneCount(), scenes);
        EXPECT_EQ(world->FindScene("Bad"), nullptr);
        EXPECT_TRUE(g_events.empty()) << "no hook ran for the failed scene";
    }
    // Lets frames pass before looking again, so a scene change put off to a later frame would
    // show.
    Frames(2);
    EXPECT_NE(world->FindScene("Keep"), nullptr);
}

// Outside.scene.json is a good scene one level above the scenes folder, so "../Outside" would load
// if the name were simply joined to the path. "Nope" is a plain name with no file behind it.
TEST_F(SceneFileTest, SceneNamesStayInsideTheScenesFolder) {
    std::ofstream(assets / "Outside.scene.json") << R"({"objects": [{"name": "X"}]})";
    for (const char* name : {"../Outside", "/etc/passwd", "Nope"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(world->LoadScene(name), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Lines(LogLevel::Error)[0].find(std::string("scene '") + name + "'"), std::string::npos)
            << log.Lines(LogLevel::Error)[0];
    }
    EXPECT_EQ(world->ObjectCount(), 0u);
}

TEST_F(SceneFileTest, AsyncAdditiveLoadSendsTheNoticeAfterAwake) {
    PutScene("Level", GoodScene);
    PutScene("Boot", R"({"objects": [{"name": "Boot", "components": [{"type": "Test.Target"}]}]})");
    ASSERT_NE(world->LoadScene("Boot"), nullptr);
    g_events.clear();
    // Added after "Boot" has loaded, so that load leaves no notice. It writes to the same list as
    // the hooks, which lets one comparison check that the notice comes last.
    world->AddSceneLoadedHandler([](Scene& scene, LoadSceneMode mode) {
        g_events.push_back("loaded " + scene.Name() + (mode == LoadSceneMode::Additive ? " additive" : ""));
    });

    auto op = world->LoadSceneAsync("Level", LoadSceneMode::Additive);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world->FindScene("Level"), nullptr) << "nothing is built in the frame of the request";
    // One frame is enough to finish the request, hooks and notice included.
    Frames(1);
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed) << op->error;
    ASSERT_NE(world->FindScene("Level"), nullptr);
    EXPECT_NE(world->FindScene("Boot"), nullptr) << "an additive load keeps the scenes already open";
    const std::vector<std::string> expected = {"OnValidate Player",      "Awake Player",
                                               "Awake Level/Station",    "Awake Level/Station",
                                               "OnEnable Level/Station", "loaded Level additive"};
    EXPECT_EQ(g_events, expected);

    PutScene("Broken", R"({"objects": [{"name": "A", "bogus": 1}]})");
    LogCapture log;
    auto failed = world->LoadSceneAsync("Broken");
    Frames(1);
    // A failed load also counts as done; failed and error tell it apart from a good one.
    EXPECT_TRUE(failed->isDone);
    EXPECT_TRUE(failed->failed);
    EXPECT_NE(failed->error.find("Broken.scene.json': object 'A': unknown key 'bogus'"), std::string::npos)
        << failed->error;
    EXPECT_EQ(world->FindScene("Broken"), nullptr);
    // The list was not cleared after the good load, so its old last entry shows that the broken
    // scene added neither a hook nor a notice.
    EXPECT_EQ(g_events.back(), "loaded Level additive") << "no notice for a failed load";
}
