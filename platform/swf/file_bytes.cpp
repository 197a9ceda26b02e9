// Whole-file reads through stdio: a stream over a directory opens on Linux and only fails at the
// first read, where std::basic_filebuf would throw instead of reporting it.
#include "platform/swf/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace swf {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

Error failure(const char* what, const std::string& path, int error_number) {
    return Error{std::string(what) + " " + path + ": " + std::strerror(error_number), 0, {}};
}

}  // namespace

Result<std::vector<std::uint8_t>> read_file_bytes(const std::string& path) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return failure("cannot open", path, errno);
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (std::ferror(file.get())) return failure("cannot read", path, errno);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) return bytes;
    }
}

}  // namespace swf
