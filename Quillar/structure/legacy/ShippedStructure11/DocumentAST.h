#pragma once
// The document records of structure version 11, kept beside the current document model so that a paper analysed by
// that version can be analysed again and give the same blocks. They have fewer fields than the current records and
// their own coding, and are never converted into them. Equality and hashing are memberwise in declaration order
// (reals by value, so -0 equals 0); the JSON keys are the field names and absent optionals are left out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {
struct PointArrayCoding;
}

namespace quillar::ShippedStructure11 {

enum class DocumentStructureSource { pdfOutline, heuristic, model, mixed };
std::string_view rawValue(DocumentStructureSource source);
std::optional<DocumentStructureSource> enumFromRawValue(std::type_identity<DocumentStructureSource>,
                                                        std::string_view raw);

enum class DocumentBlockKind { heading, paragraph, headerFooter, figure, caption, table, equation, reference, unknown };
std::string_view rawValue(DocumentBlockKind kind);
std::optional<DocumentBlockKind> enumFromRawValue(std::type_identity<DocumentBlockKind>, std::string_view raw);

struct DocumentDestination {
    std::int64_t page = 0;       // counted from 1
    std::optional<Point> point;  // JSON: [x, y]
};

struct DocumentOutlineNode {
    std::string id;
    std::string title;
    std::int64_t level = 0;
    std::optional<DocumentDestination> destination;
    std::vector<DocumentOutlineNode> children;
    std::vector<std::string> blockIds;
};

struct DocumentBlockLine {
    std::int64_t pageIndex = 0;  // counted from 0
    std::int64_t pdfStartIndex = 0;
    std::int64_t utf16Length = 0;
    std::int64_t blockTextOffset = 0;
    std::optional<double> fontSize;
};

struct DocumentInlineMathSpan {
    std::int64_t blockTextOffset = 0;
    std::int64_t utf16Length = 0;
    AnnotationPosition quad;
    double fontSize = 0;
    bool suppressed = false;
};

struct DocumentBlock {
    std::string id;
    DocumentBlockKind kind = DocumentBlockKind::paragraph;
    std::optional<std::string> text;
    std::vector<AnnotationPosition> quads;
    std::optional<std::string> sectionId;
    std::int64_t readingOrder = 0;
    std::vector<DocumentBlockLine> lineMap;
    std::optional<std::string> captionBlockId;
    std::vector<std::string> sectionPath;
    std::optional<std::uint64_t> fingerprint;
    std::optional<std::vector<DocumentInlineMathSpan>> inlineMath;
};

struct DocumentCitationMention {
    enum class Kind { caption, reference };
    AnnotationPosition quad;
    std::string targetBlockId;
    std::string label;
    Kind kind = Kind::caption;
};
std::string_view rawValue(DocumentCitationMention::Kind kind);
std::optional<DocumentCitationMention::Kind> enumFromRawValue(std::type_identity<DocumentCitationMention::Kind>,
                                                              std::string_view raw);

struct DocumentAST {
    std::string fileId;
    std::int64_t schemaVersion = 4;
    DocumentStructureSource source = DocumentStructureSource::heuristic;
    std::vector<DocumentOutlineNode> outline;
    std::vector<DocumentBlock> blocks;
    std::vector<DocumentCitationMention> citationMentions;
    TimePoint builtAt;
};

bool operator==(const DocumentDestination& a, const DocumentDestination& b);
bool operator==(const DocumentOutlineNode& a, const DocumentOutlineNode& b);
bool operator==(const DocumentBlockLine& a, const DocumentBlockLine& b);
bool operator==(const DocumentInlineMathSpan& a, const DocumentInlineMathSpan& b);
bool operator==(const DocumentBlock& a, const DocumentBlock& b);
bool operator==(const DocumentCitationMention& a, const DocumentCitationMention& b);
bool operator==(const DocumentAST& a, const DocumentAST& b);
std::size_t hashValue(const DocumentDestination& destination);
std::size_t hashValue(const DocumentOutlineNode& node);
std::size_t hashValue(const DocumentBlockLine& line);
std::size_t hashValue(const DocumentInlineMathSpan& span);
std::size_t hashValue(const DocumentBlock& block);
std::size_t hashValue(const DocumentCitationMention& mention);
std::size_t hashValue(const DocumentAST& ast);

constexpr auto recordFields(std::type_identity<DocumentDestination>) {
    using R = DocumentDestination;
    return std::tuple{recordField("page", &R::page), recordField<PointArrayCoding>("point", &R::point)};
}

constexpr auto recordFields(std::type_identity<DocumentOutlineNode>) {
    using R = DocumentOutlineNode;
    return std::tuple{recordField("id", &R::id),
                      recordField("title", &R::title),
                      recordField("level", &R::level),
                      recordField("destination", &R::destination),
                      recordField("children", &R::children),
                      recordField("blockIds", &R::blockIds)};
}

constexpr auto recordFields(std::type_identity<DocumentBlockLine>) {
    using R = DocumentBlockLine;
    return std::tuple{recordField("pageIndex", &R::pageIndex),
                      recordField("pdfStartIndex", &R::pdfStartIndex),
                      recordField("utf16Length", &R::utf16Length),
                      recordField("blockTextOffset", &R::blockTextOffset),
                      recordField("fontSize", &R::fontSize)};
}

constexpr auto recordFields(std::type_identity<DocumentInlineMathSpan>) {
    using R = DocumentInlineMathSpan;
    return std::tuple{recordField("blockTextOffset", &R::blockTextOffset),
                      recordField("utf16Length", &R::utf16Length),
                      recordField("quad", &R::quad),
                      recordField("fontSize", &R::fontSize),
                      recordField("suppressed", &R::suppressed)};
}

constexpr auto recordFields(std::type_identity<DocumentBlock>) {
    using R = DocumentBlock;
    return std::tuple{recordField("id", &R::id),
                      recordField("kind", &R::kind),
                      recordField("text", &R::text),
                      recordField("quads", &R::quads),
                      recordField("sectionId", &R::sectionId),
                      recordField("readingOrder", &R::readingOrder),
                      recordField("lineMap", &R::lineMap),
                      recordField("captionBlockId", &R::captionBlockId),
                      recordField("sectionPath", &R::sectionPath),
                      recordField("fingerprint", &R::fingerprint),
                      recordField("inlineMath", &R::inlineMath)};
}

constexpr auto recordFields(std::type_identity<DocumentCitationMention>) {
    using R = DocumentCitationMention;
    return std::tuple{recordField("quad", &R::quad),
                      recordField("targetBlockId", &R::targetBlockId),
                      recordField("label", &R::label),
                      recordField("kind", &R::kind)};
}

constexpr auto recordFields(std::type_identity<DocumentAST>) {
    using R = DocumentAST;
    return std::tuple{recordField("fileId", &R::fileId),
                      recordField("schemaVersion", &R::schemaVersion),
                      recordField("source", &R::source),
                      recordField("outline", &R::outline),
                      recordField("blocks", &R::blocks),
                      recordField("citationMentions", &R::citationMentions),
                      recordField("builtAt", &R::builtAt)};
}

// The compact JSON of one record (dates as milliseconds since 1970) and back. Encoding throws RecordCodingError when
// a real is NaN or infinite; decoding throws it at the first required key that is missing or of the wrong type, or
// an unknown enumeration name.
std::string encodeDocumentAST(const DocumentAST& ast);
DocumentAST decodeDocumentAST(std::string_view json);
std::string encodeDocumentBlock(const DocumentBlock& block);
DocumentBlock decodeDocumentBlock(std::string_view json);

}  // namespace quillar::ShippedStructure11

QUILLAR_RECORD_STD_HASH(quillar::ShippedStructure11::DocumentDestination)
QUILLAR_RECORD_STD_HASH(quillar::ShippedStructure11::DocumentOutlineNode)
QUILLAR_RECORD_STD_HASH(quillar::ShippedStructure11::DocumentBlockLine)
QUILLAR_RECORD_STD_HASH(quillar::ShippedStructure11::DocumentInlineMathSpan)
QUILLAR_RECORD_STD_HASH(quillar::ShippedStructure11::DocumentBlock)
QUILLAR_RECORD_STD_HASH(quillar::ShippedStructure11::DocumentCitationMention)
QUILLAR_RECORD_STD_HASH(quillar::ShippedStructure11::DocumentAST)
