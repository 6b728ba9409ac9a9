// The text of a listing rebuilt from where its glyphs stand: rows top to bottom, blank lines for wide row gaps,
// indentation and inner spacing from x positions (on a character grid when the glyphs sit on one), dropped accents
// put back after their letters, and a map from each input line into the new text.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/LineMeasures.h"
#include "Quillar/structure/estimator/listings/Listings.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr std::int64_t maximumSpacesPerGap = 200;
constexpr int pitchTrials = 151;

// One non-white-space UTF-16 unit of an input line.
struct ListingGlyph {
    char16_t unit = 0;
    double x0 = 0, x1 = 0;
    double y = 0;
    std::size_t line = 0;
    std::int64_t sequence = 0;
    bool spaceBefore = false;
    bool isPlaced = false;
    bool mono = false;
    std::int64_t offset = 0;  // in the line's text
    std::u16string marks;     // dropped accents put back after the glyph

    double centre() const { return (x0 + x1) / 2; }
};

// Glyphs of one row without a wide gap between placed ones.
struct ListingWord {
    std::vector<std::size_t> glyphs;  // in x order
    std::int64_t placed = 0;
    double x0 = 0, x1 = 0;
    double width = 0;

    double centre() const { return (x0 + x1) / 2; }
};

struct GridFit {
    double pitch = 0;
    double phase = 0;
};

struct GlyphRow {
    double y = 0;
    std::vector<std::size_t> glyphs;
};

double median(std::vector<double> values) {
    stableSort(values, [](double a, double b) { return a < b; });
    return values[values.size() / 2];
}

std::int64_t floorInteger(double value) { return clampedInteger(std::floor(value)); }

double frac(double value) { return value - std::floor(value); }

// ---- step 1 and 2: glyphs and dropped accents

struct Glyphs {
    std::vector<ListingGlyph> all;
    std::vector<bool> lineHasPlaced;
    std::vector<std::int64_t> countOfLine;
};

Glyphs makeGlyphs(const std::vector<Line>& lines) {
    Glyphs glyphs;
    glyphs.lineHasPlaced.assign(lines.size(), false);
    glyphs.countOfLine.assign(lines.size(), 0);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const bool linedUp = line.unitsLineUp();
        bool pendingSpace = true;
        std::int64_t sequence = 0;
        const ListingGlyph* previous = nullptr;
        for (std::size_t k = 0; k < line.text.size(); ++k) {
            char16_t unit = line.text[k];
            if (isPageWhitespace(unit)) {
                pendingSpace = true;
                continue;
            }
            ListingGlyph glyph;
            glyph.unit = unit;
            glyph.line = li;
            glyph.sequence = sequence++;
            glyph.spaceBefore = pendingSpace;
            glyph.offset = std::int64_t(k);
            pendingSpace = false;
            if (linedUp && line.units[k].size > 0) {
                const auto& geometry = line.units[k];
                glyph.x0 = geometry.x0;
                glyph.x1 = std::max(geometry.x0, geometry.x1);
                glyph.y = geometry.y;
                glyph.mono = geometry.mono;
                glyph.isPlaced = true;
                glyphs.lineHasPlaced[li] = true;
            } else if (previous) {
                glyph.x0 = glyph.x1 = previous->x1;
                glyph.y = previous->y;
            } else {
                glyph.x0 = glyph.x1 = line.left();
                glyph.y = effectiveBaseline(line);
            }
            glyphs.all.push_back(std::move(glyph));
            previous = &glyphs.all.back();
            ++glyphs.countOfLine[li];
        }
    }
    return glyphs;
}

