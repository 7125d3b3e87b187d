// The SDL audio driver the mixer opens when nothing is to be heard (tests, headless runs, machines without
// sound): clips are still decoded into the mixer's format through it. On the desktop it is SDL's "dummy"
// driver, which mixes on a thread of its own. A browser build has no threads, so there it is the page's own
// audio output; the silent device never plays a voice through it. Depends on nothing.
#pragma once

namespace engine::platform {

const char* SilentAudioDriver();

}  // namespace engine::platform
