/*
 * Checks how asset names become files: names are vetted as text first, then looked up under the
 * resources folder with a list of extensions, and the file found must still lie inside that folder
 * once links are followed. The fixture builds a small tree on disk for the world to use, with a
 * JSON file outside it as bait. Refusals are kept apart from missing files, and a failed load must
 * leave the caller's record alone.
 */
#include "engine/io/AssetPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/Resources.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An assets folder with resources/ inside, and a secret file next to it that no name may reach.
class AssetPathTest : public testing_support::WorldTest {
protected:
    // The tree and the assets path are ready before the base SetUp runs, because Settings() hands
    // that path to the world.
    void SetUp() override {
        root = testing_support::MakeTempDir("assets");
        assets = root / "assets";
        fs::create_directories(assets / "resources" / "Sound");
        Write(assets / "resources" / "GameSetting.json", R"({"speed": 4.5, "name": "run"})");
        Write(assets / "resources" / "Sound" / "jump.ogg", "OggS");
        Write(assets / "resources" / "readme.txt", "text");
        Write(root / "secret.json", R"({"speed": 99})");
        WorldTest::SetUp();
    }
    // The world is torn down first, while its asset files still exist.
    void TearDown() override {
        WorldTest::TearDown();
        fs::remove_all(root);
    }
    engine::WorldSettings Settings() override {
        engine::WorldSettings s = WorldTest::Settings();
        s.assetsPath = assets.string();
        return s;
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line runs. An existing file is replaced; the parent folder must already exist.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

    fs::path root, assets;
};

// The defaults differ from the 4.5 and "run" in GameSetting.json, so a test can tell a loaded
// record from an untouched one.
struct Setting {
    float speed = 1.0f;
    std::string name = "default";
    void VisitFields(FieldVisitor& v) {
        v("speed", speed);
        v("name", name);
    }
};

}  // namespace

TEST(AssetName, NamesThatCouldLeaveTheirFolderAreRefused) {
    struct Case {
        std::string name;
        const char* reason;
    };
    // The last name is built with an explicit length, 4 + 1 + 7 = 12, because a plain literal
    // would end at the NUL and pass as "Game".
    const Case bad[] = {
        {"", "empty"},
        {"/etc/passwd", "absolute"},
        {"../secret", "'..'"},
        {"Sound/../../secret", "'..'"},
        {"..", "'..'"},
        {"./GameSetting", "'.'"},
        {"Sound/./jump", "'.'"},
        {"Sound//jump", "empty segment"},
        {"Sound/", "empty segment"},
        {"Sound\\jump", "backslash"},
        {std::string("Game\0Setting", 12), "NUL"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        Status status = AssetPath::CheckName(c.name);
        EXPECT_FALSE(status.Ok());
        EXPECT_NE(status.Error().find(c.reason), std::string::npos) << status.Error();
    }
    // Dots are refused only when they make up a whole segment: "c..d" and "...x" are ordinary
    // names.
    for (const char* good : {"GameSetting", "Sound/jump", "a.b/c..d", "...x", "Sound/jump.ogg"})
        EXPECT_TRUE(AssetPath::CheckName(good)) << good;
}

TEST_F(AssetPathTest, ResolvesUnderTheFolderTryingExtensionsInOrder) {
    Result<fs::path> sound = Resources::Resolve("Sound/jump", {".wav", ".ogg"});
    ASSERT_TRUE(sound) << sound.Error();
    EXPECT_EQ(sound.Value(), assets / "resources" / "Sound" / "jump.ogg");

    // Both jump.wav and jump.ogg exist from here on, so the order of the extension list decides.
    Write(assets / "resources" / "Sound" / "jump.wav", "RIFF");
    EXPECT_EQ(Resources::Resolve("Sound/jump", {".wav", ".ogg"}).Value().extension(), ".wav");

    Result<fs::path> missing = Resources::Resolve("Sound/land", {".wav", ".ogg"});
    EXPECT_TRUE(missing.NotFound());
    EXPECT_NE(missing.Error().find("resource 'Sound/land'"), std::string::npos) << missing.Error();
    EXPECT_NE(missing.Error().find("Sound/land.wav, Sound/land.ogg"), std::string::npos) << missing.Error();

    // With no extensions the name is tried as it stands; it exists here, but as a folder.
    Result<fs::path> folder = Resources::Resolve("Sound", {});
    EXPECT_FALSE(folder.Ok());
    EXPECT_NE(folder.Error().find("not a file"), std::string::npos) << folder.Error();

    // Two levels above resources is the root, where secret.json does exist, so this lookup would
    // succeed if the name were only joined and opened.
    Result<fs::path> escape = Resources::Resolve("../../secret", {".json"});
    EXPECT_FALSE(escape.Ok());
    EXPECT_FALSE(escape.NotFound()) << "a refused name is not a missing file";
}

TEST_F(AssetPathTest, SymbolicLinksThatLeadOutsideAreRefused) {
    const fs::path res = assets / "resources";
    // Leak is itself a link to the outside file, while Up/secret is a real file reached through a
    // linked folder. Neither name contains "..", so the name check passes both and only the
    // resolved location gives them away.
    fs::create_symlink(root / "secret.json", res / "Leak.json");
    fs::create_directory_symlink(root, res / "Up");
    fs::create_symlink(res / "GameSetting.json", res / "Alias.json");  // inside: fine
    fs::create_directory_symlink(res / "Sound", res / "Audio");

    for (const char* name : {"Leak", "Up/secret"}) {
        SCOPED_TRACE(name);
        Result<std::string> text = Resources::LoadText(name, {".json"});
        EXPECT_FALSE(text.Ok());
        EXPECT_NE(text.Error().find("outside"), std::string::npos) << text.Error();
        EXPECT_EQ(text.GetStatus().Code(), std::errc::permission_denied);
    }
    EXPECT_TRUE(Resources::LoadText("Alias", {".json"}));
    EXPECT_EQ(Resources::LoadText("Audio/jump", {".ogg"}).ValueOr(""), "OggS");

    // The assets folder itself may sit behind a link.
    fs::create_directory_symlink(assets, root / "linked");
    // The base folder has to be resolved as well; compared with the unresolved "linked" path, its
    // own files would look as if they were outside.
    EXPECT_TRUE(AssetPath::Resolve(root / "linked" / "resources", "GameSetting", {".json"}));
}

TEST_F(AssetPathTest, LoadsTextAndJsonRecordsByName) {
    EXPECT_EQ(Resources::LoadText("readme").ValueOr(""), "text");  // .json, then .txt

    Setting setting;
    ASSERT_TRUE(Resources::LoadJson("GameSetting", setting));
    EXPECT_EQ(setting.speed, 4.5f);
    EXPECT_EQ(setting.name, "run");

    Write(assets / "resources" / "Broken.json", R"({"speed": "fast"})");
    Setting kept;
    Status broken = Resources::LoadJson("Broken", kept);
    EXPECT_FALSE(broken.Ok());
    EXPECT_NE(broken.Error().find("resource 'Broken'"), std::string::npos) << broken.Error();
    EXPECT_NE(broken.Error().find("speed"), std::string::npos) << broken.Error();
    EXPECT_EQ(kept.speed, 1.0f);

    Status absent = Resources::LoadJson("Nothing", kept);
    EXPECT_TRUE(absent.NotFound()) << absent.Error();

    // The file outside holds speed 99, so a speed still at 1 shows that nothing was read from it.
    Status escape = Resources::LoadJson("../../secret", kept);
    EXPECT_FALSE(escape.Ok());
    EXPECT_EQ(kept.speed, 1.0f);
}
