// Title normalisation and word-set similarity, and the catalogue duplicate finder built on them.
#include <gtest/gtest.h>

#include "Quillar/papers/LibraryCatalogDuplicateFinder.h"
#include "Quillar/themes/TitleSimilarity.h"

namespace quillar::test {
namespace {

namespace Finder = LibraryCatalogDuplicateFinder;

TEST(TitleSimilarity, NormalisedTitlesAndScores) {
    const struct {
        std::string a, b;
        double score;
    } cases[] = {
        {"Sparse Graph Codes for Noisy Channels", "sparse graph codes—for noisy channels.", 1.0},
        {"Über Gödel's Theorem", "uber godel s theorem", 1.0},
        {"graph codes graph", "codes graph", 1.0},  // order and repeats do not count
        {"alpha beta gamma", "alpha beta delta", 0.5},
        {"", "", 0.0},
        {"?!…", "?!…", 0.0},
        {"one two three four five six seven", "one two three four five six eight", 0.75},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(titleWordSimilarity(normalizedTitle(c.a, "en"), normalizedTitle(c.b, "en")), c.score)
            << c.a << " | " << c.b;
    EXPECT_EQ(normalizedTitle("  Deep-Learning:   a Survey ", "en"), "deep learning a survey");
    EXPECT_EQ(normalizedTitle("", "en"), "");
}

RemoteDocument paper(std::string id, std::string title, std::optional<std::string> doi = std::nullopt,
                     std::optional<std::string> arxiv = std::nullopt) {
    RemoteDocument d;
    d.id = std::move(id);
    d.title = std::move(title);
    d.doi = std::move(doi);
    d.arxiv = std::move(arxiv);
    return d;
}

std::string groupsText(const std::vector<std::vector<RemoteDocument>>& groups) {
    std::string out;
    for (const auto& group : groups) {
        for (const auto& d : group) out += d.id;
        out += "|";
    }
    return out;
}

TEST(LibraryCatalogDuplicateFinder, GroupsByIdentifiersThenNearTitles) {
    const std::vector<RemoteDocument> documents = {
        paper("a", "Zeta paper", "10.1/x", "1234.5678"),
        paper("b", "Another zeta", "10.1/x"),
        paper("c", "Third", std::nullopt, "1234.5678"),  // shares only a's arXiv id: not in the DOI group
        paper("d", "Fourth", std::nullopt, "1234.5678"),
        paper("e", "Something", "10.1/X"),  // a DOI differing in case is another identifier
        paper("f", "Sparse Graph Codes for Noisy Channels"),
        paper("g", "Sparse graph codes for noisy channels."),
        paper("h", "one two three four five six seven"),
        paper("i", "one two three four five six eight"),
        paper("j", "AI"),
        paper("k", "A.I."),
    };
    const auto groups = Finder::duplicateGroups(documents, "en");
    ASSERT_TRUE(groups);
    EXPECT_EQ(groupsText(*groups), "ba|dc|fg|");
    EXPECT_EQ(groupsText(*Finder::duplicateGroups({}, "en")), "");
}

TEST(LibraryCatalogDuplicateFinder, AStopRequestGivesNoGroups) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(Finder::duplicateGroups({paper("a", "Some title here"), paper("b", "Some title here")}, "en",
                                         stop.get_token()));
}

TEST(LibraryCatalogDuplicateFinder, FindMatchTriesDOIThenArxivThenTitle) {
    const std::vector<RemoteDocument> documents = {
        paper("self", "Sparse Graph Codes", "10.1/self"),
        paper("x1", "Sparse graph codes!"),
        paper("x2", "Sparse graph codes"),
        paper("ax", "Other", std::nullopt, "2101.00001"),
        paper("on", "On"),
    };
    using Case = Finder::Match::Case;
    auto found = Finder::findMatch(documents, "self", "Sparse Graph Codes", "10.1/self", std::nullopt, "en");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->matchCase, Case::titleNear) << "the excluded document is not its own duplicate";
    EXPECT_EQ(found->document.id, "x1") << "the earlier of two equal scores";
    EXPECT_DOUBLE_EQ(found->score, 1.0);

    found = Finder::findMatch(documents, std::nullopt, "Whatever", "10.9/none", "2101.00001", "en");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->matchCase, Case::identifier);
    EXPECT_EQ(found->kind, Finder::Match::Kind::arxiv);
    EXPECT_EQ(found->document.id, "ax");

    EXPECT_FALSE(Finder::findMatch(documents, std::nullopt, "On", std::nullopt, std::nullopt, "en"))
        << "a title under four characters never matches";
}

}  // namespace
}  // namespace quillar::test
