// Whole-or-nothing writing on POSIX file calls: the error numbers say why, for the user to act on.
#include "platform/base/file_writing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace base {

namespace {

Error error_from_errno(const std::filesystem::path& path, const char* doing, int number) {
    return error_at(path.string(), std::string(doing) + ": " + std::strerror(number));
}

// Writes every byte to `descriptor`, going on after interrupted or partial writes.
bool write_all(int descriptor, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(std::size_t(written));
    }
    return true;
}

// Fills a file the caller has just created and closes it; on failure removes it again.
Status fill_and_close(int descriptor, const std::filesystem::path& path,
                      std::span<const std::uint8_t> bytes, bool flush_to_disk) {
    int failure = 0;
    if (!write_all(descriptor, bytes) || (flush_to_disk && ::fsync(descriptor) != 0)) {
        failure = errno;
    }
    if (::close(descriptor) != 0 && failure == 0) failure = errno;
    if (failure == 0) return Ok{};
    ::unlink(path.c_str());
    return error_from_errno(path, "cannot write", failure);
}

int create_exclusively(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

}  // namespace

Status write_file_whole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // A hidden name beside the file, so the rename stays within one file system; created
    // exclusively, so two writers never share one.
    std::random_device entropy;
    std::filesystem::path temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.part", unsigned(entropy()));
        temporary = path;
        temporary.replace_filename("." + path.filename().string() + suffix);
        descriptor = create_exclusively(temporary);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) return error_from_errno(path, "cannot create", errno);
    TRY(fill_and_close(descriptor, temporary, bytes, /*flush_to_disk=*/true));
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        return error_from_errno(path, "cannot write", failure);
    }
    return Ok{};
}

Status create_new_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const int descriptor = create_exclusively(path);
    if (descriptor < 0) return error_from_errno(path, "cannot create", errno);
    return fill_and_close(descriptor, path, bytes, /*flush_to_disk=*/false);
}

}  // namespace base
