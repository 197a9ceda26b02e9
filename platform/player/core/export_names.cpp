#include "platform/player/core/export_names.h"

namespace player {

std::optional<std::string> ExportNames::add(std::span<const std::uint8_t> body) {
    std::size_t at = 0;
    const auto u16 = [&]() -> std::optional<std::uint16_t> {
        if (at + 2 > body.size()) return std::nullopt;
        const auto value = static_cast<std::uint16_t>(body[at] | body[at + 1] << 8);
        at += 2;
        return value;
    };
    const std::optional<std::uint16_t> count = u16();
    if (!count) return "ExportAssets of " + std::to_string(body.size()) + " bytes has no count";
    for (std::uint16_t i = 0; i < *count; ++i) {
        const std::optional<std::uint16_t> id = u16();
        std::size_t end = at;
        while (end < body.size() && body[end] != 0) ++end;
        if (!id || end >= body.size()) {
            return "ExportAssets ends inside entry " + std::to_string(i + 1) + " of " +
                   std::to_string(*count);
        }
        std::string name(body.begin() + static_cast<std::ptrdiff_t>(at),
                         body.begin() + static_cast<std::ptrdiff_t>(end));
        at = end + 1;
        // A later export of the same name wins, as a later definition of an id does.
        by_name_[name] = *id;
        in_order_.emplace_back(*id, std::move(name));
    }
    return std::nullopt;
}

std::vector<std::string> ExportNames::names_of(swf::CharacterId id) const {
    std::vector<std::string> names;
    for (const auto& [character, name] : in_order_) {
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
