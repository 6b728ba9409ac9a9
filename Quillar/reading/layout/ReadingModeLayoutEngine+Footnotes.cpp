#include <algorithm>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"

namespace quillar::ReadingModeLayoutEngine {

namespace {

// Small print is set at most this share of the body's size; its top may reach this far above the body's bottom.
constexpr double smallPrintRatio = 0.92;
constexpr double belowBodySlack = 2;
constexpr std::size_t prefixCharacters = 24;

const char16_t* const markerCharacters = u"*＊†‡§¶✉⁎※";
const char16_t* const superscriptCharacters = u"⁰¹²³⁴⁵⁶⁷⁸⁹ᵃᵇᶜᵈᵉᶠᵍʰⁱʲᵏˡᵐⁿᵒᵖʳˢᵗᵘᵛʷˣʸᶻ";
const char16_t* const openingBrackets = u"([（［〔";

const std::vector<std::u16string>& frontMatterPrefixes() {
    static const std::vector<std::u16string> prefixes{
        u"corresponding author", u"e-mail", u"email", u"received", u"accepted", u"published", u"available online",
        u"©", u"copyright", u"present address", u"orcid", u"收稿日期", u"基金项目", u"作者简介", u"通信作者",
        u"通讯作者", u"通訊作者", u"受付", u"連絡先"};
    return prefixes;
}

const Regex& footnoteNumberPattern() {
    static const Regex regex(std::u16string_view(uR"re(^\d{1,3}(?:\s|(?=[A-Z])))re"));
    return regex;
}

// Whether a character (a grapheme cluster) is one of the characters of a set.
bool isOneOf(std::u16string_view character, std::u16string_view set) {
    for (const TextRange& range : graphemeRanges(set))
        if (set.substr(range.location, range.length) == character) return true;
    return false;
}

std::u16string_view droppingLeadingWhitespace(std::u16string_view text) {
    while (!text.empty()) {
        const std::size_t length = text.size() > 1 && isHighSurrogate(text[0]) && isLowSurrogate(text[1]) ? 2 : 1;
        if (!isWhitespaceOrNewlineScalar(scalars(text.substr(0, length)).front())) break;
        text.remove_prefix(length);
    }
    return text;
}

std::u16string_view firstCharacter(std::u16string_view text) {
    const auto ranges = graphemeRanges(text);
    return ranges.empty() ? std::u16string_view() : text.substr(0, ranges.front().length);
}

bool overlaps(double minA, double maxA, double minB, double maxB) { return minA < maxB && minB < maxA; }

bool overlapsAnyQuad(const AnnotationPosition& quad, const std::vector<AnnotationPosition>& others) {
    const Rect rect = quad.rect();
    return std::any_of(others.begin(), others.end(), [&](const AnnotationPosition& other) {
        if (other.page != quad.page) return false;
        const Rect o = other.rect();
        return overlaps(rect.minX(), rect.maxX(), o.minX(), o.maxX()) &&
               overlaps(rect.minY(), rect.maxY(), o.minY(), o.maxY());
    });
}

bool isSmallPrint(const DocumentBlock& block, std::optional<double> bodyFont, double bodyLineHeight) {
    if (block.kind != DocumentBlockKind::paragraph || block.verbatim.value_or(false)) return false;
    const auto fonts = lineFontSizes(block);
    if (bodyFont && !fonts.empty()) return *median(fonts) <= smallPrintRatio * *bodyFont;
    const auto heights = median(lineHeights(block));
    return heights && *heights > 0 && *heights <= smallPrintRatio * bodyLineHeight;
}

Candidate candidate(const DocumentBlock& block) {
    Candidate c{block.id, block.text.value_or(""), 0, 0, 0};
    for (std::size_t i = 0; i < block.quads.size(); ++i) {
        const Rect rect = block.quads[i].rect();
        c.topY = i == 0 ? rect.maxY() : std::max(c.topY, rect.maxY());
        c.minX = i == 0 ? rect.minX() : std::min(c.minX, rect.minX());
        c.maxX = i == 0 ? rect.maxX() : std::max(c.maxX, rect.maxX());
    }
    return c;
}

// Groups candidates whose x ranges overlap, starting each cluster from the last remaining candidate.
std::vector<std::vector<Candidate>> columnClusters(std::vector<Candidate> remaining) {
    std::vector<std::vector<Candidate>> clusters;
    while (!remaining.empty()) {
        std::vector<Candidate> cluster{remaining.back()};
        remaining.pop_back();
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t i = remaining.size(); i-- > 0;) {
                const Candidate& c = remaining[i];
                const bool joins = std::any_of(cluster.begin(), cluster.end(), [&](const Candidate& member) {
                    return overlaps(c.minX, c.maxX, member.minX, member.maxX);
                });
                if (!joins) continue;
                cluster.push_back(c);
                remaining.erase(remaining.begin() + std::ptrdiff_t(i));
                moved = true;
            }
        }
        clusters.push_back(std::move(cluster));
    }
    return clusters;
}

}  // namespace

