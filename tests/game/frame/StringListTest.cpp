#include "game/frame/StringList.h"

#include <gtest/gtest.h>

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

TEST_F(Strings, IndexerReadsInsideAndReportsOutside) {
    const StringList& list = Make({"doctor", "chef"});
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], "doctor");
    EXPECT_EQ(list[1], "chef");
    LogCapture log;
    EXPECT_EQ(list[2], "");
    EXPECT_EQ(list[-1], "");
    EXPECT_EQ(log.Count(LogLevel::Error, "[frame] StringList on 'list': index 2 is outside its 2 strings"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(Strings, ContainsComparesExactly) {
    const StringList& list = Make({"ABC", "", "worker"});
    EXPECT_FALSE(list.Contains("abc"));
    EXPECT_TRUE(list.Contains("ABC"));
    EXPECT_TRUE(list.Contains("worker"));
    EXPECT_TRUE(list.Contains(""));
    EXPECT_FALSE(list.Contains("work"));
    EXPECT_FALSE(Make({}).Contains(""));
}

TEST_F(Strings, ComesFromASceneFileByItsNameAndIsClonedWithItsStrings) {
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
