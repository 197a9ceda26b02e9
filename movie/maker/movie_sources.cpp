// The sources of drawings and note sounds: the art files and the note synthesiser.
#include "movie/maker/movie_sources.h"

#include "movie/art/art.h"
#include "movie/notes/note_sounds.h"

namespace piano {

MovieSources movie_sources(const std::filesystem::path& assets_dir) {
    MovieSources sources;
    sources.assets_dir = assets_dir;
    sources.drawing = [assets_dir](swf::CharacterId id) {
        return art::load_character(assets_dir / "art", id);
    };
    sources.note_sounds = [assets_dir] { return notes::build_note_sounds(assets_dir / "notes"); };
    return sources;
}

}  // namespace piano
