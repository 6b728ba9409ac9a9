// Section headings and captions of short papers set in common journal classes (tests/fixtures/structure/journals),
// scored against what their sources hold: each expected heading (with its level) and caption is looked for in the
// built structure in order: every heading with its level and every caption is found, and no front-matter line is a
// heading (the title is the one heading predicted beyond them). QUILLAR_SHOW_HEADINGS=1 lists every predicted
// heading with its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/structure/estimator/DocumentStructureEstimator.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

struct Expected {
    std::string text;
    std::int64_t level = 0;  // headings: 0 for a section, 1 for a subsection
};

struct Score {
    int headingsFound = 0, headingsExpected = 0, headingsPredicted = 0;
    int captionsFound = 0, captionsExpected = 0, captionsPredicted = 0;
    int frontMatterHeadings = 0;
};

struct Fixture {
    std::string name;
    std::vector<Expected> headings;
    std::vector<std::string> captions;
    std::vector<std::string> frontMatter;  // lines that are never headings
    Score floor;  // found at least this many; front-matter headings and predictions at most this many
};

const std::vector<std::string> acmFrontMatter = {"Ben Trovato", "Lars Th", "Institute for Clarity", "CCS Concepts",
                                                 "Additional Key Words", "ACM Reference Format"};
const std::vector<std::string> physicsFrontMatter = {"Ben Trovato", "Lars Thorvald", "Institute for Clarity",
                                                     "The Thorvald Group"};

std::vector<Expected> acmHeadings() {
    return {{"1 INTRODUCTION", 0}, {"1.1 Motivation", 1}, {"2 TEMPLATE OVERVIEW", 0}, {"2.1 Template Styles", 1},
            {"2.2 Tables", 1},     {"3 RESULTS", 0},      {"4 CONCLUSION", 0}};
}

std::vector<Expected> physicsHeadings() {
    return {{"I. INTRODUCTION", 0}, {"A. Motivation", 1}, {"II. TEMPLATE OVERVIEW", 0}, {"A. Template Styles", 1},
            {"B. Tables", 1},       {"III. RESULTS", 0},  {"IV. CONCLUSION", 0}};
}

const std::vector<std::string> acmCaptions = {"Fig. 1. Pages per second", "Table 1. Headings found"};
const std::vector<std::string> physicsCaptions = {"FIG. 1. Pages per second", "TABLE I. Headings found"};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string squeezed(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') c = ' ';
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    return trimmingWhitespaceAndNewlines(std::string_view(out));
}

const DocumentOutlineNode* outlineNodeOf(const std::vector<DocumentOutlineNode>& nodes, const std::string& id) {
    for (const auto& node : nodes) {
        if (node.id == id) return &node;
        if (const auto* found = outlineNodeOf(node.children, id)) return found;
    }
    return nullptr;
}

Score scoreOf(const Fixture& fixture, const DocumentAST& ast) {
    Score score;
    score.headingsExpected = static_cast<int>(fixture.headings.size());
    score.captionsExpected = static_cast<int>(fixture.captions.size());
    // Expected entries are matched in order; one that is never predicted is passed over.
    auto matchFrom = [](std::size_t& next, std::size_t count, auto matches) {
        for (std::size_t k = next; k < count; ++k)
            if (matches(k)) {
                next = k + 1;
                return std::optional<std::size_t>(k);
            }
        return std::optional<std::size_t>();
    };
    std::size_t nextHeading = 0, nextCaption = 0;
    std::int64_t topLevel = -1;
    for (const auto& block : ast.blocks) {
        const std::string text = squeezed(block.text.value_or(""));
        if (block.kind == DocumentBlockKind::heading) {
            ++score.headingsPredicted;
            for (const auto& line : fixture.frontMatter)
                if (text.starts_with(line)) ++score.frontMatterHeadings;
            auto k = matchFrom(nextHeading, fixture.headings.size(), [&](std::size_t k) { return text == fixture.headings[k].text; });
            const auto* node = block.sectionId ? outlineNodeOf(ast.outline, *block.sectionId) : nullptr;
            if (std::getenv("QUILLAR_SHOW_HEADINGS")) std::cout << "  " << text << " level " << (node ? node->level : -1) << "\n";
            if (!k || !node) continue;
            if (topLevel < 0) topLevel = node->level - fixture.headings[*k].level;
            if (node->level - topLevel == fixture.headings[*k].level) ++score.headingsFound;
        } else if (block.kind == DocumentBlockKind::caption) {
            ++score.captionsPredicted;
            if (matchFrom(nextCaption, fixture.captions.size(), [&](std::size_t k) { return text.starts_with(fixture.captions[k]); }))
                ++score.captionsFound;
        }
    }
    return score;
}

std::string describe(const Score& s) {
    std::ostringstream out;
    out << "headings " << s.headingsFound << "/" << s.headingsExpected << " (" << s.headingsPredicted
        << " predicted), captions " << s.captionsFound << "/" << s.captionsExpected << " (" << s.captionsPredicted
        << " predicted), front-matter headings " << s.frontMatterHeadings;
    return out.str();
}

TEST(JournalLayoutScores, EveryHeadingAndCaptionIsFoundOnEveryLayout) {
    const std::vector<Fixture> fixtures = {
        {"acmsmall", acmHeadings(), acmCaptions, acmFrontMatter, {7, 7, 8, 2, 2, 2, 0}},
        {"acmlarge", acmHeadings(), acmCaptions, acmFrontMatter, {7, 7, 8, 2, 2, 2, 0}},
        {"acmtog", acmHeadings(), acmCaptions, acmFrontMatter, {7, 7, 8, 2, 2, 2, 0}},
        {"aps", physicsHeadings(), physicsCaptions, physicsFrontMatter, {7, 7, 8, 2, 2, 2, 0}},
        {"aip", physicsHeadings(), physicsCaptions, physicsFrontMatter, {7, 7, 8, 2, 2, 2, 0}},
    };
    const fs::path folder = fs::path(QUILLAR_SOURCE_ROOT) / "tests/fixtures/structure/journals";
    for (const auto& fixture : fixtures) {
        // The estimate itself: the PDFs' own bookmarks would stand in for the headings' levels in a full build.
        const std::string bytes = readFile(folder / (fixture.name + ".pdf"));
        auto document = platform::PDFDocument::fromBytes(bytes);
        auto content = platform::PDFContentDocument::fromBytes(bytes);
        auto ast = DocumentStructureEstimator::estimate(document, &content, fixture.name);
        ASSERT_TRUE(ast) << fixture.name;
        const Score score = scoreOf(fixture, *ast);
        const Score& floor = fixture.floor;
        std::cout << fixture.name << ": " << describe(score) << "\n";
        EXPECT_GE(score.headingsFound, floor.headingsFound) << fixture.name << ": " << describe(score);
        EXPECT_GE(score.captionsFound, floor.captionsFound) << fixture.name << ": " << describe(score);
        EXPECT_LE(score.frontMatterHeadings, floor.frontMatterHeadings) << fixture.name << ": " << describe(score);
        EXPECT_LE(score.headingsPredicted, floor.headingsPredicted) << fixture.name << ": " << describe(score);
    }
}

}  // namespace
}  // namespace quillar
