// The name the running program was started under ("swfplay", "keypiano"), for the messages that
// libraries write to stderr: a message says which program speaks, whichever links the library.
#pragma once

namespace base {

const char* program_name();

}  // namespace base
