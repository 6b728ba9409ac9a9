#include "Quillar/structure/estimator/blocks/ReferenceSections.h"

#include <unicode/uchar.h>

#include <cmath>
#include <cstdint>

#include "Quillar/citations/WhitespaceSeparatedWords.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/blocks/BlockPassOperations.h"
#include "Quillar/structure/estimator/lines/LineGaps.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/classification/ReferencePatterns.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr std::size_t headingLengthLimit = 60;
constexpr std::size_t shortLineCharacters = 140;
constexpr std::size_t shortLineWords = 14;
constexpr std::size_t numberingLookAhead = 600;

// Per-call memo tables over the lines; every read of these values goes through them.
class LineFacts {
public:
    explicit LineFacts(const std::vector<Line>& lines)
        : lines_(lines), folded_(lines.size()), year_(lines.size(), -1), label_(lines.size(), -2),
          referenceLike_(lines.size(), -1) {}

    const std::u16string& folded(std::size_t i) {
        if (!folded_[i]) folded_[i] = foldWidthAndDigits(lines_[i].text);
        return *folded_[i];
    }
    bool hasYear(std::size_t i) {
        if (year_[i] < 0) year_[i] = yearPattern().hasMatch(folded(i)) ? 1 : 0;
        return year_[i] == 1;
    }
    std::optional<ReferenceLabel> label(std::size_t i) {
        if (label_[i] == -2) {
            auto found = referenceLabel(folded(i));
            label_[i] = found ? std::int32_t(found->style * 65536 + found->number) : -1;
        }
        if (label_[i] < 0) return std::nullopt;
        return ReferenceLabel{int(label_[i] / 65536), std::int64_t(label_[i] % 65536)};
    }
    bool isReferenceLike(std::size_t i) {
        if (referenceLike_[i] < 0)
            referenceLike_[i] = (hasYear(i) || label(i) || referenceCuePattern().hasMatch(folded(i))) ? 1 : 0;
        return referenceLike_[i] == 1;
    }
    bool isAuthorLike(std::size_t i) { return authorInitialsPattern().hasMatch(folded(i)); }

private:
    const std::vector<Line>& lines_;
    std::vector<std::optional<std::u16string>> folded_;
    std::vector<std::int8_t> year_;
    std::vector<std::int32_t> label_;
    std::vector<std::int8_t> referenceLike_;
};

bool isLong(const Line& line) {
    if (line.columnWidth > 0) return line.right() - line.left() >= 0.8 * line.columnWidth;
    return graphemeCount(line.text) >= 40;
}

class Scan {
public:
    Scan(const std::vector<Line>& lines, const std::vector<LineRole>& roles, double bodySize)
        : lines_(lines), roles_(roles), body_(bodySize), facts_(lines) {
        result_.referenceFlags.assign(lines.size(), false);
    }

    ReferenceSections run() {
        const std::size_t count = std::min(lines_.size(), roles_.size());
        std::size_t i = 0;
        while (i < count) {
            if (roles_[i] == LineRole::headerFooter || roles_[i] == LineRole::caption) {
                ++i;
            } else if (!insideSection_) {
                i = search(i);
            } else {
                i = readEntry(i);
            }
        }
        return std::move(result_);
    }

private:
    std::size_t lineCount() const { return std::min(lines_.size(), roles_.size()); }

    std::size_t search(std::size_t i) {
        const Line& line = lines_[i];
        if (graphemeCount(line.text) > headingLengthLimit || !referencesHeadingPattern().hasMatch(line.text)) return i + 1;
        if (roles_[i] == LineRole::heading) return open(i, false);
        if (roles_[i] != LineRole::paragraph) return i + 1;
        auto t = nextBodyLineIndices(i, false, 12, lineCount(), roles_);
        if (t.empty()) return i + 1;
        const std::size_t head = std::min<std::size_t>(3, t.size());
        bool cueNearby = false, longNearby = false;
        std::size_t cues = 0, longLines = 0;
        for (std::size_t k = 0; k < t.size(); ++k) {
            const bool cue = facts_.isReferenceLike(t[k]) || facts_.isAuthorLike(t[k]);
            const bool isLongLine = isLong(lines_[t[k]]);
            cues += cue ? 1 : 0;
            longLines += isLongLine ? 1 : 0;
            if (k < head) cueNearby = cueNearby || cue, longNearby = longNearby || isLongLine;
        }
        const std::size_t n = t.size();
        const std::size_t longNeeded = n < 3 ? 1 : (n < 9 ? n / 3 : 3);
        if (cueNearby && longNearby && cues >= 2 && longLines >= longNeeded) return open(i, true);
        return i + 1;
    }

