#include <gtest/gtest.h>

#include "Quillar/ink/StableBlockIDs.h"

namespace quillar {
namespace {

DocumentBlock block(std::string id, DocumentBlockKind kind, std::optional<std::string> text,
                    std::optional<std::string> sectionId = std::nullopt) {
    DocumentBlock b;
    b.id = std::move(id);
    b.kind = kind;
    b.text = std::move(text);
    b.sectionId = std::move(sectionId);
    return b;
}

DocumentOutlineNode node(std::string id, std::string title, std::vector<DocumentOutlineNode> children = {}) {
    DocumentOutlineNode n;
    n.id = std::move(id);
    n.title = std::move(title);
    n.children = std::move(children);
    return n;
}

const std::string longText = "A paragraph of text that runs well past forty characters in all";

// The expected digests are the first 16 digits of `printf '<key>' | sha256sum`.
TEST(AssignStableBlockIDs, IDsFollowKindTextAndOccurrence) {
    DocumentAST ast;
    ast.blocks = {block("p1", DocumentBlockKind::paragraph, longText),
                  block("p2", DocumentBlockKind::paragraph, longText),
                  block("s1", DocumentBlockKind::paragraph, std::string(39, 'x')),
                  block("s2", DocumentBlockKind::paragraph, std::string(39, 'x')),
                  block("e1", DocumentBlockKind::paragraph, std::nullopt)};
    ast.blocks[4].quads = {AnnotationPosition{{0, 10}, {10, 0}, 3}};
    ast.blocks[4].readingOrder = 7;
    DocumentAST out = assignStableBlockIDs(ast);
    ASSERT_EQ(out.blocks.size(), 5u);
    EXPECT_EQ(out.blocks[0].id, "b1:e9541b3f9a8f748b");
    EXPECT_EQ(out.blocks[1].id, "b1:e9541b3f9a8f748b#2");
    EXPECT_EQ(out.blocks[2].id.substr(out.blocks[2].id.size() - 2), "#1");  // under 40 characters
    EXPECT_EQ(out.blocks[3].id.substr(out.blocks[3].id.size() - 2), "#2");
    EXPECT_EQ(out.blocks[4].id, "b1:8ada42ede8a5e696#1");  // "paragraph\npage:3\norder:7"
    EXPECT_TRUE(out.blocks[0].fingerprint);                 // twelve words
    EXPECT_FALSE(out.blocks[4].fingerprint);
    EXPECT_TRUE(hasOccurrenceNumber(out.blocks[1].id));
    EXPECT_FALSE(hasOccurrenceNumber(out.blocks[0].id));
}

TEST(AssignStableBlockIDs, HeadingsKeyOnTheirParentPathAndReferencesFollow) {
    DocumentAST ast;
    // Two "Results" headings under different parents, each found by the heuristic (section "heuristic-<id>").
    ast.outline = {node("heuristic-h1", "Methods", {node("heuristic-h2", "Results")}),
                   node("heuristic-h3", "Analysis", {node("heuristic-h4", "Results")})};
    ast.outline[0].blockIds = {"h1", "p"};
    ast.blocks = {block("h1", DocumentBlockKind::heading, "Methods", "heuristic-h1"),
                  block("h2", DocumentBlockKind::heading, "Results", "heuristic-h2"),
                  block("h4", DocumentBlockKind::heading, "Results", "heuristic-h4"),
                  block("p", DocumentBlockKind::caption, longText, "heuristic-h2"),
                  block("f", DocumentBlockKind::figure, std::nullopt, "outline-9")};
    ast.blocks[4].captionBlockId = "p";
    ast.citationMentions = {DocumentCitationMention{{}, "p", "Fig. 1", DocumentCitationMention::Kind::caption}};
    DocumentAST out = assignStableBlockIDs(ast);

    EXPECT_EQ(out.blocks[1].id, "b1:dcf0598d3ba73f78#1");  // "heading\nmethods\nresults"
    EXPECT_EQ(out.blocks[2].id, "b1:ad07e929512c2763#1");  // "heading\nanalysis\nresults"
    EXPECT_EQ(out.blocks[1].sectionPath, (std::vector<std::string>{"methods", "results"}));
    EXPECT_EQ(out.blocks[3].sectionId, "heuristic-" + out.blocks[1].id);
    EXPECT_EQ(out.blocks[4].sectionId, "outline-9");  // not a heuristic section: unchanged
    EXPECT_TRUE(out.blocks[4].sectionPath.empty());
    EXPECT_EQ(out.blocks[4].captionBlockId, out.blocks[3].id);
    EXPECT_EQ(out.citationMentions[0].targetBlockId, out.blocks[3].id);
    EXPECT_EQ(out.outline[0].id, "heuristic-" + out.blocks[0].id);
    EXPECT_EQ(out.outline[0].children[0].id, "heuristic-" + out.blocks[1].id);
    EXPECT_EQ(out.outline[0].blockIds, (std::vector<std::string>{out.blocks[0].id, out.blocks[3].id}));
    EXPECT_EQ(out.outline[1].id, "heuristic-h3");  // no block had the id h3
}

}  // namespace
}  // namespace quillar
