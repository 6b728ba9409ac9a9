#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/CitationMentions.h"
#include "tests/structure/legacy/LegacyLineFixture.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {
namespace {

using Kind = DocumentCitationMention::Kind;
using Role = LineRole;

// One page's text made of lines, each character a 5 × 10 box along its row starting at x = 100, and the lines of
// the estimator that stand for them.
struct FakePage {
    platform::PDFPageText text;
    std::vector<Line> lines;
    std::vector<Role> roles;

    Line& add(const std::string& lineText, double bottom, Role role = Role::paragraph) {
        const std::u16string units = utf16(lineText);
        Line line = test::makeLine(lineText, 100, bottom + 10, 100 + 5.0 * double(units.size()), bottom);
        line.startCharacterIndex = std::int64_t(text.characters.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            text.characters += units[i];
            text.characterBounds.push_back(Rect(100 + 5.0 * double(i), bottom, 5, 10));
        }
        text.characters += u'\n';
        text.characterBounds.push_back(Rect::null());
        lines.push_back(line);
        roles.push_back(role);
        return lines.back();
    }

    PageTextSource source() const {
        return [this](std::int64_t pageIndex) { return pageIndex == 0 ? &text : nullptr; };
    }
};

DocumentBlock block(std::string id, DocumentBlockKind kind, std::string text) {
    DocumentBlock b;
    b.id = std::move(id);
    b.kind = kind;
    b.text = std::move(text);
    return b;
}

const std::vector<DocumentBlock> captionsAndReferences{
    block("block-1", DocumentBlockKind::caption, "Figure 2: The first part"),
    block("block-2", DocumentBlockKind::caption, "Figure 2: Continued"),
    block("block-3", DocumentBlockKind::caption, "Figure 3: A plot"),
    block("block-4", DocumentBlockKind::paragraph, "Table 5: not a caption block"),
    block("block-8", DocumentBlockKind::reference, "[5] A. Author. A title of the work. 2020."),
    block("block-9", DocumentBlockKind::reference, "[6] B. Author. Another work. 2021."),
};

TEST(LegacyCitationMentions, CaptionAndReferenceMentionsInLineOrder) {
    FakePage page;
    page.add("as Figure 2 and Fig. 3 show, not Table 5 [3, 5-7]", 700);
    page.add("Figure 3 in a caption", 680, Role::caption);
    page.add("Figure 3 in an equation [5]", 670, Role::equation);
    page.add("Figure 3 in a running head", 40, Role::headerFooter);
    page.add("Heading on Figure 2", 660, Role::heading);
    Line& onMissingPage = page.add("Figure 2 elsewhere", 650);
    onMissingPage.pageIndex = 3;

    auto mentions = citationMentions(page.lines, page.roles, captionsAndReferences, page.source());
    ASSERT_EQ(mentions.size(), 4u);
    EXPECT_EQ(mentions[0], (DocumentCitationMention{AnnotationPosition{{115, 710}, {155, 700}, 1}, "block-1",
                                                    "Figure 2", Kind::caption}));
    EXPECT_EQ(mentions[1].targetBlockId, "block-3");
    EXPECT_EQ(mentions[1].label, "Fig. 3");
    EXPECT_EQ(mentions[2], (DocumentCitationMention{AnnotationPosition{{305, 710}, {345, 700}, 1}, "block-8",
                                                    "[3, 5-7]", Kind::reference}));
    EXPECT_EQ(mentions[3].targetBlockId, "block-1");
    EXPECT_EQ(mentions[3].label, "Figure 2");
}

TEST(LegacyCitationMentions, LinesOfTheReferenceListCiteNothing) {
    FakePage page;
    const std::int64_t listLineStart = page.add("[6] B. Author, see [5] and Figure 3. 2021.", 700).startCharacterIndex;
    page.add("see [5]", 680);
    auto blocks = captionsAndReferences;
    blocks[5].lineMap = {{0, listLineStart, 0, 0, std::nullopt}};

    auto mentions = citationMentions(page.lines, page.roles, blocks, page.source());
    ASSERT_EQ(mentions.size(), 2u);
    EXPECT_EQ(mentions[0].label, "Figure 3");  // the list line still mentions captions
    EXPECT_EQ(mentions[1].label, "[5]");
    EXPECT_EQ(mentions[1].quad.topLeft.y, 690);

    // The same start index on another page is another line: [6] and [5] are cited.
    blocks[5].lineMap[0].pageIndex = 1;
    EXPECT_EQ(citationMentions(page.lines, page.roles, blocks, page.source()).size(), 4u);
}

TEST(LegacyCitationMentions, BoxesAreRoundedAndMustHaveArea) {
    FakePage page;
    page.add("[5]", 700);
    for (std::size_t i = 0; i < 3; ++i) page.text.characterBounds[i] = Rect(-0.125, 123.456, 0.25, 10);
    auto mentions = citationMentions(page.lines, page.roles, captionsAndReferences, page.source());
    ASSERT_EQ(mentions.size(), 1u);
    EXPECT_EQ(mentions[0].quad, (AnnotationPosition{{-0.13, 133.46}, {0.13, 123.46}, 1}));

    // Entry 5's box has no width: the citation gives nothing, though 6 is listed too.
    FakePage flat;
    flat.add("[5-6]", 700);
    for (std::size_t i = 0; i < 5; ++i) flat.text.characterBounds[i] = Rect(100, 700, 0, 10);
    EXPECT_TRUE(citationMentions(flat.lines, flat.roles, captionsAndReferences, flat.source()).empty());

    // Neither captions nor references: nothing is looked for.
    EXPECT_TRUE(citationMentions(page.lines, page.roles, {captionsAndReferences[3]}, page.source()).empty());
}

}  // namespace
}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
