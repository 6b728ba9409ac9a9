#include "Quillar/structure/estimator/blocks/BlockAssembly.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "Quillar/citations/ReferenceEntry.h"
#include "Quillar/structure/estimator/blocks/BlockPassOperations.h"
#include "Quillar/structure/estimator/blocks/BlockRecords.h"
#include "Quillar/structure/estimator/text/ContinuationTests.h"
#include "Quillar/structure/estimator/text/HyphenVocabulary.h"
#include "Quillar/structure/estimator/blocks/LineContinuation.h"
#include "Quillar/structure/estimator/classification/LineRoles.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/text/SectionNumbers.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr std::int64_t deepestOutlineLevel = 3;

class Assembly {
public:
    Assembly(const std::vector<Line>& lines, std::vector<LineRole> roles, const ReferenceSections& references)
        : lines_(lines), roles_(std::move(roles)), references_(references),
          vocabulary_(buildHyphenVocabulary(lines)), state_(vocabulary_),
          starts_(references.sectionHeadingStarts.begin(), references.sectionHeadingStarts.end()),
          promoted_(references.promotedHeadings.begin(), references.promotedHeadings.end()) {}

    AssembledBlocks run() {
        const std::size_t count = std::min(lines_.size(), roles_.size());
        for (std::size_t i = 0; i < count; ++i) place(i);
        flushHeading(heading_, state_);
        flushBlock(caption_, DocumentBlockKind::caption, state_);
        flushBlock(reference_, DocumentBlockKind::reference, state_);
        flushEquation(equation_, state_);
        flushParagraph(paragraph_, state_);
        flushListing(listing_, state_);
        if (!state_.bodyStarted) state_.settleFrontEntries();
        return {std::move(state_.blocks), outline(), std::move(roles_)};
    }

private:
    bool isReferenceLine(std::size_t i) const {
        return i < references_.referenceFlags.size() && references_.referenceFlags[i];
    }

    void flushParagraphGroup() { flushParagraph(paragraph_, state_); }
    void flushHeadingGroup() { flushHeading(heading_, state_); }
    void flushCaptionGroup() { flushBlock(caption_, DocumentBlockKind::caption, state_); }
    void flushReferenceGroup() { flushBlock(reference_, DocumentBlockKind::reference, state_); }
    void flushEquationGroup() { flushEquation(equation_, state_); }

    void startParagraph(const Line& line) {
        paragraph_ = {line};
        state_.paragraphSectionId = state_.currentSectionId;
    }

    void place(std::size_t i) {
        const Line& line = lines_[i];
        if (line.verbatimRun) {
            flushParagraphGroup(), flushHeadingGroup(), flushCaptionGroup(), flushReferenceGroup(), flushEquationGroup();
            if (!listing_.empty() &&
                (listing_.back().verbatimRun != line.verbatimRun || listing_.back().pageIndex != line.pageIndex))
                flushListing(listing_, state_);
            listing_.push_back(line);
            return;
        }
        flushListing(listing_, state_);

        LineRole& role = roles_[i];
        if (role == LineRole::caption) rereadCaptionLine(i);
        if (!caption_.empty() && (role == LineRole::caption || role == LineRole::paragraph) && !line.furniture &&
            continuesCaption(line, role))
            return;
        if (isReferenceLine(i) && role != LineRole::headerFooter && role != LineRole::caption && !line.furniture) {
            placeReferenceLine(line);
            return;
        }
        switch (role) {
        case LineRole::headerFooter:
            flushParagraphGroup(), flushHeadingGroup(), flushCaptionGroup(), flushReferenceGroup(), flushEquationGroup();
            appendHeaderFooterBlock(line, state_);
            break;
        case LineRole::heading: placeHeadingLine(i); break;
        case LineRole::caption: placeCaptionLine(i); break;
        case LineRole::equation: placeEquationLine(line); break;
        case LineRole::paragraph: placeParagraphLine(line); break;
        }
    }

    void rereadCaptionLine(std::size_t i) {
        const Line& line = lines_[i];
        if (!paragraph_.empty() && captionLineContinuesParagraph(line, paragraph_)) {
            roles_[i] = LineRole::paragraph;
        } else if (!caption_.empty() && captionLineContinuesMentions(line, caption_)) {
            for (std::size_t k = captionStart_; k < i; ++k)
                if (roles_[k] == LineRole::caption) roles_[k] = LineRole::paragraph;
            flushParagraphGroup();  // empty whenever a caption is pending; kept safe all the same
            paragraph_ = std::move(caption_);
            caption_.clear();
            state_.paragraphSectionId = state_.currentSectionId;
            roles_[i] = LineRole::paragraph;
        }
    }

    // True when the line joined the pending caption.
    bool continuesCaption(const Line& line, LineRole role) {
        if (captionLabel(caption_.front().text) == CaptionLabel::algorithm && pseudocodeLinePattern().hasMatch(line.text))
            return false;
        if (role == LineRole::caption && startsNewCaption(line, caption_.back(), caption_.front())) return false;
        if (!continuesLine(line, &caption_.back())) return false;
        caption_.push_back(line);
        return true;
    }

