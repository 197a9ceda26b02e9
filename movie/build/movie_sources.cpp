// The sources of drawings and note sounds. Until the drawing library is part of the build, the
// movie is built with stand-ins for the drawings: grey squares.
#include "movie/build/movie_sources.h"

#include "movie/notes/note_sounds.h"

namespace piano {

SourceChoice movie_sources(const std::filesystem::path& assets_dir) {
    SourceChoice choice;
    choice.sources.assets_dir = assets_dir;
    choice.sources.note_sounds = [assets_dir] {
        return notes::build_note_sounds(assets_dir / "notes");
    };
    choice.stand_ins = true;
    return choice;
}

}  // namespace piano
