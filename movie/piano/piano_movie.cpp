// Assembling the movie: each character is defined once, in the frame of its first use, directly
// before the tag that first uses it and after the characters it uses itself.
#include "movie/piano/piano_movie.h"

#include <map>
#include <set>

#include "movie/formats/table.h"
#include "movie/piano/key_table.h"
#include "movie/piano/keyboard_clip.h"
#include "movie/piano/loading_screen.h"
#include "movie/piano/scripts.h"
#include "movie/piano/timeline.h"

namespace piano {

namespace {

// The root timeline's layout is stored under id 0 in the layouts map, next to the clips' own ids.
constexpr swf::CharacterId kRootTimeline = 0;
constexpr swf::CharacterId kKeyboardClipId = 143;

// A bitmap fill whose id is 0xFFFF names no bitmap, so no definition is looked up for it.
void add_fill_bitmap(const swf::FillStyle& fill, std::vector<swf::CharacterId>& ids) {
    bool bitmap = fill.kind == swf::FillKind::RepeatingBitmap ||
                  fill.kind == swf::FillKind::ClippedBitmap ||
                  fill.kind == swf::FillKind::NonSmoothedRepeatingBitmap ||
                  fill.kind == swf::FillKind::NonSmoothedClippedBitmap;
    if (bitmap && fill.bitmap_id != 0xFFFF) ids.push_back(fill.bitmap_id);
}

// Collects bitmaps from the shape's initial styles and from any new style sets in its StyleChange
// records, including line styles that carry a fill. The same id may be pushed more than once;
// define() skips ids it has already emitted.
void add_shape_bitmaps(const swf::Shape& shape, std::vector<swf::CharacterId>& ids) {
    auto add_styles = [&](const std::vector<swf::FillStyle>& fills,
                          const std::vector<swf::LineStyle>& lines) {
        for (const auto& fill : fills) add_fill_bitmap(fill, ids);
        for (const auto& line : lines) {
            if (line.fill) add_fill_bitmap(*line.fill, ids);
        }
    };
    add_styles(shape.fills, shape.lines);
    for (const auto& record : shape.records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->new_styles)
                add_styles(change->new_styles->fills, change->new_styles->lines);
        }
    }
}

// own_ holds the characters built from the data, defined_ those already written out, and
// in_progress_ those whose dependencies are being written, which is what exposes a cycle.
class Definitions {
  public:
    explicit Definitions(const MovieSources& sources) : sources_(sources) {}

    // Each tag is checked here: a tag that defines no character, or an id already added, is
    // rejected before any output is written.
    base::Status add(swf::Tag tag) {
        auto id = defined_id(tag);
        if (!id)
            return base::Error{"not a defining tag: " +
                               std::string(swf::tag_name(static_cast<int>(tag.code())))};
        if (!own_.emplace(*id, std::move(tag)).second) {
            return base::Error{"character " + std::to_string(*id) + " is built twice"};
        }
        return base::Ok{};
    }

    // Appends to `out` the definition of `id` after those of the characters it uses, unless it
    // is defined already.
    base::Status define(swf::CharacterId id, std::vector<swf::Tag>& out) {
        if (defined_.count(id)) return base::Ok{};
        if (!in_progress_.insert(id).second) {
            return base::Error{"character " + std::to_string(id) + " uses itself"};
        }
        swf::Tag tag = TRY(fetch(id));
        for (swf::CharacterId used : used_ids(tag)) TRY(define(used, out));
        in_progress_.erase(id);
        defined_.insert(id);
        out.push_back(std::move(tag));
        return base::Ok{};
    }

    // Characters built here that nothing uses.
    std::vector<swf::CharacterId> unused() const {
        std::vector<swf::CharacterId> ids;
        for (const auto& [id, tag] : own_) {
            if (!defined_.count(id)) ids.push_back(id);
        }
        return ids;
    }

