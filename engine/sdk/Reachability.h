// Whether the network can be reached, as the engine reports it. The local backend answers from the setting
// "net.reachable" (1, the default: reachable; 0: not), read at each question so a run can switch it. Depends
// on engine/core's settings.
#pragma once

namespace engine::sdk {

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual bool Reachable() const = 0;
};

class LocalReachability final : public Reachability {
public:
    bool Reachable() const override;
};

class FakeReachability final : public Reachability {
public:
    bool Reachable() const override { return reachable; }
    bool reachable = true;
};

}  // namespace engine::sdk
