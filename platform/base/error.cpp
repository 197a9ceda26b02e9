// The general error's helpers.
#include "platform/base/error.h"

namespace base {

Error error_at(std::string_view place, std::string_view what) {
    std::string message;
    message.reserve(place.size() + 2 + what.size());
    message.append(place).append(": ").append(what);
    return Error{std::move(message)};
}

}  // namespace base
