// The names a movie exports its characters under (ExportAssets): scripts ask for a clip's
// class by the name of its character, and attach characters by name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/swf/types.h"

namespace player {

class ExportNames {
  public:
    // Adds the names of an ExportAssets body (a count, then id and name pairs). A body cut
    // short keeps the pairs before the cut; the message says where it ended.
    std::optional<std::string> add(std::span<const std::uint8_t> body, std::uint8_t swf_version);
    // Every name `id` is exported under, in the order the movie gave them.
    std::vector<std::string> names_of(swf::CharacterId id) const;
    // The character exported under `name` (names compare exactly).
    std::optional<swf::CharacterId> character_named(std::string_view name) const;

  private:
    std::unordered_map<std::string, swf::CharacterId> by_name_;
    std::vector<std::pair<swf::CharacterId, std::string>> in_order_;
};

}  // namespace player
