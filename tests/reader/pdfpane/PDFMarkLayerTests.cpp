// The mark layer: snapshots that never change under a reader, a revision per change, hidden names, and a look chosen
// when marks are drawn.
#include <gtest/gtest.h>

#include "Quillar/reader/pdfpane/marks/PDFMarkLayer.h"

using namespace quillar;

namespace {

PDFMark mark(const std::string& name, int page, platform::RGBAColor fill = {1, 0.9, 0, 0.35}) {
    return {name, page, Rect(72, 600, 200, 14), fill, std::nullopt, true};
}

}  // namespace

TEST(PDFMarkLayer, SwapsImmutableSnapshotsWithARisingRevision) {
    PDFMarkLayer layer;
    int heard = 0;
    std::uint64_t revisionHeard = 0;
    // An observer may read the layer: it is told outside the lock.
    const auto id = layer.observe([&] {
        ++heard;
        revisionHeard = layer.revision();
    });
    const auto empty = layer.snapshot();
    layer.setMarks({mark("a", 0), mark("b", 1), mark("c", 0)});
    EXPECT_TRUE(empty->marks().empty());
    const auto first = layer.snapshot();
    EXPECT_EQ(first->revision(), 1u);
    EXPECT_EQ(revisionHeard, 1u);
    ASSERT_EQ(first->shownMarks(0).size(), 2u);
    EXPECT_EQ(first->shownMarks(0)[1]->name, "c");
    EXPECT_TRUE(first->shownMarks(5).empty());

    layer.setHiddenMarkNames({"a"});
    EXPECT_EQ(first->shownMarks(0).size(), 2u);  // the reader's snapshot stays as it was
    const auto hidden = layer.snapshot();
    EXPECT_EQ(hidden->revision(), 2u);
    ASSERT_EQ(hidden->shownMarks(0).size(), 1u);
    EXPECT_EQ(hidden->shownMarks(0)[0]->name, "c");

    layer.stopObserving(id);
    layer.setMarks({});
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(layer.revision(), 3u);
}

TEST(PDFMarkLayer, ALookSetLaterRestylesTheMarksAlreadyThere) {
    PDFMarkLayer layer;
    layer.setMarks({mark("a", 0)});
    const auto plain = layer.snapshot();
    const PDFMark& a = plain->marks()[0];
    EXPECT_EQ(plain->appearance(a, PDFPageAppearance::dark).fill.red, 1);  // its own fill by default

    layer.setLook([](const PDFMark& m, PDFPageAppearance pages) {
        if (pages == PDFPageAppearance::light) return PDFMarkAppearance{m.fill, m.border};
        return PDFMarkAppearance{{0.3, 0.3, 0, 0.4}, PDFMarkBorder{{1, 1, 1, 1}, 2}};
    });
    const auto styled = layer.snapshot();
    EXPECT_GT(styled->revision(), plain->revision());
    const auto dark = styled->appearance(styled->marks()[0], PDFPageAppearance::dark);
    EXPECT_EQ(dark.fill.red, 0.3);
    ASSERT_TRUE(dark.border);
    EXPECT_EQ(dark.border->width, 2);
    EXPECT_EQ(styled->appearance(styled->marks()[0], PDFPageAppearance::light).fill.red, 1);

    layer.setLook({});
    EXPECT_EQ(layer.snapshot()->appearance(a, PDFPageAppearance::dark).fill.red, 1);
}