  private:
    // Characters built from the data win over the drawing source. A drawn tag must define exactly
    // the id it was asked for, otherwise the output would contain an id nobody requested.
    base::Result<swf::Tag> fetch(swf::CharacterId id) {
        if (auto found = own_.find(id); found != own_.end()) return found->second;
        if (!sources_.drawing) {
            return base::Error{"no drawing source for character " + std::to_string(id)};
        }
        swf::Tag drawn = TRY(sources_.drawing(id));
        if (defined_id(drawn) != id) {
            return base::Error{"the drawing for character " + std::to_string(id) +
                               " defines another id"};
        }
        return drawn;
    }

    // The reference must outlive this object. In build_piano_movie it refers to that function's
    // argument.
    const MovieSources& sources_;
    std::map<swf::CharacterId, swf::Tag> own_;
    std::set<swf::CharacterId> defined_;
    std::set<swf::CharacterId> in_progress_;
};

// `background` is an out-parameter filled from the same file. The frame size runs from 0 to the
// stage size in twips, and the version range 1..255 keeps the cast to 8 bits exact.
base::Result<swf::Header> movie_header(const std::filesystem::path& dir, swf::Rgba& background) {
    formats::Settings settings = TRY(formats::Settings::load(dir / "movie.tsv"));
    swf::Header header;
    header.compression = swf::Compression::Zlib;
    header.version =
        static_cast<std::uint8_t>(TRY(TRY(settings.row("version"))->integer("value", 1, 255)));
    double width = TRY(TRY(settings.row("stage_width"))->number("value"));
    double height = TRY(TRY(settings.row("stage_height"))->number("value"));
    header.frame_size = {0, swf::twips_from_px(width), 0, swf::twips_from_px(height)};
    double rate = TRY(TRY(settings.row("frame_rate"))->number("value"));
    // The header stores the frame rate in the SWF 8.8 fixed-point form, so the raw value is
    // written as is.
    header.frame_rate = static_cast<std::uint16_t>(swf::Fixed8::from(rate).raw);
    background = TRY(formats::colour(*TRY(settings.row("background")), "value"));
    return header;
}

}  // namespace

// Only the tag kinds listed below count as defining. Every other tag, such as PlaceObject or
// DoAction, yields nullopt.
std::optional<swf::CharacterId> defined_id(const swf::Tag& tag) {
    return std::visit(
        [](const auto& value) -> std::optional<swf::CharacterId> {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, swf::DefineShape> ||
                          std::is_same_v<T, swf::DefineMorphShape> ||
                          std::is_same_v<T, swf::DefineBitsLossless> ||
                          std::is_same_v<T, swf::DefineFont> ||
                          std::is_same_v<T, swf::DefineText> ||
                          std::is_same_v<T, swf::DefineEditText> ||
                          std::is_same_v<T, swf::DefineButton2> ||
                          std::is_same_v<T, swf::DefineSprite> ||
                          std::is_same_v<T, swf::DefineSound>) {
                return value.id;
            } else {
                return std::nullopt;
            }
        },
        tag.value);
}

// A PlaceObject without a character only changes an object already on its depth, so it uses
// nothing new. Ids may repeat in the result.
std::vector<swf::CharacterId> used_ids(const swf::Tag& tag) {
    std::vector<swf::CharacterId> ids;
    if (const auto* sprite = tag.get<swf::DefineSprite>()) {
        for (const swf::Tag& inner : sprite->tags) {
            if (const auto* place = inner.get<swf::PlaceObject>(); place && place->character) {
                ids.push_back(*place->character);
            } else if (const auto* start = inner.get<swf::StartSound>()) {
                ids.push_back(start->sound_id);
            }
        }
    } else if (const auto* button = tag.get<swf::DefineButton2>()) {
        for (const auto& record : button->records) ids.push_back(record.character);
    } else if (const auto* text = tag.get<swf::DefineText>()) {
        for (const auto& record : text->records) {
            if (record.font_id) ids.push_back(*record.font_id);
        }
    } else if (const auto* field = tag.get<swf::DefineEditText>()) {
        if (field->font_id) ids.push_back(*field->font_id);
    } else if (const auto* shape = tag.get<swf::DefineShape>()) {
        add_shape_bitmaps(shape->shape, ids);
    } else if (const auto* morph = tag.get<swf::DefineMorphShape>()) {
        for (const auto& fill : morph->fills) {
            if (fill.kind >= swf::FillKind::RepeatingBitmap) ids.push_back(fill.bitmap_id);
        }
    }
    return ids;
}