    std::size_t open(std::size_t i, bool promote) {
        numbering_.reset();
        result_.sectionHeadingStarts.push_back(i);
        if (promote) result_.promotedHeadings.push_back(i);
        entryFontSize_ = 0;
        noEntryYet_ = true;
        numberingStarted_ = false;
        insideSection_ = true;
        return i + 1;
    }

    bool numberingContinuesAhead(std::size_t start) {
        if (!numbering_) return false;
        const std::size_t end = std::min(start + numberingLookAhead, lineCount());
        for (std::size_t k = start; k < end; ++k) {
            if (roles_[k] == LineRole::headerFooter || roles_[k] == LineRole::caption) continue;
            if (auto label = facts_.label(k); label && continuesReferenceNumbering(*label, numbering_)) return true;
        }
        return false;
    }

    // The section ends before line i; the line is looked at again while searching.
    std::size_t endBefore(std::size_t i) {
        insideSection_ = false;
        return i;
    }

    std::size_t readEntry(std::size_t i) {
        const Line& line = lines_[i];
        const std::u16string& folded = facts_.folded(i);
        const auto label = facts_.label(i);
        const Line* previous = nullptr;
        for (std::size_t k = i; k-- > 0;)
            if (roles_[k] != LineRole::headerFooter) {
                previous = &lines_[k];
                break;
            }
        bool styleBreak = true, breakBefore = true;
        if (previous) {
            const bool fontChanged = std::abs(previous->fontSize - line.fontSize) >= 0.5;
            styleBreak = previous->pageIndex != line.pageIndex || fontChanged;
            breakBefore = styleBreak || endsWithClosingMark(previous->text);
        }
        const bool largerThanEntries = !noEntryYet_ && line.fontSize >= entryFontSize_ + 0.5;
        const bool big = line.fontSize >= 1.15 * body_ || (line.isBold && line.fontSize >= body_);
        const bool labelContinues = label && continuesReferenceNumbering(*label, numbering_);
        const bool shortLine =
            graphemeCount(folded) <= shortLineCharacters && quillar::whitespaceSeparatedWords(folded).size() <= shortLineWords;
        const LineRole role = roles_[i];

        if (!shortLine || facts_.hasYear(i) || referenceCuePattern().hasMatch(folded))
            return label ? entry(i, label) : entryChecks(i, previous, styleBreak, label);
        if (!labelContinues && appendixHeadingPattern().hasMatch(folded) &&
            (role == LineRole::heading || breakBefore))
            return close(i, largerThanEntries);
        if (label) return entry(i, label);
        if (letterHeadingPattern().hasMatch(folded) && largerThanEntries &&
            (role == LineRole::heading ? (big || breakBefore) : breakBefore))
            return close(i, largerThanEntries);
        if (role == LineRole::heading && big && (largerThanEntries || line.isBold || noEntryYet_)) {
            if (!(numberingStarted_ && numberingContinuesAhead(i))) {
                std::size_t years = 0;
                for (std::size_t k : nextBodyLineIndices(i, true, 40, lineCount(), roles_)) years += facts_.hasYear(k);
                if (years < 6) return endBefore(i);
            }
        }
        return entryChecks(i, previous, styleBreak, label);
    }

    std::size_t entryChecks(std::size_t i, const Line* previous, bool styleBreak,
                            const std::optional<ReferenceLabel>& label) {
        const std::u16string& folded = facts_.folded(i);
        bool hasLetter = false;
        for (const auto& range : graphemeRanges(folded))
            hasLetter = hasLetter || isLetterCharacter(std::u16string_view(folded).substr(range.location, range.length));
        if (facts_.isReferenceLike(i) || facts_.isAuthorLike(i) || !hasLetter || bracketLabelsPattern().hasMatch(folded))
            return entry(i, label);
        if (previous && endsWithClosingMark(previous->text) &&
            (styleBreak || fillsColumn(std::size_t(previous - lines_.data()), lines_) == false)) {
            auto ahead = nextBodyLineIndices(i, true, 30, lineCount(), roles_);
            std::size_t referenceLike = 0;
            bool earlyReference = false;
            for (std::size_t k = 0; k < ahead.size(); ++k) {
                const bool like = facts_.isReferenceLike(ahead[k]);
                referenceLike += like;
                if (k < 10) earlyReference = earlyReference || like;
            }
            const std::size_t allowed = ahead.size() == 30 ? 1 : 0;
            if (!earlyReference && referenceLike <= allowed && !numberingContinuesAhead(i)) return endBefore(i);
        }
        return entry(i, label);
    }

