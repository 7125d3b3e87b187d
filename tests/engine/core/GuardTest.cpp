/*
 * Runs throwing and quiet callables through Guarded and compares the error line it logs word for
 * word. A GuardSite gives the module, the hook, and optionally an object id and a closing note;
 * the id is turned into a name only when the line is written, so an object that is gone simply
 * drops out of the text. Guarded returns false after a throw and true otherwise, and the exception
 * does not reach the caller.
 */
#include "engine/core/Guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Marker : public Component {};

class GuardTest : public testing_support::WorldTest {};

}  // namespace

TEST_F(GuardTest, AThrowIsLoggedWithTheModuleTheObjectAndTheHook) {
    GameObject& parent = GameObject::Create("Canvas");
    GameObject& child = GameObject::Create("Icon");
    // Gives the child a parent so that the log has a path to show, 'Canvas/Icon', and not just a
    // name.
    child.transform().SetParent(&parent.transform());
    Marker& marker = child.AddComponent<Marker>();
    Scene& scene = world->CreateScene("Level");
    GameObject& gone = GameObject::Create("gone");
    const ObjectId goneId = gone.Id();
    Destroy(gone);
    // Destruction is carried out at the end of a frame; before this the id would still lead to a
    // living object.
    Frames(1);

    const auto fail = [] { throw std::runtime_error("boom"); };
    const struct {
        GuardSite site;
        std::string logged;
    } cases[] = {
        {{"tween", "a completion callback", marker.Id()},
         "[tween] a completion callback on 'Canvas/Icon' (" + marker.TypeName() + ") threw: boom"},
        {{"ui", "a listener", child.Id()}, "[ui] a listener on 'Canvas/Icon' threw: boom"},
        {{"scene", "a scene-loaded handler", scene.Id()},
         "[scene] a scene-loaded handler on scene 'Level' threw: boom"},
        {{"tween", "a completion callback"}, "[tween] a completion callback threw: boom"},
        {{"ui", "a listener", goneId}, "[ui] a listener threw: boom"},  // a gone object is left out
        {{"scenes", "AnimateIn", child.Id(), "the request is ended"},
         "[scenes] AnimateIn on 'Canvas/Icon' threw: boom; the request is ended"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so that the count of one line belongs to this case alone.
        LogCapture log;
        EXPECT_FALSE(Guarded(c.site, fail));
        ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
        EXPECT_EQ(log.Lines(LogLevel::Error)[0], c.logged);
    }
}

TEST_F(GuardTest, ANonStandardThrowIsLoggedTooAndAQuietCallPassesThrough) {
    LogCapture log;
    // A thrown int carries no message, so the line stops after "threw", without a colon.
    EXPECT_FALSE(Guarded({"engine", "Update"}, [] { throw 42; }));
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"[engine] Update threw"});
    int calls = 0;
    EXPECT_TRUE(Guarded({"engine", "Update"}, [&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    // Still the one line from the throw above: the quiet call added nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
