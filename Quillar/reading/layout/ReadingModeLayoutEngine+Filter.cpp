#include <unicode/uchar.h>

#include <algorithm>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"

namespace quillar::ReadingModeLayoutEngine {

namespace {

constexpr std::size_t prefixCharacters = 80;
constexpr std::size_t artifactDigits = 4;

bool isNumericScalar(char32_t scalar) {
    return u_getIntPropertyValue(UChar32(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Letters, marks and numbers.
bool isAlphanumericScalar(char32_t scalar) {
    const auto mask = U_GET_GC_MASK(UChar32(scalar));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

void recordDrop(const DocumentBlock& block, const char* reason,
                std::vector<LayoutDiagnostics::DroppedBlock>& dropped) {
    dropped.push_back({block.id, kindName(block.kind), block.quads.empty() ? 0 : block.quads.front().page, reason,
                       block.text ? characterPrefix(*block.text, prefixCharacters) : std::string()});
}

}  // namespace

std::string kindName(DocumentBlockKind kind) { return std::string(rawValue(kind)); }

std::string characterPrefix(std::string_view text, std::size_t count) {
    const std::u16string units = utf16(text);
    const auto ranges = graphemeRanges(units);
    if (ranges.size() <= count) return std::string(text);
    return utf8(std::u16string_view(units).substr(0, ranges[count].location));
}

bool isArtifactText(const std::optional<std::string>& text) {
    if (!text) return true;
    const std::u16string trimmed = trimmingWhitespace(utf16(*text));
    if (trimmed.empty()) return true;
    const auto characters = graphemeRanges(trimmed);
    const auto all = scalars(trimmed);
    if (characters.size() <= artifactDigits && std::all_of(all.begin(), all.end(), isNumericScalar)) return true;
    return all.size() == 1 && !isAlphanumericScalar(all.front());
}

std::vector<DocumentBlock> filterBlocks(const std::vector<DocumentBlock>& blocks,
                                        const std::vector<SuppressZone>& zones, bool relaxed,
                                        std::vector<LayoutDiagnostics::DroppedBlock>& dropped) {
    const std::set<std::string> figureHeadings = relaxed ? std::set<std::string>() : headingsInFigures(blocks, zones);
    const auto insideZone = [&](const DocumentBlock& block) { return !relaxed && isInsideZone(block, zones); };
    std::vector<DocumentBlock> kept;
    for (const DocumentBlock& block : blocks) {
        switch (block.kind) {
        case DocumentBlockKind::headerFooter:
            recordDrop(block, "header-footer", dropped);
            continue;
        case DocumentBlockKind::paragraph:
            if (isArtifactText(block.text)) {
                recordDrop(block, "artifact-token", dropped);
                continue;
            }
            if (insideZone(block)) {
                recordDrop(block, "figure-zone", dropped);
                continue;
            }
            break;
        case DocumentBlockKind::heading:
            if (insideZone(block) && figureHeadings.count(block.id)) {
                recordDrop(block, "figure-zone", dropped);
                continue;
            }
            break;
        case DocumentBlockKind::equation:
        case DocumentBlockKind::reference:
            if (insideZone(block)) {
                recordDrop(block, "figure-zone", dropped);
                continue;
            }
            break;
        case DocumentBlockKind::figure:
        case DocumentBlockKind::table:
            // A captioned float is built from its caption instead.
            if (block.captionBlockId) continue;
            break;
        case DocumentBlockKind::caption:
            continue;
        case DocumentBlockKind::unknown:
            if (!relaxed) {
                recordDrop(block, "unknown-kind", dropped);
                continue;
            }
            // Made into a paragraph here: an unknown block makes no reading block.
            kept.push_back(block);
            kept.back().kind = DocumentBlockKind::paragraph;
            continue;
        }
        kept.push_back(block);
    }
    return kept;
}

}  // namespace quillar::ReadingModeLayoutEngine
