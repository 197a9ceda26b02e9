// Reading a whole data file of the movie's sources as text: the general reader.
#pragma once

#include "platform/base/text_file.h"

namespace formats {

using base::read_text;

}  // namespace formats
