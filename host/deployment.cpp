// The deployment sequence.
#include "host/deployment.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/ui/event_pump.h"

namespace host {

namespace {

constexpr int kLoadingMilliseconds = 100;

bool write_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool delete_file(const std::string& path) {
    return std::remove(path.c_str()) == 0;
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
    write_file(movie_path(current_directory()), movie);
    browser.set_address(movie_path(current_directory()));
    ui::process_events();
    ui::delay_processing_events(kLoadingMilliseconds);
    ui::process_events();
    delete_file(movie_path(current_directory()));
}

}  // namespace host
