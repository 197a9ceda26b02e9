// Loading screen characters from loading_screen.tsv and the timeline layouts.
#include "movie/piano/loading_screen.h"

#include "movie/piano/scripts.h"
#include "movie/piano/table_file.h"

namespace piano {

namespace {

swf::Result<swf::CharacterId> id_setting(const Settings& settings, std::string_view name) {
    const TableRow* row = SWF_TRY(settings.row(name));
    return static_cast<swf::CharacterId>(SWF_TRY(row->integer("value", 1, 65535)));
}

swf::Result<std::string> text_setting(const Settings& settings, std::string_view name) {
    const TableRow* row = SWF_TRY(settings.row(name));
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

swf::Result<swf::DefineButton2> credit_hotspot(const Settings& settings) {
    swf::DefineButton2 button;
    button.id = SWF_TRY(id_setting(settings, "hotspot_id"));
    button.track_as_menu = false;
    swf::ButtonRecord hit;
    hit.state_hit_test = true;  // only a hit area: the hotspot draws nothing
    hit.character = SWF_TRY(id_setting(settings, "hotspot_hit_shape"));
    hit.depth = 1;
    button.records.push_back(hit);
    std::string url = SWF_TRY(text_setting(settings, "maker_page"));
    std::string target = SWF_TRY(text_setting(settings, "maker_page_target"));
    button.actions.push_back(
        swf::ButtonCondAction{swf::kOverDownToOverUp, SWF_TRY(open_page_script(url, target))});
    return button;
}

swf::Result<swf::DefineFont> device_font(const Settings& settings) {
    swf::DefineFont font;
    font.version = 3;
    font.id = SWF_TRY(id_setting(settings, "device_font_id"));
    font.wide_codes = true;
    font.name = SWF_TRY(text_setting(settings, "device_font_name"));
    return font;
}

swf::Result<swf::DefineEditText> percent_field(const Settings& settings) {
    swf::DefineEditText field;
    field.id = SWF_TRY(id_setting(settings, "percent_field_id"));
    const TableRow* bounds_row = SWF_TRY(settings.row("percent_field_bounds"));
    std::vector<double> bounds = SWF_TRY(bounds_row->numbers("value", 4));
    field.bounds = {swf::twips_from_px(bounds[0]), swf::twips_from_px(bounds[1]),
                    swf::twips_from_px(bounds[2]), swf::twips_from_px(bounds[3])};
    // Single line, read-only, not selectable, shown in the device font.
    field.read_only = true;
    field.no_select = true;
    field.font_id = SWF_TRY(id_setting(settings, "device_font_id"));
    const TableRow* size_row = SWF_TRY(settings.row("percent_field_font_size"));
    field.font_height =
        static_cast<std::uint16_t>(swf::twips_from_px(SWF_TRY(size_row->number("value"))));
    field.text_color = SWF_TRY(SWF_TRY(settings.row("percent_field_colour"))->colour("value"));
    field.layout = swf::DefineEditText::Layout{};
    field.variable_name = SWF_TRY(text_setting(settings, "percent_field_variable"));
    field.initial_text = unescape(SWF_TRY(text_setting(settings, "percent_field_initial_text")));
    return field;
}

swf::Result<swf::DefineSprite> clip_from_layout(swf::CharacterId id, const TimelineLayouts& layouts,
                                                std::map<int, swf::DoAction> scripts = {}) {
    auto found = layouts.find(id);
    if (found == layouts.end()) {
        return swf::Error{"timelines.tsv has no layout for clip " + std::to_string(id), 0, {}};
    }
    TimelineContent content;
    content.layout = found->second;
    content.scripts = std::move(scripts);
    swf::DefineSprite sprite;
    sprite.id = id;
    sprite.frame_count = static_cast<std::uint16_t>(content.layout.frame_count);
    sprite.tags = SWF_TRY(timeline_tags(content));
    return sprite;
}

}  // namespace

swf::Result<std::vector<swf::Tag>> loading_screen_characters(const std::filesystem::path& dir,
                                                             const TimelineLayouts& layouts) {
    Settings settings = SWF_TRY(Settings::load(dir / "loading_screen.tsv"));
    std::vector<swf::Tag> tags;
    tags.emplace_back(SWF_TRY(credit_hotspot(settings)));
    tags.emplace_back(SWF_TRY(device_font(settings)));
    tags.emplace_back(SWF_TRY(percent_field(settings)));
    tags.emplace_back(SWF_TRY(clip_from_layout(kCreditGroupId, layouts)));
    tags.emplace_back(SWF_TRY(
        clip_from_layout(kProgressBarId, layouts, {{1, swf::DoAction{SWF_TRY(stop_script())}}})));
    tags.emplace_back(SWF_TRY(clip_from_layout(kLoadingLabelId, layouts)));
    return tags;
}

}  // namespace piano
