// Own-property storage of script objects.
#include "platform/player/avm1/object.h"

namespace player::avm1 {

bool same_name(std::string_view a, std::string_view b, bool fold_case) {
    if (a.size() != b.size()) return false;
    if (!fold_case) return a == b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

const Property* Object::find_property(std::string_view name, bool fold_case) const {
    for (const Property& property : properties_) {
        if (same_name(property.name, name, fold_case)) return &property;
    }
    return nullptr;
}

Property* Object::find_property(std::string_view name, bool fold_case) {
    for (Property& property : properties_) {
        if (same_name(property.name, name, fold_case)) return &property;
    }
    return nullptr;
}

const Value* Object::find_own(std::string_view name, bool fold_case) const {
    const Property* property = find_property(name, fold_case);
    return property ? &property->value : nullptr;
}

Value* Object::find_own(std::string_view name, bool fold_case) {
    Property* property = find_property(name, fold_case);
    return property ? &property->value : nullptr;
}

void Object::set_own(std::string_view name, Value value, bool fold_case) {
    if (Property* existing = find_property(name, fold_case)) {
        existing->value = std::move(value);
        return;
    }
    properties_.push_back(Property{std::string(name), std::move(value), nullptr, nullptr, 0});
}

Property& Object::define_own(std::string_view name, Value value, std::uint8_t flags,
                             bool fold_case) {
    if (Property* existing = find_property(name, fold_case)) {
        *existing = Property{existing->name, std::move(value), nullptr, nullptr, flags};
        return *existing;
    }
    return properties_.emplace_back(
        Property{std::string(name), std::move(value), nullptr, nullptr, flags});
}

bool Object::remove_own(std::string_view name, bool fold_case) {
    for (auto it = properties_.begin(); it != properties_.end(); ++it) {
        if (same_name(it->name, name, fold_case)) {
            properties_.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> Object::own_names() const {
    std::vector<std::string> names;
    names.reserve(properties_.size());
    for (const auto& property : properties_) names.push_back(property.name);
    return names;
}

}  // namespace player::avm1