    void placeReferenceLine(const Line& line) {
        flushParagraphGroup(), flushHeadingGroup(), flushCaptionGroup(), flushEquationGroup();
        bool joins = !reference_.empty() && continuesLine(line, &reference_.back());
        if (joins) {
            auto first = ReferenceEntry::leadingNumber(reference_.front().text);
            auto mine = ReferenceEntry::leadingNumber(line.text);
            if (first && mine && *mine == *first + 1) joins = false;
        }
        if (!joins) flushReferenceGroup();
        reference_.push_back(line);
    }

    bool opensNumberedHeading(std::size_t i) const {
        return i + 1 < lines_.size() && isNumberBesideWords(lines_[i], lines_[i + 1]);
    }

    void placeHeadingLine(std::size_t i) {
        const Line& line = lines_[i];
        flushParagraphGroup(), flushCaptionGroup(), flushReferenceGroup(), flushEquationGroup();
        // A number set apart from its words opens a heading as a numbered line does.
        if (!heading_.empty() && continuesLine(line, &heading_.back()) && !sectionNumberDepth(line.text) &&
            !opensNumberedHeading(i) && !starts_.contains(i)) {
            heading_.push_back(line);
            return;
        }
        flushHeadingGroup();
        heading_ = {line};
        state_.topLevelHeading = starts_.contains(i) && promoted_.contains(i);
    }

    void placeCaptionLine(std::size_t i) {
        const Line& line = lines_[i];
        if (caption_.empty() && !paragraph_.empty() && captionSitsAbove(paragraph_, line)) {
            flushHeadingGroup(), flushReferenceGroup(), flushEquationGroup();
            std::vector<Line> below = std::move(paragraph_);
            paragraph_.clear();
            sortTopDown(below);
            caption_ = {line};
            caption_.insert(caption_.end(), below.begin(), below.end());
            captionStart_ = i;
            return;
        }
        flushParagraphGroup(), flushHeadingGroup(), flushReferenceGroup(), flushEquationGroup();
        if (!caption_.empty() && !startsNewCaption(line, caption_.back(), caption_.front()) &&
            continuesLine(line, &caption_.back())) {
            caption_.push_back(line);
            return;
        }
        flushCaptionGroup();
        caption_ = {line};
        captionStart_ = i;
    }

    void placeEquationLine(const Line& line) {
        flushParagraphGroup(), flushHeadingGroup(), flushCaptionGroup(), flushReferenceGroup();
        bool joins = false;
        if (!equation_.empty()) {
            const Line& last = equation_.back();
            joins = line.equationCluster ? last.equationCluster == line.equationCluster
                                         : !last.equationCluster && continuesLine(line, &last);
        }
        if (!joins) flushEquationGroup();
        equation_.push_back(line);
    }

    void placeParagraphLine(const Line& line) {
        flushHeadingGroup(), flushCaptionGroup(), flushReferenceGroup(), flushEquationGroup();
        if (!paragraph_.empty()) {
            const Line& last = paragraph_.back();
            if (continuesLine(line, &last) && !abstractHeadingPattern().hasMatch(line.text) &&
                !abstractHeadingPattern().hasMatch(last.text) && !isTheoremStatement(line, &last) &&
                line.furniture == last.furniture) {
                paragraph_.push_back(line);
                return;
            }
        }
        flushParagraphGroup();
        startParagraph(line);
    }

    std::vector<DocumentOutlineNode> outline() {
        auto& entries = state_.bodyEntries;
        if (entries.size() < 2) return {};
        settleLabelledLevels(entries);
        std::set<double, std::greater<>> sizes;
        for (const auto& entry : topLevelOutlineEntries(entries)) sizes.insert(std::get<0>(entry));
        std::map<double, std::int64_t> levelOfSize;
        std::int64_t rank = 0;
        for (double size : sizes) levelOfSize[size] = std::min(rank++, deepestOutlineLevel);

        OutlineStack stack;
        std::vector<DocumentOutlineNode> roots;
        for (auto& [level, node] : levelsBySize(entries, levelOfSize)) {
            closeOutlineLevels(std::size_t(std::max<std::int64_t>(level, 0)), stack, roots);
            node.level = level;
            stack.emplace_back(level, std::move(node));
        }
        closeOutlineLevels(0, stack, roots);
        return roots;
    }

    const std::vector<Line>& lines_;
    std::vector<LineRole> roles_;
    const ReferenceSections& references_;
    HyphenVocabulary vocabulary_;
    BlockAssemblyState state_;
    std::set<std::size_t> starts_;
    std::set<std::size_t> promoted_;
    std::vector<Line> listing_, paragraph_, heading_, caption_, reference_, equation_;
    std::size_t captionStart_ = 0;
};

}  // namespace

AssembledBlocks assembleBlocks(const std::vector<Line>& lines, std::vector<LineRole> roles,
                               const ReferenceSections& references) {
    return Assembly(lines, std::move(roles), references).run();
}

}  // namespace quillar::DocumentStructureEstimator
