/*
 * Reads ExportAssets tag bodies into a map from export name to character id and an ordered list of
 * every export read. names_of answers from the list but keeps only names whose latest export still
 * maps to that id; character_named answers from the map.
 */
#include "platform/player/core/export_names.h"

#include "platform/swf/bit_reader.h"

namespace player {

std::optional<std::string> ExportNames::add(std::span<const std::uint8_t> body,
                                            std::uint8_t swf_version) {
    swf::BitReader reader(body, 0, swf_version);
    const std::uint16_t count = reader.u16();
    // A failed read ends the loop early; entries read before the failure stay recorded.
    for (std::uint16_t i = 0; i < count && reader.ok(); ++i) {
        const swf::CharacterId id = reader.u16();
        std::string name = reader.string();
        if (!reader.ok()) break;
        // A later export of the same name wins, as a later definition of an id does.
        by_name_[name] = id;
        in_order_.emplace_back(id, std::move(name));
    }
    if (reader.ok()) return std::nullopt;
    return "ExportAssets not read to its end: " + reader.error().describe();
}

std::vector<std::string> ExportNames::names_of(swf::CharacterId id) const {
    std::vector<std::string> names;
    for (const auto& [character, name] : in_order_) {
        // Filters out names a later export moved to another character.
        if (character == id && by_name_.at(name) == id) names.push_back(name);
    }
    return names;
}

std::optional<swf::CharacterId> ExportNames::character_named(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    if (it == by_name_.end()) return std::nullopt;
    return it->second;
}

}  // namespace player
