#include <gtest/gtest.h>

#include "Quillar/ink/reading/ReadingInkColumn.h"
#include "Quillar/ink/reading/ReadingInkGeometry.h"

namespace quillar {
namespace {

ReadingBlock row(ReadingBlockKind kind, std::optional<std::string> text, std::optional<std::string> caption = {},
                 std::int64_t page = 4) {
    ReadingBlock r;
    r.kind = kind;
    r.text = std::move(text);
    r.captionText = std::move(caption);
    r.sourcePage = page;
    return r;
}

TEST(ReadingInkGeometry, RowContentKeys) {
    const std::string long130(130, 'x');
    struct Case {
        ReadingBlock row;
        std::string key;
    } cases[] = {
        {row(ReadingBlockKind::paragraph, "  Ink\tin \n the   margin "), "4|p|17|Ink in the margin"},
        {row(ReadingBlockKind::figure, "figure body", "Figure  1."), "4|fig|9|Figure 1."},
        {row(ReadingBlockKind::table, std::nullopt), "4|tbl|0|"},
        {row(ReadingBlockKind::heading(10), "Intro", {}, 0), "0|h10|5|Intro"},
        {row(ReadingBlockKind::heading(0), "Intro", {}, 2), "2|h0|5|Intro"},
        {row(ReadingBlockKind::displayEquation, "e\u0301=mc"), "4|eq|4|e\u0301=mc"},  // a grapheme is one character
        {row(ReadingBlockKind::reference, long130), "4|ref|130|" + std::string(120, 'x')},
        {row(ReadingBlockKind::translation, "a\u00a0b"), "4|tr|3|a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(rowContentKey(c.row), c.key) << c.key;
    EXPECT_EQ(readingInkBucketNumber(""), 0x4bf29ce484222325);
}

TEST(ReadingInkGeometry, BucketNumbersClearTheTopBitOnly) {
    int withTopBit = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        const std::string key(3, c);
        const std::uint64_t plain = fnv1a64(key);
        EXPECT_EQ(std::uint64_t(readingInkBucketNumber(key)), plain & ~(std::uint64_t(1) << 63)) << key;
        withTopBit += plain >> 63;
    }
    EXPECT_GT(withTopBit, 0) << "some keys exercise the cleared bit";
    EXPECT_EQ(readingRowBuckets("b1:x")[1], readingInkBucketNumber("b1:x\x1f" "2"));
}

TEST(ReadingInkGeometry, ColumnsAreEqualInWidthScaleAndEveryPageBox) {
    const ReadingInkColumn column{600, 1.25, {{1, Rect{0, 0, 612, 792}}, {2, Rect{0, 0, 612, 792}}}};
    ReadingInkColumn wider = column, scaled = column, boxed = column, fewer = column;
    wider.width = 601;
    scaled.scale = 1.5;
    boxed.pageBoxes[2] = Rect{0, 0, 595, 842};
    fewer.pageBoxes.erase(2);
    EXPECT_EQ(column, ReadingInkColumn(column));
    for (const auto& other : {wider, scaled, boxed, fewer}) EXPECT_NE(column, other);
}

}  // namespace
}  // namespace quillar
