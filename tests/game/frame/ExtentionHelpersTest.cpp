#include "game/frame/ExtentionHelpers.h"

#include <gtest/gtest.h>

using Pelorin::ExtentionHelpers;
using Pelorin::SceneID;

TEST(ExtentionHelpers, GetNameReadsTheSceneNameTable) {
    EXPECT_EQ(ExtentionHelpers::GetName(SceneID::Gameplay), "Gameplay");
    EXPECT_EQ(ExtentionHelpers::GetName(SceneID::GameManager), "InvalidScene");
    EXPECT_EQ(ExtentionHelpers::GetName(SceneID::END), "InvalidScene");
}
