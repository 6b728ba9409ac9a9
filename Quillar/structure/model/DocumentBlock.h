#pragma once
// One block of a paper's structure: a run of text (heading, paragraph, caption, reference…) or the region of a
// figure, table or equation, with where it lies on the pages.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/foundation/records/RecordFields.h"
#include "Quillar/structure/model/DocumentBlockLine.h"

namespace quillar {

enum class DocumentBlockKind { heading, paragraph, headerFooter, figure, caption, table, equation, reference, unknown };

const std::array<DocumentBlockKind, 9>& allDocumentBlockKinds();
std::string_view rawValue(DocumentBlockKind kind);
std::optional<DocumentBlockKind> enumFromRawValue(std::type_identity<DocumentBlockKind>, std::string_view raw);

// A span of inline mathematics in a block's text.
struct DocumentInlineMathSpan {
    std::int64_t blockTextOffset = 0;
    std::int64_t utf16Length = 0;  // never reaches past the end of its line
    AnnotationPosition quad;
    double fontSize = 0;
    bool suppressed = false;  // stands for its position only, not a formula of its own
    std::optional<std::vector<double>> unitX;
    std::optional<std::vector<AnnotationPosition>> paperRects;  // measured on the rendered page
};

// What a line needs beyond its text to be cropped from the page.
struct DocumentLineCrop {
    std::int64_t blockTextOffset = 0;
    std::int64_t utf16Length = 0;
    AnnotationPosition quad;
    double fontSize = 0;
    std::int64_t droppedGlyphs = 0;  // glyphs of the line that the text leaves out
    std::optional<std::int64_t> detachedScripts;
    std::optional<std::int64_t> stacked;
    std::optional<bool> verbatim;
    std::optional<std::vector<double>> unitX;
    std::optional<std::vector<AnnotationPosition>> paperRects;  // measured on the rendered page
};

// A superscript or subscript run in a block's text.
struct DocumentScriptRun {
    enum class Kind { superscript, subscript };
    std::int64_t blockTextOffset = 0;
    std::int64_t utf16Length = 0;
    Kind kind = Kind::superscript;
};

std::string_view rawValue(DocumentScriptRun::Kind kind);  // "sup", "sub"
std::optional<DocumentScriptRun::Kind> enumFromRawValue(std::type_identity<DocumentScriptRun::Kind>,
                                                        std::string_view raw);

struct DocumentBlock {
    std::string id;
    DocumentBlockKind kind = DocumentBlockKind::unknown;
    std::optional<std::string> text;          // the text as the reader shows it
    std::vector<AnnotationPosition> quads;    // one per line for text; a figure's first quad is its region
    std::optional<std::string> sectionId;
    std::int64_t readingOrder = 0;            // may repeat: a figure block carries its caption's number
    std::vector<DocumentBlockLine> lineMap;
    std::optional<std::string> captionBlockId;  // a figure or table block's caption
    std::vector<std::string> sectionPath;
    std::optional<std::uint64_t> fingerprint;   // SimHash of the normalised text; absent below 12 words
    std::optional<std::vector<DocumentInlineMathSpan>> inlineMath;
    std::optional<AnnotationPosition> legacyRegion;  // equations: the earlier region, where it differs from the crop
    std::optional<AnnotationPosition> cropRegion;    // equations: the crop measured on the rendered page
    std::optional<std::vector<DocumentLineCrop>> lineCrops;
    std::optional<std::vector<DocumentScriptRun>> scripts;
    std::optional<std::int64_t> droppedGlyphs;
    std::optional<std::vector<AnnotationPosition>> droppedGlyphBoxes;
    std::optional<std::string> textWithoutInsertedSigns;  // used during a build only
    std::optional<bool> verbatim;    // a code listing
    std::optional<bool> marginNote;  // made of margin notes
};

bool operator==(const DocumentInlineMathSpan& a, const DocumentInlineMathSpan& b);
bool operator==(const DocumentLineCrop& a, const DocumentLineCrop& b);
bool operator==(const DocumentScriptRun& a, const DocumentScriptRun& b);
bool operator==(const DocumentBlock& a, const DocumentBlock& b);
std::size_t hashValue(const DocumentInlineMathSpan& span);
std::size_t hashValue(const DocumentLineCrop& crop);
std::size_t hashValue(const DocumentScriptRun& run);
std::size_t hashValue(const DocumentBlock& block);

constexpr auto recordFields(std::type_identity<DocumentInlineMathSpan>) {
    using R = DocumentInlineMathSpan;
    return std::tuple{recordField("blockTextOffset", &R::blockTextOffset),
                      recordField("utf16Length", &R::utf16Length),
                      recordField("quad", &R::quad),
                      recordField("fontSize", &R::fontSize),
                      recordField("suppressed", &R::suppressed),
                      recordField("unitX", &R::unitX),
                      recordField("paperRects", &R::paperRects)};
}

constexpr auto recordFields(std::type_identity<DocumentLineCrop>) {
    using R = DocumentLineCrop;
    return std::tuple{recordField("blockTextOffset", &R::blockTextOffset),
                      recordField("utf16Length", &R::utf16Length),
                      recordField("quad", &R::quad),
                      recordField("fontSize", &R::fontSize),
                      recordField("droppedGlyphs", &R::droppedGlyphs),
                      recordField("detachedScripts", &R::detachedScripts),
                      recordField("stacked", &R::stacked),
                      recordField("verbatim", &R::verbatim),
                      recordField("unitX", &R::unitX),
                      recordField("paperRects", &R::paperRects)};
}

constexpr auto recordFields(std::type_identity<DocumentScriptRun>) {
    using R = DocumentScriptRun;
    return std::tuple{recordField("blockTextOffset", &R::blockTextOffset),
                      recordField("utf16Length", &R::utf16Length),
                      recordField("kind", &R::kind)};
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
                      recordField("inlineMath", &R::inlineMath),
                      recordField("legacyRegion", &R::legacyRegion),
                      recordField("cropRegion", &R::cropRegion),
                      recordField("lineCrops", &R::lineCrops),
                      recordField("scripts", &R::scripts),
                      recordField("droppedGlyphs", &R::droppedGlyphs),
                      recordField("droppedGlyphBoxes", &R::droppedGlyphBoxes),
                      recordField("textWithoutInsertedSigns", &R::textWithoutInsertedSigns),
                      recordField("verbatim", &R::verbatim),
                      recordField("marginNote", &R::marginNote)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::DocumentInlineMathSpan)
QUILLAR_RECORD_STD_HASH(quillar::DocumentLineCrop)
QUILLAR_RECORD_STD_HASH(quillar::DocumentScriptRun)
QUILLAR_RECORD_STD_HASH(quillar::DocumentBlock)
