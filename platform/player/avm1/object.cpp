// Own-property storage of script objects.
#include "platform/player/avm1/object.h"

#include <string>

namespace player::avm1 {

// Folds only ASCII A–Z. Any other byte, including each byte of a multi-byte character, must match
// exactly.
bool same_name_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Delegates to the non-const overload, which only searches and changes nothing.
const Property* Object::find_property(std::string_view name, bool fold_case) const {
    return const_cast<Object*>(this)->find_property(name, fold_case);
}

// Returns the first match in insertion order. The pointer stays valid only until a property is
// added or removed, since the vector may move.
Property* Object::find_property(std::string_view name, bool fold_case) {
    // The exact comparison is the common case (SWF 7 and later) and the one lookups spend
    // their time in: its own loop.
    if (!fold_case) {
        // The index holds positions in `properties_`, kept by `append`, `rebuild_index` and each
        // removal. It serves only exact lookups; folded lookups always scan.
        if (index_) {
            const auto found = index_->find(name);
            return found == index_->end() ? nullptr : &properties_[found->second];
        }
        for (Property& property : properties_) {
            if (property.name == name) return &property;
        }
        return nullptr;
    }
    for (Property& property : properties_) {
        if (same_name_folded(property.name, name)) return &property;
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
    // An existing property keeps its name's case, its flags and its accessor fields; only the
    // value changes. A new name is appended with no flags.
    if (Property* existing = find_property(name, fold_case)) {
        existing->value = std::move(value);
        return;
    }
    append(Property{std::string(name), std::move(value), nullptr, nullptr, 0});
}

Property& Object::define_own(std::string_view name, Value value, std::uint8_t flags,
                             bool fold_case) {
    if (Property* existing = find_property(name, fold_case)) {
        *existing = Property{existing->name, std::move(value), nullptr, nullptr, flags};
        return *existing;
    }
    return append(Property{std::string(name), std::move(value), nullptr, nullptr, flags});
}

namespace {
// From this many properties on, an object keeps an index by name.
constexpr std::size_t kIndexedFrom = 16;
}  // namespace

// Once an index exists, each new property is added to it directly. The property that brings the
// count to kIndexedFrom builds the index from scratch.
Property& Object::append(Property property) {
    properties_.push_back(std::move(property));
    if (index_) {
        index_->emplace(properties_.back().name, properties_.size() - 1);
    } else if (properties_.size() >= kIndexedFrom) {
        rebuild_index();
    }
    return properties_.back();
}

// Dropping below kIndexedFrom discards the index, so small objects go back to scanning. A full
// rebuild is needed because an erase shifts every later position.
void Object::rebuild_index() {
    if (properties_.size() < kIndexedFrom) {
        index_.reset();
        return;
    }
    index_ = std::make_unique<NameIndex>();
    for (std::size_t i = 0; i < properties_.size(); ++i) {
        index_->emplace(properties_[i].name, i);  // the first of equal names wins, as in a scan
    }
}

void Object::remove_own_if(const std::function<bool(const Property&)>& remove) {
    const std::size_t before = properties_.size();
    std::erase_if(properties_, remove);
    if (properties_.size() != before) rebuild_index();
}

void Object::clear_own() {
    properties_.clear();
    index_.reset();
}

// Removes only the first matching name, then rebuilds the index because later positions have
// shifted.
bool Object::remove_own(std::string_view name, bool fold_case) {
    for (auto it = properties_.begin(); it != properties_.end(); ++it) {
        if (same_name(it->name, name, fold_case)) {
            properties_.erase(it);
            rebuild_index();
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
