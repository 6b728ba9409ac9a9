#include "Quillar/library/catalog/list/LibrarySearchKeys.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <unordered_set>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

// The collator of the locale at primary strength, opened as the string search opens its own.
struct LibrarySearchKeys::Collator {
    UCollator* collator = nullptr;
    // Whether punctuation and spaces are ignorable at primary strength (the locale shifts them): the elements of
    // the iterator still carry their weights, so weights could rule out texts that the string search matches.
    bool shifted = false;
    explicit Collator(const std::string& locale) {
        std::string id = locale;
        std::replace(id.begin(), id.end(), '-', '_');
        UErrorCode status = U_ZERO_ERROR;
        collator = ucol_open(id.c_str(), &status);
        if (U_FAILURE(status) || !collator) {
            if (collator) ucol_close(collator);
            status = U_ZERO_ERROR;
            collator = ucol_open("", &status);  // the root order
        }
        if (!collator) return;
        ucol_setStrength(collator, UCOL_PRIMARY);
        status = U_ZERO_ERROR;
        shifted = ucol_getAttribute(collator, UCOL_ALTERNATE_HANDLING, &status) != UCOL_NON_IGNORABLE;
    }
    ~Collator() {
        if (collator) ucol_close(collator);
    }
};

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
    : revision_(revision), locale_(std::move(locale)), collator_(std::make_shared<Collator>(locale_)) {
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
            field.text = utf16(text);
            field.begin = std::uint32_t(weights_.size());
            field.plain = appendWeights(field.text, weights_);
            field.end = std::uint32_t(weights_.size());
            if (field.begin == field.end) return;  // nothing in it can be found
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

bool LibrarySearchKeys::appendWeights(std::u16string_view text, Weights& out) const {
    // Without weights to go by, every search is the string search.
    if (!collator_->collator || collator_->shifted) return false;
    UErrorCode status = U_ZERO_ERROR;
    UCollationElements* elements = ucol_openElements(collator_->collator, reinterpret_cast<const UChar*>(text.data()),
                                                     static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return false;
    // Plain: each character gives exactly one element with a primary weight (any others it gives are ignorable at
    // this strength, as an accent's), the elements come character by character, and each character stands alone as
    // a grapheme.
    const auto length = static_cast<int32_t>(text.size());
    bool plain = true;
    int32_t end = 0;        // of the character the last element came from
    int primaries = 1;      // of that character; the start counts as one
    for (int32_t element = ucol_next(elements, &status); U_SUCCESS(status) && element != UCOL_NULLORDER;
         element = ucol_next(elements, &status)) {
        const auto primary = static_cast<std::uint32_t>(ucol_primaryOrder(element));
        if (primary != 0) out.push_back(primary);
        if (!plain) continue;
        const int32_t after = ucol_getOffset(elements);
        if (after == end) {
            primaries += primary != 0;  // another element of the same character
            continue;
        }
        // The next character: the previous one gave one primary, and this element comes from the one after it.
        UChar32 character = 0;
        int32_t next = end;
        if (next < length) U16_NEXT(text.data(), next, length, character);
        if (primaries != 1 || after != next ||
            u_getIntPropertyValue(character, UCHAR_GRAPHEME_CLUSTER_BREAK) != U_GCB_OTHER) {
            plain = false;
            continue;
        }
        end = after;
        primaries = primary != 0;
    }
    ucol_closeElements(elements);
    return U_SUCCESS(status) && plain && primaries == 1 && end == length;
}

LibrarySearchKeys::Needle LibrarySearchKeys::needle(std::string_view query) const {
    Needle needle;
    appendWeights(utf16(query), needle.weights);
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
        if (fieldHolds(field, needle.weights) && (field.plain || contains(field.text))) return true;
    }
    return false;
}

}  // namespace quillar
