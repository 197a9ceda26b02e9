// The manifest and character loading.
#include "movie/art/art.h"

#include <fstream>
#include <sstream>

#include "movie/art/character_parser.h"
#include "movie/art/source_text.h"

namespace art {

namespace {

swf::Result<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return swf::Error{"cannot open " + path.string(), 0, path.string()};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tag's own id, whatever its kind.
swf::CharacterId id_of(const swf::Tag& tag) {
    if (auto* t = tag.get<swf::DefineShape>()) return t->id;
    if (auto* t = tag.get<swf::DefineMorphShape>()) return t->id;
    if (auto* t = tag.get<swf::DefineBitsLossless>()) return t->id;
    if (auto* t = tag.get<swf::DefineFont>()) return t->id;
    if (auto* t = tag.get<swf::DefineText>()) return t->id;
    return 0;
}

swf::Result<swf::Tag> load_with(const std::filesystem::path& assets_dir,
                                const std::map<swf::CharacterId, std::filesystem::path>& manifest,
                                swf::CharacterId id, int depth) {
    auto entry = manifest.find(id);
    if (entry == manifest.end()) {
        return swf::Error{"character " + std::to_string(id) + " is not in the manifest", 0,
                          (assets_dir / "manifest.txt").string()};
    }
    std::filesystem::path path = assets_dir / entry->second;
    std::string text = SWF_TRY(read_file(path));
    FontLookup fonts = [&](swf::CharacterId font_id) -> swf::Result<swf::DefineFont> {
        if (depth > 0) return swf::Error{"a font cannot refer to further characters", 0, ""};
        swf::Tag tag = SWF_TRY(load_with(assets_dir, manifest, font_id, depth + 1));
        if (auto* font = tag.get<swf::DefineFont>()) return *font;
        return swf::Error{"character " + std::to_string(font_id) + " is not a font", 0, ""};
    };
    swf::Tag tag = SWF_TRY(parse_character(text, path.string(), fonts));
    if (id_of(tag) != id) {
        return swf::Error{path.string() + " defines character " + std::to_string(id_of(tag)) +
                              ", the manifest says " + std::to_string(id),
                          0, path.string()};
    }
    return tag;
}

}  // namespace

swf::Result<std::map<swf::CharacterId, std::filesystem::path>> read_manifest(
    const std::filesystem::path& assets_dir) {
    std::filesystem::path path = assets_dir / "manifest.txt";
    std::string text = SWF_TRY(read_file(path));
    auto statements = SWF_TRY(split_statements(text, path.string()));
    std::map<swf::CharacterId, std::filesystem::path> manifest;
    for (const Statement& statement : statements) {
        ArgReader args(statement, 0);
        auto id = static_cast<swf::CharacterId>(SWF_TRY(args.integer("character id", 1, 65534)));
        std::string file = SWF_TRY(args.word("file name"));
        SWF_TRY(args.expect_end());
        if (manifest.count(id)) {
            return error_at(statement.where(0),
                            "character " + std::to_string(id) + " is listed twice");
        }
        manifest[id] = file;
    }
    return manifest;
}

swf::Result<swf::Tag> load_character(const std::filesystem::path& assets_dir, swf::CharacterId id) {
    auto manifest = SWF_TRY(read_manifest(assets_dir));
    return load_with(assets_dir, manifest, id, 0);
}

}  // namespace art
