// Own-property storage of script objects.
#include "platform/player/avm1/object.h"

namespace player::avm1 {

const Value* Object::find_own(std::string_view name) const {
    for (const auto& [key, value] : properties_) {
        if (key == name) return &value;
    }
    return nullptr;
}

Value* Object::find_own(std::string_view name) {
    for (auto& [key, value] : properties_) {
        if (key == name) return &value;
    }
    return nullptr;
}

void Object::set_own(std::string_view name, Value value) {
    if (Value* existing = find_own(name)) {
        *existing = std::move(value);
        return;
    }
    properties_.emplace_back(std::string(name), std::move(value));
}

bool Object::remove_own(std::string_view name) {
    for (auto it = properties_.begin(); it != properties_.end(); ++it) {
        if (it->first == name) {
            properties_.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> Object::own_names() const {
    std::vector<std::string> names;
    names.reserve(properties_.size());
    for (const auto& property : properties_) names.push_back(property.first);
    return names;
}

}  // namespace player::avm1
