// Runs game code (a component's hook, a callback, a listener) so that an exception from it never stops the
// frame: it is logged with the module, the object and the hook, and the caller goes on:
//     [tween] a completion callback on 'Canvas/Icon' (UI.Image) threw: no such sprite
// Depends on engine/core (Object, Log).
#pragma once

#include <exception>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

// Where game code runs, for the message when it throws.
struct GuardSite {
    const char* module;     // the log prefix: "engine", "ui", "tween", "scenes"
    const char* hook;       // what ran: "Update", "a completion callback", "AnimateIn"
    ObjectId subject = {};  // the component, object or scene it ran for (by id, so a gone one is harmless)
    const char* then = nullptr;  // what follows from the failure, said after it ("the request is ended")
};

// Logs an exception at `site`; `what` is null for one that is not a std::exception.
void LogThrown(const GuardSite& site, const char* what);

// Runs `fn`; false, with the exception logged, when it threw.
template <class Fn>
bool Guarded(const GuardSite& site, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        LogThrown(site, e.what());
    } catch (...) {
        LogThrown(site, nullptr);
    }
    return false;
}

}  // namespace engine