void attachDroppedAccents(const std::vector<Line>& lines, std::vector<ListingGlyph>& glyphs) {
    std::size_t lineStart = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < glyphs.size() && glyphs[lineEnd].line == li) ++lineEnd;
        for (const auto& dropped : lines[li].droppedGlyphs) {
            if (!dropped.isSetAccent || dropped.mark == 0) continue;
            const double size = dropped.size;
            const auto middle = dropped.middle;
            std::optional<std::size_t> best;
            double bestDistance = 0;
            for (std::size_t g = lineStart; g < lineEnd; ++g) {
                const auto& glyph = glyphs[g];
                if (!glyph.isPlaced || !isLetterUnit(glyph.unit)) continue;
                if (!(glyph.x0 - 0.05 * size <= middle.x && middle.x <= glyph.x1 + 0.05 * size)) continue;
                if (!(std::abs(middle.y - glyph.y) <= 0.6 * size)) continue;
                double distance = std::abs(glyph.centre() - middle.x);
                if (!best || distance < bestDistance) {
                    best = g;
                    bestDistance = distance;
                }
            }
            if (best) glyphs[*best].marks += char16_t(dropped.mark);
        }
        lineStart = lineEnd;
    }
}

// ---- step 3: rows

// Row ys created so far. Any two rows lie more than 0.7 × fs apart, so a y has at most one row within reach on each
// side: the ordered map finds it without visiting every row. A row without a comparable y (NaN) is never within
// reach of anything and stays out of the map.
class RowFinder {
public:
    explicit RowFinder(double reach) : reach_(reach) {}

    std::size_t count() const { return ys_.size(); }
    double y(std::size_t row) const { return ys_[row]; }

    // The row nearest to y within reach, the earlier row on ties.
    std::optional<std::size_t> nearest(double y) const {
        if (std::isnan(y)) return std::nullopt;
        std::optional<std::size_t> best;
        double bestDistance = 0;
        auto consider = [&](std::multimap<double, std::size_t>::const_iterator it) {
            double distance = std::abs(y - it->first);
            if (!(distance <= reach_)) return;
            if (!best || distance < bestDistance || (distance == bestDistance && it->second < *best)) {
                best = it->second;
                bestDistance = distance;
            }
        };
        auto above = byY_.lower_bound(y);
        for (auto it = above; it != byY_.end() && it->first == above->first; ++it) consider(it);
        if (above != byY_.begin()) {
            auto below = std::prev(above);
            for (auto it = byY_.lower_bound(below->first); it != above; ++it) consider(it);
        }
        return best;
    }

    std::size_t add(double y) {
        ys_.push_back(y);
        if (!std::isnan(y)) byY_.emplace(y, ys_.size() - 1);
        return ys_.size() - 1;
    }

private:
    double reach_;
    std::vector<double> ys_;
    std::multimap<double, std::size_t> byY_;
};

std::vector<GlyphRow> makeRows(const std::vector<Line>& lines, const Glyphs& glyphs, double fs) {
    RowFinder finder(0.7 * fs);
    std::vector<std::size_t> withBaseline;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        if (lines[li].baseline) withBaseline.push_back(li);
    }
    stableSort(withBaseline, [&](std::size_t a, std::size_t b) { return glyphs.countOfLine[a] > glyphs.countOfLine[b]; });
    for (std::size_t li : withBaseline) {
        double baseline = *lines[li].baseline;
        if (!finder.nearest(baseline)) finder.add(baseline);
    }
    std::vector<std::vector<std::size_t>> members(finder.count());
    for (std::size_t g = 0; g < glyphs.all.size(); ++g) {
        auto row = finder.nearest(glyphs.all[g].y);
        if (!row) {
            row = finder.add(glyphs.all[g].y);
            members.emplace_back();
        }
        members[*row].push_back(g);
    }
    std::vector<GlyphRow> rows;
    for (std::size_t r = 0; r < members.size(); ++r) {
        if (!members[r].empty()) rows.push_back({finder.y(r), std::move(members[r])});
    }
    stableSort(rows, [](const GlyphRow& a, const GlyphRow& b) { return a.y > b.y; });
    for (auto& row : rows) {
        stableSort(row.glyphs, [&](std::size_t a, std::size_t b) {
            return nearestInteger(glyphs.all[a].x0 * 20) < nearestInteger(glyphs.all[b].x0 * 20);
        });
    }
    return rows;
}

// ---- step 4: glyph statistics

struct GlyphStatistics {
    std::int64_t placed = 0;
    std::vector<double> monoWidths;  // sorted
    bool mostlyMono = false;
    std::optional<double> gridGap;  // m, when the centre gaps sit on a grid
    std::int64_t letterSpacedLines = 0;
};

