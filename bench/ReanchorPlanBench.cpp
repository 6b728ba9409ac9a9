// Re-anchoring a paper's annotations after its PDF changed: 1,000 highlights over a 500-page structure (10
// paragraphs of about 600 characters per page), planned three ways: every block id kept (the common case: the quote
// is confirmed in its block), every id changed with fingerprints kept, and every id and fingerprint changed so that
// each quote is searched in its section and then in the whole document. The page text is measured by a stand-in that
// answers at once, so the figures are those of the anchor logic. Also the folded-quote search in one long block.
// Prints one line per case with the median of 5 runs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/anchors/QuoteFoldedText.h"
#include "Quillar/annotations/anchors/ReanchorPlan.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/model/DocumentAST.h"

using namespace quillar;

namespace {

// splitmix64: the same structure on every machine and every run.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

const char* const words[] = {"the", "model", "of", "reading", "results", "show", "that", "structure", "é", "anchor",
                             "we", "propose", "a", "method", "for", "text", "under", "change", "with", "noise"};

std::string paragraph(Generator& random, std::size_t units) {
    std::string text;
    while (text.size() < units) {
        if (!text.empty()) text += ' ';
        text += words[random.next() % std::size(words)];
    }
    return text;
}

DocumentAST structure(Generator& random) {
    DocumentAST ast;
    for (int page = 1; page <= 500; ++page)
        for (int k = 0; k < 10; ++k) {
            DocumentBlock block;
            block.id = std::to_string(page);
            block.id += '-';
            block.id += std::to_string(k);
            block.kind = DocumentBlockKind::paragraph;
            block.text = paragraph(random, 600);
            block.sectionPath = {std::to_string(page / 10)};
            block.fingerprint = random.next();
            const auto length = static_cast<std::int64_t>(utf16(*block.text).size());
            for (int line = 0; line < 8; ++line) {
                const double top = 740 - 70.0 * k - 8.0 * line;
                block.quads.push_back(AnnotationPosition{Point{72, top}, Point{540, top - 7}, page});
                block.lineMap.push_back({.pageIndex = page - 1,
                                         .pdfStartIndex = length * k + length / 8 * line,
                                         .utf16Length = line == 7 ? length - length / 8 * 7 : length / 8,
                                         .blockTextOffset = length / 8 * line});
            }
            ast.blocks.push_back(std::move(block));
        }
    return ast;
}

std::vector<TextAnnotation> highlights(const DocumentAST& ast, Generator& random) {
    std::vector<TextAnnotation> annotations;
    for (int i = 0; i < 1000; ++i) {
        const DocumentBlock& block = ast.blocks[random.next() % ast.blocks.size()];
        const std::u16string text = utf16(*block.text);
        const auto location = static_cast<std::int64_t>(random.next() % (text.size() - 60));
        const StructuralAnchor::TextRange range{location, 40};
        TextAnnotation a;
        a.id = std::to_string(i);
        a.kind = AnnotationKind::highlight;
        a.positions = {block.quads.front()};
        a.anchor = StructuralAnchor{block.id, block.fingerprint, block.sectionPath, range,
                                    StructuralAnchor::TextQuote::make(text, range), 1, "old"};
        annotations.push_back(std::move(a));
    }
    return annotations;
}

template <class F>
double medianMilliseconds(F&& run) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    Generator random(70);
    const DocumentAST ast = structure(random);
    const std::vector<TextAnnotation> annotations = highlights(ast, random);
    const ReanchorPlan::SelectionBounds measure = [](std::int64_t, std::int64_t first, std::int64_t last) {
        return std::optional<Rect>(Rect(double(first % 400), 500, double(last - first), 10));
    };

    DocumentAST renamed = ast, rebuilt = ast;
    for (auto& block : renamed.blocks) block.id += "'";
    for (auto& block : rebuilt.blocks) {
        block.id += "'";
        block.fingerprint = ~*block.fingerprint;
    }
    const struct {
        const char* name;
        const DocumentAST* structure;
    } cases[] = {{"ids kept", &ast}, {"fingerprints", &renamed}, {"quote search", &rebuilt}};
    for (const auto& c : cases) {
        std::size_t moved = 0;
        const double ms = medianMilliseconds([&] {
            moved = ReanchorPlan::build(annotations, *c.structure, "new", {}, measure).moves.size();
        });
        std::printf("plan 1000 highlights, 5000 blocks, %-12s: %8.1f ms (%zu moved, %.0f annotations/s)\n", c.name, ms,
                    moved, 1000 / (ms / 1000));
    }

    std::u16string longText;
    for (const auto& block : ast.blocks) {
        if (longText.size() > 200000) break;
        longText += utf16(*block.text);
        longText += u'\n';
    }
    const QuoteFoldedText folded = QuoteFoldedText::fold(longText, false);
    const QuoteFoldedText needle = QuoteFoldedText::fold(longText.substr(150000, 40), false);
    std::size_t found = 0;
    const double ms = medianMilliseconds([&] { found = QuoteFoldedText::occurrences(needle.view(), folded).size(); });
    std::printf("occurrences of a 40-unit quote in %zu folded units: %8.2f ms (%zu found, %.0f MB/s)\n",
                folded.units.size(), ms, found, double(folded.units.size()) * 2 / 1e6 / (ms / 1000));
    return 0;
}
