// jobrunner: runs the game (for now, the boot scene's frame loop) in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameComponents.h"

int main(int argc, char** argv) {
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    Pelorin::RegisterGameComponents();
    engine::World world;
    for (int i = 0; frames < 0 || i < frames; ++i) world.Frame(1.0 / 60.0);
    world.Quit();
    return 0;
}
