// Whole files as text.
#include "platform/base/text_file.h"

#include <fstream>
#include <sstream>

namespace base {

// Binary mode passes '\r' through unchanged; Table::parse removes it at line ends.
base::Result<std::string> read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot open " + path.string()};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace base
