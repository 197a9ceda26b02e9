// Loading screen characters from loading_screen.tsv and the timeline layouts.
#include "movie/piano/loading_screen.h"

#include "movie/formats/table.h"
#include "movie/piano/scripts.h"

namespace piano {

namespace {

// Reads the setting's "value" cell as a whole number from 1 to 65535, so a 0, a negative number or
// anything above 16 bits fails here instead of wrapping in the cast to a character id.
base::Result<swf::CharacterId> id_setting(const formats::Settings& settings,
                                          std::string_view name) {
    const formats::TableRow* row = TRY(settings.row(name));
    return static_cast<swf::CharacterId>(TRY(row->integer("value", 1, 65535)));
}

base::Result<std::string> text_setting(const formats::Settings& settings, std::string_view name) {
    const formats::TableRow* row = TRY(settings.row(name));
    return row->text("value");
}

// "\r" and "\n" in a setting stand for the control characters.
std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
            out += text[++i] == 'r' ? '\r' : '\n';
        } else {
            out += text[i];
        }
    }
    return out;
}

// The button has a single record, used only as the hit area at depth 1. Its one action opens the
// page named by the two settings when the condition kOverDownToOverUp is met.
base::Result<swf::DefineButton2> credit_hotspot(const formats::Settings& settings) {
    swf::DefineButton2 button;
    button.id = TRY(id_setting(settings, "hotspot_id"));
    button.track_as_menu = false;
    swf::ButtonRecord hit;
    hit.state_hit_test = true;  // only a hit area: the hotspot draws nothing
    hit.character = TRY(id_setting(settings, "hotspot_hit_shape"));
    hit.depth = 1;
    button.records.push_back(hit);
    std::string url = TRY(text_setting(settings, "maker_page"));
    std::string target = TRY(text_setting(settings, "maker_page_target"));
    button.actions.push_back(
        swf::ButtonCondAction{swf::kOverDownToOverUp, TRY(open_page_script(url, target))});
    return button;
}

// The percent field below reads the same "device_font_id" setting, so the field and this font
// always share one id.
base::Result<swf::DefineFont> device_font(const formats::Settings& settings) {
    swf::DefineFont font;
    font.version = 3;
    font.id = TRY(id_setting(settings, "device_font_id"));
    font.wide_codes = true;
    font.name = TRY(text_setting(settings, "device_font_name"));
    return font;
}

// Bounds and font size are given in pixels in the settings and converted to twips here. The bounds
// cell must hold exactly four comma-separated numbers.
base::Result<swf::DefineEditText> percent_field(const formats::Settings& settings) {
    swf::DefineEditText field;
    field.id = TRY(id_setting(settings, "percent_field_id"));
    const formats::TableRow* bounds_row = TRY(settings.row("percent_field_bounds"));
    std::vector<double> bounds = TRY(bounds_row->numbers("value", 4));
    field.bounds = {swf::twips_from_px(bounds[0]), swf::twips_from_px(bounds[1]),
                    swf::twips_from_px(bounds[2]), swf::twips_from_px(bounds[3])};
    // Single line, read-only, not selectable, shown in the device font.
    field.read_only = true;
    field.no_select = true;
    field.font_id = TRY(id_setting(settings, "device_font_id"));
    const formats::TableRow* size_row = TRY(settings.row("percent_field_font_size"));
    field.font_height =
        static_cast<std::uint16_t>(swf::twips_from_px(TRY(size_row->number("value"))));
    field.text_color = TRY(formats::colour(*TRY(settings.row("percent_field_colour")), "value"));
    field.layout = swf::DefineEditText::Layout{};
    // The loading frame script writes the percentage into the variable text1, so this setting must
    // name that variable for the field to show it.
    field.variable_name = TRY(text_setting(settings, "percent_field_variable"));
    field.initial_text = unescape(TRY(text_setting(settings, "percent_field_initial_text")));
    return field;
}

// The layout is found under the clip's own id, so timelines.tsv must hold a layout for every clip
// built this way. `scripts` maps frame numbers to actions and is empty by default.
base::Result<swf::DefineSprite> clip_from_layout(swf::CharacterId id,
                                                 const TimelineLayouts& layouts,
                                                 std::map<int, swf::DoAction> scripts = {}) {
    auto found = layouts.find(id);
    if (found == layouts.end()) {
        return base::Error{"timelines.tsv has no layout for clip " + std::to_string(id)};
    }
    TimelineContent content;
    content.layout = found->second;
    content.scripts = std::move(scripts);
    swf::DefineSprite sprite;
    sprite.id = id;
    sprite.frame_count = static_cast<std::uint16_t>(content.layout.frame_count);
    sprite.tags = TRY(timeline_tags(content));
    return sprite;
}

}  // namespace

// The order of the tags returned here does not matter, because the caller reorders every
// definition by first use.
base::Result<std::vector<swf::Tag>> loading_screen_characters(const std::filesystem::path& dir,
                                                              const TimelineLayouts& layouts) {
    formats::Settings settings = TRY(formats::Settings::load(dir / "loading_screen.tsv"));
    std::vector<swf::Tag> tags;
    tags.emplace_back(TRY(credit_hotspot(settings)));
    tags.emplace_back(TRY(device_font(settings)));
    tags.emplace_back(TRY(percent_field(settings)));
    tags.emplace_back(TRY(clip_from_layout(kCreditGroupId, layouts)));
    // Frame 1 of the progress bar gets a stop action, so the bar stays on the frame the loading
    // script sends it to.
    tags.emplace_back(
        TRY(clip_from_layout(kProgressBarId, layouts, {{1, swf::DoAction{TRY(stop_script())}}})));
    tags.emplace_back(TRY(clip_from_layout(kLoadingLabelId, layouts)));
    return tags;
}

}  // namespace piano
