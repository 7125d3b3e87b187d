// The platform's answers that both builds share the shape of: a shader header that starts with the version
// line, a context request that matches it, a main loop that runs frames until told to stop.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/GlProfile.h"
#include "engine/platform/MainLoop.h"

namespace {

TEST(Platform, TheShaderHeaderNamesTheLanguageOfTheContextAskedFor) {
    const std::string header = engine::platform::ShaderHeader();
    const engine::platform::GlContextRequest gl = engine::platform::GlContext();
    ASSERT_EQ(header.rfind("#version ", 0), 0u) << header;
    EXPECT_EQ(header.back(), '\n');
    if (gl.es) {
        EXPECT_EQ(header.rfind("#version 300 es\n", 0), 0u);
        EXPECT_NE(header.find("precision highp float;"), std::string::npos) << "fragment shaders need one";
        EXPECT_NE(header.find("precision highp sampler2DShadow;"), std::string::npos);
    } else {
        EXPECT_EQ(header, "#version 330 core\n");
    }
    EXPECT_EQ(gl.major, 3);
}

TEST(Platform, TheDesktopLoopRunsFramesUntilOneSaysStop) {
    if (engine::platform::FramesPacedByHost()) GTEST_SKIP() << "a browser's loop never returns to the caller";
    int frames = 0;
    engine::platform::RunMainLoop([&] { return ++frames < 5; });
    EXPECT_EQ(frames, 5);
}

}  // namespace
