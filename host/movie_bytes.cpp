// The piano movie the program deploys, from the movie build's embedded bytes.
#include "host/embedded_data.h"

#include "movie/embedded/piano_movie.h"

namespace host {

std::span<const std::uint8_t> movie_bytes() {
    return piano_movie_bytes();
}

}  // namespace host
