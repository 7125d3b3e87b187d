/*
 * Checks a component that holds a list of strings: reading by index, exact lookup, and filling it
 * from a scene file or by cloning. Make puts the list on an object named "list", a name the
 * expected error text repeats. An index outside the list throws std::out_of_range to the caller;
 * if a component lets it escape from Update, the engine logs it and the step still returns.
 */
#include "game/frame/StringList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/io/SceneFile.h"
#include "game/frame/FrameHelpers.h"
#include "support/TestWorld.h"

using namespace engine;
using Pelorin::StringList;
using testing_support::WorldTest;

namespace {

class Strings : public WorldTest {
protected:
    StringList& Make(std::vector<std::string> strings) {
        StringList& list = GameObject::Create("list").AddComponent<StringList>();
        list.strings = std::move(strings);
        return list;
    }
};

}  // namespace

// An index outside the list is the caller's error: it reaches the caller, which may catch it; one that is
// not caught ends the hook it was raised in, and the engine logs it with the component.
TEST_F(Strings, IndexerReadsInsideAndRaisesOutside) {
    const StringList& list = Make({"doctor", "chef"});
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], "doctor");
    EXPECT_EQ(list[1], "chef");
    // With two strings, 2 is the first index past the end and -1 the first before the start. The
    // message must show -1 as it was given, not wrapped to a large unsigned number.
    for (const int index : {2, -1, 100}) {
        SCOPED_TRACE(index);
        try {
            (void)list[index];
            // Reached only if the read did not throw; without it a silent read would pass the
            // test.
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()),
                      "StringList on 'list': index " + std::to_string(index) + " is outside its 2 strings");
        }
    }

    struct Reader : Component {
        Ref<StringList> list;
        std::string read = "not yet";
        void Update() override { read = (*list)[5]; }
    };
    Reader& reader = GameObject::Create("reader").AddComponent<Reader>();
    reader.list = &Make({"a"});
    LogCapture log;
    world->Step(1);
    // The exception leaves Update before the assignment, so the old text stays.
    EXPECT_EQ(reader.read, "not yet");
    EXPECT_EQ(log.Count(LogLevel::Error, "index 5 is outside its 1 strings"), 1);
}

TEST_F(Strings, ContainsComparesExactly) {
    const StringList& list = Make({"ABC", "", "worker"});
    EXPECT_FALSE(list.Contains("abc"));
    EXPECT_TRUE(list.Contains("ABC"));
    EXPECT_TRUE(list.Contains("worker"));
    // Found because the list holds an empty string, not because every string contains one; the
    // empty list below finds none.
    EXPECT_TRUE(list.Contains(""));
    EXPECT_FALSE(list.Contains("work"));
    EXPECT_FALSE(Make({}).Contains(""));
}

TEST_F(Strings, ComesFromASceneFileByItsNameAndIsClonedWithItsStrings) {
    // The scene text names its component by the string "Pelorin.StringList", so the types are
    // registered before it is built.
    Pelorin::RegisterFrameHelperComponents();
    Scene& scene = world->CreateScene("lists");
    const Status built = SceneFile::BuildFromText(
        R"({"objects": [{"name": "Skins", "components": [
            {"type": "Pelorin.StringList", "fields": {"strings": ["Doctor", "Chef"]}}]}]})",
        "lists", scene);
    ASSERT_TRUE(built) << built.Error();
    const StringList* read = scene.RootObjects()[0]->GetComponent<StringList>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->strings, (std::vector<std::string>{"Doctor", "Chef"}));

    StringList& list = Make({"a", "b"});
    EXPECT_EQ(Instantiate(list).strings, (std::vector<std::string>{"a", "b"}));
}
