// The outside social SDK, which the game only initialises with the SDK's own settings.
#pragma once

namespace engine::sdk {

class Social {
public:
    virtual ~Social() = default;
    virtual void Initialize() = 0;
};

// Records the initialisation in the log; there is no social network here.
class LocalSocial final : public Social {
public:
    void Initialize() override;
};

class FakeSocial final : public Social {
public:
    void Initialize() override { ++initializeCalls; }
    int initializeCalls = 0;
};

}  // namespace engine::sdk
