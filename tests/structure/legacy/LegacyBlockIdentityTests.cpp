#include <gtest/gtest.h>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/ink/StableBlockIDs.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/BlockIdentity.h"

namespace quillar::ShippedStructure11 {
namespace {

TEST(LegacyNormalizedBlockText, FoldsAsVersionElevenDid) {
    const std::string long80 = std::string(77, 'a') + " 12";  // 80 characters
    const std::string long81 = std::string(78, 'a') + " 12";  // 81 characters
    struct Case {
        std::string input, normalized;
    } cases[] = {
        {"x\u00B2", "x"},  // the superscript goes before NFKC could make it a digit
        {"\uFF21\uFF11 word\u00B9", "a1 word"},
        {"multi- level", "multilevel"},
        {"multi- Level", "multilevel"},  // lower-cased before the join
        {"multi - level", "multi - level"},
        {"multi-  level", "multi- level"},
        {"\u201CQuoted\u201D \u2018it\u2019 \u2013 \u2014 \u2026", "\"quoted\" 'it' - - ..."},
        {"as shown [1, 2-3]  [12] here", "as shown here"},
        {"as (Smith et al., 2019a) said", "as said"},
        {"as (no year) said", "as (no year) said"},
        {"  spaced\t\nout  ", "spaced out"},
        {long80, long80},
        {long81, std::string(78, 'a')},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizedBlockText(std::string_view(c.input)), c.normalized) << c.input;
}

DocumentBlock block(std::string id, DocumentBlockKind kind, std::optional<std::string> text,
                    std::optional<std::string> sectionId = std::nullopt, std::int64_t order = 0) {
    DocumentBlock b;
    b.id = std::move(id);
    b.kind = kind;
    b.text = std::move(text);
    b.sectionId = std::move(sectionId);
    b.readingOrder = order;
    return b;
}

DocumentOutlineNode node(std::string id, std::string title, std::vector<DocumentOutlineNode> children = {},
                         std::vector<std::string> blockIds = {}) {
    return {std::move(id), std::move(title), 0, std::nullopt, std::move(children), std::move(blockIds)};
}

const std::string longText = "A paragraph of exactly forty characters.";  // 40: the shortest that may stay bare

TEST(LegacyBlockIdentity, ShortTextsAndRepeatsCarryOccurrenceNumbers) {
    const std::string text39(39, 'q');
    DocumentAST ast;
    ast.blocks = {block("block-0", DocumentBlockKind::paragraph, longText),
                  block("block-1", DocumentBlockKind::paragraph, longText),
                  block("block-2", DocumentBlockKind::paragraph, text39),
                  block("block-3", DocumentBlockKind::paragraph, std::string(40, 'q'))};
    auto out = assignBlockIdentities(ast);
    static const Regex bare{u"^b1:[0-9a-f]{16}$"};
    ASSERT_TRUE(bare.hasMatch(utf16(out.blocks[0].id))) << out.blocks[0].id;
    EXPECT_EQ(out.blocks[1].id, out.blocks[0].id + "#2");
    EXPECT_EQ(out.blocks[2].id, "b1:" + sha256Hex16("paragraph\n" + text39) + "#1");
    EXPECT_TRUE(bare.hasMatch(utf16(out.blocks[3].id)));
}

TEST(LegacyBlockIdentity, EmptyBlockIsNamedByItsPlace) {
    DocumentAST ast;
    ast.blocks = {block("block-0", DocumentBlockKind::figure, std::nullopt, std::nullopt, 7)};
    auto out = assignBlockIdentities(ast);
    EXPECT_EQ(out.blocks[0].id, "b1:" + sha256Hex16("figure\npage:0\norder:7") + "#1");
    EXPECT_FALSE(out.blocks[0].fingerprint);

    ast.blocks[0].quads = {AnnotationPosition{{0, 10}, {5, 0}, 4}};
    EXPECT_EQ(assignBlockIdentities(ast).blocks[0].id, "b1:" + sha256Hex16("figure\npage:4\norder:7") + "#1");
}

TEST(LegacyBlockIdentity, HeadingIdsDependOnTheParentPathAndRewriteReferences) {
    DocumentAST ast;
    ast.outline = {node("outline-1", "Methods", {node("heuristic-block-1", "Results")}),
                   node("outline-2", "Appendix", {node("heuristic-block-2", "Results")}, {"block-3"})};
    const std::string title = "Results of a long enough heading title";  // 38: gets #1
    ast.blocks = {block("block-0", DocumentBlockKind::heading, "Lonely", "nowhere"),
                  block("block-1", DocumentBlockKind::heading, title, "heuristic-block-1"),
                  block("block-2", DocumentBlockKind::heading, title, "heuristic-block-2"),
                  block("block-3", DocumentBlockKind::paragraph, longText, "heuristic-block-2")};
    ast.blocks[3].sectionPath = {"stale"};
    ast.blocks[0].captionBlockId = "block-3";
    ast.citationMentions = {DocumentCitationMention{{}, "block-3", "Fig. 1", DocumentCitationMention::Kind::caption},
                            DocumentCitationMention{{}, "elsewhere", "[2]", DocumentCitationMention::Kind::reference}};
    auto out = assignBlockIdentities(ast);

    EXPECT_EQ(out.blocks[0].id, "b1:" + sha256Hex16("heading\n\nlonely") + "#1");
    EXPECT_TRUE(out.blocks[0].sectionPath.empty());
    EXPECT_EQ(out.blocks[1].id, "b1:" + sha256Hex16("heading\nmethods\nresults of a long enough heading title") + "#1");
    EXPECT_NE(out.blocks[1].id, out.blocks[2].id);
    EXPECT_EQ(out.blocks[1].sectionPath, (std::vector<std::string>{"methods", "results"}));
    EXPECT_EQ(out.blocks[3].sectionPath, (std::vector<std::string>{"appendix", "results"}));

    EXPECT_EQ(out.blocks[1].sectionId, "heuristic-" + out.blocks[1].id);
    EXPECT_EQ(out.blocks[0].sectionId, "nowhere");
    EXPECT_EQ(out.blocks[0].captionBlockId, out.blocks[3].id);
    EXPECT_EQ(out.outline[0].id, "outline-1");  // from the PDF's own outline: kept
    EXPECT_EQ(out.outline[0].children[0].id, "heuristic-" + out.blocks[1].id);
    EXPECT_EQ(out.outline[1].blockIds, (std::vector<std::string>{out.blocks[3].id}));
    EXPECT_EQ(out.citationMentions[0].targetBlockId, out.blocks[3].id);
    EXPECT_EQ(out.citationMentions[1].targetBlockId, "elsewhere");
    EXPECT_EQ(out.outline[0].title, "Methods");
}

TEST(LegacyBlockIdentity, SameLongHeadingUnderOneParentIsBareThenSecond) {
    const std::string title = "A heading title that runs beyond forty characters";
    DocumentAST ast;
    ast.outline = {node("outline-1", "Top", {node("heuristic-block-0", title), node("heuristic-block-1", title)})};
    ast.blocks = {block("block-0", DocumentBlockKind::heading, title, "heuristic-block-0"),
                  block("block-1", DocumentBlockKind::heading, title, "heuristic-block-1")};
    auto out = assignBlockIdentities(ast);
    EXPECT_EQ(out.blocks[1].id, out.blocks[0].id + "#2");
}

TEST(LegacyBlockIdentity, FingerprintNeedsTwelveWords) {
    DocumentAST ast;
    ast.blocks = {block("block-0", DocumentBlockKind::paragraph, "one two three four five six seven eight nine ten eleven"),
                  block("block-1", DocumentBlockKind::paragraph,
                        "one two three four five six seven eight nine ten eleven twelve")};
    auto out = assignBlockIdentities(ast);
    EXPECT_FALSE(out.blocks[0].fingerprint);
    ASSERT_TRUE(out.blocks[1].fingerprint);
    EXPECT_EQ(out.blocks[1].fingerprint, blockFingerprint("one two three four five six seven eight nine ten eleven twelve"));
}

}  // namespace
}  // namespace quillar::ShippedStructure11
