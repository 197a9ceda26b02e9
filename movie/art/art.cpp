// The manifest and character loading.
#include "movie/art/art.h"

#include "movie/art/character_parser.h"
#include "movie/art/source_text.h"
#include "movie/formats/text_file.h"

namespace art {

namespace {

// The tag's own id, whatever its kind.
swf::CharacterId id_of(const swf::Tag& tag) {
    // Returns the id of whichever of the five character kinds the tag holds, or 0 for any other
    // kind. Manifest ids lie in 1..65534, so a 0 here can never match and load_with reports it as
    // a mismatch.
    if (auto* t = tag.get<swf::DefineShape>()) return t->id;
    if (auto* t = tag.get<swf::DefineMorphShape>()) return t->id;
    if (auto* t = tag.get<swf::DefineBitsLossless>()) return t->id;
    if (auto* t = tag.get<swf::DefineFont>()) return t->id;
    if (auto* t = tag.get<swf::DefineText>()) return t->id;
    return 0;
}

// Reads and parses the file the manifest names for `id`. A text that refers to a font loads that
// font through this same function one level deeper. Anything loaded at depth 1 that asks for a
// font gets an error, so references cannot chain or loop.
base::Result<swf::Tag> load_with(const std::filesystem::path& assets_dir,
                                 const std::map<swf::CharacterId, std::filesystem::path>& manifest,
                                 swf::CharacterId id, int depth) {
    auto entry = manifest.find(id);
    if (entry == manifest.end()) {
        return base::error_at((assets_dir / "manifest.txt").string(),
                              "character " + std::to_string(id) + " is not in the manifest");
    }
    std::filesystem::path path = assets_dir / entry->second;
    std::string text = TRY(formats::read_text(path));
    // The lambda captures the locals by reference, and parse_character only calls it within the
    // statement below, while they are still alive.
    FontLookup fonts = [&](swf::CharacterId font_id) -> base::Result<swf::DefineFont> {
        if (depth > 0) return base::Error{"a font cannot refer to further characters"};
        swf::Tag tag = TRY(load_with(assets_dir, manifest, font_id, depth + 1));
        // A font id may name a character of another kind; that is reported as an error rather than
        // accepted.
        if (auto* font = tag.get<swf::DefineFont>()) return *font;
        return base::Error{"character " + std::to_string(font_id) + " is not a font"};
    };
    swf::Tag tag = TRY(parse_character(text, path.string(), fonts));
    // The file's own header must agree with the manifest. For example, manifest line "12 star.txt"
    // with star.txt starting "character 13 DefineShape" fails with "star.txt defines character 13,
    // the manifest says 12".
    if (id_of(tag) != id) {
        return base::Error{path.string() + " defines character " + std::to_string(id_of(tag)) +
                           ", the manifest says " + std::to_string(id)};
    }
    return tag;
}

}  // namespace

// Each statement is a bare "ID FILE" pair with no keyword, so the ArgReader starts at token 0. Ids
// lie in 1..65534, and an id listed twice stops the read at its second line. File names are stored
// as written, relative to the folder.
base::Result<std::map<swf::CharacterId, std::filesystem::path>> read_manifest(
    const std::filesystem::path& assets_dir) {
    std::filesystem::path path = assets_dir / "manifest.txt";
    std::string text = TRY(formats::read_text(path));
    auto statements = TRY(split_statements(text, path.string()));
    std::map<swf::CharacterId, std::filesystem::path> manifest;
    for (const Statement& statement : statements) {
        ArgReader args(statement, 0);
        auto id = static_cast<swf::CharacterId>(TRY(args.integer("character id", 1, 65534)));
        std::string file = TRY(args.word("file name"));
        TRY(args.expect_end());
        if (manifest.count(id)) {
            return error_at(statement.where(0),
                            "character " + std::to_string(id) + " is listed twice");
        }
        manifest[id] = file;
    }
    return manifest;
}

base::Result<swf::Tag> load_character(const std::filesystem::path& assets_dir,
                                      swf::CharacterId id) {
    // The manifest is read again on every call; fonts loaded for a text reuse this copy through
    // load_with.
    auto manifest = TRY(read_manifest(assets_dir));
    return load_with(assets_dir, manifest, id, 0);
}

}  // namespace art
