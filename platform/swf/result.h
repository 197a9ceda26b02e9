// Results of reading and writing SWF data: the general Result with an error that also knows the
// byte offset and the tag it happened in.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "platform/base/result.h"

namespace swf {

// What went wrong while reading or writing, with the byte offset (from the start of the
// uncompressed file, or of the buffer being read) and the tag it happened in, when known.
struct Error : base::Error {
    std::size_t offset = 0;
    std::string context;  // e.g. "DefineShape4 (id 24)"; empty at file level

    Error() = default;
    Error(std::string message, std::size_t offset = 0, std::string context = {})
        : base::Error{std::move(message)}, offset(offset), context(std::move(context)) {}

    std::string describe() const {
        std::string text = message + " at byte " + std::to_string(offset);
        if (!context.empty()) text += " in " + context;
        return text;
    }
    // The whole description as a general error, for callers outside the SWF format.
    base::Error general() const { return base::Error{describe()}; }
};

template <class T>
using Result = base::Result<T, Error>;

using Ok = base::Ok;
using Status = Result<Ok>;

}  // namespace swf
