// Name lookup and paths of display-list instances.
#include "platform/player/core/instance.h"

#include <algorithm>
#include <cctype>

namespace player {

namespace {
// Lengths are compared first, then each byte after tolower. The cast to unsigned char keeps
// tolower's argument in its valid range for bytes above 127.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// The map runs in ascending depth, so when names repeat the lowest depth wins. Unnamed children
// are skipped, so an empty `wanted` finds nothing.
Instance* Instance::child_named(std::string_view wanted) const {
    for (const auto& [depth, child] : children) {
        if (!child->name.empty() && same_name(child->name, wanted)) return child.get();
    }
    return nullptr;
}

// An unnamed instance shows as "instance" plus its serial id, so child 7 of the root reads
// "_level0.instance7".
std::string Instance::path() const {
    if (parent == nullptr) return "_level0";
    std::string own = name.empty() ? "instance" + std::to_string(id) : name;
    return parent->path() + "." + own;
}

}  // namespace player
