#include "Quillar/sync/OwedAddDiscardStore.h"

#include <algorithm>

namespace quillar {

namespace {

// One entry a line of three fields: user, item key and group (empty for the personal library). None of them
// holds a line break or a tab.
constexpr char separator = '\t';

std::string encoded(const OwedAddDiscardStore::Item& item) {
    return item.userID + separator + item.id + separator + item.groupID.value_or("");
}

std::optional<OwedAddDiscardStore::Item> decoded(const std::string& text) {
    const auto first = text.find(separator);
    if (first == std::string::npos) return std::nullopt;
    const auto second = text.find(separator, first + 1);
    if (second == std::string::npos) return std::nullopt;
    OwedAddDiscardStore::Item item{text.substr(0, first), text.substr(first + 1, second - first - 1), std::nullopt};
    if (auto group = text.substr(second + 1); !group.empty()) item.groupID = std::move(group);
    if (item.userID.empty() || item.id.empty()) return std::nullopt;
    return item;
}

bool isStorable(const OwedAddDiscardStore::Item& item) {
    const auto clean = [](const std::string& field) {
        return field.find(separator) == std::string::npos && field.find('\n') == std::string::npos;
    };
    return !item.userID.empty() && !item.id.empty() && clean(item.userID) && clean(item.id) &&
           clean(item.groupID.value_or(""));
}

void save(const std::vector<OwedAddDiscardStore::Item>& items, platform::Defaults& defaults) {
    if (items.empty()) return defaults.remove(OwedAddDiscardStore::key);
    std::vector<std::string> lines;
    for (const auto& item : items) lines.push_back(encoded(item));
    defaults.set(OwedAddDiscardStore::key, platform::PropertyValue(std::move(lines)));
}

}  // namespace

std::vector<OwedAddDiscardStore::Item> OwedAddDiscardStore::load(const platform::Defaults& defaults) {
    std::vector<Item> items;
    if (auto lines = defaults.stringArrayForKey(key))
        for (const auto& line : *lines)
            if (auto item = decoded(line)) items.push_back(std::move(*item));
    return items;
}

void OwedAddDiscardStore::record(const Item& item, platform::Defaults& defaults) {
    if (!isStorable(item)) return;
    auto items = load(defaults);
    if (std::find(items.begin(), items.end(), item) != items.end()) return;
    items.push_back(item);
    save(items, defaults);
}

void OwedAddDiscardStore::forget(const Item& item, platform::Defaults& defaults) {
    auto items = load(defaults);
    if (std::erase(items, item) == 0) return;
    save(items, defaults);
}

}  // namespace quillar
