#pragma once
// What the PDF view asks of the reader through the key command centre, as the pointer or a menu entry would:
// add a term to the translation dictionary, or translate the selection.
#include <string>
#include <variant>

#include "Quillar/translation/TranslationSelectionSource.h"

namespace quillar {

struct ReaderPointerRequest {
    struct RegisterTranslationTerm {
        std::string term;
        bool operator==(const RegisterTranslationTerm&) const = default;
    };
    struct TranslateSelection {
        TranslationSelectionSource source;
        bool operator==(const TranslateSelection&) const = default;
    };

    std::variant<RegisterTranslationTerm, TranslateSelection> value;
    bool operator==(const ReaderPointerRequest&) const = default;
};

}  // namespace quillar
