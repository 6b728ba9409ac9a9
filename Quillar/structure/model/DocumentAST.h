#pragma once
// The structure of one PDF paper: its outline, its blocks in reading order with their text and where that text lies,
// the mentions of captions and references in the text, and counts of what the estimator left out. Plain values:
// copying an AST copies everything in it, and nothing inside refers outside it except by file id and page number.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/records/RecordFields.h"
#include "Quillar/structure/model/DocumentBlock.h"

namespace quillar {

// Where the outline and the blocks came from.
enum class DocumentStructureSource { pdfOutline, heuristic, model, mixed };
std::string_view rawValue(DocumentStructureSource source);
std::optional<DocumentStructureSource> enumFromRawValue(std::type_identity<DocumentStructureSource>,
                                                        std::string_view raw);

struct DocumentDestination {
    std::int64_t page = 0;       // counted from 1
    std::optional<Point> point;  // JSON: [x, y]
};

struct DocumentOutlineNode {
    std::string id;  // "outline-<n>" from the PDF's outline, "heuristic-<block id>" from a found heading
    std::string title;
    std::int64_t level = 0;
    std::optional<DocumentDestination> destination;
    std::vector<DocumentOutlineNode> children;
    std::vector<std::string> blockIds;
};

// A mention of a caption or a reference entry in the text.
struct DocumentCitationMention {
    enum class Kind { caption, reference };
    AnnotationPosition quad;
    std::string targetBlockId;
    std::string label;  // as matched in the text
    Kind kind = Kind::caption;
};
std::string_view rawValue(DocumentCitationMention::Kind kind);
std::optional<DocumentCitationMention::Kind> enumFromRawValue(std::type_identity<DocumentCitationMention::Kind>,
                                                              std::string_view raw);

// Overlaid duplicate lines dropped on one page.
struct DocumentOverlaidLineDrops {
    std::int64_t page = 0;
    std::int64_t twins = 0;
    std::int64_t shadows = 0;
};

// Text a page holds but does not show, dropped on one page.
struct DocumentHiddenTextDrops {
    std::int64_t page = 0;
    std::int64_t lines = 0;
    std::int64_t characters = 0;
};

struct DocumentAST {
    // The version of this record layout that both builders write.
    static constexpr std::int64_t currentSchemaVersion = 4;

    std::string fileId;
    std::int64_t schemaVersion = currentSchemaVersion;
    DocumentStructureSource source = DocumentStructureSource::heuristic;
    std::vector<DocumentOutlineNode> outline;
    std::vector<DocumentBlock> blocks;
    std::vector<DocumentCitationMention> citationMentions;
    TimePoint builtAt;
    std::optional<std::vector<DocumentOverlaidLineDrops>> overlaidLineDrops;
    std::optional<std::vector<DocumentHiddenTextDrops>> hiddenTextDrops;

    // ---- queries

    // Where each figure, table and equation sits on its page, under the id by which readers know it: a figure or
    // table block under its caption's id when it has one, else its own; an equation under its own id.
    std::unordered_map<std::string, Rect> regionRectsByBlockID() const;
    // The regions that equations had under the earlier region rule, where they differ from the current crop.
    std::unordered_map<std::string, Rect> equationCropRectsByBlockID() const;
    // A copy in which each equation block keeps a legacy region only where it differs from its effective crop.
    DocumentAST settleEquationLegacyRegions() const;
    // The outline entry that governs a page (counted from 1): the latest destination not after it, the deepest
    // among entries on that page, the first in document order among equally deep ones.
    std::optional<DocumentOutlineNode> outlineNode(std::int64_t atPage) const;
};

// The union of the regions on the first one's page, as a region on that page.
std::optional<AnnotationPosition> unionOfQuadsOnFirstPage(const std::vector<AnnotationPosition>& quads);
// Same page and every edge within 0.01 point; two absent regions are equal.
bool regionsNearlyEqual(const std::optional<AnnotationPosition>& a, const std::optional<AnnotationPosition>& b);

bool operator==(const DocumentDestination& a, const DocumentDestination& b);
bool operator==(const DocumentOutlineNode& a, const DocumentOutlineNode& b);
bool operator==(const DocumentCitationMention& a, const DocumentCitationMention& b);
bool operator==(const DocumentOverlaidLineDrops& a, const DocumentOverlaidLineDrops& b);
bool operator==(const DocumentHiddenTextDrops& a, const DocumentHiddenTextDrops& b);
bool operator==(const DocumentAST& a, const DocumentAST& b);
std::size_t hashValue(const DocumentDestination& destination);
std::size_t hashValue(const DocumentOutlineNode& node);
std::size_t hashValue(const DocumentCitationMention& mention);
std::size_t hashValue(const DocumentOverlaidLineDrops& drops);
std::size_t hashValue(const DocumentHiddenTextDrops& drops);
std::size_t hashValue(const DocumentAST& ast);

// The compact JSON form of an AST (dates as milliseconds since 1970). Throws RecordCodingError when a real number
// is NaN or infinite; nothing is produced then.
std::string encodeDocumentAST(const DocumentAST& ast);
// Throws RecordCodingError naming the key path that failed; no partial AST is produced.
DocumentAST decodeDocumentAST(std::string_view json);

struct PointArrayCoding;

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

constexpr auto recordFields(std::type_identity<DocumentCitationMention>) {
    using R = DocumentCitationMention;
    return std::tuple{recordField("quad", &R::quad),
                      recordField("targetBlockId", &R::targetBlockId),
                      recordField("label", &R::label),
                      recordField("kind", &R::kind)};
}

constexpr auto recordFields(std::type_identity<DocumentOverlaidLineDrops>) {
    using R = DocumentOverlaidLineDrops;
    return std::tuple{recordField("page", &R::page), recordField("twins", &R::twins),
                      recordField("shadows", &R::shadows)};
}

constexpr auto recordFields(std::type_identity<DocumentHiddenTextDrops>) {
    using R = DocumentHiddenTextDrops;
    return std::tuple{recordField("page", &R::page), recordField("lines", &R::lines),
                      recordField("characters", &R::characters)};
}

constexpr auto recordFields(std::type_identity<DocumentAST>) {
    using R = DocumentAST;
    return std::tuple{recordField("fileId", &R::fileId),
                      recordField("schemaVersion", &R::schemaVersion),
                      recordField("source", &R::source),
                      recordField("outline", &R::outline),
                      recordField("blocks", &R::blocks),
                      recordField("citationMentions", &R::citationMentions),
                      recordField("builtAt", &R::builtAt),
                      recordField("overlaidLineDrops", &R::overlaidLineDrops),
                      recordField("hiddenTextDrops", &R::hiddenTextDrops)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::DocumentDestination)
QUILLAR_RECORD_STD_HASH(quillar::DocumentOutlineNode)
QUILLAR_RECORD_STD_HASH(quillar::DocumentCitationMention)
QUILLAR_RECORD_STD_HASH(quillar::DocumentOverlaidLineDrops)
QUILLAR_RECORD_STD_HASH(quillar::DocumentHiddenTextDrops)
QUILLAR_RECORD_STD_HASH(quillar::DocumentAST)
