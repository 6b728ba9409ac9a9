#pragma once
// The searched fields of the catalogue's documents (title, authors, tags, keywords), folded once per catalogue
// revision and locale: each field's primary collation weights, its text ready for the string search, and per
// document a set of the weight pairs its fields hold. A search folds its query the same way; a document none of
// whose fields holds the query's weights cannot contain it (the string search compares exactly these weights), so
// the string search runs only on the fields that do, and the pair set rules most documents out before any field is
// looked at. In a plain field (every character its own grapheme and one collation element of its own) the weights
// of any run of characters are a run of the field's weights and the other way round, so there holding the weights is
// containing the query, and the string search is not run.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

class LibrarySearchKeys {
public:
    using Weights = std::vector<std::uint32_t>;
    // Which weight pairs occur: each pair sets one of 512 bits.
    using PairSet = std::array<std::uint64_t, 8>;

    // One document's folded fields.
    struct Document {
        std::uint32_t firstField = 0;
        std::uint32_t fieldCount = 0;
        PairSet pairs{};
    };
    // A query folded for `mayContain` and `anyFieldHolding`.
    struct Needle {
        Weights weights;
        PairSet pairs{};
    };

    LibrarySearchKeys(const std::vector<RemoteDocument>& documents, std::uint64_t revision, std::string locale);

    std::uint64_t revision() const { return revision_; }
    const std::string& locale() const { return locale_; }
    // The folded fields of the catalogue document with this id; none for an id the catalogue lacks or holds twice.
    const Document* find(const std::string& documentID) const;
    // The folded fields of each document of `list` (copies of the catalogue's documents) by position, none where
    // `find` gives none; the answer for the last list asked about is kept. Main thread.
    const std::vector<const Document*>& alignedTo(const std::shared_ptr<const std::vector<RemoteDocument>>& list) const;

    // The query's weights, in the catalogue's locale; none (empty weights) for a query of ignorable characters only,
    // and for any query in a locale whose collation ignores punctuation and spaces.
    Needle needle(std::string_view query) const;
    // Whether some field of the document may contain the needle. An empty needle rules nothing out.
    bool mayContain(const Document& document, const Needle& needle) const;
    // Asks `contains` about the text of each field whose weights hold the needle, until it answers yes.
    bool anyFieldHolding(const Document& document, const Needle& needle,
                         const std::function<bool(std::u16string_view)>& contains) const;

private:
    struct Field {
        std::uint32_t begin = 0;  // in `weights_`
        std::uint32_t end = 0;
        bool plain = false;
        std::u16string text;
    };
    // Appends the primary weights of `text` (ignorable ones left out); whether each character gave exactly one.
    bool appendWeights(std::u16string_view text, Weights& out) const;
    static bool holds(const PairSet& set, const PairSet& wanted);
    bool fieldHolds(const Field& field, const Weights& needle) const;

    std::uint64_t revision_;
    std::string locale_;
    Weights weights_;
    std::vector<Field> fields_;
    std::vector<Document> documents_;
    std::unordered_map<std::string, std::uint32_t> byID_;  // into `documents_`
    struct Collator;
    std::shared_ptr<Collator> collator_;  // at primary strength, as the string search's
    mutable std::shared_ptr<const std::vector<RemoteDocument>> alignedList_;
    mutable std::vector<const Document*> aligned_;
};

}  // namespace quillar