// All built characters are added before the timeline is walked, so duplicate ids fail early.
// Definitions are then emitted lazily as the root timeline first places each character.
base::Result<swf::Movie> build_piano_movie(const MovieSources& sources) {
    const std::filesystem::path movie_dir = sources.assets_dir / "movie";
    Definitions definitions(sources);

    Keyboard keyboard = TRY(load_keyboard(sources.assets_dir / "keyboard"));
    TimelineLayouts layouts = TRY(load_timelines(movie_dir / "timelines.tsv"));

    for (swf::Tag& tag : TRY(loading_screen_characters(movie_dir, layouts))) {
        TRY(definitions.add(std::move(tag)));
    }
    for (swf::Tag& tag : TRY(key_characters(keyboard))) {
        TRY(definitions.add(std::move(tag)));
    }
    auto body = layouts.find(kKeyboardClipId);
    if (body == layouts.end()) {
        return base::Error{"timelines.tsv has no layout for the keyboard clip"};
    }
    TRY(definitions.add(swf::Tag(TRY(keyboard_clip(kKeyboardClipId, body->second, keyboard)))));
    // The note sounds are optional: without a note_sounds source none are added, and a timeline
    // that starts them will then ask the drawing source instead.
    if (sources.note_sounds) {
        for (swf::DefineSound& sound : TRY(sources.note_sounds())) {
            TRY(definitions.add(swf::Tag(std::move(sound), /*long_form=*/true)));
        }
    }

    auto root = layouts.find(kRootTimeline);
    if (root == layouts.end()) return base::Error{"timelines.tsv has no root timeline"};
    TimelineContent content;
    content.layout = root->second;
    // Script frames are numbered from 1. Frames 1 and 2 form the loading loop, and the last frame
    // of the root layout carries the main script.
    content.scripts[1] = swf::DoAction{TRY(loading_frame_script())};
    content.scripts[2] = swf::DoAction{TRY(loading_loop_script())};
    content.scripts[content.layout.frame_count] = swf::DoAction{TRY(main_script(keyboard.keys))};
    std::vector<swf::Tag> timeline = TRY(timeline_tags(content));

    swf::Rgba background;
    swf::Movie movie;
    movie.header = TRY(movie_header(movie_dir, background));
    movie.header.frame_count = static_cast<std::uint16_t>(content.layout.frame_count);
    // FileAttributes leads the tag list with no flags set, followed by the background colour,
    // before any frame content.
    movie.tags.emplace_back(swf::FileAttributes{0});
    movie.tags.emplace_back(swf::SetBackgroundColor{background});
    // Only a PlaceObject that names a character pulls in definitions. They are inserted directly
    // before it, and thus in the frame of first use.
    for (swf::Tag& tag : timeline) {
        std::vector<swf::CharacterId> used;
        if (const auto* place = tag.get<swf::PlaceObject>(); place && place->character) {
            used.push_back(*place->character);
        }
        for (swf::CharacterId id : used) TRY(definitions.define(id, movie.tags));
        movie.tags.push_back(std::move(tag));
    }
    // own_ is an ordered map, so the error names the lowest unused id.
    if (auto unused = definitions.unused(); !unused.empty()) {
        return base::Error{"character " + std::to_string(unused.front()) +
                           " is built but never used"};
    }
    return movie;
}

}  // namespace piano
