// Decimal numbers as the data files write them: the general rule.
#pragma once

#include "platform/base/number.h"

namespace formats {

using base::parse_number;

}  // namespace formats
