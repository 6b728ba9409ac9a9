#include "Quillar/structure/figures/FigureTableExtractor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/index/IndexTextUtilities.h"
#include "Quillar/pdf/CaptionLabelPatterns.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"
#include "Quillar/structure/figures/SafeFileNames.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar::FigureTableExtractor {

namespace {

Point centre(const Rect& rect) { return {rect.midX(), rect.midY()}; }

// The union of the caption's quads on the figure's page that lie outside the figure's region.
std::optional<Rect> captionRect(const DocumentBlock& caption, std::int64_t page, const Rect& drawn) {
    std::optional<Rect> united;
    for (const auto& quad : caption.quads) {
        const Rect rect = quad.rect();
        if (quad.page != page || drawn.contains(centre(rect))) continue;
        united = united ? united->united(rect) : rect;
    }
    return united;
}

std::string captionText(const DocumentBlock& caption, const Rect& drawn) {
    const auto outside = ReadingModeLayoutEngine::captionTextOutsideRegion(caption, drawn);
    if (!outside) return {};
    return trimmingWhitespaceAndNewlines(removingCombiningGraphemeJoiners(*outside));
}

// The caption key from the first caption pattern that finds a label word and a number.
std::optional<std::string> captionKeyOf(const std::string& caption) {
    const std::u16string text = utf16(caption);
    for (const Regex* pattern : CaptionLabelPatterns::lineStartRegexes()) {
        const auto match = pattern->firstMatch(text);
        if (!match) continue;
        const auto word = match->group(1), number = match->group(2);
        if (!word || !number) continue;
        return captionKey(std::u16string_view(text).substr(word->location, word->length),
                          std::u16string_view(text).substr(number->location, number->length));
    }
    return std::nullopt;
}

Kind kindOfKey(const std::optional<std::string>& key, Kind blockKind) {
    if (!key) return blockKind;
    if (key->starts_with("table-")) return Kind::table;
    if (key->starts_with("figure-") || key->starts_with("algorithm-")) return Kind::figure;
    return blockKind;
}

std::optional<Found> foundItem(const DocumentBlock& block,
                               const std::unordered_map<std::string_view, const DocumentBlock*>& blocksById) {
    if (block.kind != DocumentBlockKind::figure && block.kind != DocumentBlockKind::table) return std::nullopt;
    if (block.quads.empty()) return std::nullopt;
    const AnnotationPosition& first = block.quads.front();
    Found found;
    found.drawn = first.rect();
    found.page = std::max<std::int64_t>(first.page - 1, 0);
    found.region = found.drawn;
    const Kind blockKind = block.kind == DocumentBlockKind::table ? Kind::table : Kind::figure;
    if (block.captionBlockId) {
        if (const auto caption = blocksById.find(*block.captionBlockId); caption != blocksById.end()) {
            found.caption = captionText(*caption->second, found.drawn);
            if (const auto rect = captionRect(*caption->second, first.page, found.drawn))
                found.region = trimmedRegion(found.drawn, *rect);
        }
    }
    found.key = captionKeyOf(found.caption);
    found.kind = kindOfKey(found.key, blockKind);
    return found;
}

double area(const Rect& rect) { return rect.width() * rect.height(); }

bool duplicates(const Found& a, const Found& b) {
    const Rect& r = a.drawn;
    const Rect& s = b.drawn;
    if (std::fabs(r.minX() - s.minX()) < 1 && std::fabs(r.maxY() - s.maxY()) < 1 &&
        std::fabs(r.maxX() - s.maxX()) < 1 && std::fabs(r.minY() - s.minY()) < 1)
        return true;
    if (!a.key || !b.key || *a.key != *b.key) return false;
    const Rect overlap = r.intersection(s);
    if (overlap.isNull() || overlap.width() <= 0 || overlap.height() <= 0) return false;
    return area(overlap) > 0.5 * std::max(std::min(area(r), area(s)), 1.0);
}

// What is left of a label once characters that file names cannot hold become "-".
std::string fileBaseName(const std::string& label) {
    std::string name = label;
    for (char& c : name) {
        switch (c) {
        case '/': case '\\': case '?': case '%': case '*': case '|': case '"': case '<': case '>': case ':':
        case '\n': case '\r': case '\t':
            c = '-';
            break;
        default:
            break;
        }
    }
    std::string cut = cutToFileNameLength(trimmingWhitespaceAndNewlines(name));
    return cut.empty() ? "notes" : cut;
}

}  // namespace

