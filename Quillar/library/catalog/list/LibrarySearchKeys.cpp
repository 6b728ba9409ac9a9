#include "Quillar/library/catalog/list/LibrarySearchKeys.h"

#include <algorithm>
#include <unordered_set>

#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

void addPair(LibrarySearchKeys::PairSet& set, std::uint32_t first, std::uint32_t second) {
    const std::uint32_t bit = ((first * 0x9E3779B1u) ^ (second * 0x85EBCA77u)) >> 23;  // 0 to 511
    set[bit >> 6] |= std::uint64_t(1) << (bit & 63);
}

void addPairs(LibrarySearchKeys::PairSet& set, const std::uint32_t* begin, const std::uint32_t* end) {
    for (const std::uint32_t* at = begin; at + 1 < end; ++at) addPair(set, at[0], at[1]);
}

}  // namespace

LibrarySearchKeys::LibrarySearchKeys(const std::vector<RemoteDocument>& documents, std::uint64_t revision,
                                     std::string locale)
    : revision_(revision), locale_(std::move(locale)) {
    std::unordered_set<std::string> repeated;
    documents_.reserve(documents.size());
    for (const auto& d : documents) {
        if (repeated.count(d.id)) continue;
        auto [entry, inserted] = byID_.try_emplace(d.id, std::uint32_t(documents_.size()));
        if (!inserted) {
            // Two documents share an id: neither can be told apart by id, so neither is prefiltered.
            byID_.erase(entry);
            repeated.insert(d.id);
            continue;
        }
        Document document;
        document.firstField = std::uint32_t(fields_.size());
        auto add = [&](const std::string& text) {
            Field field;
            field.begin = std::uint32_t(weights_.size());
            LocaleText::appendPrimaryWeights(text, locale_, weights_);
            field.end = std::uint32_t(weights_.size());
            if (field.begin == field.end) return;  // nothing in it can be found
            field.text = utf16(text);
            addPairs(document.pairs, weights_.data() + field.begin, weights_.data() + field.end);
            fields_.push_back(std::move(field));
        };
        add(d.title);
        for (const auto& author : d.authors) add(author);
        for (const auto& tag : d.tags) add(tag);
        for (const auto& keyword : d.keywords) add(keyword);
        document.fieldCount = std::uint32_t(fields_.size()) - document.firstField;
        documents_.push_back(document);
    }
    weights_.shrink_to_fit();
    fields_.shrink_to_fit();
}

const LibrarySearchKeys::Document* LibrarySearchKeys::find(const std::string& documentID) const {
    auto found = byID_.find(documentID);
    return found == byID_.end() ? nullptr : &documents_[found->second];
}

const std::vector<const LibrarySearchKeys::Document*>& LibrarySearchKeys::alignedTo(
    const std::shared_ptr<const std::vector<RemoteDocument>>& list) const {
    if (alignedList_ != list) {
        aligned_.clear();
        aligned_.reserve(list->size());
        for (const auto& d : *list) aligned_.push_back(find(d.id));
        alignedList_ = list;
    }
    return aligned_;
}

LibrarySearchKeys::Needle LibrarySearchKeys::needle(std::string_view query) const {
    Needle needle;
    LocaleText::appendPrimaryWeights(query, locale_, needle.weights);
    addPairs(needle.pairs, needle.weights.data(), needle.weights.data() + needle.weights.size());
    return needle;
}

bool LibrarySearchKeys::holds(const PairSet& set, const PairSet& wanted) {
    for (std::size_t i = 0; i < set.size(); ++i)
        if ((set[i] & wanted[i]) != wanted[i]) return false;
    return true;
}

bool LibrarySearchKeys::fieldHolds(const Field& field, const Weights& needle) const {
    const auto* begin = weights_.data() + field.begin;
    const auto* end = weights_.data() + field.end;
    return std::search(begin, end, needle.begin(), needle.end()) != end;
}

bool LibrarySearchKeys::mayContain(const Document& document, const Needle& needle) const {
    if (needle.weights.empty()) return true;
    if (!holds(document.pairs, needle.pairs)) return false;
    for (std::uint32_t f = document.firstField; f < document.firstField + document.fieldCount; ++f)
        if (fieldHolds(fields_[f], needle.weights)) return true;
    return false;
}

bool LibrarySearchKeys::anyFieldHolding(const Document& document, const Needle& needle,
                                        const std::function<bool(std::u16string_view)>& contains) const {
    if (!holds(document.pairs, needle.pairs)) return false;
    for (std::uint32_t f = document.firstField; f < document.firstField + document.fieldCount; ++f) {
        const Field& field = fields_[f];
        if (fieldHolds(field, needle.weights) && contains(field.text)) return true;
    }
    return false;
}

}  // namespace quillar
