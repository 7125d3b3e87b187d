#include "game/frame/ExtentionHelpers.h"

#include <gtest/gtest.h>

#include "engine/io/SceneFile.h"
#include "game/scenes/SceneManager.h"
#include "support/GameWorld.h"

using Pelorin::ExtentionHelpers;
using Pelorin::SceneID;
using Pelorin::SceneManager;

namespace {
class ExtentionHelpersTest : public testing_support::GameWorldTest {};
}  // namespace

// Every id the scene manager can open names a shipped scene file that builds, and the name leads back to its
// id; the boot scene and END name none.
TEST_F(ExtentionHelpersTest, EachOpenableSceneIdNamesASceneFileThatBuilds) {
    engine::SceneFile files(JOBRUNNER_TEST_ASSETS_DIR);
    for (int i = 1; i < static_cast<int>(SceneID::END); ++i) {
        const auto id = static_cast<SceneID>(i);
        const std::string name = ExtentionHelpers::GetName(id);
        engine::Scene& into = world->CreateScene("probe-" + name);
        const engine::Status built = files.Build(name, into);
        EXPECT_TRUE(built) << "scene id " << i << ": " << built.Error();
        EXPECT_EQ(SceneManager::GetSceneID(name), id) << name;
    }
    EXPECT_EQ(ExtentionHelpers::GetName(SceneID::GameManager), "InvalidScene");
    EXPECT_EQ(ExtentionHelpers::GetName(SceneID::END), "InvalidScene");
}
