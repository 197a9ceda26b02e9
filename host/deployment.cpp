// The deployment sequence.
#include "host/deployment.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "host/program_identity.h"
#include "platform/base/file_writing.h"
#include "platform/ui/event_pump.h"

namespace host {

namespace {

constexpr int kLoadingMilliseconds = 100;

// Never over a file that is there: it may be another instance's movie, still being read.
bool write_new_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    return base::create_new_file(path, bytes).ok();
}

// An installation (the package, or `cmake --install` into any prefix) puts the menu entry at
// PREFIX/share/applications beside PREFIX/bin; a build folder or a folder the program was copied
// into has none. The folder of an installed program is the system's, whoever runs it.
bool lies_in_an_installation(const std::filesystem::path& program_folder) {
    const std::string menu_entry =
        host::program_identity().desktop_file_name.toStdString() + ".desktop";
    std::error_code error;
    return std::filesystem::is_regular_file(
        program_folder / ".." / "share" / "applications" / menu_entry, error);
}

// Files only: a folder that happens to carry the movie file's name stays.
bool delete_file(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

// Whether the movie file at a path is this run's own, to delete once the box has read it.
enum class MovieFile { kOurs, kNotOurs };

// Points the box at the movie file and gives it a tenth of a second of event processing to read
// it, then deletes the file if this run wrote it.
void show_and_delete(ui::BrowserBox& browser, const std::function<std::string()>& path,
                     MovieFile file) {
    browser.set_address(path());
    ui::process_events();
    ui::delay_processing_events(kLoadingMilliseconds);
    ui::process_events();
    if (file == MovieFile::kOurs) delete_file(path());
}

// A fresh folder of the user's own, in the runtime folder or else the temporary folder, that no
// other user or instance writes into; nothing when neither takes one.
std::optional<std::filesystem::path> make_private_folder() {
    std::vector<std::filesystem::path> bases;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        bases.emplace_back(runtime);
    }
    std::error_code error;
    if (auto temp = std::filesystem::temp_directory_path(error); !error) bases.push_back(temp);
    for (const auto& base : bases) {
        std::string pattern = (base / "keypiano-XXXXXX").string();
        if (::mkdtemp(pattern.data())) return std::filesystem::path(pattern);
    }
    return std::nullopt;
}

}  // namespace

std::string movie_path(std::string_view directory) {
    return std::string(directory) + "/1.swf";
}

std::string current_directory() {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    return error ? std::string() : directory.string();
}

void deploy_movie(std::span<const std::uint8_t> movie, ui::BrowserBox& browser) {
    // The path is built afresh before each use, from the current directory as it is then.
    const auto beside_program = [] { return movie_path(current_directory()); };
    if (!lies_in_an_installation(current_directory()) && write_new_file(beside_program(), movie)) {
        show_and_delete(browser, beside_program, MovieFile::kOurs);
        return;
    }
    // Installed, or the program's folder takes no file, or another instance's movie is there:
    // the same sequence runs in a private folder of the user's.
    const std::optional<std::filesystem::path> folder = make_private_folder();
    if (!folder) {
        // The box shows its error page, or a file it finds there; what this run did not write
        // stays.
        show_and_delete(browser, beside_program, MovieFile::kNotOurs);
        return;
    }
    const auto in_folder = [&folder] { return movie_path(folder->string()); };
    write_new_file(in_folder(), movie);
    show_and_delete(browser, in_folder, MovieFile::kOurs);
    std::error_code ignored;
    std::filesystem::remove(*folder, ignored);
}

}  // namespace host
