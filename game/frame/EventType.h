// Kinds of events on the event bus; each value is also the index of the kind's handler slot.
#pragma once

#include <cstdint>

namespace Pelorin {

enum class EventType : std::int32_t {
    IapPurchased = 0,
    ProfileReloaded = 1,
    CharacterSkinChanged = 2,
    ThemeChanged = 3,
    CoinAmountChanged = 4,
    KeyAmountChanged = 5,
    LevelComplete = 6,
    RestartLevel = 7,
    VipChanged = 8,
    ConfigsLoaded = 9,
    AvaibleItem = 10,
    NewItem = 11,
    LevelPregressChanged = 12,
    ShowBackgroundGameplay = 13,
    BuyCharacter = 14,
};
inline constexpr std::size_t EventTypeCount = 15;

}  // namespace Pelorin
