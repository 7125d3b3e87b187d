// The analytics dispatcher: every event goes at once to the second analytics SDK as a design event, and to
// the primary analytics service once that is ready (GameManager::FirebaseOk); until then it waits in a
// queue, which the per-frame step empties, oldest first, in the first frame the service is ready. A failure
// of the primary service is caught per event and logged; that event is dropped. Main thread only. Depends
// on engine/sdk (the two analytics services) and GameManager's readiness flag.
#pragma once

#include <deque>
#include <string_view>

#include "game/frame/Singleton.h"
#include "game/services/FirebaseEvent.h"

namespace Pelorin {

class Analytics : public Singleton<Analytics> {
public:
    // Starts the second analytics SDK.
    void Awake() override;
    // Sends what waited for the primary service, once it is ready.
    void Update() override;

    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
    void LogEvent(std::string_view eventName, std::string_view param1Name, std::string_view param1Value,
                  std::string_view param2Name, std::string_view param2Value);

    // Events waiting for the primary service.
    std::size_t QueuedEvents() const { return _firebaseEvents.size(); }

private:
    void Dispatch(FirebaseEvent event);
    static void Send(const FirebaseEvent& event);

    std::deque<FirebaseEvent> _firebaseEvents;
};

}  // namespace Pelorin