std::optional<double> centreGapGrid(const std::vector<GlyphRow>& rows, const std::vector<ListingGlyph>& glyphs,
                                    double fs) {
    std::vector<double> gaps;
    for (const auto& row : rows) {
        const ListingGlyph* previous = nullptr;
        for (std::size_t g : row.glyphs) {
            if (!glyphs[g].isPlaced) continue;
            if (previous) {
                double d = glyphs[g].centre() - previous->centre();
                if (d > 0.01) gaps.push_back(d);
            }
            previous = &glyphs[g];
        }
    }
    if (gaps.size() < 8) return std::nullopt;
    std::vector<double> small;
    for (double gap : gaps) {
        if (gap <= fs) small.push_back(gap);
    }
    if (small.empty()) return std::nullopt;
    double m = median(small);
    if (!(m >= 0.3 * fs)) return std::nullopt;
    std::size_t multiples = 0;
    for (double gap : gaps) {
        std::int64_t r = nearestInteger(gap / m);
        if (r >= 1 && std::abs(gap - double(r) * m) <= 0.08 * double(r) * m) ++multiples;
    }
    if (double(multiples) >= 0.85 * double(gaps.size())) return m;
    return std::nullopt;
}

GlyphStatistics measureGlyphs(const std::vector<Line>& lines, const std::vector<GlyphRow>& rows,
                              const std::vector<ListingGlyph>& glyphs, double fs) {
    GlyphStatistics stats;
    for (const auto& glyph : glyphs) {
        if (!glyph.isPlaced) continue;
        ++stats.placed;
        if (glyph.mono) stats.monoWidths.push_back(glyph.x1 - glyph.x0);
    }
    stableSort(stats.monoWidths, [](double a, double b) { return a < b; });
    stats.mostlyMono = stats.placed >= 1 && stats.placed <= 2 * std::int64_t(stats.monoWidths.size());
    stats.gridGap = centreGapGrid(rows, glyphs, fs);
    for (const auto& line : lines) {
        if (isLetterSpaced(line.text)) ++stats.letterSpacedLines;
    }
    return stats;
}

std::optional<double> medianMonoWidth(const GlyphStatistics& stats) {
    if (stats.monoWidths.empty()) return std::nullopt;
    return stats.monoWidths[stats.monoWidths.size() / 2];
}

// ---- step 7: words

std::vector<ListingWord> rowWords(const GlyphRow& row, const std::vector<ListingGlyph>& glyphs, double threshold) {
    std::vector<ListingWord> words;
    const ListingGlyph* previousPlaced = nullptr;
    for (std::size_t g : row.glyphs) {
        const auto& glyph = glyphs[g];
        bool opens = words.empty() ||
                     (glyph.isPlaced && previousPlaced && glyph.x0 - previousPlaced->x1 >= threshold);
        if (opens) {
            ListingWord word;
            word.x0 = word.x1 = glyph.x0;
            words.push_back(std::move(word));
        }
        auto& word = words.back();
        word.glyphs.push_back(g);
        if (glyph.isPlaced) {
            if (word.placed == 0) {
                word.x0 = glyph.x0;
                word.x1 = glyph.x1;
            }
            ++word.placed;
            word.x1 = std::max(word.x1, glyph.x1);
            word.width += glyph.x1 - glyph.x0;
            previousPlaced = &glyph;
        }
    }
    return words;
}

// ---- step 9: the character grid

std::int64_t gridColumn(const ListingWord& word, double pitch, double phase) {
    double span = pitch * double(std::max<std::int64_t>(word.placed, 1)) / 2;
    return nearestInteger((word.centre() - span) / pitch - phase);
}

struct Window {
    std::size_t count = 0;
    double meanPhase = 0;
};

// The densest stretch of 0.3 on the circle of phases, the first start on ties.
Window densestWindow(std::vector<double> phases) {
    stableSort(phases, [](double a, double b) { return a < b; });
    const std::size_t n = phases.size();
    std::vector<double> circle(phases);
    for (double phase : phases) circle.push_back(phase + 1);
    Window best;
    std::size_t end = 0;
    for (std::size_t start = 0; start < n; ++start) {
        end = std::clamp(end, start + 1, start + n);
        while (end < start + n && circle[end] <= circle[start] + 0.3) ++end;
        std::size_t count = end - start;
        if (count > best.count) {
            double sum = 0;
            for (std::size_t k = start; k < end; ++k) sum += circle[k] - circle[start];
            best = {count, circle[start] + sum / double(count)};
        }
    }
    return best;
}

