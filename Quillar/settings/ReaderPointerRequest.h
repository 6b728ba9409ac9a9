#pragma once
// What a reading surface asks of the reader through the key command centre, as the pointer or a menu entry would:
// make its pane the active one, show related passages, pin a figure beside the text, find, place a sticky note,
// add a term to the translation dictionary, show a row's translation terms, or translate the selection.
#include <optional>
#include <string>
#include <variant>

#include "Quillar/translation/TranslationSelectionSource.h"

namespace quillar {

struct ReaderPointerRequest {
    struct Activate {
        const void* surface = nullptr;  // the clicked view, compared by identity only
        bool operator==(const Activate&) const = default;
    };
    struct SimilarPassages {
        std::string text;
        std::optional<std::string> blockID;
        bool operator==(const SimilarPassages&) const = default;
    };
    struct PinFigure {
        std::string captionBlockID;
        bool operator==(const PinFigure&) const = default;
    };
    struct Find {
        std::string query;
        bool operator==(const Find&) const = default;
    };
    struct AddNote {
        int page = 1;  // counted from 1
        double x = 0;  // page space
        double y = 0;
        bool operator==(const AddNote&) const = default;
    };
    struct RegisterTranslationTerm {
        std::string term;
        bool operator==(const RegisterTranslationTerm&) const = default;
    };
    struct TranslationTerms {
        std::string rowID;
        bool operator==(const TranslationTerms&) const = default;
    };
    struct TranslateSelection {
        TranslationSelectionSource source;
        bool operator==(const TranslateSelection&) const = default;
    };

    std::variant<Activate, SimilarPassages, PinFigure, Find, AddNote, RegisterTranslationTerm, TranslationTerms,
                 TranslateSelection>
        value;
    bool operator==(const ReaderPointerRequest&) const = default;
};

}  // namespace quillar
