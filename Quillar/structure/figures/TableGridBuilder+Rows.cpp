// Rows from the ruled bands or from the lines, the header rows, and the grade.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "Quillar/structure/figures/TableGridBuilder.h"

namespace quillar::TableGridBuilder {

namespace {

using Confidence = TableGrid::Confidence;

// Whether a horizontal rule lies in the gap between an upper and a lower line.
bool isRuledGap(const Layout& layout, std::size_t upper, std::size_t lower) {
    const double from = layout.bottoms[upper] - 0.5, to = layout.tops[lower] + 0.5;
    return std::any_of(layout.horizontals.begin(), layout.horizontals.end(),
                       [&](double y) { return from > y && y > to; });
}

// The next text of a column added to what it holds: a word broken by a hyphen is joined, anything else follows a
// space.
void joinInto(std::string& column, const std::string& text) {
    if (column.empty()) {
        column = text;
    } else if (!text.empty()) {
        // The hyphen is one byte, so two bytes mean at least one character before it.
        if (column.back() == '-' && column.size() >= 2) {
            column.pop_back();
            column += text;
        } else {
            column += ' ';
            column += text;
        }
    }
}

std::vector<std::string> cellTexts(const std::vector<Cell>& cells) {
    std::vector<std::string> texts;
    texts.reserve(cells.size());
    for (const auto& cell : cells) texts.push_back(cell.text);
    return texts;
}

bool isMostlyBold(const Line& line) {
    const auto bold = std::count_if(line.begin(), line.end(), [](const Fragment& f) { return f.bold; });
    return !line.empty() && bold * 5 >= static_cast<std::ptrdiff_t>(line.size()) * 3;
}

// Whether a line reads as the continuation of the row above it (wrapped text in a few columns).
bool continuesRow(const std::vector<std::string>& texts, const std::vector<std::string>& previous,
                  std::size_t columns) {
    std::vector<std::size_t> filled;
    for (std::size_t c = 0; c < texts.size(); ++c)
        if (!texts[c].empty()) filled.push_back(c);
    if (filled.empty()) return false;
    if (columns <= 2 ? filled.size() != 1 : filled.size() > columns / 3) return false;
    return std::all_of(filled.begin(), filled.end(), [&](std::size_t c) {
        return isTextual(texts[c]) && (c >= previous.size() || previous[c].empty() || isTextual(previous[c]));
    });
}

std::size_t filledCells(const std::vector<std::string>& row) {
    return static_cast<std::size_t>(std::count_if(row.begin(), row.end(), [](const auto& t) { return !t.empty(); }));
}

// The most frequent number of filled cells among the rows, the larger one on a tie.
std::optional<std::size_t> typicalWidth(const std::vector<std::vector<std::string>>& rows, std::size_t from) {
    std::map<std::size_t, std::size_t> frequency;
    for (std::size_t r = from; r < rows.size(); ++r) ++frequency[filledCells(rows[r])];
    std::optional<std::size_t> typical;
    std::size_t best = 0;
    for (const auto& [width, count] : frequency) {
        if (count >= best) {
            best = count;
            typical = width;
        }
    }
    return typical;
}

}  // namespace

bool prefersRuledRows(const Layout& layout, const std::vector<std::size_t>& kept) {
    if (kept.size() < 2 || layout.horizontals.size() < 2) return false;
    std::size_t ruled = 0;
    for (std::size_t p = 1; p < kept.size(); ++p)
        if (isRuledGap(layout, kept[p - 1], kept[p])) ++ruled;
    return static_cast<double>(ruled) >= 0.6 * static_cast<double>(kept.size() - 1);
}

Rows rowsFromRules(const Layout& layout, const std::vector<std::size_t>& kept,
                   const std::vector<std::vector<Cell>>& lineCells, std::size_t columns, Notes& notes) {
    std::vector<double> boundaries{std::numeric_limits<double>::infinity()};
    boundaries.insert(boundaries.end(), layout.horizontals.begin(), layout.horizontals.end());
    boundaries.push_back(-std::numeric_limits<double>::infinity());
    Rows result;
    for (std::size_t band = 0; band + 1 < boundaries.size(); ++band) {
        const double upper = boundaries[band], lower = boundaries[band + 1];
        std::optional<std::vector<std::string>> row;
        for (std::size_t p = 0; p < kept.size(); ++p) {
            const double centre = (layout.tops[kept[p]] + layout.bottoms[kept[p]]) / 2;
            if (!(lower < centre && centre < upper)) continue;
            if (!row) row.emplace(columns);
            for (std::size_t c = 0; c < columns && c < lineCells[p].size(); ++c) joinInto((*row)[c], lineCells[p][c].text);
        }
        if (row) result.rows.push_back(std::move(*row));
    }
    notes.push_back("rows from rules");
    result.headerRows = result.rows.size() > 1 ? 1 : 0;
    return result;
}

Rows rowsFromLines(const Layout& layout, const std::vector<std::size_t>& kept,
                   const std::vector<std::vector<Cell>>& lineCells, std::size_t columns) {
    const auto headerLines = static_cast<std::size_t>(headerLinesAboveRule(layout, kept));
    Rows result;
    std::vector<bool> isHeader;
    for (std::size_t p = 0; p < kept.size(); ++p) {
        std::vector<std::string> texts = cellTexts(lineCells[p]);
        const bool ruledAbove = p > 0 && isRuledGap(layout, kept[p - 1], kept[p]);
        const bool continues = !result.rows.empty() && p >= headerLines && !isHeader.back() && !ruledAbove &&
                               continuesRow(texts, result.rows.back(), columns);
        if (continues) {
            auto& row = result.rows.back();
            for (std::size_t c = 0; c < texts.size() && c < row.size(); ++c) joinInto(row[c], texts[c]);
        } else {
            result.rows.push_back(std::move(texts));
            isHeader.push_back(p < headerLines);
        }
    }
    result.headerRows = std::count(isHeader.begin(), isHeader.end(), true);
    if (result.headerRows == 0) result.headerRows = boldHeaderLines(layout, kept, result.rows.size());
    return result;
}

std::int64_t headerLinesAboveRule(const Layout& layout, const std::vector<std::size_t>& kept) {
    if (layout.interiorRules.empty()) return 0;
    const double y = layout.interiorRules.front();
    const auto above = static_cast<std::size_t>(
        std::count_if(kept.begin(), kept.end(), [&](std::size_t i) { return layout.bottoms[i] > y - 0.5; }));
    return above >= 1 && above < kept.size() ? static_cast<std::int64_t>(above) : 0;
}

std::int64_t boldHeaderLines(const Layout& layout, const std::vector<std::size_t>& kept, std::size_t rowCount) {
    if (rowCount < 2) return 0;
    std::size_t bold = 0;
    while (bold < kept.size() && isMostlyBold(layout.lines[kept[bold]])) ++bold;
    return bold >= 1 && bold < rowCount ? static_cast<std::int64_t>(bold) : 1;
}

Confidence assess(const std::vector<std::vector<std::string>>& rows, std::int64_t headerRows, std::size_t columns,
                  const std::vector<std::vector<Cell>>& lineCells, bool rotated, Notes& notes) {
    const std::size_t total = columns * rows.size();
    std::size_t filled = 0;
    for (const auto& row : rows) filled += filledCells(row);
    const double fill = total > 0 ? static_cast<double>(filled) / static_cast<double>(total) : 0;
    const auto firstBody = static_cast<std::size_t>(std::clamp<std::int64_t>(headerRows, 0, std::int64_t(rows.size())));
    const std::size_t bodyRows = rows.size() - firstBody;
    std::size_t sparse = 0;
    for (std::size_t r = firstBody; r < rows.size(); ++r)
        if (filledCells(rows[r]) < 2) ++sparse;
    std::size_t collisions = 0;
    for (const auto& line : lineCells)
        for (const auto& cell : line)
            if (cell.pieces > 1) ++collisions;
    const auto typical = typicalWidth(rows, firstBody);

    Confidence grade = Confidence::high;
    if (columns < 2) {
        notes.push_back("one column");
        grade = Confidence::low;
    }
    if (bodyRows == 0) {
        notes.push_back("no body rows");
        grade = Confidence::low;
    }
    if (fill < 0.5) {
        notes.push_back("cells mostly empty");
        grade = Confidence::low;
    } else if (fill < 0.75) {
        notes.push_back("many empty cells");
        grade = atLeast(grade, Confidence::medium);
    }
    if (bodyRows > 0 && 0.3 * static_cast<double>(bodyRows) < static_cast<double>(sparse)) {
        notes.push_back("sparse rows");
        grade = atLeast(grade, Confidence::medium);
    }
    if (total >= 1 && static_cast<double>(collisions) > 0.2 * static_cast<double>(total)) {
        notes.push_back("words collide in cells");
        grade = atLeast(grade, Confidence::medium);
    }
    if (typical && *typical != columns && bodyRows >= 3) {
        notes.push_back("column count uncertain");
        grade = atLeast(grade, Confidence::medium);
    }
    if (rotated) {
        notes.push_back("rotated");
        grade = Confidence::low;
    }
    return grade;
}

}  // namespace quillar::TableGridBuilder
