// Which citation mention a click in the view lands on, and which paragraph block lies under a point.
#include <gtest/gtest.h>

#include "Quillar/reader/pdfview/citations/CitationMentionHit.h"

using namespace quillar;

namespace {

DocumentBlock block(std::string id, DocumentBlockKind kind, std::optional<std::string> text,
                    std::vector<AnnotationPosition> quads) {
    DocumentBlock b;
    b.id = std::move(id);
    b.kind = kind;
    b.text = std::move(text);
    b.quads = std::move(quads);
    return b;
}

}  // namespace

TEST(CitationMentionHit, TheRectangleGrowsSixAcrossAndEightUpAndDown) {
    const std::vector<Rect> rects{Rect(100, 500, 40, 10)};  // view space, y down
    const struct {
        Point point;
        bool hits;
    } cases[] = {
        {{120, 493}, true},   // 7 above
        {{120, 491}, false},  // 9 above
        {{120, 517}, true},   // 7 below
        {{95, 505}, true},    // 5 beside
        {{93, 505}, false},   // 7 beside
        {{145, 505}, true},
        {{147, 505}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CitationMentionHit::find(rects, c.point).has_value(), c.hits) << c.point.x << "," << c.point.y;
}

TEST(CitationMentionHit, TheSmallerMentionWinsWhateverItsPlaceInTheList) {
    EXPECT_EQ(CitationMentionHit::find({Rect(100, 500, 80, 12), Rect(110, 502, 20, 8)}, {120, 505}), 1u);
    EXPECT_EQ(CitationMentionHit::find({Rect(110, 502, 20, 8), Rect(100, 500, 80, 12)}, {120, 505}), 0u);
    EXPECT_EQ(CitationMentionHit::find({Rect(110, 502, 20, 8), Rect(110, 502, 20, 8)}, {120, 505}), 0u) << "a tie";
}

TEST(CitationMentionHit, TheParagraphUnderAPointIsTheFirstWithTextAndALineThere) {
    DocumentAST ast;
    ast.blocks = {
        block("heading", DocumentBlockKind::heading, "Intro", {AnnotationPosition::fromRect(Rect(50, 600, 300, 20), 1)}),
        block("blank", DocumentBlockKind::paragraph, " \n", {AnnotationPosition::fromRect(Rect(50, 600, 300, 20), 1)}),
        block("p1", DocumentBlockKind::paragraph, "First paragraph.",
              {AnnotationPosition::fromRect(Rect(50, 580, 300, 12), 1),
               AnnotationPosition::fromRect(Rect(50, 600, 300, 12), 2)}),
        block("p2", DocumentBlockKind::paragraph, "Second.", {AnnotationPosition::fromRect(Rect(50, 600, 300, 20), 1)}),
    };
    EXPECT_EQ(paragraphBlockAt(ast, 0, {100, 610}), (ParagraphBlockHit{"p2", "Second."}));
    EXPECT_EQ(paragraphBlockAt(ast, 0, {100, 593}), (ParagraphBlockHit{"p1", "First paragraph."})) << "2 points slack";
    EXPECT_EQ(paragraphBlockAt(ast, 1, {100, 605}), (ParagraphBlockHit{"p1", "First paragraph."}));
    EXPECT_FALSE(paragraphBlockAt(ast, 0, {100, 400}));
    EXPECT_FALSE(paragraphBlockAt(ast, 2, {100, 605}));
}
