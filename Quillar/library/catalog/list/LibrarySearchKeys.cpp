#include "Quillar/library/catalog/list/LibrarySearchKeys.h"

#include <algorithm>
#include <unordered_set>

#include "Quillar/foundation/text/LocaleText.h"

namespace quillar {

LibrarySearchKeys::LibrarySearchKeys(const std::vector<RemoteDocument>& documents, std::uint64_t revision,
                                     std::string locale)
    : revision_(revision), locale_(std::move(locale)) {
    std::unordered_set<std::string> repeated;
    for (const auto& d : documents) {
        if (repeated.count(d.id)) continue;
        auto [entry, inserted] = byID_.try_emplace(d.id);
        if (!inserted) {
            // Two documents share an id: neither can be told apart by id, so neither is prefiltered.
            byID_.erase(entry);
            repeated.insert(d.id);
            continue;
        }
        Weights& weights = entry->second;
        auto add = [&](const std::string& field) {
            LocaleText::appendPrimaryWeights(field, locale_, weights);
            weights.push_back(0);
        };
        add(d.title);
        for (const auto& author : d.authors) add(author);
        for (const auto& tag : d.tags) add(tag);
        for (const auto& keyword : d.keywords) add(keyword);
        weights.shrink_to_fit();
    }
}

const LibrarySearchKeys::Weights* LibrarySearchKeys::find(const std::string& documentID) const {
    auto found = byID_.find(documentID);
    return found == byID_.end() ? nullptr : &found->second;
}

const std::vector<const LibrarySearchKeys::Weights*>& LibrarySearchKeys::alignedTo(
    const std::shared_ptr<const std::vector<RemoteDocument>>& list) const {
    if (alignedList_ != list) {
        aligned_.clear();
        aligned_.reserve(list->size());
        for (const auto& d : *list) aligned_.push_back(find(d.id));
        alignedList_ = list;
    }
    return aligned_;
}

bool LibrarySearchKeys::mayContain(const Weights& haystack, const Weights& needle) {
    if (needle.empty()) return true;
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

}  // namespace quillar
