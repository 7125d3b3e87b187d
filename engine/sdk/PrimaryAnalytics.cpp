/*
 * Turns each event into JSON members for EventLog while collection is enabled. The switch is
 * atomic and the user id is guarded by a mutex, since both may be set from a worker thread while
 * events are logged.
 */
#include "engine/sdk/PrimaryAnalytics.h"

#include "engine/core/JsonText.h"

namespace engine::sdk {

void LocalPrimaryAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    if (!_enabled) return;
    std::string members = "\"name\":";
    AppendJsonString(members, name);
    if (!parameters.empty()) {
        members += ",\"params\":{";
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (i) members += ',';
            AppendJsonString(members, parameters[i].name);
            members += ':';
            AppendJsonString(members, parameters[i].value);
        }
        members += '}';
    }
    // Works on a copy, so the mutex is not held during the file write; an empty id adds no member.
    if (const std::string user = UserId(); !user.empty()) {
        members += ",\"user\":";
        AppendJsonString(members, user);
    }
    _log.Write(members);
}

void LocalPrimaryAnalytics::SetUserId(std::string_view userId) {
    std::lock_guard lock(_userMutex);
    _userId = std::string(userId);
}

std::string LocalPrimaryAnalytics::UserId() const {
    std::lock_guard lock(_userMutex);
    return _userId;
}

}  // namespace engine::sdk
