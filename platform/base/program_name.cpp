// The C library keeps the name from argv[0] for its own messages; the same one serves ours.
#include "platform/base/program_name.h"

#include <errno.h>

namespace base {

const char* program_name() {
    return program_invocation_short_name;
}

}  // namespace base
