/*
 * Drives the event queue through whole frames: a test subscribes handlers, announces events, steps
 * the world with Frames and reads what the handlers left behind. Listener components append
 * "name:text" to one journal owned by the fixture, so its entries show both the order of the
 * events and the order of the handlers within one event. One frame takes one event off the queue,
 * and a handler has to be subscribed by that frame, not by the announcement.
 */
#include <gtest/gtest.h>

#include "game/frame/EventManager.h"
#include "support/GameWorld.h"

using namespace Pelorin;

namespace {

class Listener : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string name;
    int calls = 0;
    void OnEvent(const std::any& data) {
        ++calls;
        // An event announced without data arrives as an empty std::any, on which the cast would
        // throw, so that case is tested first and written as "none". Data of a type other than
        // std::string still throws std::bad_any_cast.
        std::string text = data.has_value() ? std::any_cast<std::string>(data) : "none";
        if (journal) journal->push_back(name + ":" + text);
    }
    // Builds a new handler on each call. That is enough to unsubscribe later, because two handlers
    // with the same target and method compare equal.
    EventManager::Handler Handler() { return EventManager::Handler::Of(*this, &Listener::OnEvent); }
};

class EventBus : public testing_support::GameWorldTest {
protected:
    Listener& MakeListener(const std::string& name) {
        Listener& l = engine::GameObject::Create(name).AddComponent<Listener>();
        l.journal = &journal;
        l.name = name;
        return l;
    }
    EventManager& Bus() { return *EventManager::Instance(); }
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(EventBus, AnnounceQueuesAndTheNextStepDeliversOneEventPerFrame) {
    Listener& a = MakeListener("a");
    Bus().Subscribe(EventType::CoinAmountChanged, a.Handler());
    Bus().Subscribe(EventType::VipChanged, a.Handler());
    Bus().Annouce(EventType::CoinAmountChanged);
    Bus().Annouce(EventType::VipChanged, std::string("second"));
    Bus().Annouce(EventType::CoinAmountChanged, std::string("third"));
    EXPECT_TRUE(journal.empty()) << "no handler runs inside Annouce";
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:none"}));
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:none", "a:second", "a:third"}));
    Frames(1);
    // Three events took three frames; a fourth frame with an empty queue must not deliver anything
    // again.
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(EventBus, AnEventWithoutHandlersIsDroppedAtItsTurn) {
    Bus().Annouce(EventType::ConfigsLoaded);
    Frames(1);
    // The listener joins only after the frame in which the event had its turn, so zero calls shows
    // that the event was not kept for late subscribers.
    Listener& late = MakeListener("late");
    Bus().Subscribe(EventType::ConfigsLoaded, late.Handler());
    Frames(3);
    EXPECT_EQ(late.calls, 0);
    EXPECT_EQ(Bus().QueuedEvents(), 0u);
}

TEST_F(EventBus, HandlersAreEqualByTargetAndMethodAndRunInSubscriptionOrder) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Bus().Subscribe(EventType::LevelComplete, a.Handler());
    Bus().Subscribe(EventType::LevelComplete, a.Handler());  // equal: not added again
    Bus().Subscribe(EventType::LevelComplete, b.Handler());
    Bus().Annouce(EventType::LevelComplete, std::string("1"));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1"}));
    journal.clear();
    Bus().Unsubscribe(EventType::LevelComplete, a.Handler());
    Bus().Unsubscribe(EventType::RestartLevel, b.Handler());  // not there: nothing changes
    Bus().Annouce(EventType::LevelComplete, std::string("2"));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:2"}));
}

TEST_F(EventBus, HandlersAreThoseSubscribedAtDeliveryNotAtAnnouncement) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Bus().Subscribe(EventType::NewItem, a.Handler());
    Bus().Annouce(EventType::BuyCharacter);  // occupies the first frame
    Bus().Annouce(EventType::NewItem, std::string("x"));
    // The swap happens while the event still waits behind BuyCharacter: a was subscribed when it
    // was announced, b is when it is delivered, so "b:x" proves which moment counts.
    Bus().Unsubscribe(EventType::NewItem, a.Handler());
    Bus().Subscribe(EventType::NewItem, b.Handler());
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:x"}));
}

TEST_F(EventBus, AFailingHandlerEndsThatDeliveryAndTheFrameGoesOn) {
    engine::LogCapture log;
    Listener& after = MakeListener("after");
    // The lambda below captures nothing, so it counts through a static local.
    static int throws = 0;
    Bus().Subscribe(EventType::ThemeChanged, EventManager::Handler::Of([](const std::any&) {
                        ++throws;
                        throw std::runtime_error("handler failed");
                    }));
    Bus().Subscribe(EventType::ThemeChanged, after.Handler());
    Bus().Annouce(EventType::ThemeChanged);
    Bus().Annouce(EventType::ThemeChanged);
    Frames(2);
    // Two events in two frames made the handler throw twice: a failure neither unsubscribes the
    // handler nor holds up the next event.
    EXPECT_EQ(throws, 2);
    EXPECT_EQ(after.calls, 0) << "later handlers of the slot are skipped";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "handler failed"), 2);
}

TEST_F(EventBus, AHandlerWhoseObjectIsDestroyedIsNotCalled) {
    Listener& a = MakeListener("a");
    Bus().Subscribe(EventType::ProfileReloaded, a.Handler());
    engine::Destroy(a.gameObject());
    // Destruction takes effect at the end of the frame, so one frame passes before the
    // announcement. The handler is never unsubscribed here.
    Frames(1);
    Bus().Annouce(EventType::ProfileReloaded);
    Frames(1);
    EXPECT_TRUE(journal.empty());
}
