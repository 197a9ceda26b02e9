// The piano movie the program deploys, from the movie build's embedded bytes.
#include "host/embedded_data.h"

#ifdef KEYPIANO_HAVE_MOVIE_BYTES
#include "movie/embedded/piano_movie.h"
#endif

namespace host {

std::span<const std::uint8_t> movie_bytes() {
#ifdef KEYPIANO_HAVE_MOVIE_BYTES
    return piano_movie_bytes();
#else
    return {};  // built without the movie: the browser box gets an empty file and shows its error
                // page
#endif
}

}  // namespace host
