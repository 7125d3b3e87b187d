// Sprites from PNG files: decoding keeps every texel and its place, refuses whatever is not a whole, sane
// PNG without crashing (every truncation of a real file included), and the library finds sprites by name
// inside its folder, decodes each once and reports one that cannot be loaded once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteLibrary.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Red, green / blue, half-transparent white: rows top first.
PixelImage Pattern() {
    PixelImage p;
    p.width = 2;
    p.height = 2;
    p.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    return p;
}

std::string PngBytes(const PixelImage& image, const std::filesystem::path& path) {
    const Status written = ScreenCapture::WritePng(image, path.string());
    EXPECT_TRUE(written) << written.Error();
    return ReadFile(path).ValueOr({});
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        assets = testing_support::MakeTempDir("sprites");
        std::filesystem::create_directories(assets / "sprites");
        png = PngBytes(Pattern(), assets / "sprites" / "pattern.png");
    }
    void TearDown() override {
        std::filesystem::remove_all(assets);
        Log::SetEcho(true);
    }
    void WriteSprite(const std::string& name, const std::string& bytes) {
        std::ofstream(assets / "sprites" / (name + ".png"), std::ios::binary) << bytes;
    }

    std::filesystem::path assets;
    std::string png;
};

TEST_F(SpriteTest, DecodingKeepsEveryTexelInPlace) {
    auto image = SpriteImage::DecodePng(png);
    ASSERT_TRUE(image) << image.Error();
    EXPECT_EQ(image.Value().width, 2);
    EXPECT_EQ(image.Value().height, 2);
    EXPECT_EQ(image.Value().rgba, Pattern().rgba);
}

TEST_F(SpriteTest, DecodingRefusesWhatIsNotAWholeSanePng) {
    std::string huge = png;  // the header claims 4097 pixels across: more than a sprite may have
    huge[16] = 0, huge[17] = 0, huge[18] = 0x10, huge[19] = 0x01;
    std::string zeroWide = png;
    zeroWide[16] = zeroWide[17] = zeroWide[18] = zeroWide[19] = 0;
    // The pixel chunk claims far more bytes than the file holds: refused before the decoder allocates for it.
    std::string longChunk = png;
    const std::size_t idat = longChunk.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    longChunk.replace(idat - 4, 4, std::string("\x70\x00\x00\x00", 4));
    const auto refused = SpriteImage::DecodePng(longChunk);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("chunk 'IDAT' claims 1879048192 bytes"), std::string::npos)
        << refused.Error();
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "this is not a picture at all"},
        {"a JPEG", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)},
        {"too wide", huge},
        {"zero wide", zeroWide},
        {"header only", png.substr(0, 33)},
        {"pixels cut off", png.substr(0, png.size() - 20)},
    };
    for (const auto& [what, bytes] : cases) {
        auto image = SpriteImage::DecodePng(bytes);
        EXPECT_FALSE(image) << what;
        EXPECT_FALSE(image.Error().empty()) << what;
    }
    // Every shorter prefix of a real file fails cleanly (the sanitizers catch any read past its end).
    for (std::size_t n = 0; n < png.size(); ++n) {
        const std::string cut = png.substr(0, n);
        auto image = SpriteImage::DecodePng(cut);
        if (image) {
            EXPECT_EQ(image.Value().rgba, Pattern().rgba) << n;  // only the trailing end chunk was missing
        }
    }
}

TEST_F(SpriteTest, TheLibraryDecodesEachSpriteOnceAndReportsABadOneOnce) {
    WriteSprite("broken", png.substr(0, png.size() / 2));
    std::filesystem::create_directories(assets / "secret");
    std::ofstream(assets / "secret" / "key.png", std::ios::binary) << png;
    SpriteLibrary library(assets);
    LogCapture log;

    const int pattern = library.Find("pattern");
    ASSERT_GE(pattern, 0);
    EXPECT_EQ(library.Find("pattern"), pattern);
    ASSERT_NE(library.Image(pattern), nullptr);
    EXPECT_EQ(library.Image(pattern)->rgba, Pattern().rgba);
    EXPECT_EQ(library.Find(""), -1) << "no sprite: the plain colour, and nothing to report";

    for (const char* bad : {"missing", "broken", "../secret/key", "/etc/passwd"}) {
        EXPECT_EQ(library.Find(bad), -1) << bad;
        EXPECT_EQ(library.Find(bad), -1) << bad;
        EXPECT_EQ(log.Count(LogLevel::Warning, "sprite '" + std::string(bad) + "'"), 1) << bad;
    }
    EXPECT_EQ(library.Count(), 1);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 4u);
}

}  // namespace
