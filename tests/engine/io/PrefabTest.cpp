// Prefabs placed by scene files: keys that replace the root's, references mapped to each instance,
// overrides, nesting, and the errors of bad prefab input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/io/SceneFile.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Carries one object reference, one number and one string, so the tests can follow each kind of
// field. The names given in VisitFields are the keys that the JSON uses under "fields".
class Link : public Component {
public:
    Ref<GameObject> target;
    std::int32_t value = 0;
    std::string label;
    void VisitFields(FieldVisitor& v) override {
        v("target", target);
        v("value", value);
        v("label", label);
    }
};

// A crate whose lid's link points at the crate's own body.
constexpr const char* Crate = R"({"object": {"name": "Crate", "layer": 3,
  "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
  "components": [{"type": "Test.Link", "fields": {"target": "Crate/Body", "value": 1, "label": "crate"}}],
  "children": [{"name": "Body"},
               {"name": "Lid", "components": [{"type": "Test.Link", "fields": {"target": "Crate/Body"}}]}]}})";

class PrefabTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        ComponentRegistry::Register<Link>("Test.Link");
        // The folder is made before the base SetUp because Settings passes its path to the World.
        // The scene source comes after, since it needs the World to exist.
        assets = testing_support::MakeTempDir("prefabs");
        fs::create_directories(assets / "scenes");
        fs::create_directories(assets / "prefabs");
        WorldTest::SetUp();
        world->SetSceneSource(std::make_unique<SceneFile>());
        Put("prefabs/Crate.prefab.json", Crate);
    }
    void TearDown() override {
        // The World goes first, so its asset folder is not removed while it is still running.
        WorldTest::TearDown();
        fs::remove_all(assets);
    }
    engine::WorldSettings Settings() override {
        engine::WorldSettings s = WorldTest::Settings();
        s.assetsPath = assets.string();
        return s;
    }
    void Put(const std::string& file, const std::string& text) const { std::ofstream(assets / file) << text; }
    // Takes one or more JSON objects separated by commas and wraps them as the scene's root list.
    // Every call overwrites the same Level scene file, and a failed load returns null.
    Scene* Load(const std::string& objects) {
        Put("scenes/Level.scene.json", "{\"objects\": [" + objects + "]}");
        return world->LoadScene("Level");
    }
    // The error of a scene that fails to load.
    std::string LoadError(const std::string& objects) {
        // Opened before the load so that its errors are caught. The first one is returned, or an
        // empty string if none was logged, which then fails the caller's search for the expected
        // text.
        LogCapture capture;
        EXPECT_EQ(Load(objects), nullptr);
        const auto errors = capture.Lines(LogLevel::Error);
        return errors.empty() ? std::string() : errors.front();
    }
    // Splits the path at the first slash: "Level/Crate" picks the root "Level" and leaves "Crate"
    // to Transform::Find. Without a slash the whole path is the root's name and the function
    // returns before slash + 1 is used. Gives null when nothing matches.
    static GameObject* Find(Scene& scene, const std::string& path) {
        const std::size_t slash = path.find('/');
        for (GameObject* root : scene.RootObjects())
            if (root->Name() == path.substr(0, slash)) {
                if (slash == std::string::npos) return root;
                Transform* t = root->transform().Find(path.substr(slash + 1));
                return t ? &t->gameObject() : nullptr;
            }
        return nullptr;
    }

    fs::path assets;
};

TEST_F(PrefabTest, InstancesTakeTheEntryKeysAndMapReferencesToThemselves) {
    // The first entry takes everything from the prefab, while the second replaces name, active
    // state, layer and position.
    Scene* scene = Load(R"({"name": "Level", "children": [
        {"prefab": "Crate"},
        {"prefab": "Crate", "name": "Second", "active": false, "layer": 7, "transform": {"position": [5, 0, 0]}}]})");
    ASSERT_NE(scene, nullptr);
    GameObject* first = Find(*scene, "Level/Crate");
    GameObject* second = Find(*scene, "Level/Second");
    ASSERT_TRUE(first && second);

    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->Layer(), 3);
    EXPECT_EQ(first->transform().LocalPosition(), Vector3(0, 1, 0));
    // Only the transform keys given are replaced: the prefab's scale stays.
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(second->Layer(), 7);
    EXPECT_EQ(second->transform().LocalPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(second->transform().LocalScale(), Vector3(2, 2, 2));

    // Both copies were built from the same "Crate/Body" text, yet each must point at its own body.
    // That includes the copy renamed to "Second", so the path's first part stands for the prefab's
    // root and not for the instance's name.
    for (GameObject* crate : {first, second}) {
        GameObject* body = &crate->transform().Find("Body")->gameObject();
        EXPECT_EQ(crate->GetComponent<Link>()->target.Get(), body);
        EXPECT_EQ(crate->transform().Find("Lid")->gameObject().GetComponent<Link>()->target.Get(), body);
    }
}

