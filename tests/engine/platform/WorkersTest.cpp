// What a local service backend may rely on from its workers, on threads (the desktop) or on the main thread
// between frames (the web build, where these run under node): every task runs once, those it starts are
// waited for too, and a stopped backend refuses new work and ends its waits early.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/platform/Workers.h"
#include "support/TestWorld.h"

namespace {

using engine::platform::Workers;

TEST(Workers, EveryTaskAndEveryTaskItStartsRunsOnceBeforeWaitIdleReturns) {
    Workers workers;
    std::atomic<int> ran{0};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(workers.Start([&] {
            ++ran;
            // A continuation asking the same backend for more.
            EXPECT_TRUE(workers.Start([&] { ran += 10; }));
        }));
    workers.WaitIdle();
    EXPECT_EQ(ran.load(), 55);
}

TEST(Workers, AStoppedBackendRefusesWorkAndItsWaitsEndEarly) {
    std::atomic<int> ran{0};
    std::atomic<bool> slept{true};
    {
        Workers workers;
        // An hour's wait that the stop cuts short: the task still runs to its end, once.
        ASSERT_TRUE(workers.Start([&] {
            slept = workers.SleepFor(3600.0);
            ++ran;
        }));
        workers.StopAndJoin();
        EXPECT_EQ(ran.load(), 1);
        EXPECT_FALSE(slept.load());
        EXPECT_FALSE(workers.Start([&] { ran += 100; }));
        EXPECT_FALSE(workers.SleepFor(0.0));
    }
    EXPECT_EQ(ran.load(), 1);
}

TEST(Workers, TheDestructorWaitsForWhatIsStillToRun) {
    std::atomic<int> ran{0};
    {
        Workers workers;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(workers.Start([&] { ++ran; }));
    }
    EXPECT_EQ(ran.load(), 3);
}

// In a running game nobody waits: the tasks complete on their own within the frames that follow.
class WorkersInAWorld : public testing_support::WorldTest {};

TEST_F(WorkersInAWorld, TasksCompleteWhileFramesRun) {
    Workers workers;
    std::atomic<bool> done{false};
    ASSERT_TRUE(workers.Start([&] { done = true; }));
    for (int i = 0; i < 200 && !done; ++i) {
        Frames(1);
        workers.SleepFor(0.001);
    }
    EXPECT_TRUE(done.load());
}

}  // namespace