Window windowAtPitch(const std::vector<ListingWord>& words, double pitch) {
    std::vector<double> phases;
    phases.reserve(words.size());
    for (const auto& word : words) {
        double span = pitch * double(std::max<std::int64_t>(word.placed, 1)) / 2;
        phases.push_back(frac((word.centre() - span) / pitch));
    }
    return densestWindow(std::move(phases));
}

std::optional<GridFit> findGridPitch(const std::vector<ListingWord>& words, double estimate) {
    if (words.size() <= 11 || !(estimate > 0)) return std::nullopt;
    auto trialPitch = [&](std::size_t trial) { return estimate * (0.97 + 0.001 * double(trial)); };
    std::vector<Window> windows;
    std::size_t bestCount = 0;
    std::vector<std::size_t> bestTrials;
    for (std::size_t trial = 0; trial < pitchTrials; ++trial) {
        windows.push_back(windowAtPitch(words, trialPitch(trial)));
        if (windows.back().count > bestCount) {
            bestCount = windows.back().count;
            bestTrials.clear();
        }
        if (windows.back().count == bestCount) bestTrials.push_back(trial);
    }
    if (double(bestCount) < 0.6 * double(words.size()) || bestTrials.empty()) return std::nullopt;
    std::size_t runLength = 1;
    while (runLength < bestTrials.size() && bestTrials[runLength] == bestTrials[runLength - 1] + 1) ++runLength;
    std::size_t trial = bestTrials[runLength / 2];
    return GridFit{trialPitch(trial), windows[trial].meanPhase};
}

// ---- step 10 to 12: emitting

class ListingWriter {
public:
    ListingWriter(std::vector<ListingGlyph>& glyphs) : glyphs_(glyphs), outputOffsets_(glyphs.size(), 0) {}

    std::u16string& text() { return text_; }
    std::int64_t length() const { return std::int64_t(text_.size()); }
    std::int64_t outputOffset(std::size_t glyph) const { return outputOffsets_[glyph]; }

    void emit(std::size_t glyph, std::int64_t spaces) {
        if (spaces > 0) text_.append(std::size_t(std::min(spaces, maximumSpacesPerGap)), u' ');
        outputOffsets_[glyph] = length();
        text_ += glyphs_[glyph].unit;
        text_ += glyphs_[glyph].marks;
    }

    void breakRow(double gapInPitches) {
        text_ += u'\n';
        std::int64_t k = nearestInteger(gapInPitches);
        if (k >= 2) text_ += u'\n';
        if (k >= 3) text_ += u'\n';
    }

private:
    std::vector<ListingGlyph>& glyphs_;
    std::vector<std::int64_t> outputOffsets_;
    std::u16string text_;
};

struct Layout {
    double fs = 1;
    double minX = 0;
    double maxX = 0;
    double pitch = 0;
    double spaceWidth = 0;
    double smallestPlacedCentre = 0;
    bool gapGrid = false;
    std::optional<GridFit> grid;
    std::int64_t minColumn = 0;
};

void emitGlyphFlow(const GlyphRow& row, const std::vector<ListingGlyph>& glyphs, const Layout& layout,
                   ListingWriter& writer) {
    const double fs = layout.fs, spaceWidth = layout.spaceWidth;
    const ListingGlyph* reference = nullptr;
    const ListingGlyph* previous = nullptr;
    for (std::size_t g : row.glyphs) {
        const auto& glyph = glyphs[g];
        if (!reference) {
            writer.emit(g, std::max<std::int64_t>(0, nearestInteger((glyph.x0 - layout.minX) / spaceWidth)));
            reference = previous = &glyph;
            continue;
        }
        // Whether the text put white space right before this glyph is read against the glyph emitted just before
        // it; gaps are measured from the last placed glyph. Unplaced glyphs thus keep their line's own spacing.
        bool nextInLine = glyph.line == previous->line && glyph.sequence == previous->sequence + 1 &&
                          glyph.spaceBefore;
        previous = &glyph;
        std::int64_t spaces = 0;
        if (!glyph.isPlaced || !reference->isPlaced) {
            spaces = nextInLine ? 1 : 0;
        } else {
            double gap = glyph.x0 - reference->x1;
            if (nextInLine || gap > 0.2 * fs)
                spaces = gap >= 2.5 * spaceWidth ? std::max<std::int64_t>(1, nearestInteger(gap / spaceWidth)) : 1;
        }
        writer.emit(g, spaces);
        if (glyph.isPlaced) reference = &glyph;
    }
}

