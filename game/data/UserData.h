// The profile's persisted record: what the save file holds, as one JSON object whose members come in the
// order of VisitFields. The values here are those of a new record; the profile fills in firstTime and the
// default skins when it creates one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace Pelorin {

struct UserData {
    std::int32_t nCoins = 0;
    std::int32_t level = 1;  // counted from 1
    std::int32_t playCount = 0;
    std::int32_t nTablets = 1;
    std::string firstTime;           // local time of the first start, "MM/dd/yyyy HH:mm:ss"
    std::vector<std::string> skins;  // owned skins in the order they were gained
    std::int32_t currentSkin = 0;    // index into skins of the selected one

    // The save file's layout: members in exactly this order.
    void VisitFields(engine::FieldVisitor& v) {
        v("nCoins", nCoins);
        v("level", level);
        v("playCount", playCount);
        v("nTablets", nTablets);
        v("firstTime", firstTime);
        v("skins", skins);
        v("currentSkin", currentSkin);
    }

    friend bool operator==(const UserData&, const UserData&) = default;
};

}  // namespace Pelorin
