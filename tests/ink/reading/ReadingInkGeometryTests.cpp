#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quillar