void emitOnGrid(const std::vector<ListingWord>& words, const Layout& layout, ListingWriter& writer) {
    std::int64_t cursor = 0;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const auto& word = words[w];
        std::int64_t column = gridColumn(word, layout.grid->pitch, layout.grid->phase) - layout.minColumn;
        std::int64_t spaces = w == 0 ? std::max<std::int64_t>(0, column) : std::max<std::int64_t>(1, column - cursor);
        for (std::size_t k = 0; k < word.glyphs.size(); ++k) writer.emit(word.glyphs[k], k == 0 ? spaces : 0);
        cursor += spaces + std::max<std::int64_t>(word.placed, 1);
    }
}

void emitByCentreGaps(const GlyphRow& row, const std::vector<ListingGlyph>& glyphs, const Layout& layout,
                      ListingWriter& writer) {
    const double p = layout.pitch;
    const ListingGlyph* reference = nullptr;
    for (std::size_t g : row.glyphs) {
        const auto& glyph = glyphs[g];
        if (!reference) {
            std::int64_t spaces =
                glyph.isPlaced ? std::max<std::int64_t>(0, nearestInteger((glyph.centre() - layout.smallestPlacedCentre) / p))
                               : 0;
            writer.emit(g, spaces);
            reference = &glyph;
        } else if (!glyph.isPlaced) {
            writer.emit(g, 0);
        } else {
            writer.emit(g, std::max<std::int64_t>(0, nearestInteger((glyph.centre() - reference->centre()) / p) - 1));
            reference = &glyph;
        }
    }
}

void emitByPitch(const std::vector<ListingWord>& words, const Layout& layout, ListingWriter& writer) {
    const double p = layout.pitch;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const auto& word = words[w];
        std::int64_t spaces = w == 0 ? std::max<std::int64_t>(0, nearestInteger((word.x0 - layout.minX) / p))
                                     : std::max<std::int64_t>(1, floorInteger((word.x0 - words[w - 1].x1 + 0.3 * p) / p));
        for (std::size_t k = 0; k < word.glyphs.size(); ++k) writer.emit(word.glyphs[k], k == 0 ? spaces : 0);
    }
}

double rowPitch(const std::vector<GlyphRow>& rows, double fs) {
    std::vector<double> differences;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        double d = rows[r - 1].y - rows[r].y;
        if (d > 0.5 * fs) differences.push_back(d);
    }
    return differences.size() >= 2 ? median(differences) : 1.2 * fs;
}

// The median gap between neighbouring placed glyphs of one line that the text separates by white space, when the
// text is not re-spaced from the geometry; else 0.3 × fs.
double flowSpaceWidth(const std::vector<ListingGlyph>& glyphs, bool isOnGrid, double fs) {
    std::vector<double> gaps;
    if (!isOnGrid) {
        for (std::size_t g = 1; g < glyphs.size(); ++g) {
            const auto &a = glyphs[g - 1], &b = glyphs[g];
            if (a.line != b.line || !a.isPlaced || !b.isPlaced || !b.spaceBefore) continue;
            double gap = b.x0 - a.x1;
            if (gap > 0.1 * fs && gap < fs) gaps.push_back(gap);
        }
    }
    return gaps.size() >= 3 ? median(gaps) : 0.3 * fs;
}