std::vector<double> lineHeights(const DocumentBlock& block) {
    std::vector<double> all;
    for (const AnnotationPosition& quad : block.quads)
        if (const double h = quad.rect().height(); h > 0) all.push_back(h);
    const bool hasMath = block.inlineMath && !block.inlineMath->empty();
    if (!hasMath || block.lineMap.size() != block.quads.size()) return all;
    // Lines with formulas stand taller than the text around them.
    std::vector<double> plain;
    for (std::size_t i = 0; i < block.quads.size(); ++i) {
        const std::int64_t start = block.lineMap[i].blockTextOffset;
        const std::int64_t end = start + block.lineMap[i].utf16Length;
        const bool withMath = std::any_of(block.inlineMath->begin(), block.inlineMath->end(), [&](const auto& span) {
            return span.blockTextOffset < end && start < span.blockTextOffset + span.utf16Length;
        });
        const double h = block.quads[i].rect().height();
        if (!withMath && h > 0) plain.push_back(h);
    }
    return plain.empty() ? all : plain;
}

std::vector<double> lineFontSizes(const DocumentBlock& block) {
    std::vector<double> sizes;
    for (const DocumentBlockLine& line : block.lineMap) {
        if (!line.fontSize || !(*line.fontSize > 0)) return {};
        sizes.push_back(*line.fontSize);
    }
    return sizes;
}

std::optional<double> median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool startsWithFootnoteNumber(std::string_view text) {
    const std::u16string units = utf16(text);
    return footnoteNumberPattern().hasMatch(droppingLeadingWhitespace(units));
}

bool startsLikeFootnote(std::string_view text, std::int64_t page) {
    const std::u16string units = utf16(text);
    std::u16string_view rest = droppingLeadingWhitespace(units);
    if (footnoteNumberPattern().hasMatch(rest)) return true;
    const std::u16string_view first = firstCharacter(rest);
    if (first.empty()) return false;
    if (isOneOf(first, markerCharacters) || isOneOf(first, superscriptCharacters)) return true;
    if (page > 2) return false;
    if (isOneOf(first, openingBrackets)) rest = droppingLeadingWhitespace(rest.substr(first.size()));
    const auto ranges = graphemeRanges(rest);
    const std::size_t end = ranges.size() > prefixCharacters ? ranges[prefixCharacters].location : rest.size();
    const std::u16string start = lowercased(rest.substr(0, end));
    return std::any_of(frontMatterPrefixes().begin(), frontMatterPrefixes().end(),
                       [&](const std::u16string& prefix) { return start.starts_with(prefix); });
}

std::set<std::string> footnoteIDs(const std::vector<DocumentBlock>& keptBlocks,
                                  const std::vector<DocumentBlock>& figureTableBlocks) {
    std::vector<AnnotationPosition> floatQuads;
    for (const DocumentBlock& block : figureTableBlocks)
        floatQuads.insert(floatQuads.end(), block.quads.begin(), block.quads.end());

    std::vector<double> heights;
    std::vector<double> fonts;
    for (const DocumentBlock& block : keptBlocks) {
        if (block.kind != DocumentBlockKind::paragraph) continue;
        const auto h = lineHeights(block);
        heights.insert(heights.end(), h.begin(), h.end());
        const auto f = lineFontSizes(block);
        fonts.insert(fonts.end(), f.begin(), f.end());
    }
    const auto bodyLineHeight = median(heights);
    if (!bodyLineHeight || !(*bodyLineHeight > 0)) return {};
    const auto bodyFont = median(fonts);

    std::map<std::int64_t, std::vector<Candidate>> candidates;
    std::map<std::int64_t, std::vector<BodySegment>> body;
    for (const DocumentBlock& block : keptBlocks) {
        if (block.kind != DocumentBlockKind::heading && block.kind != DocumentBlockKind::paragraph) continue;
        if (isSmallPrint(block, bodyFont, *bodyLineHeight) && !block.quads.empty()) {
            const std::int64_t page = block.quads.front().page;
            const bool onePage = std::all_of(block.quads.begin(), block.quads.end(),
                                             [&](const AnnotationPosition& q) { return q.page == page; });
            const bool clearOfFloats = std::none_of(block.quads.begin(), block.quads.end(),
                                                    [&](const auto& q) { return overlapsAnyQuad(q, floatQuads); });
            if (onePage && clearOfFloats) {
                candidates[page].push_back(candidate(block));
                continue;
            }
        }
        for (const AnnotationPosition& quad : block.quads) {
            const Rect rect = quad.rect();
            body[quad.page].push_back({rect.minX(), rect.maxX(), rect.minY()});
        }
    }

    std::set<std::string> result;
    for (const auto& [page, pageCandidates] : candidates) {
        const std::vector<BodySegment>& segments = body[page];
        std::vector<Candidate> below;
        for (const Candidate& c : pageCandidates) {
            std::optional<double> lowest;
            for (const BodySegment& segment : segments)
                if (overlaps(segment.minX, segment.maxX, c.minX, c.maxX))
                    lowest = lowest ? std::min(*lowest, segment.bottom) : segment.bottom;
            if (!lowest || c.topY <= *lowest + belowBodySlack) below.push_back(c);
        }
        for (const auto& cluster : columnClusters(std::move(below))) {
            const bool notes = std::any_of(cluster.begin(), cluster.end(),
                                           [&](const Candidate& c) { return startsLikeFootnote(c.text, page); });
            if (!notes) continue;
            for (const Candidate& c : cluster) result.insert(c.id);
        }
    }
    return result;
}

}  // namespace quillar::ReadingModeLayoutEngine
