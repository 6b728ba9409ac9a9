#include "Quillar/structure/legacy/ShippedStructure11/blocks/BlockAssembly.h"

#include <optional>
#include <set>
#include <string>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/BlockRules.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/CaptionLabel.h"
#include "Quillar/structure/legacy/ShippedStructure11/classification/HeadingNumbering.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/PatternTable.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

const Line* lastOf(const std::vector<Line>& open) { return open.empty() ? nullptr : &open.back(); }

// The state of one assembly: the builder and the five open blocks.
struct Assembly {
    BlockBuilder builder;
    std::vector<Line> paragraph, heading, caption, reference, equation;
    std::optional<std::string> paragraphSection;
    bool referencesMode = false;

    void closeParagraph() { flushParagraph(builder, paragraph, paragraphSection); }
    void closeHeading() { flushHeading(builder, heading); }
    void closeCaption() { flushCaption(builder, caption); }
    void closeReference() { flushReference(builder, reference); }
    void closeEquation() { flushEquation(builder, equation); }

    // Appends the line to the open block when it continues its last line; otherwise closes the block and opens a
    // new one with the line. Gives whether a new block was opened.
    template <class Close>
    bool continueOrOpen(std::vector<Line>& open, const Line& line, Close close) {
        if (!open.empty() && lineContinuesBlock(line, lastOf(open))) {
            open.push_back(line);
            return false;
        }
        (this->*close)();
        open.push_back(line);
        return true;
    }

    // The caption absorbs the line when it continues it; an algorithm caption stops at its first algorithm line.
    bool captionAbsorbs(const Line& line) {
        if (caption.empty()) return false;
        const std::u16string first = utf16(caption.front().text);
        if (CaptionLabels::labelNamed(first) == CaptionLabel::algorithm &&
            algorithmLinePattern().hasMatch(utf16(line.text)))
            return false;
        if (!lineContinuesBlock(line, lastOf(caption))) return false;
        caption.push_back(line);
        return true;
    }

    void placeReferenceLine(const Line& line) {
        closeParagraph();
        closeHeading();
        closeCaption();
        closeEquation();
        continueOrOpen(reference, line, &Assembly::closeReference);
    }

    void placeEquationLine(const Line& line) {
        closeParagraph();
        closeHeading();
        closeCaption();
        closeReference();
        const Line* last = lastOf(equation);
        bool joins = false;
        if (last && !line.equationCluster && !last->equationCluster) joins = lineContinuesBlock(line, last);
        if (last && line.equationCluster && last->equationCluster == line.equationCluster) joins = true;
        if (!joins) closeEquation();
        equation.push_back(line);
    }

    void placeHeadingLine(const Line& line) {
        closeParagraph();
        closeCaption();
        closeEquation();
        const bool joins = !heading.empty() && lineContinuesBlock(line, lastOf(heading)) &&
                           !headingNumberingDepth(utf16(line.text));
        if (joins) {
            heading.push_back(line);
            return;
        }
        closeHeading();
        heading.push_back(line);
        if (referencesHeadingPattern().hasMatch(utf16(line.text))) referencesMode = true;
    }

    void place(const Line& line, LineRole role) {
        if ((role == LineRole::caption || role == LineRole::paragraph) && captionAbsorbs(line)) return;
        if (referencesMode &&
            (role == LineRole::heading || role == LineRole::equation || role == LineRole::paragraph)) {
            placeReferenceLine(line);
            return;
        }
        switch (role) {
            case LineRole::caption:
                closeParagraph();
                closeHeading();
                closeReference();
                closeEquation();
                continueOrOpen(caption, line, &Assembly::closeCaption);
                break;
            case LineRole::paragraph:
                closeHeading();
                closeCaption();
                closeEquation();
                if (continueOrOpen(paragraph, line, &Assembly::closeParagraph))
                    paragraphSection = builder.currentSection;
                break;
            case LineRole::equation:
                placeEquationLine(line);
                break;
            case LineRole::headerFooter:
                closeParagraph();
                closeHeading();
                closeCaption();
                closeReference();
                closeEquation();
                appendHeaderFooterBlock(builder, line);
                break;
            case LineRole::heading:
                placeHeadingLine(line);
                break;
        }
    }

    std::vector<DocumentOutlineNode> outline() const {
        const auto& entries = builder.outlineEntries;
        if (entries.size() < 2) return {};
        std::set<double> unnumberedSizes;
        for (const auto& entry : entries)
            if (!entry.numberingLevel) unnumberedSizes.insert(entry.fontSize);
        const auto levels = headingSizeRanks(unnumberedSizes);
        std::vector<std::pair<std::int64_t, DocumentOutlineNode>> leveled;
        for (const auto& entry : entries) {
            auto [level, node] = headingEntryLevel(entry, levels);
            node.level = level;
            leveled.emplace_back(level, std::move(node));
        }
        return nestOutline(leveled);
    }
};

}  // namespace

AssembledBlocks assembleBlocks(const std::vector<Line>& lines, const std::vector<LineRole>& roles) {
    Assembly assembly;
    for (std::size_t i = 0; i < lines.size() && i < roles.size(); ++i) assembly.place(lines[i], roles[i]);
    assembly.closeHeading();
    assembly.closeCaption();
    assembly.closeReference();
    assembly.closeEquation();
    assembly.closeParagraph();
    if (!assembly.builder.bodyStarted) settleProvisionalEntries(assembly.builder);
    return {std::move(assembly.builder.blocks), assembly.outline()};
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
