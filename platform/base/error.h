// The project's general error: what went wrong, where and why, in one sentence a person can act
// on. Format libraries that know more (the SWF library knows the byte offset and the tag) add
// their fields on top of it.
#pragma once

#include <string>
#include <string_view>

namespace base {

// The message leads with the place when there is one ("keys.tsv:12: expected 9 columns, found
// 8"; "cannot write out.wav"), so it reads the same in a log, a dialog or a test failure.
struct Error {
    std::string message;

    std::string describe() const { return message; }
};

// An error at a named place: "place: what".
Error error_at(std::string_view place, std::string_view what);

}  // namespace base