std::string_view rawValue(Kind kind) { return kind == Kind::figure ? "figure" : "table"; }

std::optional<Kind> enumFromRawValue(std::type_identity<Kind>, std::string_view raw) {
    if (raw == "figure") return Kind::figure;
    if (raw == "table") return Kind::table;
    return std::nullopt;
}

const Regex& labelPattern() {
    static const Regex regex(std::u16string_view(u"^\\S+\\s*[0-9IVXivx]+\\s*[:：—–-]"));
    return regex;
}

bool isLabelled(std::string_view caption) { return labelPattern().hasMatch(utf16(caption)); }

std::vector<Found> extractsFromCaptions(const DocumentAST& ast) {
    std::unordered_map<std::string_view, const DocumentBlock*> blocksById;
    for (const auto& block : ast.blocks) blocksById[block.id] = &block;
    std::vector<Found> found;
    for (const auto& block : ast.blocks)
        if (auto item = foundItem(block, blocksById)) found.push_back(std::move(*item));
    return found;
}

Rect trimmedRegion(const Rect& region, const Rect& caption) {
    if (!(std::min(region.maxX(), caption.maxX()) > std::max(region.minX(), caption.minX()))) return region;
    if (caption.midY() < region.midY()) {
        const double bottom = caption.maxY() + 5;
        if (region.minY() < bottom) {
            if (region.maxY() - bottom > 8) return Rect(region.minX(), bottom, region.width(), region.maxY() - bottom);
            return region;
        }
    }
    if (caption.midY() > region.midY()) {
        const double top = caption.minY() - 5;
        if (region.maxY() > top) {
            if (top - region.minY() > 8) return Rect(region.minX(), region.minY(), region.width(), top - region.minY());
            return region;
        }
    }
    return region;
}

bool foundOrder(const Found& a, const Found& b) {
    if (a.page != b.page) return a.page < b.page;
    if (a.drawn.maxY() != b.drawn.maxY()) return a.drawn.maxY() > b.drawn.maxY();
    if (a.drawn.minX() != b.drawn.minX()) return a.drawn.minX() < b.drawn.minX();
    if (a.key.has_value() != b.key.has_value()) return a.key.has_value();
    return isLabelled(a.caption) && !isLabelled(b.caption);
}

std::vector<Found> uniqueFound(std::vector<Found> found) {
    std::stable_sort(found.begin(), found.end(), foundOrder);
    std::vector<Found> kept;
    for (auto& item : found) {
        const auto twin = std::find_if(kept.begin(), kept.end(), [&](const Found& other) {
            return other.page == item.page && duplicates(item, other);
        });
        if (twin == kept.end()) kept.push_back(std::move(item));
        else if (isLabelled(item.caption) && !isLabelled(twin->caption)) *twin = std::move(item);
    }
    return kept;
}

std::string displayLabel(std::string_view key) {
    const auto dash = key.find('-');
    if (dash == std::string_view::npos) return std::string(key);
    const std::string word(key.substr(0, dash));
    const auto characters = graphemes(word);
    std::string label = characters.empty() ? std::string() : uppercased(characters.front());
    for (std::size_t i = 1; i < characters.size(); ++i) label += characters[i];
    return label + " " + std::string(key.substr(dash + 1));
}

std::vector<Extract> extracts(const std::vector<Found>& found) {
    std::map<std::pair<Kind, std::int64_t>, std::int64_t> keylessCount;
    std::vector<Extract> result;
    std::vector<std::string> baseNames;
    for (const auto& item : found) {
        Extract extract;
        extract.kind = item.kind;
        if (item.key) {
            extract.label = displayLabel(*item.key);
        } else {
            const auto number = ++keylessCount[{item.kind, item.page}];
            extract.label = std::string(rawValue(item.kind)) + "-p" + std::to_string(item.page + 1) + "-" + std::to_string(number);
        }
        extract.caption = item.caption;
        extract.pageIndex = item.page;
        extract.region = item.region;
        extract.labelled = item.key.has_value();
        baseNames.push_back(fileBaseName(extract.label));
        result.push_back(std::move(extract));
    }
    const auto unique = uniqueFileNames(baseNames);
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i].fileName = unique[i] + (result[i].kind == Kind::figure ? ".png" : ".csv");
    return result;
}

}  // namespace quillar::FigureTableExtractor
