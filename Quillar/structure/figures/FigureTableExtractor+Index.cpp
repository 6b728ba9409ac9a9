// The page labels of a paper and the Markdown index of an export.
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/notes/MarkdownWriter.h"
#include "Quillar/structure/figures/FigureTableExtractor.h"

namespace quillar::FigureTableExtractor {

namespace {

std::string pageLabel(std::int64_t pageIndex, const std::vector<std::string>& pageLabels) {
    if (pageIndex >= 0 && pageIndex < static_cast<std::int64_t>(pageLabels.size()))
        return pageLabels[static_cast<std::size_t>(pageIndex)];
    return std::to_string(pageIndex + 1);
}

// Empty for a sure table; the check text, with the grid's notes in parentheses, for a doubtful one.
std::string checkCell(const Written& written, const IndexLabels& labels) {
    if (!written.confidence || *written.confidence == TableGrid::Confidence::high) return {};
    std::string cell = labels.check;
    if (written.notes.empty()) return cell;
    cell += " (";
    for (std::size_t i = 0; i < written.notes.size(); ++i) cell += (i > 0 ? ", " : "") + written.notes[i];
    return cell + ")";
}

}  // namespace

std::vector<std::string> pageLabels(const platform::PDFDocument& document) {
    std::vector<std::string> labels;
    const std::size_t count = document.pageCount();
    labels.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        const auto label = document.page(index).label();
        const std::string trimmed = label ? trimmingWhitespaceAndNewlines(*label) : std::string();
        labels.push_back(trimmed.empty() ? std::to_string(index + 1) : trimmed);
    }
    return labels;
}

std::vector<std::string> indexRow(std::size_t position, const Written& written,
                                  const std::vector<std::string>& pageLabels, const IndexLabels& labels) {
    const std::string fileName = written.file.filename().string();
    return {std::to_string(position + 1),
            written.extract.label,
            pageLabel(written.extract.pageIndex, pageLabels),
            MarkdownWriter::link(fileName, fileName),
            written.extract.caption,
            checkCell(written, labels)};
}

std::string indexMarkdown(std::string_view documentTitle, const std::vector<Written>& written,
                          const std::vector<std::string>& pageLabels, const IndexLabels& labels) {
    const std::string title = trimmingWhitespaceAndNewlines(documentTitle);
    std::vector<std::vector<std::string>> rows;
    rows.reserve(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) rows.push_back(indexRow(i, written[i], pageLabels, labels));
    return MarkdownWriter::heading(1, title.empty() ? labels.title : title) +
           MarkdownWriter::table({"#", labels.label, labels.page, labels.file, labels.caption, labels.check}, rows);
}

}  // namespace quillar::FigureTableExtractor
