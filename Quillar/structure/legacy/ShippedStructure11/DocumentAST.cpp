#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"

#include <array>

#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/structure/legacy/ShippedStructure11/DocumentASTStore.h"

namespace quillar::ShippedStructure11 {

namespace {

constexpr std::array<std::string_view, 4> sourceNames = {"pdfOutline", "heuristic", "model", "mixed"};
constexpr std::array<std::string_view, 9> blockKindNames = {
    "heading", "paragraph", "headerFooter", "figure", "caption", "table", "equation", "reference", "unknown"};
constexpr std::array<std::string_view, 2> mentionKindNames = {"caption", "reference"};

template <class E, std::size_t N>
std::optional<E> caseNamed(const std::array<std::string_view, N>& names, std::string_view raw) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == raw) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view rawValue(DocumentStructureSource source) { return sourceNames[std::size_t(source)]; }
std::optional<DocumentStructureSource> enumFromRawValue(std::type_identity<DocumentStructureSource>,
                                                        std::string_view raw) {
    return caseNamed<DocumentStructureSource>(sourceNames, raw);
}

std::string_view rawValue(DocumentBlockKind kind) { return blockKindNames[std::size_t(kind)]; }
std::optional<DocumentBlockKind> enumFromRawValue(std::type_identity<DocumentBlockKind>, std::string_view raw) {
    return caseNamed<DocumentBlockKind>(blockKindNames, raw);
}

std::string_view rawValue(DocumentCitationMention::Kind kind) { return mentionKindNames[std::size_t(kind)]; }
std::optional<DocumentCitationMention::Kind> enumFromRawValue(std::type_identity<DocumentCitationMention::Kind>,
                                                              std::string_view raw) {
    return caseNamed<DocumentCitationMention::Kind>(mentionKindNames, raw);
}

QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentDestination)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentOutlineNode)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentBlockLine)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentInlineMathSpan)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentBlock)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentCitationMention)
QUILLAR_RECORD_EQUALITY_AND_HASH(DocumentAST)

std::string encodeDocumentAST(const DocumentAST& ast) { return encodeRecordJSON(ast); }
DocumentAST decodeDocumentAST(std::string_view json) { return decodeRecordJSON<DocumentAST>(json); }
std::string encodeDocumentBlock(const DocumentBlock& block) { return encodeRecordJSON(block); }
DocumentBlock decodeDocumentBlock(std::string_view json) { return decodeRecordJSON<DocumentBlock>(json); }

namespace DocumentASTStore {

std::string encode(const Envelope& envelope) { return encodeRecordJSON(envelope); }
Envelope decode(std::string_view json) { return decodeRecordJSON<Envelope>(json); }

}  // namespace DocumentASTStore

}  // namespace quillar::ShippedStructure11
