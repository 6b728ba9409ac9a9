// The facts an added PDF's parent item gets, and its item type.
#include <gtest/gtest.h>

#include "Quillar/sync/ZozuduPDFAddMetadata.h"

namespace quillar {
namespace {

using Resolution = PaperMetadataResolver::Resolution;
using Source = PaperMetadataResolver::Source;

TEST(ZozuduPDFAddMetadata, MergePrefersTheResolutionThenTheGuessThenTheFileName) {
    const PaperIdentifiers identifiers{.doi = "10.1/ID", .arxiv = "2101.00001", .titleGuess = "  Guessed  "};
    Resolution resolution{.metadata = {.authors = {"A B"}, .authorNames = {}, .year = 2020, .title = " \n ",
                                       .journal = std::nullopt, .doi = "  10.1/RESOLVED "},
                          .source = Source::crossref};

    auto merged = ZozuduPDFAddMetadata::merge(identifiers, resolution, "paper.pdf");
    EXPECT_EQ(merged, (ZozuduPDFAddMetadata{"Guessed", {"A B"}, 2020, "10.1/RESOLVED", "2101.00001", Source::crossref}));

    resolution.metadata.authorNames = {"B, A"};
    resolution.metadata.title = "Resolved";
    resolution.metadata.doi = " ";
    merged = ZozuduPDFAddMetadata::merge(identifiers, resolution, "paper.pdf");
    EXPECT_EQ(merged, (ZozuduPDFAddMetadata{"Resolved", {"B, A"}, 2020, "10.1/ID", "2101.00001", Source::crossref}));

    // Nothing resolved and nothing recognised: the file name alone.
    merged = ZozuduPDFAddMetadata::resolve("%PDF-1.4", " My Paper .pdf", PaperMetadataResolver{});
    EXPECT_EQ(merged, (ZozuduPDFAddMetadata{"My Paper", {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(ZozuduPDFAddMetadata::titleFromFileName("   .pdf"), "   .pdf");
}

TEST(ZozuduPDFAddMetadata, ItemType) {
    struct Case {
        std::optional<std::string> doi, arxiv;
        const char* type;
    };
    const Case cases[] = {
        {"10.48550/ARXIV.2101.00001", "2101.00001", "preprint"},
        {std::nullopt, "2101.00001", "preprint"},
        {"10.1000/journal", "2101.00001", "journalArticle"},
        {"10.1000/journal", std::nullopt, "journalArticle"},
        {std::nullopt, std::nullopt, "document"},
    };
    for (const auto& c : cases) {
        ZozuduPDFAddMetadata metadata{.title = "T", .doi = c.doi, .arxiv = c.arxiv};
        EXPECT_EQ(metadata.itemType(), c.type) << c.doi.value_or("-");
    }
}

}  // namespace
}  // namespace quillar
