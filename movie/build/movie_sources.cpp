// The sources of drawings and note sounds. Until the drawing and note libraries are part of
// the build, the movie is built with stand-ins: grey squares and silent sounds.
#include "movie/build/movie_sources.h"

#include "movie/piano/key_table.h"

namespace piano {

namespace {

// A silent MP3 sound of no samples for every key.
swf::Result<std::vector<swf::DefineSound>> silent_sounds(const std::filesystem::path& assets_dir) {
    Keyboard keyboard = SWF_TRY(load_keyboard(assets_dir / "keyboard"));
    std::vector<swf::DefineSound> sounds;
    for (const Key& key : keyboard.keys) {
        swf::DefineSound sound;
        sound.id = key.sound;
        sound.data = {0, 0};  // SeekSamples 0, no frames
        sounds.push_back(std::move(sound));
    }
    return sounds;
}

}  // namespace

SourceChoice movie_sources(const std::filesystem::path& assets_dir) {
    SourceChoice choice;
    choice.sources.assets_dir = assets_dir;
    choice.sources.note_sounds = [assets_dir] { return silent_sounds(assets_dir); };
    choice.stand_ins = true;
    return choice;
}

}  // namespace piano
