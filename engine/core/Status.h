// Outcome of an operation that can fail on outside input (files, scene data, windows, fonts): success, or one
// message that says what failed and where, and (when the system told us) the error code, so a caller can tell
// "no such file" from a real failure.
// Depends on the standard library only.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

class [[nodiscard]] Status {
public:
    static Status Success() { return Status(); }
    static Status Failure(std::string message, std::error_code code = {}) {
        Status s;
        s._ok = false;
        s._error = std::move(message);
        s._code = code;
        return s;
    }

    bool Ok() const { return _ok; }
    explicit operator bool() const { return _ok; }
    // Empty on success.
    const std::string& Error() const { return _error; }
    std::error_code Code() const { return _code; }
    // True when the failure was that the file or folder does not exist.
    bool NotFound() const { return _code == std::errc::no_such_file_or_directory; }

private:
    Status() = default;
    bool _ok = true;
    std::string _error;
    std::error_code _code;
};

// A value, or the Status of the failure that kept it from being made.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : _value(std::move(value)), _status(Status::Success()) {}
    Result(Status failure) : _status(std::move(failure)) {
        assert(!_status.Ok() && "a Result needs a value");
    }

    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return _status.Error(); }
    const Status& GetStatus() const { return _status; }
    bool NotFound() const { return _status.NotFound(); }

    T& Value() {
        assert(Ok());
        return *_value;
    }
    const T& Value() const {
        assert(Ok());
        return *_value;
    }
    T ValueOr(T fallback) const { return Ok() ? *_value : std::move(fallback); }

private:
    std::optional<T> _value;
    Status _status;
};

}  // namespace engine
