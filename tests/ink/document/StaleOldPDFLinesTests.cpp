// Old PDF lines of reading ink whose basis names a block of a stale structure table.
#include <gtest/gtest.h>

#include <limits>

#include "Quillar/ink/document/StaleOldPDFLines.h"

namespace quillar {
namespace {

using Table = StaleStructureStore::Table;
using PDFLine = InkPlacementResolver::PDFLine;
using Bucket = ReadingInkBasisCapture::Bucket;
using Lines = std::vector<PDFLine>;

Table::Line line(std::int64_t page, std::int64_t offset, std::int64_t length, std::int64_t pdfStart = 0) {
    return {.pageIndex = page, .pdfStartIndex = pdfStart, .utf16Length = length, .blockTextOffset = offset};
}
Table::Block block(std::string id, std::optional<std::string> text, std::vector<Table::Line> lines) {
    Table::Block b;
    b.id = std::move(id);
    b.text = std::move(text);
    b.lineMap = std::move(lines);
    return b;
}
Table table(std::int64_t estimator, std::vector<Table::Block> blocks, std::optional<std::string> origin = {}) {
    Table t;
    t.estimatorVersion = estimator;
    t.blocks = std::move(blocks);
    t.origin = std::move(origin);
    return t;
}
ReadingInkBasis basis(std::optional<std::int64_t> estimator, std::optional<std::string> blockID,
                      std::optional<std::string> text, ReadingInkBasis::Source source = ReadingInkBasis::Source::staleAST()) {
    ReadingInkBasis b;
    b.source = std::move(source);
    b.estimator = estimator;
    b.blockID = std::move(blockID);
    b.text = std::move(text);
    return b;
}
PDFLine mapped(const Table::Line& l) {
    return {.page = l.pageIndex, .pdfStart = l.pdfStartIndex, .length = l.utf16Length, .offset = l.blockTextOffset,
            .insertedSpaces = l.insertedSpaces.value_or(std::vector<std::int64_t>{})};
}
std::optional<Lines> linesOf(const std::vector<Table>& tables, const ReadingInkBasis& b) {
    auto result = StaleOldPDFLines::staleOldPDFLines({Bucket{.bucket = 1, .basis = b}}, {}, tables);
    if (auto found = result.find(1); found != result.end()) return found->second;
    return std::nullopt;
}

const std::string alphaBeta = "alpha\nbeta ";  // two lines, the second with a trailing space

TEST(StaleOldPDFLines, OnlyStaleBasesBeforeEstimator12WithTheBlocksTextGiveLines) {
    Table::Line first = line(0, 0, 5, 10);
    first.insertedSpaces = std::vector<std::int64_t>{2};
    const std::vector<Table> tables{table(10, {block("b", alphaBeta, {first, line(0, 6, 5, 16)}),
                                               block("untexted", std::nullopt, {line(1, 0, 3)})})};
    const Lines both{mapped(first), mapped(line(0, 6, 5, 16))};
    struct Case {
        const char* name;
        ReadingInkBasis basis;
        std::optional<Lines> expected;
    } cases[] = {
        {"stale block with its text", basis(10, "b", alphaBeta), both},
        {"written", basis(10, "b", alphaBeta, ReadingInkBasis::Source::written()), std::nullopt},
        {"estimator 12", basis(12, "b", alphaBeta), std::nullopt},
        {"no estimator", basis(std::nullopt, "b", alphaBeta), std::nullopt},
        {"no block id", basis(10, std::nullopt, alphaBeta), std::nullopt},
        {"block not found", basis(10, "c", alphaBeta), std::nullopt},
        {"other estimator, no replay table", basis(9, "b", alphaBeta), std::nullopt},
        {"text differs", basis(10, "b", "alpha"), std::nullopt},
        {"basis without text", basis(10, "b", std::nullopt), std::nullopt},
        {"both texts absent", basis(10, "untexted", std::nullopt), Lines{mapped(line(1, 0, 3))}},
    };
    for (const auto& c : cases) EXPECT_EQ(linesOf(tables, c.basis), c.expected) << c.name;
}

TEST(StaleOldPDFLines, TheCapturedBasisGoesBeforeTheBucketsOwnAndBucketsWithoutOneAreSkipped) {
    const std::vector<Table> tables{table(10, {block("b", alphaBeta, {line(0, 0, 5)})})};
    const ReadingInkBasis good = basis(10, "b", alphaBeta);
    const ReadingInkBasis bad = basis(10, "b", alphaBeta, ReadingInkBasis::Source::written());
    const auto result = StaleOldPDFLines::staleOldPDFLines(
        {Bucket{.bucket = 1, .basis = bad}, Bucket{.bucket = 2, .basis = good}, Bucket{.bucket = 3}, Bucket{.bucket = 4}}, {{1, good}, {2, bad}, {4, good}},
        tables);
    EXPECT_EQ(result.size(), 2u);
    EXPECT_TRUE(result.contains(1));
    EXPECT_TRUE(result.contains(4));
}

TEST(StaleOldPDFLines, TablesOfTheBasisEstimatorComeFirstThenReplayTablesBefore12) {
    const auto b = [](std::int64_t page) { return block("b", alphaBeta, {line(page, 0, 5)}); };
    const std::vector<Table> tables{table(9, {b(1)}, "replay"), table(10, {b(2)}), table(10, {b(3)}),
                                    table(12, {b(4)}, "replay")};
    EXPECT_EQ(linesOf(tables, basis(10, "b", alphaBeta)), Lines{mapped(line(2, 0, 5))}) << "the earlier of two";
    EXPECT_EQ(linesOf(tables, basis(8, "b", alphaBeta)), Lines{mapped(line(1, 0, 5))}) << "the replay table";
    EXPECT_EQ(linesOf({tables[3]}, basis(8, "b", alphaBeta)), std::nullopt) << "a replay of estimator 12";
}

TEST(StaleOldPDFLines, ReplayTablesKeepOnlyLinesUniqueOnTheBlocksPages) {
    // Block b on page 3: "alpha" also occurs on page 3 in block c (dropped); "beta" occurs elsewhere only on page 5
    // (kept). Block d spans pages 3 and 5: its "gamma" on page 3 meets the "gamma" of page 5 (dropped).
    const std::string d = "gamma delta";
    const std::vector<Table::Block> blocks{
        block("b", alphaBeta, {line(3, 0, 5), line(3, 6, 5)}),
        block("c", "alpha", {line(3, 0, 5)}),
        block("f", " beta", {line(5, 0, 5)}),
        block("e", "gamma", {line(5, 0, 5)}),
        block("d", d, {line(3, 0, 5), line(5, 6, 5)}),
    };
    const std::vector<Table> replay{table(9, blocks, "replay")};
    EXPECT_EQ(linesOf(replay, basis(9, "b", alphaBeta)), Lines{mapped(line(3, 6, 5))});
    EXPECT_EQ(linesOf(replay, basis(9, "d", d)), Lines{mapped(line(5, 6, 5))});
    EXPECT_EQ(linesOf({table(9, blocks)}, basis(9, "b", alphaBeta)),
              (Lines{mapped(line(3, 0, 5)), mapped(line(3, 6, 5))}))
        << "other tables keep every line";

    const auto counts = StaleOldPDFLines::staleLineCounts(replay[0]);
    EXPECT_EQ(counts.at(LineKey{3, "alpha"}), 2);
    EXPECT_EQ(counts.at(LineKey{3, "beta"}), 1);
    EXPECT_EQ(counts.at(LineKey{5, "beta"}), 1) << "trimmed";
    EXPECT_EQ(counts.at(LineKey{5, "gamma"}), 1);
}

TEST(StaleOldPDFLines, BadRangesAreDroppedOnlyInReplayTables) {
    constexpr auto huge = std::numeric_limits<std::int64_t>::max();
    const std::vector<Table::Line> bad{line(0, 6, 6), line(0, 0, 0), line(0, -1, 3), line(0, huge, huge),
                                       line(0, 2, huge), line(0, huge, 1)};
    const std::vector<Table::Line> withGood = [&] {
        auto lines = bad;
        lines.push_back(line(0, 6, 5));
        return lines;
    }();
    EXPECT_EQ(linesOf({table(9, {block("b", alphaBeta, withGood)}, "replay")}, basis(9, "b", alphaBeta)),
              Lines{mapped(line(0, 6, 5))});
    EXPECT_EQ(linesOf({table(9, {block("b", alphaBeta, bad)}, "replay")}, basis(9, "b", alphaBeta)), Lines{})
        << "every line dropped still maps the bucket";

    Lines unchanged;
    for (const auto& l : bad) unchanged.push_back(mapped(l));
    EXPECT_EQ(linesOf({table(9, {block("b", alphaBeta, bad)})}, basis(9, "b", alphaBeta)), unchanged);
    EXPECT_EQ(StaleOldPDFLines::lineText(block("b", alphaBeta, {}), line(0, 6, 5)), "beta");
}

TEST(StaleOldPDFLines, ABlockWithoutLinesGivesNoEntry) {
    const std::vector<Table> tables{table(10, {block("b", alphaBeta, {})})};
    EXPECT_EQ(linesOf(tables, basis(10, "b", alphaBeta)), std::nullopt);
}

}  // namespace
}  // namespace quillar
