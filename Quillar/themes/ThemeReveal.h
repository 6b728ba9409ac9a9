#pragma once
// Finding a theme's passage again in a PDF: by the annotation it came from, else by its quote in the page text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/notes/NoteSource.h"

namespace quillar {

struct ThemeReveal {
    struct Resolution {
        enum class Kind { annotation, quote, nothing };
        Kind kind = Kind::nothing;
        std::string annotationId;  // for annotation
        bool operator==(const Resolution&) const = default;
    };

    // The range (UTF-16 units of the page text) where the quote lies, white-space runs counting as one space and
    // case ignored; failing the whole quote, its first 40 characters. None for no quote or one without words.
    static std::optional<TextRange> pdfQuoteRange(const std::optional<std::string>& quote, std::u16string_view pageText);

    // The live annotation the target came from (by id, else by a non-empty remote id matching a server key), else
    // the quote when it holds a word, else nothing. `annotations` are (id, serverAnnotationKey) pairs in order.
    static Resolution resolvePDFTarget(const NoteSource::Target& target,
                                       const std::vector<std::pair<std::string, std::optional<std::string>>>& annotations);

    // Whether a text holds a letter or a number.
    static bool holdsWord(std::string_view text);
};

}  // namespace quillar
