#include "Quillar/structure/model/DocumentAST.h"

#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

namespace {

constexpr std::array<std::string_view, 9> blockKindRawValues = {
    "heading", "paragraph", "headerFooter", "figure", "caption", "table", "equation", "reference", "unknown"};
constexpr std::array<std::string_view, 4> sourceRawValues = {"pdfOutline", "heuristic", "model", "mixed"};
constexpr std::array<std::string_view, 2> scriptKindRawValues = {"sup", "sub"};
constexpr std::array<std::string_view, 2> mentionKindRawValues = {"caption", "reference"};

template <class E, std::size_t N>
std::optional<E> caseOfRawValue(const std::array<std::string_view, N>& rawValues, std::string_view raw) {
    for (std::size_t i = 0; i < N; ++i)
        if (rawValues[i] == raw) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

const std::array<DocumentBlockKind, 9>& allDocumentBlockKinds() {
    static const std::array<DocumentBlockKind, 9> kinds = [] {
        std::array<DocumentBlockKind, 9> all{};
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<DocumentBlockKind>(i);
        return all;
    }();
    return kinds;
}

std::string_view rawValue(DocumentBlockKind kind) { return blockKindRawValues[std::size_t(kind)]; }
std::optional<DocumentBlockKind> enumFromRawValue(std::type_identity<DocumentBlockKind>, std::string_view raw) {
    return caseOfRawValue<DocumentBlockKind>(blockKindRawValues, raw);
}

std::string_view rawValue(DocumentStructureSource source) { return sourceRawValues[std::size_t(source)]; }
std::optional<DocumentStructureSource> enumFromRawValue(std::type_identity<DocumentStructureSource>,
                                                        std::string_view raw) {
    return caseOfRawValue<DocumentStructureSource>(sourceRawValues, raw);
}

std::string_view rawValue(DocumentScriptRun::Kind kind) { return scriptKindRawValues[std::size_t(kind)]; }
std::optional<DocumentScriptRun::Kind> enumFromRawValue(std::type_identity<DocumentScriptRun::Kind>,
                                                        std::string_view raw) {
    return caseOfRawValue<DocumentScriptRun::Kind>(scriptKindRawValues, raw);
}

std::string_view rawValue(DocumentCitationMention::Kind kind) { return mentionKindRawValues[std::size_t(kind)]; }
std::optional<DocumentCitationMention::Kind> enumFromRawValue(std::type_identity<DocumentCitationMention::Kind>,
                                                              std::string_view raw) {
    return caseOfRawValue<DocumentCitationMention::Kind>(mentionKindRawValues, raw);
}

QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentBlockLegacyEdit)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentBlockLine)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentInlineMathSpan)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentLineCrop)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentScriptRun)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentBlock)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentDestination)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentOutlineNode)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentCitationMention)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentOverlaidLineDrops)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentHiddenTextDrops)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentAST)

std::string encodeDocumentAST(const DocumentAST& ast) { return encodeRecordJSON(ast); }

DocumentAST decodeDocumentAST(std::string_view json) { return decodeRecordJSON<DocumentAST>(json); }

}  // namespace quillar
