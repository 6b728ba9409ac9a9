#include "Quillar/structure/figures/DocumentAST+Figures.h"

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/CaptionLabelPatterns.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

namespace quillar {

namespace fig = PDFFigureRegionDetector;

namespace {

constexpr double kProseShareOfBody = 0.92;
constexpr double kProseClearance = 4;
constexpr double kRegionCatch = 6;
constexpr double kMinimumRegionWidth = 120;
constexpr double kMinimumRegionHeight = 60;
constexpr std::size_t kMinimumTableLines = 6;
constexpr std::int64_t kLongestTableLine = 24;
constexpr double kClearTolerance = 0.01;

bool isTextKind(DocumentBlockKind kind) {
    return kind == DocumentBlockKind::paragraph || kind == DocumentBlockKind::equation || kind == DocumentBlockKind::unknown;
}

std::int64_t textLength(const DocumentBlock& block) {
    return block.text ? static_cast<std::int64_t>(utf16(*block.text).size()) : 0;
}

std::int64_t lineLength(const DocumentBlock& block, std::size_t line) {
    if (line < block.lineMap.size()) return block.lineMap[line].utf16Length;
    return textLength(block);
}

std::optional<std::int64_t> singlePage(const DocumentBlock& block) {
    if (block.quads.empty()) return std::nullopt;
    std::int64_t page = block.quads.front().page;
    for (const auto& quad : block.quads) {
        if (quad.page != page) return std::nullopt;
    }
    return page;
}

std::optional<double> upperMedianOfPositive(const std::vector<double>& heights) {
    std::vector<double> positive;
    for (double h : heights) {
        if (h > 0) positive.push_back(h);
    }
    if (positive.empty()) return std::nullopt;
    std::sort(positive.begin(), positive.end());
    return positive[positive.size() / 2];
}

std::vector<double> quadHeights(const DocumentBlock& block) {
    std::vector<double> heights;
    for (const auto& quad : block.quads) heights.push_back(quad.rect().height());
    return heights;
}

std::optional<double> bodyTextSize(const DocumentAST& ast) {
    std::vector<double> heights;
    for (const auto& block : ast.blocks) {
        if (block.kind != DocumentBlockKind::paragraph) continue;
        auto own = quadHeights(block);
        heights.insert(heights.end(), own.begin(), own.end());
    }
    return upperMedianOfPositive(heights);
}

double roundedToHundredths(double value) { return std::round(value * 100) / 100; }

const std::unordered_set<std::string>& stopWords() {
    static const std::unordered_set<std::string> words = [] {
        static const char* literal =
            "the of and a an to in is are was were be been being for with on that this these those by as at from we our\n"
            "it its which or not can has have had than then if where when such each let all any into between using also\n"
            "both only there their they but so however thus here while whose whom who what how more most other same some";
        std::unordered_set<std::string> set;
        std::string word;
        for (const char* c = literal;; ++c) {
            if (*c == ' ' || *c == '\n' || *c == '\0') {
                if (!word.empty()) set.insert(word);
                word.clear();
                if (*c == '\0') break;
            } else {
                word += *c;
            }
        }
        return set;
    }();
    return words;
}

bool clearOf(const Rect& text, const Rect& region) {
    return text.minY() >= region.maxY() - kClearTolerance || text.maxY() <= region.minY() + kClearTolerance ||
           text.maxX() <= region.minX() + kClearTolerance || text.minX() >= region.maxX() - kClearTolerance;
}

std::optional<Rect> textRect(const DocumentBlock& block, const AnnotationPosition& quad) {
    if (block.kind == DocumentBlockKind::figure || block.kind == DocumentBlockKind::table) return std::nullopt;
    Rect r = quad.rect();
    if (!(r.width() > 0 && r.height() > 0)) return std::nullopt;
    return r;
}

std::set<std::int64_t> captionPages(const DocumentAST& ast) {
    std::set<std::int64_t> pages;
    for (const auto& block : ast.blocks) {
        if (block.kind == DocumentBlockKind::caption && !block.quads.empty()) pages.insert(block.quads.front().page);
    }
    return pages;
}

struct CaptionDetection {
    std::vector<fig::Caption> captions;
    fig::CaptionRegions regions;
};

CaptionDetection detect(const DocumentAST& ast, const std::string& bytes, const std::set<std::int64_t>& pages,
                        const platform::PDFContentDocument* content = nullptr) {
    auto graphics = fig::pageGraphics(bytes, pages, fig::structureBuildRectangleBudget, content);
    CaptionDetection detection;
    detection.captions = figureCaptions(ast, graphics);
    detection.regions = fig::captionRegions(graphics, detection.captions);
    return detection;
}

}  // namespace

AnnotationPosition regionQuad(const Rect& region, std::int64_t page) {
    return {Point{roundedToHundredths(region.minX()), roundedToHundredths(region.maxY())},
            Point{roundedToHundredths(region.maxX()), roundedToHundredths(region.minY())}, std::max<std::int64_t>(1, page)};
}

FigureRegionDetection detectFigureRegions(const DocumentAST& ast, const std::string& bytes, std::int64_t pageCount,
                                          const platform::PDFContentDocument* content) {
    std::set<std::int64_t> pages = captionPages(ast);
    for (std::int64_t p = 1; p <= std::min(pageCount, figureScanLeadingPages); ++p) pages.insert(p);
    if (pages.empty()) return {};
    CaptionDetection detection = detect(ast, bytes, pages, content);
    return {refineCaptionRegions(ast, detection.regions.regions, detection.captions),
            uncaptionedRegionBlocks(ast, detection.regions.uncaptioned)};
}

FigureRegionsByCaption captionFigureRegions(const DocumentAST& ast, const std::string& bytes) {
    std::set<std::int64_t> pages = captionPages(ast);
    if (pages.empty()) return {};
    CaptionDetection detection = detect(ast, bytes, pages);
    return refineCaptionRegions(ast, detection.regions.regions, detection.captions);
}

std::vector<DocumentBlock> figureBlocksFromCaptionRegions(const DocumentAST& ast, const FigureRegionsByCaption& regions) {
    std::vector<DocumentBlock> blocks;
    for (const auto& caption : ast.blocks) {
        if (caption.kind != DocumentBlockKind::caption || caption.quads.empty()) continue;
        auto found = regions.find(caption.id);
        if (found == regions.end()) continue;
        DocumentBlock block;
        block.id = caption.id + "/figure";
        bool isTable = captionLabel(utf16(caption.text.value_or(""))) == CaptionLabel::table;
        block.kind = isTable ? DocumentBlockKind::table : DocumentBlockKind::figure;
        block.quads = {regionQuad(found->second, caption.quads.front().page)};
        block.sectionId = caption.sectionId;
        block.readingOrder = caption.readingOrder;
        block.captionBlockId = caption.id;
        block.sectionPath = caption.sectionPath;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::optional<fig::Caption> figureCaption(const DocumentBlock& block,
                                          const std::map<std::int64_t, fig::PageGraphics>& graphics) {
    if (block.kind != DocumentBlockKind::caption || block.quads.empty()) return std::nullopt;
    const std::int64_t page = block.quads.front().page;
    std::vector<Rect> lines;
    for (const auto& quad : block.quads) lines.push_back(quad.rect());
    std::int64_t count = static_cast<std::int64_t>(lines.size());
    if (singlePage(block)) {
        auto found = graphics.find(page);
        count = fig::captionLineCount(lines, found == graphics.end() ? std::vector<Rect>{} : found->second.rules);
    }
    Rect box = Rect::null();
    for (std::int64_t i = 0; i < count && i < static_cast<std::int64_t>(lines.size()); ++i) {
        box = box.united(lines[static_cast<std::size_t>(i)]);
    }
    if (box.isNull()) return std::nullopt;
    return fig::Caption{block.id, page, box, captionLabel(utf16(block.text.value_or("")))};
}

std::vector<fig::Caption> figureCaptions(const DocumentAST& ast, const std::map<std::int64_t, fig::PageGraphics>& graphics) {
    std::vector<fig::Caption> captions;
    for (const auto& block : ast.blocks) {
        if (auto caption = figureCaption(block, graphics)) captions.push_back(std::move(*caption));
    }
    return captions;
}

FigureRegionsByCaption refineCaptionRegions(const DocumentAST& ast, const FigureRegionsByCaption& regions,
                                            const std::vector<fig::Caption>& captions) {
    if (regions.empty()) return regions;
    std::unordered_map<std::string, const fig::Caption*> byId;
    for (const auto& caption : captions) byId.emplace(caption.id, &caption);
    const std::optional<double> body = bodyTextSize(ast);

    std::map<std::int64_t, std::vector<fig::TextBlock>> textBlocks;
    std::map<std::int64_t, std::vector<std::vector<Rect>>> proseBlocks;
    for (const auto& block : ast.blocks) {
        auto page = singlePage(block);
        if (!page || !isTextKind(block.kind)) continue;
        fig::TextBlock text;
        std::vector<Rect> lines;
        for (std::size_t j = 0; j < block.quads.size(); ++j) {
            text.lines.push_back({block.quads[j].rect(), lineLength(block, j)});
            lines.push_back(block.quads[j].rect());
        }
        textBlocks[*page].push_back(std::move(text));
        if (block.kind != DocumentBlockKind::paragraph || block.quads.size() < 3 || !body) continue;
        if (!looksLikeProse(block.text.value_or(""))) continue;
        auto own = upperMedianOfPositive(quadHeights(block));
        if (own && *own >= kProseShareOfBody * *body) proseBlocks[*page].push_back(std::move(lines));
    }

    FigureRegionsByCaption refined = regions;
    for (auto& [id, region] : refined) {
        auto found = byId.find(id);
        if (found == byId.end()) continue;
        const fig::Caption& caption = *found->second;
        Rect grown = region;
        if (caption.label != CaptionLabel::table) {
            auto prose = proseBlocks.find(caption.page);
            if (prose != proseBlocks.end()) grown = trimRegionBesideProse(prose->second, grown, caption.bbox);
        }
        std::vector<Rect> obstacles;
        for (const auto& other : captions) {
            if (other.page != caption.page || other.id == caption.id) continue;
            obstacles.push_back(other.bbox);
            if (auto theirs = regions.find(other.id); theirs != regions.end()) obstacles.push_back(theirs->second);
        }
        auto text = textBlocks.find(caption.page);
        static const std::vector<fig::TextBlock> kNoText;
        region = fig::absorbFigureText(caption.bbox, text == textBlocks.end() ? kNoText : text->second, obstacles, body,
                                       grown);
    }
    return refined;
}

bool looksLikeProse(std::string_view text) {
    std::vector<std::u16string> words;
    std::u16string word;
    std::u16string units = utf16(text);
    for (std::size_t i = 0; i <= units.size(); ++i) {
        bool split = i == units.size();
        if (!split) {
            char32_t c = units[i];
            if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
                c = 0x10000 + ((static_cast<char32_t>(units[i]) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            }
            split = u_isUWhiteSpace(static_cast<UChar32>(c));
        }
        if (split) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += units[i];
        }
    }
    if (words.size() < 12) return false;
    std::size_t count = 0;
    for (const auto& w : words) {
        std::string lower = lowercased(utf8(w));
        const std::string_view trimChars = ".,;:()[]";
        auto first = lower.find_first_not_of(trimChars);
        if (first == std::string::npos) continue;
        auto last = lower.find_last_not_of(trimChars);
        if (stopWords().contains(lower.substr(first, last - first + 1))) ++count;
    }
    return static_cast<double>(count) / static_cast<double>(words.size()) >= 0.2;
}

Rect trimRegionBesideProse(const std::vector<std::vector<Rect>>& proseBlocks, const Rect& region, const Rect& captionBox) {
    double left = region.minX(), right = region.maxX();
    for (const auto& lines : proseBlocks) {
        std::vector<Rect> overlapping;
        for (const Rect& line : lines) {
            if (line.minY() < region.maxY() && line.maxY() > region.minY() && line.minX() < right && line.maxX() > left) {
                overlapping.push_back(line);
            }
        }
        if (overlapping.size() < 3) continue;
        bool allRight = std::all_of(overlapping.begin(), overlapping.end(),
                                    [&](const Rect& l) { return l.minX() >= captionBox.maxX() + kProseClearance; });
        bool allLeft = std::all_of(overlapping.begin(), overlapping.end(),
                                   [&](const Rect& l) { return l.maxX() <= captionBox.minX() - kProseClearance; });
        if (allRight) {
            double nearest = overlapping.front().minX();
            for (const Rect& l : overlapping) nearest = std::min(nearest, l.minX());
            right = std::min(right, std::max(nearest - kProseClearance, captionBox.maxX()));
        } else if (allLeft) {
            double nearest = overlapping.front().maxX();
            for (const Rect& l : overlapping) nearest = std::max(nearest, l.maxX());
            left = std::max(left, std::min(nearest + kProseClearance, captionBox.minX()));
        }
    }
    return Rect(left, region.minY(), right - left, region.height());
}

std::vector<DocumentBlock> uncaptionedRegionBlocks(const DocumentAST& ast,
                                                   const std::map<std::int64_t, std::vector<Rect>>& uncaptioned) {
    std::vector<DocumentBlock> blocks;
    for (const auto& [page, regions] : uncaptioned) {
        for (const Rect& region : regions) {
            if (region.width() < kMinimumRegionWidth || region.height() < kMinimumRegionHeight) continue;
            auto placement = uncaptionedRegionPlacement(ast, page, region);
            if (!placement) continue;
            DocumentBlock block;
            block.id = "region-p" + std::to_string(page) + "-" + std::to_string(clampedInteger(region.minX())) + "-" +
                       std::to_string(clampedInteger(region.minY())) + "-" + std::to_string(clampedInteger(region.width())) +
                       "x" + std::to_string(clampedInteger(region.height()));
            block.kind = placement->isTable ? DocumentBlockKind::table : DocumentBlockKind::figure;
            block.quads = {regionQuad(region, page)};
            block.sectionId = placement->sectionId;
            block.readingOrder = placement->readingOrder;
            block.sectionPath = placement->sectionPath;
            blocks.push_back(std::move(block));
        }
    }
    return blocks;
}

std::optional<UncaptionedRegionPlacement> uncaptionedRegionPlacement(const DocumentAST& ast, std::int64_t page,
                                                                     const Rect& region) {
    const Rect catchArea = region.insetBy(-kRegionCatch, -kRegionCatch);
    const DocumentBlock* earlierPage = nullptr;
    const DocumentBlock* anyAbove = nullptr;
    const DocumentBlock* textAbove = nullptr;
    const DocumentBlock* earliestEnclosed = nullptr;
    std::vector<std::int64_t> lengths;
    std::optional<std::int64_t> smallestOrder;
    auto later = [](const DocumentBlock* held, const DocumentBlock& block) { return !held || block.readingOrder > held->readingOrder; };

    for (const auto& block : ast.blocks) {
        const auto kind = block.kind;
        if (kind == DocumentBlockKind::headerFooter || kind == DocumentBlockKind::figure || kind == DocumentBlockKind::table) {
            continue;
        }
        const bool heading = kind == DocumentBlockKind::heading || kind == DocumentBlockKind::reference;
        if (heading) {
            for (const auto& quad : block.quads) {
                if (quad.page == page && catchArea.contains(quad.rect())) return std::nullopt;
            }
        }
        const bool text = isTextKind(kind);
        for (std::size_t j = 0; j < block.quads.size(); ++j) {
            const auto& quad = block.quads[j];
            if (quad.page < page) {
                if (later(earlierPage, block)) earlierPage = &block;
                continue;
            }
            if (quad.page != page) continue;
            const Rect r = quad.rect();
            const bool inside = catchArea.contains(r);
            if (inside && text) {
                lengths.push_back(lineLength(block, j));
                smallestOrder = std::min(smallestOrder.value_or(block.readingOrder), block.readingOrder);
                if (!earliestEnclosed || block.readingOrder < earliestEnclosed->readingOrder) earliestEnclosed = &block;
            } else if (!inside && r.minY() >= region.maxY()) {
                if (later(anyAbove, block)) anyAbove = &block;
                if (text && later(textAbove, block)) textAbove = &block;
            }
        }
    }
    if (lengths.empty()) {
        const DocumentBlock* anchor = textAbove ? textAbove : anyAbove ? anyAbove : earlierPage;
        if (!anchor) return UncaptionedRegionPlacement{};
        return UncaptionedRegionPlacement{false, anchor->readingOrder, anchor->sectionId, anchor->sectionPath};
    }
    std::sort(lengths.begin(), lengths.end());
    if (lengths.size() < kMinimumTableLines || lengths[lengths.size() / 2] > kLongestTableLine) return std::nullopt;
    return UncaptionedRegionPlacement{true, *smallestOrder, earliestEnclosed->sectionId, earliestEnclosed->sectionPath};
}

std::vector<DocumentBlock> figureTableTargets(const DocumentAST& ast) {
    const auto regions = ast.regionRectsByBlockID();
    std::vector<DocumentBlock> targets;
    for (const auto& block : ast.blocks) {
        if (block.kind != DocumentBlockKind::caption) continue;
        if (regions.contains(block.id)) {
            targets.push_back(block);
            continue;
        }
        std::u16string text = utf16(block.text.value_or(""));
        auto match = CaptionLabelPatterns::lineStartRegex().firstMatch(text);
        if (match && match->groups.size() >= 2) {
            if (auto number = match->group(2); number && number->length > 0 &&
                                               isLetterPrefixedNumber(std::u16string_view(text).substr(number->location, number->length))) {
                continue;
            }
        }
        if (captionLabel(text) != CaptionLabel::scheme) targets.push_back(block);
    }
    std::stable_sort(targets.begin(), targets.end(),
                     [](const DocumentBlock& a, const DocumentBlock& b) { return a.readingOrder < b.readingOrder; });
    return targets;
}

std::unordered_map<std::string, std::vector<Rect>> textRectsAroundFigures(const DocumentAST& ast) {
    std::map<std::int64_t, std::vector<Rect>> textByPage;
    for (const auto& block : ast.blocks) {
        for (const auto& quad : block.quads) {
            if (auto r = textRect(block, quad)) textByPage[quad.page].push_back(*r);
        }
    }
    std::unordered_map<std::string, std::vector<Rect>> result;
    for (const auto& block : ast.blocks) {
        if ((block.kind != DocumentBlockKind::figure && block.kind != DocumentBlockKind::table) || block.quads.empty()) {
            continue;
        }
        const Rect region = block.quads.front().rect();
        std::vector<Rect> clear;
        if (auto text = textByPage.find(block.quads.front().page); text != textByPage.end()) {
            for (const Rect& r : text->second) {
                if (clearOf(r, region)) clear.push_back(r);
            }
        }
        result[block.captionBlockId.value_or(block.id)] = std::move(clear);
    }
    return result;
}

std::vector<Rect> textRectsAroundRegion(const DocumentAST& ast, std::int64_t page, const Rect& region) {
    std::vector<Rect> clear;
    for (const auto& block : ast.blocks) {
        for (const auto& quad : block.quads) {
            if (quad.page != page) continue;
            if (auto r = textRect(block, quad); r && clearOf(*r, region)) clear.push_back(*r);
        }
    }
    return clear;
}

}  // namespace quillar