// The row's box, kept below the previous row's. When the least height would reach above the previous row, the box
// grows downwards instead, so that rows never overlap.
Rect rowRect(const GlyphRow& row, const std::vector<ListingGlyph>& glyphs, const Layout& layout,
             std::optional<double> previousBottom) {
    const double fs = layout.fs;
    double low = row.y, high = row.y;
    for (std::size_t g : row.glyphs) {
        if (!glyphs[g].isPlaced) continue;
        low = std::min(low, glyphs[g].y);
        high = std::max(high, glyphs[g].y);
    }
    double bottom = low - 0.3 * fs;
    double top = high + 0.9 * fs;
    if (previousBottom) top = std::min(top, *previousBottom);
    double height = std::max(0.6 * fs, top - bottom);
    if (previousBottom && bottom + height > *previousBottom) bottom = *previousBottom - height;
    return Rect(layout.minX, bottom, std::max(1.0, layout.maxX - layout.minX), height);
}

void mapLines(const std::vector<ListingGlyph>& glyphs, const ListingWriter& writer, ListingText& result) {
    const std::size_t lineCount = result.lineOffsets.size();
    std::vector<std::optional<std::size_t>> lastRecorded(lineCount);
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        const std::size_t li = glyphs[g].line;
        const std::int64_t o = writer.outputOffset(g);
        if (!lastRecorded[li]) {
            result.lineOffsets[li] = o;
            lastRecorded[li] = g;
            continue;
        }
        const std::int64_t lastOutput = writer.outputOffset(*lastRecorded[li]);
        if (o <= lastOutput) {
            result.lineIsExact[li] = false;
            continue;
        }
        std::int64_t outGap = o - lastOutput - 1;
        std::int64_t sourceGap = glyphs[g].offset - glyphs[*lastRecorded[li]].offset - 1;
        if (outGap > sourceGap) {
            std::int64_t first = lastOutput - result.lineOffsets[li] + 1;
            for (std::int64_t k = 0; k < outGap - sourceGap; ++k) result.lineInsertedSpaces[li].push_back(first + k);
        } else if (outGap < sourceGap) {
            result.lineIsExact[li] = false;
        }
        lastRecorded[li] = g;
    }
    for (std::size_t li = 0; li < lineCount; ++li) {
        if (lastRecorded[li])
            result.lineLengths[li] = writer.outputOffset(*lastRecorded[li]) - result.lineOffsets[li] + 1;
    }
}

// Steps 5 and 8: the word break threshold, and the pitch with the estimate handed to the grid search.
double wordBreakThreshold(const GlyphStatistics& stats, double fs) {
    if (stats.mostlyMono && medianMonoWidth(stats)) return std::min(0.75 * *medianMonoWidth(stats), 0.45 * fs);
    if (stats.gridGap) return std::min(0.75 * *stats.gridGap, 0.45 * fs);
    return 0.45 * fs;
}

std::pair<double, double> pitchAndEstimate(const std::vector<ListingWord>& words, const GlyphStatistics& stats,
                                           double fs) {
    double pitch = 0.6 * fs, estimate = 0.6 * fs;
    std::vector<double> advances;
    for (const auto& word : words) {
        if (word.placed <= 4) continue;
        double span = word.x1 - word.x0;
        advances.push_back((span + (span - word.width) / double(word.placed - 1)) / double(word.placed));
    }
    std::optional<double> medianAdvance;
    if (advances.size() >= 3) medianAdvance = median(advances);
    if (medianAdvance && *medianAdvance >= 0.3 * fs) {
        estimate = *medianAdvance;
        if (stats.mostlyMono || std::abs(estimate - 0.6 * fs) > 0.12 * 0.6 * fs) pitch = estimate;
    } else if (stats.mostlyMono && medianMonoWidth(stats) && *medianMonoWidth(stats) >= 0.3 * fs) {
        estimate = pitch = *medianMonoWidth(stats);
    }
    if (stats.gridGap) estimate = pitch = *stats.gridGap;
    return {pitch, estimate};
}

}  // namespace

double effectiveBaseline(const Line& line) { return line.baseline.value_or(line.bottom() + 0.25 * line.fontSize); }

bool isLetterSpaced(std::u16string_view text) {
    std::int64_t tokens = 0, single = 0, numeric = 0;
    for (auto token : whitespaceSeparatedWords(text)) {
        ++tokens;
        if (characterRanges(token).size() != 1) continue;
        ++single;
        if (isNumberCharacter(token)) ++numeric;
    }
    return tokens > 4 && double(single) >= 0.6 * double(tokens) && 2 * numeric < single;
}

