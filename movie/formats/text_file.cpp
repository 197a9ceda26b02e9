// Whole files as text.
#include "movie/formats/text_file.h"

#include <fstream>
#include <sstream>

namespace formats {

// Binary mode keeps the bytes as they are, with no newline translation; the whole buffer is copied
// into the string in one step.
base::Result<std::string> read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return base::Error{"cannot open " + path.string()};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace formats
