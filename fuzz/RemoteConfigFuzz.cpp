// The published remote values of arbitrary bytes: the file is read as a flat JSON object, and every member
// is read back in every kind against a registered default of every kind, as the remote configuration's
// copy does. Whatever the bytes, nothing may crash, and a number reading is always finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/FlatJson.h"
#include "engine/sdk/RemoteConfig.h"

using namespace engine;
using namespace engine::sdk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = ParseFlatJsonObject(text, "remote-config.json");
    if (!parsed) return 0;
    const RemoteDefault defaults[] = {std::string("83bc0e7a5"), 45.0f, std::int32_t{10}, true};
    for (const FlatJsonMember& member : parsed.Value().members) {
        RemotePublished published;
        std::visit([&](auto&& v) { published = v; }, member.value);
        for (const RemoteDefault& fallback : defaults) {
            const RemoteValue value(member.key, published, fallback, "remote-config.json");
            (void)value.AsString();
            if (!std::isfinite(value.AsDouble())) std::abort();
            (void)value.AsLong();
            (void)value.AsBool();
        }
    }
    return 0;
}