TEST_F(PrefabTest, OverridesApplyAfterThePrefabWithReferencesOfTheScene) {
    // An override without a path applies to the prefab's root, and "Lid" is looked up below that
    // root. "Shelf" lies outside the prefab: an override is written in the scene, so its
    // references are resolved there.
    Scene* scene = Load(R"({"name": "Shelf"},
        {"prefab": "Crate", "overrides": [
            {"type": "Test.Link", "fields": {"value": 5}},
            {"path": "Lid", "type": "Test.Link", "fields": {"target": "Shelf", "label": "lid"}}]})");
    ASSERT_NE(scene, nullptr);
    GameObject* crate = Find(*scene, "Crate");
    ASSERT_NE(crate, nullptr);
    Link* root = crate->GetComponent<Link>();
    EXPECT_EQ(root->value, 5);
    EXPECT_EQ(root->label, "crate");  // fields the override leaves alone keep the prefab's values
    Link* lid = crate->transform().Find("Lid")->gameObject().GetComponent<Link>();
    EXPECT_EQ(lid->target.Get(), Find(*scene, "Shelf"));
    EXPECT_EQ(lid->label, "lid");
}

TEST_F(PrefabTest, PrefabsPlaceOtherPrefabs) {
    // The truck reaches into its nested crate under the name the entry gives it, "Load", so the
    // reference reads "Truck/Load/Lid".
    Put("prefabs/Truck.prefab.json", R"({"object": {"name": "Truck",
        "components": [{"type": "Test.Link", "fields": {"target": "Truck/Load/Lid"}}],
        "children": [{"prefab": "Crate", "name": "Load", "overrides": [
            {"path": "Lid", "type": "Test.Link", "fields": {"target": "Truck"}}]}]}})");
    // Renaming the truck to "Van" checks that references starting with "Truck" still find it.
    Scene* scene = Load(R"({"name": "Road", "children": [{"prefab": "Truck", "name": "Van"}]})");
    ASSERT_NE(scene, nullptr);
    GameObject* van = Find(*scene, "Road/Van");
    ASSERT_NE(van, nullptr);
    GameObject* lid = &van->transform().Find("Load/Lid")->gameObject();
    EXPECT_EQ(van->GetComponent<Link>()->target.Get(), lid);
    // The truck's override of its crate is read inside the truck, so "Truck" is the van.
    EXPECT_EQ(lid->GetComponent<Link>()->target.Get(), van);
    // The crate's own "Crate/Body" still means the nested crate, two levels down and under another
    // name.
    EXPECT_EQ(van->transform().Find("Load")->gameObject().GetComponent<Link>()->target.Get(),
              &van->transform().Find("Load/Body")->gameObject());
}

TEST_F(PrefabTest, BadPrefabInputFailsTheLoadWithAClearError) {
    // A and B contain each other, so expanding either would never end. The error spells out the
    // chain, starting from the prefab that the scene names.
    Put("prefabs/A.prefab.json", R"({"object": {"name": "A", "children": [{"prefab": "B"}]}})");
    Put("prefabs/B.prefab.json", R"({"object": {"name": "B", "children": [{"prefab": "A"}]}})");
    Put("prefabs/Self.prefab.json", R"({"object": {"name": "Self", "children": [{"prefab": "Self"}]}})");
    // The scene does have an object called "Level", but a reference written inside a prefab may
    // not reach out of it.
    Put("prefabs/Leaky.prefab.json",
        R"({"object": {"name": "Leaky", "components": [{"type": "Test.Link", "fields": {"target": "Level"}}]}})");
    // "objects" is the top-level key of a scene file; a prefab needs a single "object".
    Put("prefabs/Shape.prefab.json", R"({"objects": []})");
    Put("prefabs/BadField.prefab.json",
        R"({"object": {"name": "Bad", "components": [{"type": "Test.Link", "fields": {"value": "many"}}]}})");
    struct Case {
        const char* objects;
        const char* expected;
    };
    // Each expected text is a fragment to be found within the error, not the whole message.
    const Case cases[] = {
        {R"({"prefab": "Missing"})", "prefab 'Missing'"},
        {R"({"prefab": "A"})", "prefab 'A' contains itself (A -> B -> A)"},
        {R"({"prefab": "Self"})", "prefab 'Self' contains itself (Self -> Self)"},
        {R"({"name": "Level", "children": [{"prefab": "Leaky"}]})",
         "reference path 'Level' in prefab 'Leaky' leaves the prefab"},
        {R"({"prefab": "Shape"})", "expected {\"object\": {...}} at the top"},
        {R"({"prefab": "BadField"})", "object 'Bad', component 'Test.Link', field 'value'"},
        {R"({"prefab": "Crate", "components": []})", "unknown key 'components' beside \"prefab\""},
        {R"({"prefab": 3})", "key 'prefab': expected a prefab name, got a number"},
        {R"({"prefab": "Crate", "overrides": [{"path": "Nope", "type": "Test.Link", "fields": {}}]})",
         "path 'Nope' names no object in prefab 'Crate'"},
        {R"({"prefab": "Crate", "overrides": [{"path": "Body", "type": "Test.Link", "fields": {}}]})",
         "object 'Crate/Body' has no component of type 'Test.Link'"},
        {R"({"prefab": "Crate", "overrides": [{"type": "Test.Link", "fields": {"nope": 1}}]})",
         "unknown field 'nope'"},
        {R"({"prefab": "Crate", "overrides": [{"type": "Test.Link"}]})", "\"fields\": expected an object"},
        {R"({"prefab": "../scenes/Level"})", "prefab '../scenes/Level'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        const std::string error = LoadError(c.objects);
        // The scene file is named even when the mistake sits in a prefab, so the error shows both
        // where loading began and what went wrong.
        EXPECT_NE(error.find("Level.scene.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // Nothing of a failed load is kept.
    EXPECT_EQ(world->SceneCount(), 0u);
}

}  // namespace