    std::size_t entry(std::size_t i, const std::optional<ReferenceLabel>& label) {
        result_.referenceFlags[i] = true;
        if (facts_.isReferenceLike(i)) {
            entryFontSize_ = lines_[i].fontSize;
            noEntryYet_ = false;
        }
        if (label) {
            if (!numberingStarted_) {
                numbering_ = ReferenceSequence{label->style, label->number, 1};
                numberingStarted_ = true;
            } else if (continuesReferenceNumbering(*label, numbering_)) {
                numbering_ = ReferenceSequence{label->style, label->number, numbering_->count + 1};
            }
        }
        return i + 1;
    }

    bool continuesHeading(std::size_t k, std::size_t heading, bool largerThanEntries) {
        const Line &line = lines_[k], &above = lines_[k - 1], &head = lines_[heading];
        if (roles_[k] != LineRole::paragraph || !largerThanEntries) return false;
        if (std::abs(line.fontSize - head.fontSize) >= 0.5 || graphemeCount(line.text) > shortLineCharacters) return false;
        if (line.pageIndex != above.pageIndex) return false;
        if (tocLeaderPattern().hasMatch(line.text) || tocLeaderPattern().hasMatch(above.text)) return false;
        const double d = above.fontSize - line.fontSize;
        const bool tail = line.isInlineTail || above.isInlineTail;
        if (std::abs(d) >= 0.5 && !above.significantSizes.contains(line.fontSize) &&
            !line.significantSizes.contains(above.fontSize) && !tail)
            return false;
        const double gap = verticalGap(above, line), m = 0.9 * std::max(above.fontSize, line.fontSize);
        if (tail) return gap <= 2.0 * m;
        return gap >= -2.5 * m && gap <= m * (std::abs(d) >= 0.5 ? 1.2 : 2.0);
    }

    // Closes the section at heading line i; the line is looked at again while searching.
    std::size_t close(std::size_t i, bool largerThanEntries) {
        result_.sectionHeadingStarts.push_back(i);
        if (roles_[i] != LineRole::heading) {
            result_.promotedHeadings.push_back(i);
            for (std::size_t k = i + 1; k <= i + 3 && k < lineCount(); ++k) {
                if (!continuesHeading(k, i, largerThanEntries)) break;
                result_.promotedHeadings.push_back(k);
            }
        }
        insideSection_ = false;
        return i;
    }

    const std::vector<Line>& lines_;
    const std::vector<LineRole>& roles_;
    double body_;
    LineFacts facts_;
    ReferenceSections result_;
    bool insideSection_ = false;
    std::optional<ReferenceSequence> numbering_;
    bool numberingStarted_ = false;
    double entryFontSize_ = 0;
    bool noEntryYet_ = true;
};

}  // namespace

std::u16string foldWidthAndDigits(std::u16string_view text) {
    if (!containsNonASCII(text)) return std::u16string(text);
    std::u16string folded;
    folded.reserve(text.size());
    for (char32_t c : scalars(text)) {
        if (c >= 0xFF01 && c <= 0xFF5E) {
            c -= 0xFEE0;
        } else if (c > 127 && u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER) {
            const int value = u_charDigitValue(UChar32(c));
            if (value >= 0 && value <= 9) c = char32_t(U'0' + value);
        }
        if (c > 0xFFFF) {
            folded.push_back(char16_t(0xD7C0 + (c >> 10)));
            folded.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            folded.push_back(char16_t(c));
        }
    }
    return folded;
}

bool endsWithClosingMark(std::u16string_view text) {
    auto characters = graphemeRanges(text);
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
        auto character = text.substr(it->location, it->length);
        if (isWhitespaceCharacter(character)) continue;
        return isNumberCharacter(character) ||
               std::u16string_view(u".)]\u201D\"\u2019'/\u3002\uFF0E\u300D\u300F\uFF09").find(character) !=
                   std::u16string_view::npos;
    }
    return false;
}

ReferenceSections markReferenceSections(const std::vector<Line>& lines, const std::vector<LineRole>& roles,
                                        double bodySize) {
    return Scan(lines, roles, bodySize).run();
}

}  // namespace quillar::DocumentStructureEstimator
