#include "Quillar/annotations/anchors/CanonicalTextSearch.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

const icu::Normalizer2* nfdInstance() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance = icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? instance : nullptr;
}

}  // namespace

bool CanonicalTextSearch::isPlain(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0xC0; });
}

CanonicalTextSearch::Decomposed CanonicalTextSearch::decompose(std::u16string_view text) {
    Decomposed result;
    result.units.reserve(text.size());
    const icu::Normalizer2* nfd = nfdInstance();
    auto addPiece = [&](std::size_t start, std::size_t end) {
        if (start >= end) return;
        const auto before = result.units.size();
        if (nfd && end - start <= 2) {
            // Most pieces are one character without a decomposition: it stands for itself.
            auto at = static_cast<int32_t>(start);
            UChar32 c;
            U16_NEXT(text.data(), at, static_cast<int32_t>(end), c);
            icu::UnicodeString ignored;
            if (static_cast<std::size_t>(at) == end && !nfd->getDecomposition(c, ignored)) {
                for (auto k = start; k < end; ++k) {
                    result.units.push_back(text[k]);
                    result.pieceStart.push_back(static_cast<std::uint32_t>(start));
                    result.pieceEnd.push_back(static_cast<std::uint32_t>(end));
                    result.startsPiece.push_back(k == start);
                }
                return;
            }
        }
        const icu::UnicodeString piece(false, reinterpret_cast<const UChar*>(text.data() + start),
                                       static_cast<int32_t>(end - start));
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString decomposed;
        if (nfd) nfd->normalize(piece, decomposed, status);
        if (!nfd || U_FAILURE(status)) decomposed = piece;
        result.units.append(reinterpret_cast<const char16_t*>(decomposed.getBuffer()),
                            static_cast<std::size_t>(decomposed.length()));
        for (auto k = before; k < result.units.size(); ++k) {
            result.pieceStart.push_back(static_cast<std::uint32_t>(start));
            result.pieceEnd.push_back(static_cast<std::uint32_t>(end));
            result.startsPiece.push_back(k == before);
        }
    };
    std::size_t pieceStart = 0, i = 0;
    const auto length = static_cast<int32_t>(text.size());
    while (i < text.size()) {
        auto at = static_cast<int32_t>(i);
        UChar32 c;
        U16_NEXT(text.data(), at, length, c);
        if (i > pieceStart && (!nfd || nfd->hasBoundaryBefore(c))) {
            addPiece(pieceStart, i);
            pieceStart = i;
        }
        i = static_cast<std::size_t>(at);
    }
    addPiece(pieceStart, text.size());
    result.startsPiece.push_back(true);
    return result;
}

std::u16string CanonicalTextSearch::decomposedNeedle(std::u16string_view needle) {
    if (isPlain(needle)) return std::u16string(needle);
    return nfd(needle);
}

std::optional<StructuralAnchor::TextRange> CanonicalTextSearch::find(std::u16string_view text,
                                                                     std::u16string_view needle) {
    if (needle.empty()) return std::nullopt;
    if (isPlain(text) && isPlain(needle)) {
        const auto at = text.find(needle);
        if (at == std::u16string_view::npos) return std::nullopt;
        return StructuralAnchor::TextRange{static_cast<std::int64_t>(at), static_cast<std::int64_t>(needle.size())};
    }
    const std::u16string wanted = decomposedNeedle(needle);
    if (wanted.empty()) return std::nullopt;
    const Decomposed source = decompose(text);
    for (auto at = source.units.find(wanted); at != std::u16string::npos; at = source.units.find(wanted, at + 1)) {
        const auto end = at + wanted.size();
        if (!source.startsPiece[at] || !source.startsPiece[end]) continue;
        const std::uint32_t start = source.pieceStart[at];
        return StructuralAnchor::TextRange{start, static_cast<std::int64_t>(source.pieceEnd[end - 1]) - start};
    }
    return std::nullopt;
}

bool CanonicalTextSearch::hasPrefix(std::u16string_view text, std::u16string_view part) {
    if (part.empty()) return true;
    if (isPlain(text) && isPlain(part)) return text.substr(0, part.size()) == part;
    const std::u16string wanted = decomposedNeedle(part);
    const Decomposed source = decompose(text);
    return source.units.size() >= wanted.size() && source.units.compare(0, wanted.size(), wanted) == 0 &&
           source.startsPiece[wanted.size()];
}

bool CanonicalTextSearch::hasSuffix(std::u16string_view text, std::u16string_view part) {
    if (part.empty()) return true;
    if (isPlain(text) && isPlain(part))
        return text.size() >= part.size() && text.substr(text.size() - part.size()) == part;
    const std::u16string wanted = decomposedNeedle(part);
    const Decomposed source = decompose(text);
    if (source.units.size() < wanted.size()) return false;
    const auto at = source.units.size() - wanted.size();
    return source.units.compare(at, wanted.size(), wanted) == 0 && source.startsPiece[at];
}

}  // namespace quillar