ListingText listingText(const std::vector<Line>& lines) {
    ListingText result;
    result.lineOffsets.assign(lines.size(), 0);
    result.lineLengths.assign(lines.size(), 0);
    result.lineInsertedSpaces.assign(lines.size(), {});
    result.lineIsExact.assign(lines.size(), true);

    Glyphs glyphs = makeGlyphs(lines);
    if (glyphs.all.empty()) return ListingText{};
    attachDroppedAccents(lines, glyphs.all);
    const auto& all = glyphs.all;

    Layout layout;
    layout.fs = std::max(1.0, bodyFontSize(lines));
    const double fs = layout.fs;
    std::vector<GlyphRow> rows = makeRows(lines, glyphs, fs);
    GlyphStatistics stats = measureGlyphs(lines, rows, all, fs);
    layout.gapGrid = stats.gridGap.has_value();

    bool anyPlaced = std::find(glyphs.lineHasPlaced.begin(), glyphs.lineHasPlaced.end(), true) != glyphs.lineHasPlaced.end();
    result.isOnGrid = anyPlaced && (stats.mostlyMono || layout.gapGrid ||
                                    std::int64_t(lines.size()) <= 3 * stats.letterSpacedLines);

    std::vector<std::vector<ListingWord>> words(rows.size());
    if (result.isOnGrid) {
        const double threshold = wordBreakThreshold(stats, fs);
        std::vector<ListingWord> allWords;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            bool qualifies = std::all_of(rows[r].glyphs.begin(), rows[r].glyphs.end(),
                                         [&](std::size_t g) { return glyphs.lineHasPlaced[all[g].line]; });
            if (!qualifies) continue;
            words[r] = rowWords(rows[r], all, threshold);
            allWords.insert(allWords.end(), words[r].begin(), words[r].end());
        }
        auto [pitch, estimate] = pitchAndEstimate(allWords, stats, fs);
        layout.pitch = pitch;
        layout.grid = findGridPitch(allWords, estimate);
        if (layout.grid) {
            layout.pitch = layout.grid->pitch;
            layout.minColumn = std::numeric_limits<std::int64_t>::max();
            for (const auto& word : allWords)
                layout.minColumn = std::min(layout.minColumn, gridColumn(word, layout.grid->pitch, layout.grid->phase));
        }
    }

    layout.minX = std::numeric_limits<double>::infinity();
    layout.maxX = -std::numeric_limits<double>::infinity();
    layout.smallestPlacedCentre = std::numeric_limits<double>::infinity();
    for (const auto& glyph : all) {
        if (!glyph.isPlaced) continue;
        layout.minX = std::min(layout.minX, glyph.x0);
        layout.maxX = std::max(layout.maxX, glyph.x1);
        layout.smallestPlacedCentre = std::min(layout.smallestPlacedCentre, glyph.centre());
    }
    for (const auto& line : lines) {
        layout.minX = std::min(layout.minX, line.left());
        layout.maxX = std::max(layout.maxX, line.right());
    }
    layout.spaceWidth = flowSpaceWidth(all, result.isOnGrid, fs);
    const double pitchOfRows = rowPitch(rows, fs);

    ListingWriter writer(glyphs.all);
    std::optional<double> previousBottom;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) writer.breakRow((rows[r - 1].y - rows[r].y) / pitchOfRows);
        const std::int64_t start = writer.length();
        if (words[r].empty())
            emitGlyphFlow(rows[r], all, layout, writer);
        else if (layout.grid)
            emitOnGrid(words[r], layout, writer);
        else if (layout.gapGrid)
            emitByCentreGaps(rows[r], all, layout, writer);
        else
            emitByPitch(words[r], layout, writer);
        Rect rect = rowRect(rows[r], all, layout, previousBottom);
        previousBottom = rect.origin.y;
        result.rows.push_back({start, writer.length() - start, rect});
    }
    mapLines(all, writer, result);
    result.text = std::move(writer.text());
    return result;
}

}  // namespace quillar::DocumentStructureEstimator
