// The deployment sequence.
#include "host/deployment.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/event_pump.h"

namespace host {

namespace {

constexpr int kLoadingMilliseconds = 100;

bool write_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// Files only: a folder that happens to carry the movie file's name stays.
bool delete_file(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

// Points the box at the movie file and gives it a tenth of a second of event processing to read
// it, then deletes the file.
void show_and_delete(ui::BrowserBox& browser, const std::function<std::string()>& path) {
    browser.set_address(path());
    ui::process_events();
    ui::delay_processing_events(kLoadingMilliseconds);
    ui::process_events();
    delete_file(path());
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
    if (write_file(beside_program(), movie)) {
        show_and_delete(browser, beside_program);
        return;
    }
    // The program's folder takes no file, as after a system-wide install: the same sequence runs
    // in a private folder of the user's. A part written beside the program goes first.
    delete_file(beside_program());
    const std::optional<std::filesystem::path> folder = make_private_folder();
    if (!folder) {
        show_and_delete(browser, beside_program);  // the box shows its error page
        return;
    }
    const auto in_folder = [&folder] { return movie_path(folder->string()); };
    write_file(in_folder(), movie);
    show_and_delete(browser, in_folder);
    std::error_code ignored;
    std::filesystem::remove(*folder, ignored);
}

}  // namespace host
