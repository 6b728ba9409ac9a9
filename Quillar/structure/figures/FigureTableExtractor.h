#pragma once
// Turns the figure and table blocks of a paper's structure into extracts for export: kind, display label, caption,
// page, the region to crop (caption cut off) and a file name, plus what the export writes around those files: the
// printed page labels and a Markdown index of the written files. Pure functions, apart from reading page labels.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/text/Regex.h"
#include "Quillar/structure/figures/TableGrid.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar::platform {
class PDFDocument;
}

namespace quillar::FigureTableExtractor {

enum class Kind { figure, table };
std::string_view rawValue(Kind kind);  // "figure", "table"
std::optional<Kind> enumFromRawValue(std::type_identity<Kind>, std::string_view raw);

// One figure or table block found in the structure.
struct Found {
    Kind kind = Kind::figure;
    std::optional<std::string> key;  // the caption key, e.g. table-3
    std::string caption;             // empty without a caption
    std::int64_t page = 0;           // counted from 0
    Rect region;                     // what to crop: the block's region with its caption cut off
    Rect drawn;                      // the block's region as the structure has it
    bool operator==(const Found&) const = default;
};

struct Extract {
    Kind kind = Kind::figure;
    std::string label;  // e.g. Table 3, or figure-p3-1 for a block without a caption key
    std::string caption;
    std::int64_t pageIndex = 0;  // counted from 0
    Rect region;
    std::string fileName;  // with extension, unique in the list ignoring case
    bool labelled = false;  // the block had a caption key
    bool operator==(const Extract&) const = default;
};

// The index's texts in the interface language: the heading used without a document title, and the column names.
struct IndexLabels {
    std::string title;
    std::string label;
    std::string page;
    std::string file;
    std::string caption;
    std::string check;
    bool operator==(const IndexLabels&) const = default;
};

// One file the export wrote.
struct Written {
    Extract extract;
    std::filesystem::path file;
    std::optional<TableGrid::Confidence> confidence;  // tables written from a grid
    std::vector<std::string> notes;                   // the grid's notes
    bool operator==(const Written&) const = default;
};

// A caption that opens with a word, a number (Arabic, or Roman in I, V, X) and a colon or dash.
const Regex& labelPattern();
bool isLabelled(std::string_view caption);

// One item per figure or table block with a region, in block order.
std::vector<Found> extractsFromCaptions(const DocumentAST& ast);
// The items in found order with duplicates removed (a labelled caption wins over an unlabelled one).
std::vector<Found> uniqueFound(std::vector<Found> found);
// The extracts of the items, same order, with unique file names.
std::vector<Extract> extracts(const std::vector<Found>& found);
// table-3 gives Table 3; a key without "-" is its own label.
std::string displayLabel(std::string_view key);
// One label per page: the printed page label, or the page's number counted from 1.
std::vector<std::string> pageLabels(const platform::PDFDocument& document);
// The Markdown index of the written files: a heading and a table with a check column for doubtful tables.
std::string indexMarkdown(std::string_view documentTitle, const std::vector<Written>& written,
                          const std::vector<std::string>& pageLabels, const IndexLabels& labels);

// ---- steps

// The region with the caption beside it cut off: a caption below (or above) that the region runs into by more than
// 5 points takes the region's bottom (top) to 5 points past the caption, unless 8 points or less would remain.
Rect trimmedRegion(const Rect& region, const Rect& caption);
// Page, then top (higher first), then left, then keyed before keyless, then labelled caption first.
bool foundOrder(const Found& a, const Found& b);
std::vector<std::string> indexRow(std::size_t position, const Written& written,
                                  const std::vector<std::string>& pageLabels, const IndexLabels& labels);

}  // namespace quillar::FigureTableExtractor
